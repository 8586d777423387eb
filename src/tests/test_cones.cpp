/*
 * Checks the cone code from its text output and cell conversion up to the point tests, the rays,
 * the inequalities computed by the engine and the full coneReduction. Inequalities lie flat in
 * memory, as rows of dim coefficients followed by the right-hand side, so one array can be read
 * under different dimensions. Rationals are compared by their stored parts, which tests the
 * reduced form along with the value. Tests that touch the engine share its globals, such as
 * mp_state, the arithmetic function pointers and total_size, and have to leave them in the 32-bit
 * resting state for the next test.
 */
#include <testthat.h>

#include <string>
#include <vector>

#include "arith/precision.h"
#include "cones/cones.h"
#include "cones/convert.h"
#include "cones/strings.h"
#include "engine/rowstore.h"
#include "base/log.h"
#include "base/output.h"
#include "entry/state.h"

using namespace tuvex;

namespace {

// Filled by capture and emptied by printed before it runs a printer, so the texts of two printers
// don't mix.
std::string captured;
void capture(const char *text) { captured += text; }

// Text the printer f writes to standard output.
template <typename F>
std::string printed(F f) {
    // The former sink is kept and put back after f has returned, so that later output goes where
    // it went before.
    sink_fn saved = out_sink;
    captured.clear();
    out_sink = capture;
    f();
    out_sink = saved;
    return captured;
}

// Compares the stored parts, not the values: 2/4 is not the same as 1/2 here.
bool same(const RAT &a, int num, int den) { return a.num == num && a.den == den; }

}  // namespace

context("cone inequality strings and printers") {
    test_that("stringIneq writes every row as a*x0 + ...<=b followed by a comma") {
        const RAT one[] = {{1, 2}, {-3, 1}, {0, 1}, {4, 1}};
        CATCH_CHECK(stringIneq(one, 3, 1) == "0.5*x0 + -3*x1 + 0*x2<=4, ");
        // With dimension 1 these four entries are two rows, (2 | 6) and (1/3 | -1). The fraction
        // comes out as a decimal with six digits, 0.333333.
        const RAT two[] = {{2, 1}, {6, 1}, {1, 3}, {-1, 1}};
        CATCH_CHECK(stringIneq(two, 1, 2) == "2*x0<=6, 0.333333*x0<=-1, ");
        CATCH_CHECK(stringIneq(two, 1, 0).empty());
        CATCH_CHECK(konkatenation("", "").empty());
        CATCH_CHECK(konkatenation("ab", "c") == "abc");
    }

    test_that("the debug printers write their formats to standard output") {
        Call_state cs;
        const RAT rows[] = {{1, 2}, {-3, 1}, {5, 1}, {0, 1}, {7, 3}, {1, 1}};
        // Three columns, from row 1 up to but not including row 2: the first three entries are
        // skipped.
        CATCH_CHECK(printed([&] { printar(rows, 3, 1, 2); }) == "0/1 \t7/3 \t1/1 \t\n");
        CATCH_CHECK(printed([&] { printIneq(rows, 2, 2); }) ==
                    "1/2*x0 + -3/1*x1 <= 5/1 \n0/1*x0 + 7/3*x1 <= 1/1 \n");
        const double m[] = {1.5, -2, 0, 4};
        int shape[2] = {2, 2};
        // The values are read row by row: 1.5 and -2 make the first line.
        std::string want = " 1.500000  -2.000000 \n 0.000000  4.000000 \n";
        CATCH_CHECK(printed([&] { printMatrix(m, 2, 2); }) == want);
        CATCH_CHECK(printed([&] { printMatrix2v(m, shape); }) == want);
        // The engine is set up and put into 32-bit arithmetic before memory is taken and the list
        // is converted.
        initialize();
        set_I_functions();
        mp_state = -1;
        // Slots 1 and 2 are not assigned below; the expected 0/1 relies on RATallo handing out
        // zeros.
        RAT *ar = RATallo(nullptr, 0, 4);
        ar[0] = {3, 4};
        ar[3] = {-2, 1};
        listptoar(cs, ar, 2, 2, 0);
        CATCH_CHECK(printed([&] { printLists(cs, 2, 0, 2); }) == "3/4 0/1 \n0/1 -2/1 \n");
        initialize();
    }
}

context("cone cell conversion") {
    test_that("readRAT parses p and p/q and rejects what has no 32-bit form") {
        struct Case {
            const char *text;
            int ok, num, den;
        };
        // The parts are returned unreduced, so -3/6 stays -3/6. Text after a complete number is
        // ignored, but a slash must be followed by a positive integer. -2147483648 is refused
        // although an int could hold it. 4294967297 is 2^32 + 1, which would pass as 1 if it were
        // cut to 32 bits.
        const Case cases[] = {
            {"7 / 4", 1, 7, 4},        {"-3/6", 1, -3, 6},   {"5", 1, 5, 1},
            {"5abc", 1, 5, 1},         {"  +8\t/ 2", 1, 8, 2}, {"2147483647", 1, 2147483647, 1},
            {"4 2", 1, 4, 1},          {"abc", 0, 0, 0},     {"", 0, 0, 0},
            {"-", 0, 0, 0},            {"3/0", 0, 0, 0},     {"3/-2", 0, 0, 0},
            {"3/", 0, 0, 0},           {"3/x", 0, 0, 0},     {"-2147483648", 0, 0, 0},
            {"99999999999/2", 0, 0, 0}, {"1/4294967297", 0, 0, 0},
        };
        for (const Case &c : cases) {
            RAT r{0, 0};
            CATCH_INFO(c.text);
            CATCH_CHECK(readRAT(c.text, &r) == c.ok);
            // The parts are compared for accepted text alone; what r holds after a refusal is left
            // open.
            if (c.ok) CATCH_CHECK(same(r, c.num, c.den));
        }
    }

    test_that("rounding, reduction and comparison are exact") {
        CATCH_CHECK(loRound(0.5) == 1);
        // Halves go away from zero: -0.5 gives -1 and -2.5 gives -3.
        CATCH_CHECK(loRound(-0.5) == -1);
        CATCH_CHECK(loRound(2.4999) == 2);
        CATCH_CHECK(loRound(-2.5) == -3);
        RAT r;
        I_RAT_Init(&r, -3, 6);
        I_RAT_Kuerzen(&r);
        CATCH_CHECK(same(r, -1, 2));
        I_RAT_Init(&r, 0, 7);
        I_RAT_Kuerzen(&r);
        // Zero reduces to 0/1, so it has a single stored form whatever its denominator was.
        CATCH_CHECK(same(r, 0, 1));
        // With n = 2147483646, c is (n + 1)/n and e is n/(n - 1). The cross products are n^2 - 1
        // and n^2, about 4.6 * 10^18 and 1 apart, so doubles could not tell them apart either.
        const RAT a{1, 3}, b{2, 6}, c{2147483647, 2147483646}, e{2147483646, 2147483645};
        CATCH_CHECK(I_RAT_Vergleich(&a, &b) == 0);
        CATCH_CHECK(I_RAT_Vergleich(&a, &c) == -1);
        CATCH_CHECK(I_RAT_Vergleich(&c, &e) == -1);  // cross products beyond 32 bits
        CATCH_CHECK(I_RAT_Vergleich(&e, &c) == 1);
    }

    test_that("cells become reduced rationals at scale 1000, or fail naming the cell") {
        // Row and column count from 0 here and from 1 in the message, which therefore says row 2,
        // column 3.
        Cell_at at{"generators", 1, 2};
        CATCH_CHECK(same(double_cell(0.3, at), 3, 10));
        CATCH_CHECK(same(double_cell(0.25, at), 1, 4));
        // 0.0005 * 1000 = 0.5 rounds up to 1, giving 1/1000, while 0.0004 gives 0.4 and becomes
        // zero.
        CATCH_CHECK(same(double_cell(0.0005, at), 1, 1000));
        CATCH_CHECK(same(double_cell(0.0004, at), 0, 1));
        CATCH_CHECK(same(double_cell(-2, at), -2, 1));
        CATCH_CHECK(same(integer_cell(2, at), 2, 1));
        // -2147483 * 1000 still fits 32 bits; 2147484 * 1000 = 2147484000, tried below, exceeds
        // 2147483647.
        CATCH_CHECK(same(integer_cell(-2147483, at), -2147483, 1));
        CATCH_CHECK(same(text_cell("7 / 4", at), 7, 4));
        CATCH_CHECK(same(text_cell("-3/6", at), -1, 2));
        CATCH_CHECK(same(fraction_cell(6, 4, at), 3, 2));
        // Both parts are cut toward zero, to -3 and 2; rounding would have given -4/3.
        CATCH_CHECK(same(fraction_cell(-3.7, 2.9, at), -3, 2));
        // Scaled by 1000 this is 2147483648, one above the largest int.
        CATCH_CHECK_THROWS_AS(double_cell(2147483.648, at), failure);
        CATCH_CHECK_THROWS_AS(double_cell(0.0 / 0.0, at), failure);
        CATCH_CHECK_THROWS_AS(integer_cell(2147484, at), failure);
        // R uses this value for a missing integer, so an NA cell fails instead of becoming a
        // number.
        CATCH_CHECK_THROWS_AS(integer_cell(INT32_MIN, at), failure);
        CATCH_CHECK_THROWS_AS(fraction_cell(1, 0, at), failure);
        CATCH_CHECK_THROWS_AS(fraction_cell(1, -2, at), failure);
        CATCH_CHECK_THROWS_AS(fraction_cell(3e9, 1, at), failure);
        // Stays empty if nothing is thrown, so the comparison below fails in that case too.
        std::string text;
        try {
            text_cell("7/0", at);
        } catch (const failure &f) {
            text = f.what();
        }
        CATCH_CHECK(text == "generators, row 2, column 3 (\"7/0\"): not a rational p or p/q with 32-bit integers p and q > 0");
    }

    test_that("SIneq lays the numerators or denominators out as a column-major matrix") {
        // Two rows in dimension 1, (1/2 | 3) and (-5/7 | 0). By columns the numerators are 1, -5
        // and then 3, 0.
        const RAT rows[] = {{1, 2}, {3, 1}, {-5, 7}, {0, 1}};
        Value num = SIneq(rows, 1, 2, 1), den = SIneq(rows, 1, 2, 0);
        CATCH_CHECK((num.nrow == 2 && num.ncol == 2));
        CATCH_CHECK((num.ints == std::vector<int>{1, -5, 3, 0}));
        CATCH_CHECK((den.ints == std::vector<int>{2, 7, 1, 1}));
    }
}

context("cone point tests and rays") {
    test_that("the point tests are exact where 32-bit cross products overflow") {
        const RAT row[] = {{1, 1}, {1, 1}, {2, 1}};
        const RAT p11[] = {{1, 1}, {1, 1}}, p21[] = {{2, 1}, {1, 1}};
        // Despite the name this tests a half-space, x0 + x1 <= 2, with its boundary included: 1 +
        // 1 = 2 passes and 2 + 1 = 3 does not.
        CATCH_CHECK(testPointInHyperPlane(row, p11, 2) == 1);
        CATCH_CHECK(testPointInHyperPlane(row, p21, 2) == 0);
        const RAT sum[] = {{1, 1}, {1, 1}, {0, 1}};
        // 1/2147483647 - 1/2147483646 < 0, while 2147483647/2147483646 - 1 > 0
        const RAT below[] = {{1, 2147483647}, {-1, 2147483646}};
        const RAT above[] = {{2147483647, 2147483646}, {-1, 1}};
        CATCH_CHECK(testPointInHyperPlane(sum, below, 2) == 1);
        CATCH_CHECK(testPointInHyperPlane(sum, above, 2) == 0);
        // With M = 2147483647 the left side is M*M - M*(M - 1) = M, equal to the right-hand side,
        // so an error of 1 upward would flip the answer.
        const RAT big[] = {{2147483647, 1}, {2147483647, 1}, {2147483647, 1}};
        const RAT far[] = {{2147483647, 1}, {-2147483646, 1}};
        CATCH_CHECK(testPointInHyperPlane(big, far, 2) == 1);
        // With a count of 0 no row is looked at, so p21 passes although it violates row.
        CATCH_CHECK(testPointInPolyCone(row, p21, 0, 2) == 1);
        const RAT two[] = {{1, 1}, {0, 1}, {1, 1}, {0, 1}, {1, 1}, {1, 1}};
        CATCH_CHECK(testPointInPolyCone(two, p11, 2, 2) == 1);
        CATCH_CHECK(testPointInPolyCone(two, p21, 2, 2) == 0);
    }

    test_that("a point is reported in the first cone that holds it, shifted to its apex") {
        // cone 0: apex (0, 0), z1 <= 0; cone 1: apex (5, 5), no inequality (all of the plane)
        const RAT c0[] = {{1, 1}, {0, 1}, {0, 1}};
        // A cone with count 0 may have a null row pointer.
        const RAT *ineqs[] = {c0, nullptr};
        const RAT apex[] = {{0, 1}, {0, 1}, {5, 1}, {5, 1}};
        int counts[] = {1, 0};
        const RAT left[] = {{-1, 1}, {9, 1}}, right[] = {{1, 3}, {0, 1}};
        int cone = -1;
        // The point (-1, 9) lies in both cones, since cone 1 is the whole plane; the lower index
        // wins.
        CATCH_CHECK(testPointInUnionOfPolyCones(ineqs, apex, counts, 2, left, 2, &cone) == 1);
        CATCH_CHECK(cone == 0);
        CATCH_CHECK(testPointInUnionOfPolyCones(ineqs, apex, counts, 2, right, 2, &cone) == 1);
        CATCH_CHECK(cone == 1);
        // A marker that is no cone index: when no cone holds the point, the output must be left as
        // it was.
        cone = -7;
        CATCH_CHECK(testPointInUnionOfPolyCones(ineqs, apex, counts, 1, right, 2, &cone) == 0);
        CATCH_CHECK(cone == -7);
    }

    test_that("points split by label and rays are exact differences") {
        const RAT rows[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 1}};
        const int shape[2] = {4, 2};
        // Label 0 makes a point a base and a nonzero label, negative ones included, makes it an
        // apex. Rows 1 and 3 become apexes, rows 0 and 2 bases, in their input order.
        const int labels[] = {0, 3, 0, -1};
        std::vector<RAT> apex, base, rays;
        int k = 0, b = 0;
        classifyPoints(rows, shape, labels, apex, base, &k, &b);
        CATCH_CHECK((k == 2 && b == 2));
        CATCH_CHECK((same(apex[0], 3, 1) && same(apex[3], 8, 1) && same(base[0], 1, 1) && same(base[2], 5, 1)));
        const int bs[2] = {b, 2}, as[2] = {k, 2};
        constructPolyCones(base.data(), bs, apex.data(), as, rays);
        // Two apexes times two bases give four rays of two coordinates.
        CATCH_CHECK(rays.size() == 8u);
        CATCH_CHECK((same(rays[0], 2, 1) && same(rays[1], 2, 1)));      // (3, 4) - (1, 2)
        CATCH_CHECK((same(rays[6], -3, 2) && same(rays[7], 2, 1)));     // (7/2, 8) - (5, 6)
        const RAT wide_apex[] = {{2147483647, 2}}, wide_base[] = {{1, 2}};
        const int one[2] = {1, 1};
        constructPolyCones(wide_base, one, wide_apex, one, rays);
        // (2147483647 - 1)/2 = 1073741823, which fits although cross products over the denominator
        // 4 would not. rays held eight entries before, so finding the value at index 0 shows that
        // the output is replaced, not appended to.
        CATCH_CHECK(same(rays[0], 1073741823, 1));
        // The difference is 2^31, one more than a 32-bit numerator can hold.
        const RAT far_apex[] = {{2147483647, 1}}, far_base[] = {{-1, 1}};
        CATCH_CHECK_THROWS_AS(constructPolyCones(far_base, one, far_apex, one, rays), failure);
        // Here the denominator is too large: the difference is -1/(2147483647 * 2147483646), which
        // cannot be reduced.
        const RAT fine_apex[] = {{1, 2147483647}}, fine_base[] = {{1, 2147483646}};
        CATCH_CHECK_THROWS_AS(constructPolyCones(fine_base, one, fine_apex, one, rays), failure);
    }
}

context("cone inequalities from the engine") {
    test_that("a cone that is not full-dimensional gets its equation as two opposite rows") {
        // rays (1, 0) and (2, 0): the half-line z1 >= 0, z2 = 0
        const RAT rays[] = {{1, 1}, {0, 1}, {2, 1}, {0, 1}};
        std::vector<RAT> rows;
        CATCH_CHECK(testTuvex(rays, 2, 2, rows));
        // A row has two coefficients and a right-hand side, hence the 3.
        int count = static_cast<int>(rows.size() / 3);
        CATCH_CHECK(count == 3);
        struct Case {
            RAT y[2];
            int in;
        };
        // The last two points lie on either side of the line z2 = 0, so dropping one of the two
        // opposite rows would let one of them in.
        const Case cases[] = {{{{1, 1}, {0, 1}}, 1}, {{{0, 1}, {0, 1}}, 1}, {{{-1, 1}, {0, 1}}, 0},
                              {{{1, 1}, {1, 7}}, 0}, {{{5, 1}, {-1, 3}}, 0}};
        for (const Case &c : cases) CATCH_CHECK(testPointInPolyCone(rows.data(), c.y, count, 2) == c.in);
        // the conversion's engine state is gone with its memory, the arithmetic is 32-bit again
        CATCH_CHECK(total_size == 0);
        CATCH_CHECK(mp_state == -1);
        CATCH_CHECK((RAT_add == I_RAT_add));
    }

    test_that("a cone without rays is its apex alone, over all coordinates") {
        std::vector<RAT> rows;
        CATCH_CHECK(testTuvex(nullptr, 0, 3, rows));
        // Six rows of four entries: a pair of opposite rows for each of the three coordinates.
        CATCH_CHECK(rows.size() == 24u);
        const RAT zero[] = {{0, 1}, {0, 1}, {0, 1}}, off[] = {{0, 1}, {0, 1}, {1, 1000}};
        CATCH_CHECK(testPointInPolyCone(rows.data(), zero, 6, 3) == 1);
        CATCH_CHECK(testPointInPolyCone(rows.data(), off, 6, 3) == 0);
        // all rays zero: the same cone, found by the elimination
        const RAT zeros[] = {{0, 1}, {0, 1}, {0, 1}};
        CATCH_CHECK(testTuvex(zeros, 1, 3, rows));
        // The row count is taken from the result, because the elimination need not give the same
        // six rows.
        CATCH_CHECK(testPointInPolyCone(rows.data(), zero, static_cast<int>(rows.size() / 4), 3) == 1);
        CATCH_CHECK(testPointInPolyCone(rows.data(), off, static_cast<int>(rows.size() / 4), 3) == 0);
    }

    test_that("the point tests leave the precision state alone") {
        set_I_functions();
        // State 0 lets the engine switch to long numbers on overflow. A point test that used the
        // engine's arithmetic for these large products would leave a changed state behind.
        mp_state = 0;
        const RAT row[] = {{2147483647, 1}, {2147483647, 1}, {0, 1}};
        const RAT y[] = {{2147483647, 1}, {-2147483647, 1}};
        CATCH_CHECK(testPointInHyperPlane(row, y, 2) == 1);
        // y minus this apex is (2M, -2M) with M = 2147483647, so the shift leaves 32 bits before
        // any product is formed; the sum is still exactly 0.
        const RAT apex[] = {{-2147483647, 1}, {2147483647, 1}};
        const RAT *ineqs[] = {row};
        int counts[] = {1}, cone = -1;
        CATCH_CHECK(testPointInUnionOfPolyCones(ineqs, apex, counts, 1, y, 2, &cone) == 1);
        CATCH_CHECK(mp_state == 0);
        CATCH_CHECK((RAT_add == I_RAT_add && RAT_mul == I_RAT_mul));
        // Back to plain 32-bit arithmetic for the tests that follow.
        mp_state = -1;
    }

    test_that("coneReduction fills its outputs in query order") {
        // Label 1 makes (1, 1) the apex; the bases (0, 0), (0, 1) and (1, 0) give the rays (1, 1),
        // (1, 0) and (0, 1), that is, the quadrant z >= 0 at the apex.
        const RAT gen[] = {{1, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}, {1, 1}, {0, 1}};
        const int labels[] = {1, 0, 0, 0}, gshape[2] = {4, 2}, qshape[2] = {2, 2};
        // Shifted by the apex, (2, 3) becomes (1, 2) and is inside, while (2, 1/2) becomes (1,
        // -1/2) and is outside.
        const RAT query[] = {{2, 1}, {3, 1}, {2, 1}, {1, 2}};
        Cone_reduction r;
        coneReduction(gen, gshape, query, qshape, labels, r);
        CATCH_CHECK((r.counts[0] == 1 && r.counts[1] == 1 && r.counts[2] == 1));
        CATCH_CHECK((r.out_index == std::vector<int>{1} && r.in_index == std::vector<int>{0}));
        CATCH_CHECK((r.out_num == std::vector<int>{2, 1} && r.out_den == std::vector<int>{1, 2}));
        CATCH_CHECK((r.in_num == std::vector<int>{2, 3} && r.in_cone == std::vector<int>{0}));
        CATCH_CHECK(r.texts[0] == "-1*x0 + 0*x1<=0, 0*x0 + -1*x1<=0, ");
        // The rows (-1, 0 | 0) and (0, -1 | 0) by columns, with the right-hand sides last.
        CATCH_CHECK((r.num_list.items[0].ints == std::vector<int>{-1, 0, 0, -1, 0, 0}));
        // Three query columns against two generator columns must be refused before the points are
        // read, as query holds four entries and not six.
        const int wide[2] = {2, 3};
        CATCH_CHECK_THROWS_AS(coneReduction(gen, gshape, query, wide, labels, r), failure);
    }
}
