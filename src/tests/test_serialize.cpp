/*
 * Compares the text of rows, point files and system files with literal expected strings.
 * Text_cells supplies ready-made cell texts, so most tests need no arithmetic setup; the cells
 * pass through append_system_row, append_terms or a whole-file writer, whose callback gathers the
 * lines in a vector. One test feeds RAT rows instead and depends on the global mp_state, which it
 * switches between 0 and 1 and leaves at -1.
 */
#include <testthat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "arith/longrat.h"
#include "arith/precision.h"
#include "entry/state.h"
#include "io/serialize.h"
#include "io/writeline.h"
#include "tests/exact.h"

using namespace tuvex;
using namespace exact;

namespace {

// A matrix of canonical texts, row by row.
class Text_cells : public Rational_cells {
  public:
    Text_cells(int cols, std::vector<std::string> cells) : cols_(cols), cells_(std::move(cells)) {}
    // Zero columns would divide by zero, hence the early 0. Otherwise 6 cells in 3 columns give 2
    // rows; cells of an incomplete last row are not counted.
    int rows() const override { return cols_ == 0 ? 0 : static_cast<int>(cells_.size()) / cols_; }
    int cols() const override { return cols_; }
    // Cells lie row by row: with 3 columns, cell (1, 2) is at index 5. The text is added to out,
    // which keeps what it held.
    void append(std::string &out, int i, int j) const override { out += cells_[static_cast<size_t>(i) * cols_ + j]; }

  private:
    int cols_;
    std::vector<std::string> cells_;
};

// Prints the cells as a matrix of one row whose last cell is the right-hand side. With a null map,
// column j prints as variable x(j+1).
std::string system_row(const std::vector<std::string> &cells, const char *relation, Terms terms,
                       const int *map = nullptr) {
    std::string out;
    append_system_row(out, Text_cells(static_cast<int>(cells.size()), cells), 0, relation, terms, Variables{map});
    return out;
}

std::vector<std::string> lines_of_poi(const Poi_text &file) {
    std::vector<std::string> lines;
    // The writer hands over one line per call, without a newline.
    write_poi_text(file, [&](const std::string &line) { lines.push_back(line); });
    return lines;
}

std::vector<std::string> lines_of_ieq(const Ieq_text &file) {
    std::vector<std::string> lines;
    write_ieq_text(file, [&](const std::string &line) { lines.push_back(line); });
    return lines;
}

using Lines = std::vector<std::string>;

}  // namespace

context("file writer") {
    test_that("system rows in the files' spaced terms and the side file's packed ones") {
        // Column j prints as x(map[j]+1), so the columns become x3, x1 and x2. Terms stay in
        // column order: the mapped case starts with x3.
        const int map[] = {2, 0, 1};
        struct Case {
            std::vector<std::string> cells;
            const char *relation;
            const int *map;
            const char *spaced, *packed;
        };
        // Zero coefficients drop their term and 1 or -1 drops its digits. Packed terms keep the
        // plus of a positive first term, and a row without terms has an empty left side there but
        // a 0 in spaced form.
        const Case cases[] = {
            {{"2/3", "-1", "-5/4"}, "<=", nullptr, "2/3 x1 - x2 <= -5/4", "+2/3x1-x2 <= -5/4"},
            {{"-1/2", "1", "0", "7", "3"}, "==", nullptr, "-1/2 x1 + x2 + 7 x4 == 3", "-1/2x1+x2+7x4 == 3"},
            {{"0", "0", "1"}, "<=", nullptr, "0 <= 1", " <= 1"},  // no term
            {{"-1", "0", "1", "0"}, "<=", map, "-x3 + x2 <= 0", "-x3+x2 <= 0"},
            {{"-123456789012345678901234567890", "1/98765432109876543210", "-1"}, "<=", nullptr,
             "-123456789012345678901234567890 x1 + 1/98765432109876543210 x2 <= -1",
             "-123456789012345678901234567890x1+1/98765432109876543210x2 <= -1"},
        };
        for (const Case &c : cases) {
            CATCH_CHECK(system_row(c.cells, c.relation, Terms::spaced, c.map) == c.spaced);
            CATCH_CHECK(system_row(c.cells, c.relation, Terms::packed, c.map) == c.packed);
        }
        // given names, as objects are printed; the left side alone
        const std::vector<std::string> names = {"width", "h"};
        const Text_cells row(3, {"2/3", "-1", "-5/4"}), zero(3, {"0", "0", "1"});
        std::string out;
        append_system_row(out, row, 0, "==", Terms::spaced, Variables{nullptr, &names});
        CATCH_CHECK(out == "2/3 width - h == -5/4");
        // The append functions extend the string, so it must be emptied between checks.
        out.clear();
        append_terms(out, zero, 0, Terms::spaced, Variables{nullptr, &names});
        CATCH_CHECK(out == "0");
    }

    test_that("packed rows of 32-bit slots are the row printer's unaligned rows, of long slots decimal") {
        // the side file's rows are integral: the row printer's bytes, for random rows
        initialize();
        // The row printer works on the global arithmetic mode, so the 32-bit functions and
        // mp_state 0 are set before it runs.
        set_I_functions();
        mp_state = 0;
        Source src(16);
        // One entry for each of the five variable columns. The numbers need not be a permutation:
        // 5 prints as x6.
        const int map[] = {3, 0, 2, 1, 5};
        for (int trial = 0; trial < 200; trial++) {
            std::vector<RAT> row(6);
            for (RAT &x : row) {
                // Zeros and values of 1 or -1 get their own kinds because they drop a term or its
                // digits; a plain wide random value would hardly ever hit them.
                int kind = src.below(4);
                x = RAT{kind == 0 ? 0 : kind == 1 ? 1 - 2 * src.below(2) : static_cast<int32_t>(src.integer(31).get_si()), 1};
            }
            std::string want;
            // The row printer writes to a FILE, so its bytes go through a temporary file that is
            // rewound before reading.
            FILE *f = std::tmpfile();
            I_RAT_writeline(f, 6, row.data(), 0, nullptr, '<', trial % 2 ? map : nullptr);
            std::rewind(f);
            for (int ch; (ch = std::fgetc(f)) != EOF;) want += static_cast<char>(ch);
            std::fclose(f);
            std::string got;
            append_system_row(got, Rat_row_cells(row.data(), 6), 0, "<=", Terms::packed,
                              Variables{trial % 2 ? map : nullptr});
            // The row printer ends its line with a newline; append_system_row does not.
            CATCH_CHECK(got + "\n" == want);
        }
        // in long arithmetic every value prints in decimal, which the reader reads back
        mp_state = 1;
        // Each nonzero value needs more than 32 bits in its numerator or denominator; 2147483648
        // is one above the largest int. The zero is written with denominator 0.
        std::vector<RAT> wide = {long_slot(frac(-4294967296LL, 1)), RAT{0, 0}, long_slot(frac(5, 1099511627776LL)),
                                 long_slot(frac(2147483648LL, 1))};
        std::string got;
        append_system_row(got, Rat_row_cells(wide.data(), 4), 0, "<=", Terms::packed);
        CATCH_CHECK(got == "-4294967296x1+5/1099511627776x3 <= 2147483648");
        got.clear();
        // A point row prints each column, so the zero that vanished from the system row appears
        // here.
        append_point_row(got, Rat_row_cells(wide.data(), 4), 0);
        CATCH_CHECK(got == "-4294967296 0 5/1099511627776 2147483648");
        // The long values are dropped after the last use of wide, and the global mode is put back
        // for the tests that follow.
        reset_long_values();
        initialize();
        mp_state = -1;
    }

    test_that("point files: sections in either order, none for an empty part, notes as comments") {
        Text_cells conv(2, {"0", "-1/3", "7/2", "1"}), cone(2, {"1", "0"}), none(2, {});
        // The file description points to the matrices, which must outlive it.
        Poi_text file;
        file.dim = 2;
        file.conv = &conv;
        file.cone = &cone;
        CATCH_CHECK((lines_of_poi(file) == Lines{"DIM = 2", "CONV_SECTION", "0 -1/3", "7/2 1", "CONE_SECTION", "1 0", "END"}));
        file.cone_first = true;
        // Note i belongs to row i. An empty note adds nothing, not even the comment sign.
        file.conv_notes = {"", "inequalities 1 2"};  // a row without a note, then one with
        file.cone_notes = {"inequalities none"};
        CATCH_CHECK((lines_of_poi(file) == Lines{"DIM = 2", "CONE_SECTION", "1 0  # inequalities none", "CONV_SECTION",
                                                "0 -1/3", "7/2 1  # inequalities 1 2", "END"}));
        // A matrix with no rows and a null pointer both suppress the section, and the notes still
        // set for them are ignored.
        file.cone = &none;
        file.conv = nullptr;
        CATCH_CHECK((lines_of_poi(file) == Lines{"DIM = 2", "END"}));
    }

    test_that("system files: valid point, head lines, equations before inequalities") {
        Text_cells valid(2, {"1/2", "-7"}), eqs(3, {"1", "1", "3"}), ies(3, {"-1", "0", "0", "0", "0", "1"}),
            none(3, {});
        Ieq_text file;
        file.dim = 2;
        file.equations = &eqs;
        file.inequalities = &ies;
        file.valid = &valid;
        file.head = {"ELIMINATION_ORDER", "1 0"};
        // One note for two inequalities: rows past the end of the notes print without one.
        file.inequality_notes = {"points 1 3"};
        CATCH_CHECK((lines_of_ieq(file) == Lines{"DIM = 2", "VALID", "1/2 -7", "ELIMINATION_ORDER", "1 0",
                                                "INEQUALITIES_SECTION", "x1 + x2 == 3", "-x1 <= 0  # points 1 3",
                                                "0 <= 1", "END"}));
        Ieq_text empty;
        empty.dim = 2;
        empty.equations = &none;
        empty.inequalities = &none;
        // Unlike the sections of a point file, the INEQUALITIES_SECTION line stays even when there
        // are no rows.
        CATCH_CHECK((lines_of_ieq(empty) == Lines{"DIM = 2", "INEQUALITIES_SECTION", "END"}));
    }
}
