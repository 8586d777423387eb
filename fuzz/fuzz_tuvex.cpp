// Fuzz target over the reader, the file-based modes and the validity tools.
// The first byte picks the option word (low six bits) and the kind of the
// first file (bit 7). For the validity words the rest is split at the first
// separator byte into the two files; the second file is of the other kind,
// or of the same kind when bit 6 is set. Every input must end in a result or
// a clean failure of the call.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "entry/drivers.h"

namespace {

const char *const option_words[] = {"-R",  "-T",  "-Tv", "-D",  "-S",   "-F",  "-To", "-Tc", "-Tl",
                                    "-Dl", "-Tvo", "-Fl", "-TR", "-I",  "-Iv", "-P",  "-C",  "-V"};
constexpr unsigned n_words = sizeof(option_words) / sizeof(option_words[0]);
constexpr unsigned first_valid_word = 13;  // words from here on run the validity driver
// Byte between the two files of a validity input (ASCII record separator).
constexpr uint8_t separator = 0x1e;

bool write_file(const char *name, const uint8_t *data, size_t size) {
    FILE *f = std::fopen(name, "wb");
    if (f == nullptr) return false;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    return true;
}

const char *file_name(bool ieq, int which) {
    static const char *const names[2][2] = {{"fuzz-input.poi", "fuzz-other.poi"},
                                            {"fuzz-input.ieq", "fuzz-other.ieq"}};
    return names[ieq ? 1 : 0][which];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    unsigned word = (data[0] & 0x3f) % n_words;
    bool first_ieq = (data[0] & 0x80) != 0;
    bool valid = word >= first_valid_word;
    const uint8_t *body = data + 1;
    size_t body_size = size - 1;

    std::string program = "-nothing", option = option_words[word];
    std::string file = file_name(first_ieq, 0), file2;
    if (valid) {
        const void *sep = std::memchr(body, separator, body_size);
        size_t first_size = sep != nullptr ? static_cast<const uint8_t *>(sep) - body : body_size;
        bool second_ieq = (data[0] & 0x40) != 0 ? first_ieq : !first_ieq;
        file2 = file_name(second_ieq, 1);
        size_t rest = sep != nullptr ? body_size - first_size - 1 : 0;
        if (!write_file(file.c_str(), body, first_size) ||
            !write_file(file2.c_str(), body + first_size + (sep != nullptr ? 1 : 0), rest))
            return 0;
    } else if (!write_file(file.c_str(), body, body_size)) {
        return 0;
    }

    char *argv[] = {&program[0], &option[0], &file[0], valid ? &file2[0] : nullptr, nullptr};
    try {
        if (valid) tuvex::validmain(4, argv);
        else tuvex::tuvexmain(3, argv);
    } catch (const std::exception &) {
        // a clean failure of the call
    }
    return 0;
}
