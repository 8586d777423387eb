/*
 * Checks 32-bit rational arithmetic, the gcd helpers and the row operations against small tables
 * of worked results. Tests that go through the RAT_ function table call start32 first, since
 * set_I_functions fills that table; the gcd test needs no setup. Results are compared on the
 * stored numerator and denominator, so a right value in unreduced form counts as wrong. Out of
 * range, the table's functions throw failure, while the _within operations return false.
 */
#include <testthat.h>

#include <cstdint>
#include <numeric>
#include <random>

#include "arith/precision.h"
#include "arith/rational.h"
#include "arith/rowops.h"
#include "base/log.h"
#include "entry/state.h"

using namespace tuvex;

namespace {

// Selects the 32-bit family before a test makes its first table call, so the test does not depend
// on the family in use before.
void start32() {
    initialize();
    set_I_functions();
    mp_state = -1;
}

// Compares both words without cross-multiplying: 2/4 is not the same as 1/2 here, which is how an
// unreduced result gets noticed.
bool same(const RAT &a, int num, int den) { return a.num == num && a.den == den; }

// The overflow test ignores want and fills it with 0/1; the exact-result test compares against it.
struct BinCase {
    char op;
    RAT a, b, want;
};

RAT apply(char op, RAT a, RAT b) {
    RAT out{0, 1};
    if (op == '+') RAT_add(a.num, a.den, b.num, b.den, &out);
    else if (op == '-') RAT_sub(a.num, a.den, b.num, b.den, &out);
    else RAT_mul(a.num, a.den, b.num, b.den, &out);
    return out;
}

}  // namespace

context("32-bit rationals") {
    test_that("operations give reduced exact results") {
        start32();
        // 1/6 + 1/10 is 5/30 + 3/30 = 8/30, stored as 4/15. A zero result has to come out as 0/1.
        // In the last row the product of the denominators is near 2^62, yet the sum fits, so the
        // range applies to the reduced result.
        const BinCase cases[] = {
            {'+', {1, 2}, {1, 2}, {1, 1}},
            {'-', {1, 2}, {1, 2}, {0, 1}},
            {'*', {2, 3}, {3, 2}, {1, 1}},
            {'*', {0, 1}, {5, 7}, {0, 1}},
            {'*', {3, 4}, {0, 1}, {0, 1}},
            {'+', {1, 6}, {1, 10}, {4, 15}},
            {'-', {1, 6}, {1, 10}, {1, 15}},
            {'*', {65536, 3}, {3, 65536}, {1, 1}},
            {'*', {-3, 4}, {2, 3}, {-1, 2}},
            {'+', {2147483646, 1}, {1, 1}, {2147483647, 1}},
            {'-', {-2147483646, 1}, {1, 1}, {-2147483647, 1}},
            {'+', {1, 2147483647}, {-1, 2147483647}, {0, 1}},
        };
        for (const BinCase &c : cases) {
            RAT r = apply(c.op, c.a, c.b);
            CATCH_INFO(c.a.num << "/" << c.a.den << " " << c.op << " " << c.b.num << "/" << c.b.den);
            CATCH_CHECK(same(r, c.want.num, c.want.den));
        }
    }

    test_that("results outside the symmetric 32-bit range overflow") {
        start32();
        // Numerators run from -(2^31-1) to 2^31-1, so -65536 * 32768 = -2^31 must fail although an
        // int could hold it. Denominators are bounded too: 1/65536 + 1/65537 is 131073/4295032832,
        // which cannot be reduced.
        const BinCase cases[] = {
            {'+', {2147483647, 1}, {1, 1}, {0, 1}},
            {'-', {-2147483647, 1}, {1, 1}, {0, 1}},
            {'*', {65536, 1}, {65536, 1}, {0, 1}},
            {'*', {-65536, 1}, {32768, 1}, {0, 1}},  // exactly -2^31
            {'*', {1, 65536}, {1, 65536}, {0, 1}},
            {'+', {1, 65536}, {1, 65537}, {0, 1}},  // common denominator too large
        };
        for (const BinCase &c : cases) {
            CATCH_INFO(c.a.num << "/" << c.a.den << " " << c.op << " " << c.b.num << "/" << c.b.den);
            CATCH_CHECK_THROWS_AS(apply(c.op, c.a, c.b), failure);
        }
        try {
            apply('+', {2147483647, 1}, {1, 1});
        } catch (const failure &e) {
            CATCH_CHECK(std::string(e.what()) ==
                        "Arithmetic overflow - try again with long integer arithmetic (`-l' option)");
        }
    }

    test_that("the table points at the 32-bit family") {
        start32();
        CATCH_CHECK((RAT_add == I_RAT_add));
        CATCH_CHECK((RAT_sub == I_RAT_sub));
        CATCH_CHECK((RAT_mul == I_RAT_mul));
        CATCH_CHECK((RAT_assign == I_RAT_assign));
        CATCH_CHECK((RAT_row_prim == I_RAT_row_prim));
    }

    test_that("gcd helpers") {
        CATCH_CHECK(igcd(0, 5) == 5);
        CATCH_CHECK(igcd(-4, 6) == 2);
        CATCH_CHECK(igcd(6, -4) == 2);
        CATCH_CHECK(igcd(7, 0) == 7);
        CATCH_CHECK(igcd(-2147483647, 2147483646) == 1);
        // the shared template at the widths its users need: values past 32 and 64 bits
        __extension__ typedef __int128 wide;
        struct WideCase {
            wide a, b, want;
        };
        // The low 64 bits of 3 * 2^64 and 6 * 2^64 are zero, so a gcd that dropped the high half
        // would see 0 and 0.
        const wide two64 = static_cast<wide>(1) << 64;
        const WideCase wide_cases[] = {
            {0, 0, 0},
            {0, 9, 9},
            {9, 0, 9},
            {3 * two64, 6 * two64, 3 * two64},
            {two64 + 1, two64 - 1, 1},
            {(two64 - 1) * 15, (two64 - 1) * 6, (two64 - 1) * 3},
        };
        for (const WideCase &c : wide_cases) {
            CATCH_CHECK((gcd(c.a, c.b) == c.want));
            CATCH_CHECK((gcd(c.b, c.a) == c.want));
        }
        CATCH_CHECK(gcd<int64_t>(4294967296LL * 6, 4294967296LL * 4) == 4294967296LL * 2);
        // Random pairs of every size up to the width, with common factors of
        // two and of odd numbers, equal values and multiples, against Euclid.
        std::mt19937_64 draw(7);
        bool agrees = true;
        for (int i = 0; i < 20000 && agrees; i++) {
            // Between 1 and 63, which keeps the shifts by 64 - bits below defined; a shift by 64
            // would not be.
            const int bits = 1 + static_cast<int>(draw() % 63);
            // An odd factor up to 999 about one time in four, otherwise 1, times at most 2^7. The
            // products may wrap modulo 2^64, but both gcd functions get the same wrapped operands.
            const uint64_t factor = (draw() % 4 == 0 ? (draw() % 1000) | 1 : 1) << (draw() % 8);
            uint64_t a = (draw() >> (64 - bits)) * factor, b = i % 5 == 0 ? a * (1 + draw() % 3) : (draw() >> (64 - bits)) * factor;
            agrees = gcd<uint64_t>(a, b) == std::gcd(a, b);
            const uint32_t a32 = static_cast<uint32_t>(a), b32 = static_cast<uint32_t>(b);
            agrees = agrees && gcd<uint32_t>(a32, b32) == std::gcd(a32, b32);
        }
        CATCH_CHECK(agrees);
        struct RowCase {
            std::vector<int> list;
            int want;
        };
        const RowCase cases[] = {
            {{12, 8}, 4}, {{9, 6, 4}, 1}, {{7}, 7}, {{30, 20, 12}, 2}, {{36, 24, 18, 12}, 6},
            {{100, 75, 50, 25}, 25}, {{91, 65, 39}, 13},
        };
        for (const RowCase &c : cases) {
            // The table is const, so gcdrow gets a copy. Its second argument is the last index,
            // not the length: 0 for {7}.
            std::vector<int> list = c.list;
            CATCH_CHECK(gcdrow(list.data(), static_cast<int>(list.size()) - 1) == c.want);
        }
    }

    test_that("row_prim divides by the factor's magnitude or makes the row primitive") {
        start32();
        struct PrimCase {
            std::vector<RAT> in;
            int factor;  // index of the factor in the row, -1 for the zero factor
            std::vector<RAT> want;
        };
        // With the zero factor the row is divided by the gcd of the numerators over the gcd of the
        // denominators: 2/3 for the row 2/3, 4/9, which gives 1 and 2/3. A row of zeros stays as
        // it is. Factor -3 divides by 3, so the signs are kept.
        const PrimCase cases[] = {
            {{{4, 1}, {-6, 1}, {0, 1}, {8, 1}}, -1, {{2, 1}, {-3, 1}, {0, 1}, {4, 1}}},
            {{{1, 2}, {3, 4}}, -1, {{1, 1}, {3, 2}}},
            {{{2, 3}, {4, 9}}, -1, {{1, 1}, {2, 3}}},
            {{{0, 1}, {0, 1}}, -1, {{0, 1}, {0, 1}}},
            {{{-3, 1}, {6, 1}}, 0, {{-1, 1}, {2, 1}}},
            {{{2, 1}, {-1, 3}, {4, 1}}, 2, {{1, 2}, {-1, 12}, {1, 1}}},
        };
        for (const PrimCase &c : cases) {
            std::vector<RAT> row = c.in;
            // The factor can lie inside the row that is overwritten in place, at index 0 or 2
            // here, so its value must outlast its own slot.
            RAT *factor = c.factor < 0 ? &RAT_const[0] : &row[c.factor];
            RAT_row_prim(row.data(), row.data(), factor, static_cast<int>(row.size()));
            for (size_t i = 0; i < row.size(); i++) CATCH_CHECK(same(row[i], c.want[i].num, c.want[i].den));
        }
        std::vector<RAT> in = {{6, 1}, {9, 1}}, out = {{0, 1}, {0, 1}};
        RAT_row_prim(in.data(), out.data(), &RAT_const[0], 2);
        CATCH_CHECK((same(out[0], 2, 1) && same(out[1], 3, 1) && same(in[0], 6, 1)));
    }

    test_that("vector operations and point evaluation") {
        start32();
        RAT a[] = {{1, 2}, {2, 3}}, b[] = {{3, 1}, {-1, 3}}, out[2], dot;
        row_add(a, b, out, 2);
        CATCH_CHECK((same(out[0], 7, 2) && same(out[1], 1, 3)));
        row_sub(a, b, out, 2);
        CATCH_CHECK((same(out[0], -5, 2) && same(out[1], 1, 1)));
        RAT s{-2, 1};
        scal_mul(&s, a, out, 2);
        CATCH_CHECK((same(out[0], -1, 1) && same(out[1], -4, 3)));
        vecpr(a, b, &dot, 2);
        CATCH_CHECK(same(dot, 23, 18));

        // The row reads x1 + x2 <= 2. With last argument 1 the result is 2 on the boundary, 1
        // strictly inside and 0 outside; with 0 the row is an equation, either met (1) or not (0).
        RAT row[] = {{1, 1}, {1, 1}, {2, 1}};
        RAT p11[] = {{1, 1}, {1, 1}}, p00[] = {{0, 1}, {0, 1}}, p21[] = {{2, 1}, {1, 1}};
        CATCH_CHECK(eqie_satisfied(row, p11, 2, 1) == 2);
        CATCH_CHECK(eqie_satisfied(row, p00, 2, 1) == 1);
        CATCH_CHECK(eqie_satisfied(row, p21, 2, 1) == 0);
        CATCH_CHECK(eqie_satisfied(row, p11, 2, 0) == 1);
        CATCH_CHECK(eqie_satisfied(row, p00, 2, 0) == 0);
    }
    test_that("the team's 32-bit row operations: the table's values, or false with the row as it was") {
        start32();
        // Builds the index walk that the _within operations take: a callable that passes 0 .. n-1
        // to the function it is given.
        auto all = [](int n) {
            return [n](auto f) {
                for (int i = 0; i < n; i++) f(i);
            };
        };
        // 1/3 + 0 - 1/2 = -1/6. The 7 in dot must not enter the sum, and the overflowing call
        // below must leave -1/6 standing.
        RAT col[] = {{1, 2}, {0, 1}, {-3, 1}}, y[] = {{2, 3}, {5, 1}, {1, 6}}, dot{7, 1};
        CATCH_CHECK((dot_within(col, y, all(3), &dot) && same(dot, -1, 6)));
        RAT big[] = {{MAXINT, 1}, {0, 1}, {MAXINT, 1}};
        CATCH_CHECK((!dot_within(big, big, all(3), &dot) && same(dot, -1, 6)));

        // Value 3/7: the entries times 7/3; the last one leaves 32 bits.
        RAT row[] = {{3, 7}, {6, 1}, {1, 2}, {MAXINT - 1, 5}}, before[4];
        std::copy(row, row + 4, before);
        // The walk counts the entries after the leading one, so all(3) reaches row[3]:
        // 2147483646/5 * 7/3 = 5010795174/5 is too large, and the whole row must then hold its old
        // values.
        CATCH_CHECK(!scale_within(row, all(3)));
        bool unchanged = true;
        for (int i = 0; i < 4; i++) unchanged = unchanged && same(row[i], before[i].num, before[i].den);
        CATCH_CHECK(unchanged);
        CATCH_CHECK((scale_within(row, all(2)) && same(row[0], 1, 1) && same(row[1], 14, 1) && same(row[2], 7, 6)));
        // Multiplies back by the old leading value 3/7: 14 becomes 6 and 7/6 becomes 1/2.
        unscale_within(row, before[0], all(2));
        for (int i = 0; i < 3; i++) unchanged = unchanged && same(row[i], before[i].num, before[i].den);
        CATCH_CHECK(unchanged);

        // The leading 1 and -1 cancel and the entries behind them add: 1/2 + 1/3 = 5/6, 0 + 4 = 4.
        // A third entry would be MAXINT + 1, hence false.
        RAT p[] = {{1, 1}, {1, 2}, {0, 1}, {MAXINT, 1}}, n[] = {{-1, 1}, {1, 3}, {4, 1}, {1, 1}}, out[3];
        CATCH_CHECK((combine_within(p, n, out, 2) && same(out[0], 5, 6) && same(out[1], 4, 1)));
        CATCH_CHECK(!combine_within(p, n, out, 3));
    }
}
