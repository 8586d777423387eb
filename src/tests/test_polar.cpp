/*
 * Checks the path from an inequality system to its polar and back to the input variables, on
 * systems small enough to work out by hand. Each case fills a Call_state, runs a step and compares
 * the resulting rows as exact rationals. polarformat rewrites the rows in cs.ar1, origin_is_vertex
 * and origin_add treat the origin as a possible result, and blow_up, backwsubst and resubst put
 * removed variables back. The steps share cs: cs.dim fixes the row widths, and cs.elim_in tells
 * the way back which variables were eliminated. initialize() has to run before the arrays are
 * filled.
 */
#include <testthat.h>

#include "engine/polar.h"
#include "entry/state.h"
#include "test_support.h"

using namespace tuvex;
using tuvex_test::list_row;
using tuvex_test::LogCapture;
using tuvex_test::q;
using Row = std::vector<RAT>;

namespace {

// Puts the rows of an inequality file (dim + 2 slots: coefficients, b,
// marker) into ar1, equations first, with one spare row as the reader leaves.
void load_input(Call_state &cs, const std::vector<Row> &rows) {
    // The width comes from cs.dim, so cs.dim must hold the input dimension before this call;
    // polarformat may lower it later.
    const int w = cs.dim + 2, n = static_cast<int>(rows.size());
    // nel_ar1 counts slots, not rows: the square gives (4 + 1) * 4 = 20.
    cs.nel_ar1 = (n + 1) * w;
    cs.ar1 = RATallo(nullptr, 0, cs.nel_ar1);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < w; j++) cs.ar1[i * w + j] = rows[i][j];
}

// Row i of a raw array of width slots.
Row raw_row(const RAT *base, int i, int width) { return Row(base + i * width, base + (i + 1) * width); }

// The unit square 0 <= x1, x2 <= 1 as -x1 <= 0, x1 <= 1, -x2 <= 0, x2 <= 1.
const std::vector<Row> square = {{q(-1), q(0), q(0), q(1)},
                                 {q(1), q(0), q(1), q(1)},
                                 {q(0), q(-1), q(0), q(1)},
                                 {q(0), q(1), q(1), q(1)}};

}  // namespace

context("polar form") {
    test_that("a valid point inside the square turns every facet into a conv-point") {
        Call_state cs;
        initialize();
        cs.dim = 2;
        load_input(cs, square);
        RAT valid[] = {q(1, 2), q(1, 2)};
        int neq = 0;
        polarformat(cs, cs.ar1, &neq, 4, valid);
        CATCH_CHECK((cs.dim == 2 && neq == 0));
        // The slack of -x1 <= 0 at (1/2, 1/2) is 0 + 1/2 = 1/2, and dividing the normal by it
        // gives -1 / (1/2) = -2. The marker slot is gone, so rows that came in with 4 slots are
        // read back with 3.
        CATCH_CHECK(raw_row(cs.ar1, 0, 3) == (Row{q(-2), q(0), q(1)}));
        CATCH_CHECK(raw_row(cs.ar1, 1, 3) == (Row{q(2), q(0), q(1)}));
        CATCH_CHECK(raw_row(cs.ar1, 2, 3) == (Row{q(0), q(-2), q(1)}));
        CATCH_CHECK(raw_row(cs.ar1, 3, 3) == (Row{q(0), q(2), q(1)}));
    }

    test_that("without a valid point the origin is used; tight facets become cone-points") {
        Call_state cs;
        initialize();
        cs.dim = 2;
        load_input(cs, square);
        int neq = 0;
        polarformat(cs, cs.ar1, &neq, 4, nullptr);
        // At the origin this row has slack 0 and cannot be divided by it, so it keeps its normal
        // and ends in 0. The next row has slack 1 and keeps its values.
        CATCH_CHECK(raw_row(cs.ar1, 0, 3) == (Row{q(-1), q(0), q(0)}));
        CATCH_CHECK(raw_row(cs.ar1, 1, 3) == (Row{q(1), q(0), q(1)}));
        CATCH_CHECK(raw_row(cs.ar1, 2, 3) == (Row{q(0), q(-1), q(0)}));
        CATCH_CHECK(raw_row(cs.ar1, 3, 3) == (Row{q(0), q(1), q(1)}));
    }

    test_that("input equations remove variables, a repeated one is dropped") {
        Call_state cs;
        // x1 + x2 = 1 (once or twice), -x1 <= 0, -x2 <= 0: x1 goes, dim becomes 1.
        for (int copies : {1, 2}) {
            initialize();
            LogCapture log;
            cs.dim = 2;
            std::vector<Row> rows(copies, Row{q(1), q(1), q(1), q(0)});
            rows.push_back({q(-1), q(0), q(0), q(1)});
            rows.push_back({q(0), q(-1), q(0), q(1)});
            load_input(cs, rows);
            // neq goes in as the number of equation rows and comes back as the number of
            // independent ones. With two copies the second reduces to 0 = 0 and no longer counts.
            int neq = copies;
            // The third argument points past all equation rows, and the polar rows are written
            // from that same place, now packed with dim + 1 = 2 slots each.
            polarformat(cs, cs.ar1 + copies * 4, &neq, 2, nullptr);
            CATCH_CHECK((neq == 1 && cs.dim == 1));
            // elim_in lists the kept variables first and then the removed ones, counted from 0: x2
            // stays (1), x1 goes (0).
            CATCH_CHECK((cs.elim_in[0] == 1 && cs.elim_in[1] == 0));
            // -x1 <= 0 reads x2 <= 1 once x1 = 1 - x2: a conv-point.
            CATCH_CHECK(raw_row(cs.ar1 + copies * 4, 0, 2) == (Row{q(1), q(1)}));
            // -x2 <= 0 does not contain x1, so it only loses that column. Its slack stays 0, which
            // makes it a cone-point.
            CATCH_CHECK(raw_row(cs.ar1 + copies * 4, 1, 2) == (Row{q(-1), q(0)}));
            // The log counts variables from 1 and names the elimination once, also when the
            // equation was given twice.
            CATCH_CHECK(log.text() == "Gauss - elimination (input - equations) :\n elimination of variable 1\n\n");
        }
    }

    test_that("equations are pivoted on their first variable and kept triangular") {
        Call_state cs;
        initialize();
        cs.dim = 3;
        // 2 x2 + 2 x3 = 2 and x1 + x2 = 3, then x1 <= 5.
        load_input(cs, {{q(0), q(2), q(2), q(2), q(0)}, {q(1), q(1), q(0), q(3), q(0)}, {q(1), q(0), q(0), q(5), q(1)}});
        int neq = 2;
        polarformat(cs, cs.ar1 + 10, &neq, 1, nullptr);
        CATCH_CHECK((neq == 2 && cs.dim == 1));
        // The first equation has no x1, so its pivot is x2 (index 1); the second then removes x1
        // (index 0). Removed variables follow the kept x3 in the order of their equations.
        CATCH_CHECK((cs.elim_in[0] == 2 && cs.elim_in[1] == 1 && cs.elim_in[2] == 0));
        // Equation rows keep their full width of 5, unlike the inequalities, and are scaled to
        // pivot 1: 2 x2 + 2 x3 = 2 is halved.
        CATCH_CHECK(raw_row(cs.ar1, 0, 5) == (Row{q(0), q(1), q(1), q(1), q(0)}));
        // x1 - x3 = 2 after the first pivot; x1 <= 5 reads x3 <= 3, scaled to x3 / 3 <= 1.
        CATCH_CHECK(raw_row(cs.ar1, 1, 5) == (Row{q(1), q(0), q(-1), q(2), q(0)}));
        CATCH_CHECK(raw_row(cs.ar1 + 10, 0, 2) == (Row{q(1, 3), q(1)}));
    }

    test_that("invalid points and inconsistent equations are reported") {
        Call_state cs;
        struct Case {
            std::vector<Row> rows;
            int neq;
            bool with_valid;
            const char *message;
        };
        // In the third case, subtracting twice the first equation from 2 x1 + 2 x2 = 3 leaves 0 =
        // 1.
        const std::vector<Case> cases = {
            // (2, 0) violates the second inequality x1 <= 1
            {square, 0, true, "input point not valid (inequalnum : 2)"},
            // (2, 0) violates the equation x1 + x2 = 1
            {{{q(1), q(1), q(1), q(0)}, {q(1), q(0), q(3), q(1)}}, 1, true, "input point not valid (equalnum : 1)"},
            {{{q(1), q(1), q(1), q(0)}, {q(2), q(2), q(3), q(0)}}, 2, false, "input equality system has no solution"},
            // x1 >= 1 excludes the origin
            {{{q(-1), q(0), q(-1), q(1)}}, 0, false, "no valid point known "},
        };
        for (const Case &c : cases) {
            initialize();
            cs.dim = 2;
            load_input(cs, c.rows);
            // Only the cases with with_valid pass this point on; with nullptr the origin is tried
            // instead.
            RAT valid[] = {q(2), q(0)};
            int neq = c.neq, nineq = static_cast<int>(c.rows.size()) - c.neq;
            // The matcher compares the whole message, so the numbers counted from 1 and the
            // trailing blank both matter.
            CATCH_CHECK_THROWS_WITH(polarformat(cs, cs.ar1 + 4 * c.neq, &neq, nineq, c.with_valid ? valid : nullptr),
                                    c.message);
        }
    }
}

context("valid point as a vertex") {
    test_that("the tight inequalities must have full rank, not only full count") {
        Call_state cs;
        // A polar point whose last slot is 0 stands for an inequality that is tight at the origin.
        // The normals of these points must reach rank dim - equa: 2 without an equation, 1 with
        // one.
        struct Case {
            std::vector<RAT> pts;  // polar points of width 3
            int equa;
            bool vertex;
        };
        const std::vector<Case> cases = {
            {{q(-1), q(0), q(0), q(0), q(-1), q(0), q(0), q(0), q(1)}, 0, true},
            // two tight inequalities with parallel normals: count 2, rank 1
            {{q(-1), q(0), q(0), q(-2), q(0), q(0), q(0), q(1), q(1), q(0), q(0), q(1)}, 0, false},
            // one tight inequality is enough when the polar has one equation
            {{q(-1), q(0), q(0), q(0), q(0), q(1)}, 1, true},
            {{q(0), q(1), q(1), q(0), q(0), q(1)}, 0, false},  // too few tight ones
        };
        for (const Case &c : cases) {
            initialize();
            cs.dim = 2;
            cs.equa = c.equa;
            cs.points = static_cast<int>(c.pts.size()) / 3;
            CATCH_CHECK(origin_is_vertex(cs, 3, c.pts.data()) == c.vertex);
            // No slots may remain counted in ar5, whichever answer was given.
            CATCH_CHECK(cs.nel_ar5 == 0);
        }
    }

    test_that("origin_add appends the origin ahead of the equations, with the tight points marked") {
        Call_state cs;
        initialize();
        cs.dim = 2;
        cs.equa = 1;
        cs.ineq = 1;
        cs.points = 4;
        // one result row (1 | 1) in ar3 and one equation (1, 1 | 0) in ar4
        cs.nel_ar3 = 10;
        // The result row takes two of the ten slots, so a second row fits behind it without moving
        // the first.
        cs.ar3 = RATallo(nullptr, 0, cs.nel_ar3);
        cs.ar3[0] = q(1);
        cs.ar3[1] = q(1);
        cs.nel_ar4 = 3;
        cs.ar4 = RATallo(nullptr, 0, cs.nel_ar4);
        cs.ar4[0] = cs.ar4[1] = q(1);
        listptoar(cs, cs.ar3, 1, 2, 0);
        // The equation gets its own list element, pointed at ar4 by hand, because listptoar above
        // covers just the row in ar3.
        allo_list(cs, 1, nullptr, 0);
        cs.tuvex_list[1]->row = cs.ar4;
        list_el *equation = cs.tuvex_list[1];
        RAT pts[] = {q(1), q(0), q(0), q(1), q(1), q(0), q(0), q(1)};  // width 2, point 1 at the origin
        origin_add(cs, 2, pts);
        CATCH_CHECK(cs.ineq == 2);
        CATCH_CHECK(cs.tuvex_list[1]->row == cs.ar3 + 2);
        CATCH_CHECK(list_row(cs, 1, 2) == (Row{q(0), q(1)}));
        // Bit i belongs to point i, and it is set where the last slot is 0: points 0 and 2 give 1
        // + 4 = 5. Points 1 and 3 end in 1 and stay unmarked.
        CATCH_CHECK(cs.tuvex_list[1]->mark[0] == 0x5u);  // points 0 and 2 are cone-points
        // Equations stand behind the ineq rows in the list, so the same element has to move from
        // place 1 to place 2.
        CATCH_CHECK(cs.tuvex_list[2] == equation);
    }

    test_that("without result rows the origin goes to the start of ar3") {
        Call_state cs;
        initialize();
        cs.dim = 1;
        cs.points = 1;
        // The only point ends in 1, so no mark bit is set. Nothing has been put into ar3 here, so
        // origin_add must provide the room itself.
        RAT pts[] = {q(0), q(1)};
        origin_add(cs, 2, pts);
        CATCH_CHECK((cs.ineq == 1 && cs.tuvex_list[0]->row == cs.ar3 && cs.nel_ar3 >= 2));
        CATCH_CHECK(list_row(cs, 0, 2) == (Row{q(0), q(1)}));
        CATCH_CHECK(cs.tuvex_list[0]->mark[0] == 0u);
    }
}

context("back to the input variables") {
    test_that("blow_up inserts zeros for the listed variables, backwards in place") {
        Call_state cs;
        initialize();
        // two rows of 2 coefficients and b, expanded to 3 coefficients: variable 1 inserted
        RAT *base = RATallo(nullptr, 0, 8);
        const RAT short_rows[] = {q(5), q(7), q(9), q(2), q(3), q(4)};
        // The short rows lie packed, 3 slots each, in a block with room for two rows of 4.
        for (int s = 0; s < 6; s++) base[s] = short_rows[s];
        listptoar(cs, base, 2, 3, 0);
        // As in elim_in, the kept columns come first (0 and 2), then the one to insert (1).
        const int vars[] = {0, 2, 1};
        // The last row must go first: row 1 moves from slots 3-5 to 4-7. Starting with row 0 would
        // fill slots 0-3 and overwrite the 2 in slot 3 before row 1 is read.
        for (int i = 1; i >= 0; i--) blow_up(cs, base + i * 4 + 3, i, vars, 2, 3);
        CATCH_CHECK(cs.tuvex_list[0]->row == base);
        CATCH_CHECK(list_row(cs, 0, 4) == (Row{q(5), q(0), q(7), q(9)}));
        CATCH_CHECK(list_row(cs, 1, 4) == (Row{q(2), q(0), q(3), q(4)}));
    }

    test_that("backwsubst solves the removed variables for vertices and rays") {
        Call_state cs;
        initialize();
        // equations after elimination: x2 + x3 = 1 (removed x2), x1 - x3 = 2 (removed x1)
        cs.dim = 3;
        load_input(cs, {{q(0), q(1), q(1), q(1), q(0)}, {q(1), q(0), q(-1), q(2), q(0)}});
        cs.elim_in = {2, 1, 0};
        // dim was 3 so that load_input used rows of 5 slots; from here on it counts the variables
        // that are left.
        cs.dim = 1;
        Row vertex = {q(0), q(0), q(3), q(1)};  // x3 = 3
        // x2 = 1 - 3 = -2 and x1 = 2 + 3 = 5.
        backwsubst(cs, vertex.data(), 5, 2);
        CATCH_CHECK(vertex == (Row{q(5), q(-2), q(3), q(1)}));
        Row ray = {q(0), q(0), q(1), q(0)};  // direction of x3
        // The last slot is 0, so the right-hand sides drop out: x2 = -1 and x1 = 1.
        backwsubst(cs, ray.data(), 5, 2);
        CATCH_CHECK(ray == (Row{q(1), q(-1), q(1), q(0)}));
    }

    test_that("resubst restores finite-equation and input-equation variables and the valid point") {
        Call_state cs;
        initialize();
        LogCapture log;
        // input: x3 = 2 removed (dim 3 -> 2); polar equation: a line along x2;
        // the polar leaves x1 only, the vertex x1 = 3.
        cs.dim = 3;
        load_input(cs, {{q(0), q(0), q(1), q(2), q(0)}});
        cs.elim_in = {0, 1, 2};
        cs.dim = 2;
        cs.ineq = 1;
        cs.equa = 1;
        // Two slots hold just the row (3 | 1), while the finished row has four, so resubst cannot
        // expand it inside this block.
        cs.nel_ar3 = 2;
        cs.ar3 = RATallo(nullptr, 0, cs.nel_ar3);
        cs.ar3[0] = q(3);
        cs.ar3[1] = q(1);
        cs.nel_ar4 = 3;
        cs.ar4 = RATallo(nullptr, 0, cs.nel_ar4);
        // Only the x2 slot is set; the expected row needs the other slots from RATallo to read as
        // zero.
        cs.ar4[1] = q(1);
        listptoar(cs, cs.ar3, 1, 2, 0);
        allo_list(cs, 1, nullptr, 0);
        cs.tuvex_list[1]->row = cs.ar4;
        // Same order as elim_in, but for the polar step: x1 is kept, x2 is removed.
        const int idx[] = {0, 1};
        RAT valid[] = {q(1), q(1), q(2)};
        resubst(cs, valid, 1, idx);
        CATCH_CHECK(cs.dim == 3);
        // (3, 0, 0) moved by the valid point, x3 solved from x3 = 2
        CATCH_CHECK(list_row(cs, 0, 4) == (Row{q(4), q(1), q(2), q(1)}));
        // A direction ends in 0 and is not moved by the valid point, so x2 stays 1.
        CATCH_CHECK(list_row(cs, 1, 4) == (Row{q(0), q(1), q(0), q(0)}));
        CATCH_CHECK(log.text() == "solving linear equality system .\n");
    }
}
