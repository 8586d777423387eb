// Fuzz target over the reader, the file-based modes, the validity tools and
// the cone reduction. The first byte picks the option word (low six bits) and
// the kind of the first file (bit 7). For the validity words the rest is split
// at the first separator byte into the two files; the second file is of the
// other kind, or of the same kind when bit 6 is set. The last word runs the
// cone reduction on matrices decoded from the rest (see cone_input). Every
// input must end in a result or a clean failure of the call. A computation
// that is merely long (a large box of integral points, Gauss in hundreds of
// variables) is stopped after a few seconds through the interrupt check, as
// a user would stop it; a loop that never reaches a check still times out.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include <vector>

#include "cones/cones.h"
#include "cones/convert.h"
#include "entry/drivers.h"
#include "base/output.h"

namespace {

const char *const option_words[] = {"-R",  "-T",  "-Tv", "-D",  "-S",   "-F",  "-To", "-Tc", "-Tl",
                                    "-Dl", "-Tvo", "-Fl", "-TR", "-I",  "-Iv", "-P",  "-C",  "-V", "cones"};
constexpr unsigned n_words = sizeof(option_words) / sizeof(option_words[0]);
constexpr unsigned first_valid_word = 13;  // words from here on run the validity driver
constexpr unsigned cones_word = n_words - 1;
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

// Start of the input being run, and the time after which it is interrupted.
std::chrono::steady_clock::time_point input_start;
constexpr std::chrono::seconds patience(5);

bool user_gives_up() { return std::chrono::steady_clock::now() - input_start > patience; }

// Reads the next byte, 0 after the end.
struct Bytes {
    const uint8_t *p, *end;
    uint8_t next() { return p < end ? *p++ : 0; }
};

// A cell as the entry points convert it: a small numerator over a small
// denominator, or (flag bit) a 32-bit numerator, so that rays and point tests
// meet values near the limits.
tuvex::RAT cell(Bytes &in, const char *matrix, int row, int col) {
    uint8_t flags = in.next();
    double num = static_cast<int8_t>(in.next());
    if ((flags & 1) != 0) {
        uint32_t w = 0;
        for (int i = 0; i < 4; i++) w = w << 8 | in.next();
        num = static_cast<int32_t>(w);
    }
    double den = 1 + (flags >> 1) % 8;
    return tuvex::fraction_cell(num, den, {matrix, row, col});
}

// Cone reduction: one byte each for the columns (1-4), the generator rows
// (0-7) and the query rows (0-3), then the generator labels (one byte each,
// apex when divisible by 3) and the cells, generators first, row by row.
void cone_input(const uint8_t *data, size_t size) {
    Bytes in{data, data + size};
    int d = 1 + in.next() % 4, n = in.next() % 8, m = in.next() % 4;
    std::vector<int> labels(static_cast<size_t>(n));
    for (int &l : labels) l = in.next() % 3 == 0 ? 1 : 0;
    std::vector<tuvex::RAT> gen, qry;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < d; j++) gen.push_back(cell(in, "generators", i, j));
    for (int i = 0; i < m; i++)
        for (int j = 0; j < d; j++) qry.push_back(cell(in, "queries", i, j));
    int gshape[2] = {n, d}, qshape[2] = {m, d};
    tuvex::Cone_reduction out;
    tuvex::coneReduction(gen.data(), gshape, qry.data(), qshape, labels.data(), out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    input_start = std::chrono::steady_clock::now();
    tuvex::interrupt_pending = user_gives_up;
    unsigned word = (data[0] & 0x3f) % n_words;
    bool first_ieq = (data[0] & 0x80) != 0;
    bool valid = word >= first_valid_word && word != cones_word;
    const uint8_t *body = data + 1;
    size_t body_size = size - 1;
    if (word == cones_word) {
        try {
            cone_input(body, body_size);
        } catch (const std::exception &) {
            // a clean failure of the call
        }
        return 0;
    }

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
