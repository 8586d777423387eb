/*
 * Checks the text layer that turns the bytes of an input file into numbers and rows. get_line
 * delivers a line ending in a newline, scan_line stores its numbers or leaves compacted text, and
 * parse_eqie makes a row from the text of an equation or inequality. read_lines exercises the
 * first step on raw bytes, and eqie runs the other two in the reader's order. Errors arrive as
 * failure exceptions, whose text is mostly compared in full, down to a trailing blank.
 */
#include <testthat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "arith/precision.h"
#include "arith/rational.h"
#include "base/log.h"
#include "entry/state.h"
#include "io/scanner.h"
#include "tests/test_support.h"

using namespace tuvex;

namespace {

// The format's own limits, as a reader starts every file.
const Line_limits limits;

void start32() {
    initialize();
    set_I_functions();
    mp_state = -1;
}

// Text of the failure body() raises, "" when it returns.
template <typename Body>
std::string failure_of(Body body) {
    try {
        body();
    } catch (const failure &e) {
        return e.what();
    }
    return "";
}

// A line as get_line leaves it: text, newline, terminating zero.
std::string as_line(const std::string &text) { return text + "\n"; }

// marker is what parse_eqie returns: 1 for an inequality, 0 for an equation.
struct EqieCase {
    const char *line;
    std::vector<RAT> row;  // n = 2: a1, a2, b
    int marker;
};

// Parses one inequality-section line with n = 2 the way the reader does.
int eqie(const char *line, std::vector<RAT> &row) {
    char text[TEXT_BUF];
    std::string l = as_line(line);
    row.assign(3, RAT{0, 1});
    // -1 equals neither marker, so a line that is not taken as data fails its case.
    if (scan_line(limits, nullptr, SCAN_TEXT, 2, 7, "s.ieq", l.c_str(), text) == 0) return -1;
    return parse_eqie(text, 2, row.data(), "s.ieq", 7);
}

// get_line on the given bytes until it fails: the lines read, their results,
// and the failure text.
struct Lines {
    std::vector<std::string> lines;
    std::vector<int> nonblank;
    std::string failure;
    int counter = 0;
};

Lines read_lines(const std::string &bytes) {
    Lines out;
    FILE *fp = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), fp);
    // A stream that was written must be repositioned before it is read.
    std::rewind(fp);
    char buf[LINE_BUF];
    out.failure = failure_of([&] {
        // Left by failure alone, as the end of the input raises one too. A line is recorded after
        // get_line returns, so the failing line is not among them.
        for (;;) {
            int r = get_line(limits, fp, "f.poi", buf, &out.counter);
            out.nonblank.push_back(r);
            out.lines.push_back(buf);
        }
    });
    std::fclose(fp);
    return out;
}

}  // namespace

context("line scanner") {
    test_that("inequality lines become rows a.x <= b or a.x = b") {
        start32();
        // Variables go left, constants go right, and >= is negated: x1 >= 2 becomes -x1 <= -2, and
        // -x2 + 4 >= x1 becomes x1 + x2 <= 4. Repeated variables add up, a missing right side
        // counts as 0, and fractions are reduced, 3/9 to 1/3.
        const EqieCase cases[] = {
            {"x1 + x2 <= 3", {{1, 1}, {1, 1}, {3, 1}}, 1},
            {"x1 >= 2", {{-1, 1}, {0, 1}, {-2, 1}}, 1},
            {"2 <= x1", {{-1, 1}, {0, 1}, {-2, 1}}, 1},
            {"x1 == x2", {{1, 1}, {-1, 1}, {0, 1}}, 0},
            {"x1 = x2", {{1, 1}, {-1, 1}, {0, 1}}, 0},
            {"x1 + x1 - 3 = 1", {{2, 1}, {0, 1}, {4, 1}}, 0},
            {"x1 <=", {{1, 1}, {0, 1}, {0, 1}}, 1},
            {"x1 =< 1", {{1, 1}, {0, 1}, {1, 1}}, 1},
            {"x1 => 1", {{-1, 1}, {0, 1}, {-1, 1}}, 1},
            {"2/4 x1 - 3/9x2 <= -1/3", {{1, 2}, {-1, 3}, {-1, 3}}, 1},
            {"(r1) -x2 + 4 >= x1 # a remark", {{1, 1}, {1, 1}, {4, 1}}, 1},
            {"x2 <= -x1 + 5 - 2x2", {{1, 1}, {3, 1}, {5, 1}}, 1},
            {"0x1 <= 2147483647", {{0, 1}, {0, 1}, {2147483647, 1}}, 1},
            {"-2147483647 x2 = 0", {{0, 1}, {-2147483647, 1}, {0, 1}}, 0},
            {"\tx1\t<=\t1\t", {{1, 1}, {0, 1}, {1, 1}}, 1},
        };
        for (const EqieCase &c : cases) {
            std::vector<RAT> row;
            int marker = eqie(c.line, row);
            CATCH_CHECK(marker == c.marker);
            CATCH_CHECK(row == c.row);
        }
    }

    test_that("malformed inequality lines are reported with their message") {
        start32();
        const char *const invalid = "s.ieq, line 7 : invalid format";
        const char *const denominator = "s.ieq, line 7 : invalid denominator";
        const char *const variable = "s.ieq, line 7 : only variable names x1,...,xdim allowed";
        const char *const range = "s.ieq, line 7 : number out of range";
        // Strict relations, a second relation and a line without one are all invalid. A huge index
        // such as x99999999999 is a variable error and not a range error. A signed denominator is
        // refused, and 2147483648 is the first number out of range.
        const std::pair<const char *, const char *> cases[] = {
            {"x1 <= 1 <= 2", invalid},  {"x1 < 1", invalid},        {"x1 > 1", invalid},
            {"x1 === 1", invalid},      {"x <= 1", invalid},        {"x1 x2 <= 1", invalid},
            {"x1 + 2/3/4 <= 1", invalid}, {"x1 <= 1 x", invalid},   {"3 + x1 <= 1 4x", invalid},
            {"x1 + x2", invalid},       {"x1 - 3", invalid},        {"x1 <= 1 ! 2", invalid},
            {"x1 + * <= 1", invalid},
            {"1/0 x1 <= 1", denominator}, {"x1 <= 1/-2", denominator}, {"x1/2 <= 1", invalid},
            {"x3 <= 1", variable},      {"x0 <= 1", variable},      {"x99999999999 <= 1", variable},
            {"2147483648 x1 <= 1", range}, {"x1 <= 1/2147483648", range}, {"x1 <= -99999999999", range},
        };
        for (const auto &c : cases) {
            std::vector<RAT> row;
            std::string got = failure_of([&] { eqie(c.first, row); });
            CATCH_CHECK(got == c.second);
        }
        std::vector<RAT> row;
        // Both coefficients fit, but their sum 4294967294 does not. This failure comes from the
        // arithmetic, so its text does not start with file name and line.
        std::string overflow = failure_of([&] { eqie("2147483647 x1 + 2147483647 x1 <= 1", row); });
        CATCH_CHECK(overflow.find("Arithmetic overflow") == 0);
    }

    test_that("number lines are stored as written, added reduced, or read as integers") {
        start32();
        char text[TEXT_BUF];
        std::string l = as_line("(7) 1 2/4\t-3 # remark");
        // Starting from 9/9 exposes a slot that was not written.
        RAT r[3] = {{9, 9}, {9, 9}, {9, 9}};
        // The label and the remark are skipped, and SCAN_STORE keeps 2/4 unreduced.
        CATCH_CHECK(scan_line(limits, r, SCAN_STORE, 3, 1, "f.poi", l.c_str(), text) == 1);
        CATCH_CHECK((r[0].num == 1 && r[0].den == 1 && r[1].num == 2 && r[1].den == 4));
        CATCH_CHECK((r[2].num == -3 && r[2].den == 1));

        RAT sum[2] = {{1, 4}, {0, 1}};
        l = as_line("+1/4 6/ +8");
        // SCAN_ADD adds to what the slots hold: 1/4 + 1/4 = 1/2 and 0 + 6/8 = 3/4. A blank and a
        // plus sign may stand before the denominator.
        CATCH_CHECK(scan_line(limits, sum, SCAN_ADD, 2, 1, "f.ieq", l.c_str(), text) == 1);
        CATCH_CHECK((sum[0].num == 1 && sum[0].den == 2 && sum[1].num == 3 && sum[1].den == 4));

        int ints[3] = {0, 0, 0};
        l = as_line("3 -1 2147483647");
        // SCAN_INTEGERS fills an int array and the other two number modes a RAT array, so type and
        // target must match.
        CATCH_CHECK(scan_line(limits, ints, SCAN_INTEGERS, 3, 1, "f.ieq", l.c_str(), text) == 1);
        CATCH_CHECK((ints[0] == 3 && ints[1] == -1 && ints[2] == 2147483647));
    }

    test_that("keyword text is compacted; an 'x' line only passes as an inequality") {
        start32();
        char text[TEXT_BUF];
        RAT r[2] = {{0, 1}, {0, 1}};
        std::string l = as_line("  (lbl) CONV _\tSECTION ");
        // The result 0 means that text holds a keyword or nothing, not data. Blanks and tabs
        // inside the keyword are dropped.
        CATCH_CHECK(scan_line(limits, r, SCAN_STORE, 2, 4, "f.poi", l.c_str(), text) == 0);
        CATCH_CHECK(std::string(text) == "CONV_SECTION");
        l = as_line("(only a label)");
        CATCH_CHECK(scan_line(limits, r, SCAN_STORE, 2, 4, "f.poi", l.c_str(), text) == 0);
        CATCH_CHECK(std::string(text).empty());
        l = as_line("x1 <= 2");
        CATCH_CHECK(scan_line(limits, nullptr, SCAN_TEXT, 2, 4, "f.ieq", l.c_str(), text) == 1);
        CATCH_CHECK(std::string(text) == "+x1<=2");
        CATCH_CHECK(failure_of([&] { scan_line(limits, r, SCAN_STORE, 2, 4, "f.poi", l.c_str(), text); }) ==
                    "f.poi, line 4 : invalid format");
        l = as_line("1 2 3");
        // Compaction loses the gaps between numbers, so 1 2 3 can no longer be told from 123.
        CATCH_CHECK(scan_line(limits, nullptr, SCAN_TEXT, 2, 4, "f.ieq", l.c_str(), text) == 1);
        CATCH_CHECK(std::string(text) == "123");

        // In a comment an unclosed label swallows the rest of the line without an error, whereas a
        // number line with one fails.
        comment_text(limits, as_line("(unclosed END").c_str(), text);
        CATCH_CHECK(std::string(text).empty());
        comment_text(limits, as_line("(1) E N D").c_str(), text);
        CATCH_CHECK(std::string(text) == "END");
    }

    test_that("number-line errors") {
        start32();
        char text[TEXT_BUF];
        RAT r[3];
        int ints[3];
        // The low 32 bits of 4294967297 and 4294967296 are 1 and 0, so a truncating read would
        // accept them. -2147483648 fits an int but lies outside the symmetric range. Too few
        // numbers are a format error, one too many a dimension error.
        const struct {
            const char *line;
            int type;
            const char *want;
        } cases[] = {
            {"(7 1 2 3", SCAN_STORE, "f.poi, line 2 : unexpected end of line"},
            {"1 2", SCAN_STORE, "f.poi, line 2 : invalid format of input file "},
            {"1 2 # 3", SCAN_STORE, "f.poi, line 2 : invalid format of input file "},
            {"1 2 a", SCAN_STORE, "f.poi, line 2 : invalid format of input file "},
            {"1 2 3 4", SCAN_STORE, "f.poi, line 2 : dimension error"},
            {"1 2 3 ;", SCAN_STORE, "f.poi, line 2 : invalid format of input file "},
            {"1/0 2 3", SCAN_STORE, "f.poi, line 2 : invalid denominator"},
            {"1/-2 2 3", SCAN_STORE, "f.poi, line 2 : invalid denominator"},
            {"1/a 2 3", SCAN_STORE, "f.poi, line 2 : invalid denominator"},
            {"2147483648 0 0", SCAN_STORE, "f.poi, line 2 : number out of range"},
            {"-2147483648 0 0", SCAN_STORE, "f.poi, line 2 : number out of range"},
            {"1/4294967297 0 0", SCAN_STORE, "f.poi, line 2 : number out of range"},
            {"1 2/3 4", SCAN_INTEGERS, "f.poi, line 2 : invalid format of input file "},
            {"1 4294967296 4", SCAN_INTEGERS, "f.poi, line 2 : number out of range"},
        };
        for (const auto &c : cases) {
            std::string l = as_line(c.line);
            // The arrays differ in type; the casts give the conditional expression a common one.
            void *target = c.type == SCAN_INTEGERS ? static_cast<void *>(ints) : static_cast<void *>(r);
            CATCH_CHECK(failure_of([&] { scan_line(limits, target, c.type, 3, 2, "f.poi", l.c_str(), text); }) == c.want);
        }
    }

    test_that("get_line counts lines, ends them at LF or CR-LF and enforces the limits") {
        Lines a = read_lines("DIM=1\r\n \t\r\nEND\n");
        CATCH_CHECK(a.lines.size() == 3);
        CATCH_CHECK((a.lines[0] == "DIM=1\n" && a.lines[1] == " \t\n" && a.lines[2] == "END\n"));
        CATCH_CHECK((a.nonblank[0] == 1 && a.nonblank[1] == 0 && a.nonblank[2] == 1));
        CATCH_CHECK(a.failure == "f.poi, line 4: invalid format");

        Lines cr = read_lines("A\rB\n\r");
        CATCH_CHECK(cr.lines[0] == "A\rB\n");  // a carriage return inside a line stays
        CATCH_CHECK(cr.failure == "f.poi, line 2: invalid format");

        // 998 characters are the longest line. The carriage return does not count, so the second
        // line is stored as 999 bytes with its newline.
        Lines full = read_lines(std::string(998, 'a') + "\n" + std::string(998, 'b') + "\r\n");
        CATCH_CHECK((full.lines.size() == 2 && full.lines[1].size() == 999));
        CATCH_CHECK(full.failure == "f.poi, line 3: invalid format");
        CATCH_CHECK(read_lines("\n" + std::string(999, 'a') + "\n").failure == "f.poi, line 2 : line too long ");
        CATCH_CHECK(read_lines(std::string(5000, 'a')).failure == "f.poi, line 1 : line too long ");
        // The explicit length 7 keeps the zero byte and what follows it; without it the string
        // would end after 1 2.
        CATCH_CHECK(read_lines(std::string("1 2\0 3\n", 7)).failure == "f.poi, line 1 : invalid format");
        CATCH_CHECK(read_lines("").failure == "f.poi, line 1: invalid format");
    }
}
