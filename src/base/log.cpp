/*
 * Keeps one process-wide log handle and turns a fatal report into a typed exception. open_log
 * closes any earlier log and appends a header; later writes and flushes go through the handle and
 * do nothing while it is null. msg formats its text, logs it, closes the log and throws, choosing
 * the type from the format.
 */
#include "base/log.h"

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <ctime>

#include "base/output.h"

namespace tuvex {

FILE *logfile = nullptr;
long log_start = -1;

namespace {
double start_time = 0;

bool starts_with(const char *text, const char *prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }
}  // namespace

void open_log(int argc, char **argv) {
    close_log();
    logfile = std::fopen("tuvex.log", "a");
    log_start = -1;
    if (logfile == nullptr) {
        err_printf("can't open logfile tuvex.log\n");
        return;
    }
    // In append mode the position before the first write need not be the end, so the seek comes
    // first; the offset is taken before the header is written.
    if (std::fseek(logfile, 0, SEEK_END) == 0) log_start = std::ftell(logfile);
    tuvex_log("\n\n\nlog for ");
    for (int i = 0; i < argc; i++) tuvex_log("%s ", argv[i]);
    tuvex_log("\n\n");
}

void close_log() {
    if (logfile != nullptr) std::fclose(logfile);
    logfile = nullptr;
}

int tuvex_log(const char *format, ...) {
    if (logfile == nullptr) return 0;
    va_list args;
    va_start(args, format);
    int n = std::vfprintf(logfile, format, args);
    va_end(args);
    return n;
}

void flush_log() {
    if (logfile != nullptr) std::fflush(logfile);
}

std::string format_message(const char *format, const char *text, int number) {
    std::string out;
    for (const char *p = format; *p != '\0'; p++) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        const char *conversion = p + 1;
        if (*conversion == '%') {
            out += '%';
            p = conversion;
            continue;
        }
        // For "%4i" and the number 7 the width is 4 and the field "7", so three spaces go before
        // it.
        int width = 0;
        while (std::isdigit(static_cast<unsigned char>(*conversion))) width = width * 10 + (*conversion++ - '0');
        std::string field;
        if (*conversion == 's') field = text != nullptr ? text : "";
        else if (*conversion == 'i' || *conversion == 'd') field = std::to_string(number);
        else {  // not a conversion of ours: keep it as written
            // Copies the percent sign alone; the loop goes on with the character after it.
            out += *p;
            continue;
        }
        if (static_cast<int>(field.size()) < width) out.append(width - field.size(), ' ');
        out += field;
        p = conversion;
    }
    return out;
}

void msg(const char *format, const char *text, int number) {
    std::string message = format_message(format, text, number);
    if (logfile != nullptr) {
        std::fputs(message.c_str(), logfile);
        std::fputc('\n', logfile);
    }
    // log_start keeps its value, so the text of this call can still be found after the throw.
    close_log();
    // The kind follows from the system's own message texts.
    if (starts_with(format, "Arithmetic overflow")) throw overflow_error(message);
    if (std::strstr(format, "allocation of new space failed") != nullptr ||
        std::strstr(format, "reallocation of space failed") != nullptr)
        throw allocation_error(message);
    if (std::strcmp(format, "interrupted by the user") == 0) throw interrupted(message);
    // "%s, line %i" followed by " : " or ": " names the place in a file
    if (starts_with(format, "%s, line %i")) {
        // Formats the rest again with the same arguments: " : bad value" loses its leading
        // separators and gives the detail "bad value".
        std::string what = format_message(format + std::strlen("%s, line %i"), text, number);
        size_t from = what.find_first_not_of(" :");
        throw input_error(message, text, number, from == std::string::npos ? std::string() : what.substr(from));
    }
    // Any other text counts as bad input, so a message of another kind needs its own test above.
    throw input_error(message);
}

void init_total_time() { start_time = static_cast<double>(std::time(nullptr)); }

float total_time() { return static_cast<float>(static_cast<double>(std::time(nullptr)) - start_time); }

}  // namespace tuvex
