/*
 * Tests three filters: valid_points keeps points that satisfy a system, valid_ieqs keeps rows that
 * the points satisfy, and valid_ints walks the integer points of a box. The last slot of a row is
 * a marker, 0 for an equation or a direction and 1 for an inequality or a point. Results come back
 * through Call_state, in its IEQPOI tree, row list and counters. Arithmetic mode is global, so
 * start32 runs before the filters.
 */
#include <testthat.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "arith/precision.h"
#include "arith/rational.h"
#include "engine/rowstore.h"
#include "base/log.h"
#include "entry/state.h"
#include "rlists/value.h"
#include "valid/valid.h"

using namespace tuvex;

namespace {

// Compared with the failure's text as a whole, so wording and quote marks must match exactly.
const char *const overflow_text = "Arithmetic overflow - try again with long integer arithmetic (`-l' option)";

// The mode is set after initialize. With mp_state at -1 an overflow ends the call with a failure,
// which the last test relies on.
void start32() {
    initialize();
    set_I_functions();
    mp_state = -1;
}

// Integer rows written out: each inner vector is one row of RAT values v/1.
std::vector<RAT> rows_of(const std::vector<std::vector<int>> &rows) {
    std::vector<RAT> out;
    for (const auto &r : rows)
        for (int v : r) out.push_back({v, 1});
    return out;
}

// Numerator rows of an integer matrix of the result tree.
std::vector<std::vector<int>> matrix_rows(const Value &m) {
    // A null matrix gives no rows, just like an empty one, so the tests check is_null separately.
    std::vector<std::vector<int>> out;
    if (m.is_null()) return out;
    Value copy = m;
    for (int i = 0; i < m.nrow; i++) {
        std::vector<int> row;
        for (int j = 0; j < m.ncol; j++) row.push_back(copy.at(i, j));
        out.push_back(row);
    }
    return out;
}

using Rows = std::vector<std::vector<int>>;

}  // namespace

context("point filter") {
    test_that("strictness decides for points on the hyperplane; directions ignore the right-hand side") {
        Call_state cs;
        // x1 + x2 <= 2; points sorted cone-points first (marker 0, then 1)
        struct Case {
            int strict;
            Rows cones, convs;
        };
        // The point (1,1) sums to exactly 2 and the direction (1,-1) to exactly 0, so both stay
        // with strict 0 and go with strict 1. The direction (1,0) is dropped either way: its sum 1
        // is compared with 0, not with 2.
        const Case cases[] = {
            {0, {{1, -1}}, {{1, 1}, {0, 0}}},
            {1, {}, {{0, 0}}},
        };
        for (const Case &c : cases) {
            start32();
            std::vector<RAT> sys = rows_of({{1, 1, 2, 1}});
            std::vector<RAT> pts = rows_of({{1, -1, 0}, {1, 0, 0}, {1, 1, 1}, {0, 0, 1}, {2, 1, 1}});
            // Sets up the result slots that valid_points fills, so it comes before the filter.
            init_construct_fcpt(cs, 1);
            int kept = valid_points(cs, 0, 0, 2, pts.data(), 5, 3, sys.data(), 1, 4, c.strict);
            CATCH_CHECK(kept == static_cast<int>(c.cones.size() + c.convs.size()));
            // The set holds four matrices: numerators and denominators of the kept directions,
            // then the same for the kept points.
            const Value &set = cs.IEQPOI.items[1].items[0];
            CATCH_CHECK(set.items.size() == 4u);
            CATCH_CHECK(matrix_rows(set.items[0]) == c.cones);
            CATCH_CHECK(matrix_rows(set.items[2]) == c.convs);
            CATCH_CHECK(set.items[0].is_null() == c.cones.empty());
            CATCH_CHECK(set.items[1].is_null() == c.cones.empty());
            // The call was given slot 0, so its neighbour must remain null.
            CATCH_CHECK(cs.IEQPOI.items[1].items[1].is_null());
            // the right-hand side swapped for the directions is back
            CATCH_CHECK((sys[2].num == 2 && sys[2].den == 1));
        }
    }

    test_that("rational coordinates and equations; nothing kept leaves the slot null") {
        Call_state cs;
        start32();
        // x1 - 2x2 = 0 and a point (1, 1/2), a direction (2, 1), a point (1, 1)
        std::vector<RAT> sys = rows_of({{1, -2, 0, 0}});
        std::vector<RAT> pts = {{2, 1}, {1, 1}, {0, 1}, {1, 1}, {1, 2}, {1, 1}, {1, 1}, {1, 1}, {1, 1}};
        init_construct_fcpt(cs, 1);
        // Strictness does not touch equations: the direction (2,1) and the point (1,1/2) meet x1 -
        // 2x2 = 0 exactly and are kept with strict 1. The point (1,1) gives -1 and is dropped.
        CATCH_CHECK(valid_points(cs, 0, 1, 2, pts.data(), 3, 3, sys.data(), 1, 4, 1) == 2);
        const Value &set = cs.IEQPOI.items[1].items[1];
        CATCH_CHECK((matrix_rows(set.items[0]) == Rows{{2, 1}}));
        CATCH_CHECK((matrix_rows(set.items[2]) == Rows{{1, 1}}));
        // Denominators of the kept point: with the numerators 1 and 1 above they read (1, 1/2).
        CATCH_CHECK((matrix_rows(set.items[3]) == Rows{{1, 2}}));

        std::vector<RAT> none = rows_of({{1, 0, -1, 1}});  // x1 <= -1
        init_construct_fcpt(cs, 1);
        // Skipping three slots leaves out the direction, so just the two points are tested; both
        // have x1 = 1.
        CATCH_CHECK(valid_points(cs, 0, 0, 2, pts.data() + 3, 2, 3, none.data(), 1, 4, 0) == 0);
        CATCH_CHECK(cs.IEQPOI.items[1].items[0].is_null());
    }
}

context("inequality filter") {
    test_that("kept rows are compacted and counted; marks hold the points on each hyperplane") {
        Call_state cs;
        // points in file order: (0,0), (1,1), direction (1,1)
        std::vector<RAT> pts = rows_of({{0, 0, 1}, {1, 1, 1}, {1, 1, 0}});
        // A direction is tested against right-hand side 0. For x1 + x2 <= 2 the point (1,1) lies
        // on the hyperplane and passes, while the direction (1,1) gives 2 > 0 and rejects the row.
        const Rows system = {
            {1, -1, 0, 0},  // x1 - x2 = 0: kept
            {1, 0, 0, 0},   // x1 = 0: rejected by (1,1)
            {1, 1, 2, 1},   // x1 + x2 <= 2: rejected by the direction alone
            {-1, 0, 0, 1},  // -x1 <= 0: kept, (0,0) on it
            {1, -1, 0, 1},  // x1 - x2 <= 0: kept, every point on it
            {1, 0, 0, 1},   // x1 <= 0: rejected by (1,1) alone
        };
        // The option must change the marks alone; the kept rows are the same with and without it.
        for (uint32_t opt : {0u, static_cast<uint32_t>(OPT_v)}) {
            start32();
            cs.option = opt;
            // Built anew for each option because valid_ieqs moves the kept rows to the front of
            // this array.
            std::vector<RAT> sys = rows_of(system);
            // Starting values that no count can equal, so an output left unwritten is noticed.
            int e = -1, k = -1;
            valid_ieqs(cs, 2, sys.data(), 6, &e, &k, 4, pts.data(), 3, 3, "p.poi");
            CATCH_CHECK((e == 1 && k == 2));
            CATCH_CHECK(cs.blocks == (opt != 0 ? 1 : 0));
            std::vector<RAT> front(sys.begin(), sys.begin() + 12);
            Rows kept;
            for (int i = 0; i < 3; i++) {
                // List element i must point to the i-th compacted row, not to the place the row
                // had in the input.
                CATCH_CHECK(cs.tuvex_list[i]->row == sys.data() + 4 * i);
                kept.push_back({front[4 * i].num, front[4 * i + 1].num, front[4 * i + 2].num, front[4 * i + 3].num});
            }
            CATCH_CHECK(kept == Rows({system[0], system[3], system[4]}));
            if (opt != 0) {
                // The kept equation has no marks, although all three points satisfy it.
                CATCH_CHECK(cs.tuvex_list[0]->mark[0] == 0u);
                // Bit i stands for point i in file order. On -x1 <= 0 only (0,0) reaches equality,
                // which gives bit 0; on x1 - x2 <= 0 all three do, which gives 1 + 2 + 4 = 7.
                CATCH_CHECK(cs.tuvex_list[1]->mark[0] == 0x1u);
                CATCH_CHECK(cs.tuvex_list[2]->mark[0] == 0x7u);
            }
        }
    }

    test_that("mark words: 33 points need two, no points one, without v none") {
        Call_state cs;
        std::vector<RAT> pts;
        for (int q = 0; q < 33; q++) {
            int x = q == 32 ? 1 : 0;  // only the last point lies on x1 <= 1
            pts.push_back({x, 1});
            pts.push_back({1, 1});
        }
        std::vector<RAT> sys = rows_of({{1, 1, 1}});  // x1 <= 1 (dim 1)
        struct Case {
            uint32_t opt;
            int npts, blocks;
        };
        // A mark word covers 32 points, so 33 points need 2 words. With the option set there is at
        // least one word, even for no points.
        for (const Case &c : {Case{OPT_v, 33, 2}, Case{0, 33, 0}, Case{OPT_v, 0, 1}}) {
            start32();
            cs.option = c.opt;
            int e = 0, k = 0;
            valid_ieqs(cs, 1, sys.data(), 1, &e, &k, 3, pts.data(), c.npts, 2, "p.poi");
            CATCH_CHECK(cs.blocks == c.blocks);
            // The row survives in each case; with no points there is nothing to reject it.
            CATCH_CHECK(k == 1);
            // Point 32 is the first bit of the second word, and the other points lie off the
            // hyperplane.
            if (c.blocks == 2) CATCH_CHECK((cs.tuvex_list[0]->mark[0] == 0u && cs.tuvex_list[0]->mark[1] == 1u));
        }
    }
}

context("integral points") {
    test_that("the walk keeps exactly the box points that satisfy the system, in lexicographic order") {
        Call_state cs;
        // Random rational systems with equations; the brute force scales every
        // row to integers (denominators 1, 2, 3 divide 6) and evaluates in 64 bits.
        std::mt19937 gen(20240608);
        // The standard fixes the generator's sequence but not how the distribution maps it, so the
        // systems may differ between standard libraries.
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
        for (int trial = 0; trial < 40; trial++) {
            start32();
            int n = pick(1, 4), neqs = pick(0, 1), nies = pick(0, 4);
            std::vector<int> lo(n), hi(n);
            for (int k = 0; k < n; k++) {
                lo[k] = pick(-3, 1);
                // The upper bound is never below the lower, so the box is never empty, and 5
                // values in 4 coordinates limit the brute force to 625 points.
                hi[k] = lo[k] + pick(0, 4);
            }
            std::vector<RAT> sys;
            std::vector<std::vector<int64_t>> scaled;  // 6 a and 6 b
            for (int r = 0; r < neqs + nies; r++) {
                std::vector<int64_t> s;
                for (int j = 0; j <= n; j++) {
                    int den = pick(1, 3), num = pick(-4, 4);
                    // equations with right-hand side 0, so that some box points meet them
                    if (j == n && r < neqs) num = 0;
                    // The slots get the fraction in lowest terms, as with -4/2 stored as -2/1.
                    int g = igcd(num < 0 ? -num : num, den);
                    sys.push_back({num / g, den / g});
                    // Scaling the unreduced fraction gives the same number: -4/2 becomes -4 * 3 =
                    // -12, which is 6 * -2.
                    s.push_back(static_cast<int64_t>(num) * (6 / den));
                }
                // The marker completes a row of n + 2 slots; equations come first.
                sys.push_back({r < neqs ? 0 : 1, 1});
                scaled.push_back(s);
            }
            // The state borrows these arrays, so they must live through the call.
            cs.lowbds = lo.data();
            cs.upbds = hi.data();
            // One array serves both parts: the inequalities start after neqs rows of n + 2 slots.
            valid_ints(cs, n, sys.data(), neqs, n + 2, n, sys.data() + (n + 2) * neqs, nies, n + 2, "t.ieq");

            Rows want;
            std::vector<int> x(lo);
            for (;;) {
                bool ok = true;
                for (int r = 0; r < neqs + nies && ok; r++) {
                    int64_t lhs = 0;
                    for (int k = 0; k < n; k++) lhs += scaled[r][k] * x[k];
                    // Both sides carry the same positive factor 6, so the comparison keeps its
                    // direction.
                    ok = r < neqs ? lhs == scaled[r][n] : lhs <= scaled[r][n];
                }
                if (ok) want.push_back(x);
                // Counts like an odometer with the last coordinate fastest, which yields
                // lexicographic order. In a box from (0,-1) to (2,2), the point after (0,2) is
                // (1,-1); when every coordinate wraps, k falls below 0 and the walk ends.
                int k = n - 1;
                while (k >= 0 && x[k] == hi[k]) {
                    x[k] = lo[k];
                    k--;
                }
                if (k < 0) break;
                x[k]++;
            }
            CATCH_CHECK(cs.IEQPOI.items.size() == 6u);
            CATCH_CHECK(cs.IEQPOI.items[0].ints == std::vector<int>{1});
            CATCH_CHECK(matrix_rows(cs.IEQPOI.items[3]) == want);
            // No solution must give a null entry, not a matrix of zero rows.
            CATCH_CHECK(cs.IEQPOI.items[3].is_null() == want.empty());
            bool dens_one = true;
            for (int d : cs.IEQPOI.items[4].ints) dens_one = dens_one && d == 1;
            CATCH_CHECK(dens_one);
            CATCH_CHECK(cs.conv == static_cast<int>(want.size()));
            CATCH_CHECK((cs.IEQPOI.items[1].is_null() && cs.IEQPOI.items[2].is_null() && cs.IEQPOI.items[5].is_null()));
        }
        // The bound vectors belonged to the loop body, so the state must not keep their addresses.
        cs.lowbds = cs.upbds = nullptr;
    }

    test_that("every node is counted once: the root, the inner nodes and the box points") {
        Call_state cs;
        start32();
        int lo[] = {0, -1}, hi[] = {2, 2};
        cs.lowbds = lo;
        cs.upbds = hi;
        // A single unused slot gives both empty systems a valid address.
        RAT none[1] = {{0, 1}};
        valid_ints(cs, 2, none, 0, 4, 2, none, 0, 4, "t.ieq");
        // The root, 3 values of x1, and 3 * 4 = 12 points in the box.
        CATCH_CHECK(cs.reknum == 1 + 3 + 12);
        CATCH_CHECK(cs.intnum == 12);
        // Slots, not points: 12 points of 2 coordinates each.
        CATCH_CHECK(cs.valintLength == 24);
        cs.lowbds = cs.upbds = nullptr;
    }

    test_that("an overflow of a product, a sum or a difference of the walk ends the call") {
        Call_state cs;
        const int big = 1 << 30;
        struct Case {
            const char *what;
            std::vector<int> lo, hi;
            Rows eqs, ies;
        };
        // Each row makes one operation leave 32 bits: 2 * 2^30 and 2^30 + 2^30 are both 2^31, one
        // more than an int holds, and -2147483647 - 2147483647 is far below the smallest int. The
        // last two overflow while comparing, though both operands fit.
        const Case cases[] = {
            {"product with the lower bound", {2}, {2}, {}, {{big, 0, 1}}},
            {"step to the next value", {0}, {2}, {}, {{big, 0, 1}}},
            {"step of an equation", {0}, {2}, {{big, 0, 0}}, {}},
            {"sum over two coordinates", {1, 1}, {1, 1}, {}, {{big, big, 0, 1}}},
            {"difference at the leaf", {-2147483647}, {-2147483647}, {}, {{1, 2147483647, 1}}},
            {"difference of an equation", {-2147483647}, {-2147483647}, {{1, 2147483647, 0}}, {}},
        };
        for (const Case &c : cases) {
            start32();
            int n = static_cast<int>(c.lo.size());
            std::vector<int> lo = c.lo, hi = c.hi;
            cs.lowbds = lo.data();
            cs.upbds = hi.data();
            Rows all = c.eqs;
            all.insert(all.end(), c.ies.begin(), c.ies.end());
            std::vector<RAT> sys = rows_of(all);
            // An extra slot, so that the address of the inequalities refers to an element even
            // when there are only equations.
            sys.push_back({0, 1});
            int neqs = static_cast<int>(c.eqs.size());
            // Stays empty if nothing is thrown, so a missed overflow fails the check too.
            std::string said;
            try {
                valid_ints(cs, n, sys.data(), neqs, n + 2, n, sys.data() + (n + 2) * neqs,
                           static_cast<int>(c.ies.size()), n + 2, "t.ieq");
            } catch (const failure &e) {
                said = e.what();
            }
            CATCH_CHECK(said == overflow_text);
            // A check that fails on purpose, since no case name is empty: it puts the name of the
            // broken case into the report.
            if (said != overflow_text) CATCH_CHECK(std::string(c.what) == "");
        }
        cs.lowbds = cs.upbds = nullptr;
    }
}
