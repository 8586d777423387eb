/*
 * Formats printf-style text into one string and passes it to a replaceable sink, by default a
 * process stream.
 */
#include "entry/output.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace tuvex {

namespace {

void stdout_sink(const char *text) { std::fputs(text, stdout); }
void stderr_sink(const char *text) { std::fputs(text, stderr); }
void stdout_flush() { std::fflush(stdout); }

void sink_vprintf(sink_fn sink, const char *format, va_list args) {
    va_list copy;
    // Measuring the length uses up an argument list, so it works on a copy and args stays fresh
    // for the writing pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return;
    // The extra character holds the terminating zero: "abc" needs 4, and the resize below cuts it
    // back to 3.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, args);
    text.resize(static_cast<size_t>(n));
    sink(text.c_str());
}

}  // namespace

sink_fn out_sink = stdout_sink;
sink_fn err_sink = stderr_sink;
void (*flush_sink)() = stdout_flush;

void out_printf(const char *format, ...) {
    va_list args;
    va_start(args, format);
    sink_vprintf(out_sink, format, args);
    va_end(args);
}

void err_printf(const char *format, ...) {
    va_list args;
    va_start(args, format);
    sink_vprintf(err_sink, format, args);
    va_end(args);
}

}  // namespace tuvex
