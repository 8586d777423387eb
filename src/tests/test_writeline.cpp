/*
 * Prints rows to a temporary file and compares the text character by character, blanks included.
 * The two row printers are called directly on arrays, 32-bit first and then long. The writesys
 * tests first call start32, then put values into cs.ar1 and the row list with rows_in_ar1, and
 * read the output through system_text. The last test takes the same rows to long numbers and back.
 */
#include <testthat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "arith/longrat.h"
#include "arith/precision.h"
#include "engine/rowstore.h"
#include "entry/state.h"
#include "engine/listprint.h"
#include "io/writeline.h"
#include "tests/exact.h"

using namespace tuvex;
using namespace exact;

namespace {

// The stream is written and read through one handle, so it must be flushed and rewound in between.
// Closing it also removes the temporary file.
std::string capture(const std::function<void(FILE *)> &print) {
    FILE *f = std::tmpfile();
    print(f);
    std::fflush(f);
    std::rewind(f);
    std::string text;
    // c is an int so that EOF stays distinct from every character value.
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

// mp_state 0 selects 32-bit numbers with the switch to long ones still allowed, which the
// precision test relies on.
void start32() {
    initialize();
    set_I_functions();
    mp_state = 0;
}

// The rows (width n each) in ar1, with list elements 0 .. rows-1 on them.
void rows_in_ar1(Call_state &cs, const std::vector<RAT> &values, int n) {
    // The number of values must be a multiple of n: 12 values at n = 4 give 3 rows. nel_ar1 counts
    // slots, and system_text divides it by n again.
    int count = static_cast<int>(values.size());
    cs.ar1 = RATallo(nullptr, 0, count);
    cs.nel_ar1 = count;
    for (int i = 0; i < count; i++) cs.ar1[i] = values[i];
    listptoar(cs, cs.ar1, count / n, n, 0);
}

std::string system_text(Call_state &cs, int n, int flag, char relation, const int *map = nullptr, int *counter = nullptr) {
    int rows = cs.nel_ar1 / n, own = 0;
    return capture([&](FILE *f) { writesys(cs, f, 0, rows, n, flag, map, relation, counter != nullptr ? counter : &own); });
}

}  // namespace

context("row printers") {
    test_that("32-bit rows without widths") {
        start32();
        RAT eq[] = {{2, 3}, {-1, 1}, {0, 1}};
        // The last slot is the right-hand side, so three slots mean two variables. A coefficient
        // of -1 prints as a bare sign.
        CATCH_CHECK(capture([&](FILE *f) { I_RAT_writeline(f, 3, eq, 0, nullptr, '=', nullptr); }) ==
                    "+2/3x1-x2 == 0\n");
        RAT ie[] = {{1, 1}, {0, 1}, {3, 2}, {-7, 1}, {5, 1}};
        const int map[] = {4, 0, 9, 10};
        // A map entry is the variable number less one: 4 gives x5 and 10 gives x11. The entry 0
        // goes unused because its coefficient is zero.
        CATCH_CHECK(capture([&](FILE *f) { I_RAT_writeline(f, 5, ie, 0, nullptr, '<', map); }) ==
                    "+x5+3/2x10-7x11 <= 5\n");
        I_RAT_writeline(nullptr, 3, eq, 0, nullptr, '=', nullptr);  // no file: nothing to do
    }

    test_that("writesys aligns the columns of a system") {
        Call_state cs;
        start32();
        rows_in_ar1(cs, {{1, 1}, {0, 1}, {2, 1}, {3, 1},  //
                     {-1, 1}, {0, 1}, {10, 1}, {-4, 1},  //
                     {0, 1}, {0, 1}, {-1, 3}, {1, 2}},
                    4);
        int counter = 1;
        // x2 is zero in every row and takes no space at all. x1 is missing only in the third row,
        // which gets three blanks for the width of "+x1".
        CATCH_CHECK(system_text(cs, 4, 0, '=', nullptr, &counter) ==
                    "+x1+   2x3 ==  3\n"
                    "-x1+  10x3 == -4\n"
                    "   - 1/3x3 ==  1/2   \n");
        // One number per printed row: 1 plus three rows.
        CATCH_CHECK(counter == 4);

        // point form: 1/2 and 3 take four characters each; signs get room
        start32();
        rows_in_ar1(cs, {{1, 2}, {-5, 1}, {0, 1}, {3, 1}, {1, 1}, {-1, 1}}, 3);
        // The 1/2 makes the first column three wide, so 3 gets two blanks in front. That column
        // has no negative value and thus no room for a sign.
        CATCH_CHECK(system_text(cs, 3, 1, '=') == "1/2 -5  0 \n  3  1 -1 \n");

        // a zero stands in for the full width of its column's terms, variable number included
        start32();
        rows_in_ar1(cs, {{0, 1}, {5, 1}, {1, 1}, {-2, 1}, {0, 1}, {0, 1}}, 3);
        const int map[] = {11, 0};
        CATCH_CHECK(system_text(cs, 3, 0, '<', map) == "     +5x1 <= 1\n-2x12     <= 0\n");
        start32();
        rows_in_ar1(cs, {{1, 1}, {0, 1}, {-1, 1}, {0, 1}}, 2);  // an all-zero right-hand side
        CATCH_CHECK(system_text(cs, 2, 0, '=') == "+x1 == 0    \n-x1 == 0    \n");
    }

    test_that("long rows print small values in decimal, large ones in hex") {
        initialize();
        mp_state = 1;
        std::vector<RAT> point = {RAT{0, 0},
                                  long_slot(frac(5, 3)),
                                  long_slot(frac(-4294967296LL, 1)),
                                  long_slot(frac(2147483647, 1)),
                                  long_slot(frac(2147483648LL, 1)),
                                  long_slot(frac(1, 1099511627776LL)),
                                  long_slot(frac(-5000, 4294967297LL))};
        // 2147483647, the largest signed 32-bit value, is still decimal, and the next integer is
        // hex. Over a large denominator the numerator 5000 turns hex as well (1388), while 1 stays
        // decimal.
        CATCH_CHECK(capture([&](FILE *f) { L_RAT_writeline(f, 7, point.data(), 1, nullptr, '=', nullptr); }) ==
                    "0 5/3 -(hex)100000000 2147483647 (hex)080000000 1/(hex)010000000000 "
                    "-(hex)001388/(hex)100000001 \n");
        std::vector<RAT> eq = {long_slot(frac(2, 3)), long_slot(frac(-1, 1)), RAT{0, 0},
                               long_slot(frac(4294967296LL, 1)), RAT{0, 0}};
        // Unlike the 32-bit printer, the long one writes out a coefficient of 1, as in -1x2.
        CATCH_CHECK(capture([&](FILE *f) { L_RAT_writeline(f, 5, eq.data(), 0, nullptr, '=', nullptr); }) ==
                    "+2/3x1-1x2+(hex)100000000x4 == 0\n");
        std::vector<RAT> ie = {long_slot(frac(1, 1)), long_slot(frac(7, 1))};
        const int map[] = {2};
        CATCH_CHECK(capture([&](FILE *f) { L_RAT_writeline(f, 2, ie.data(), 0, nullptr, '<', map); }) ==
                    "+1x3 <= +7\n");
        // Leaves long mode, so that mp_state does not stay at 1 for later tests.
        mp_state = -1;
    }

    test_that("writesys follows the precision, and back") {
        Call_state cs;
        start32();
        rows_in_ar1(cs, {{3, 1}, {-1, 2}, {10, 1}, {1, 1}}, 2);
        const std::string aligned = " 3 -1/2 \n10    1 \n";
        CATCH_CHECK(system_text(cs, 2, 1, '=') == aligned);
        // Calls the overflow handler directly, with no real overflow. The long printer does not
        // align, so the same rows now come out without padding.
        arith_overflow_func(0, nullptr, 0, 0, 0, 0, nullptr);
        CATCH_CHECK(system_text(cs, 2, 1, '=') == "3 -1/2 \n10 1 \n");
        CATCH_CHECK(return_from_mp() == 1);
        // The printer is a function pointer that changes with the precision, so the way back must
        // restore it too.
        CATCH_CHECK((writeline == I_RAT_writeline));
        CATCH_CHECK(system_text(cs, 2, 1, '=') == aligned);
    }
}
