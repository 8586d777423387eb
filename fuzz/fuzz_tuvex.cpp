// Fuzz target over the reader and the file-based modes. The first byte picks
// the option word and the file kind; the rest is the content of the input
// file. Every input must end in a result or a clean failure of the call.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "entry/drivers.h"

namespace {

const char *const option_words[] = {"-R", "-T", "-Tv", "-D", "-S", "-F", "-To", "-Tc", "-Tl", "-Dl", "-Tvo", "-Fl"};
constexpr unsigned n_words = sizeof(option_words) / sizeof(option_words[0]);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    const char *name = (data[0] & 0x80) != 0 ? "fuzz-input.ieq" : "fuzz-input.poi";
    std::string option = option_words[(data[0] & 0x7f) % n_words];
    FILE *f = std::fopen(name, "wb");
    if (f == nullptr) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    std::string program = "-nothing", file = name;
    char *argv[] = {&program[0], &option[0], &file[0], nullptr};
    try {
        tuvex::tuvexmain(3, argv);
    } catch (const std::exception &) {
        // a clean failure of the call
    }
    return 0;
}
