/*
 * Checks the rows, counts and index array that gentableau builds from points whose last slot is 1
 * for a conv-point and 0 for a cone-point. Columns are the points, one per coordinate, then the
 * right-hand side. The caller sets dim and points in the state first.
 */
#include <testthat.h>

#include "engine/tableau.h"
#include "entry/state.h"
#include "test_support.h"

using namespace tuvex;
using tuvex_test::list_row;
using tuvex_test::q;
using Row = std::vector<RAT>;

context("tableau") {
    test_that("two conv-points in dimension 1") {
        Call_state cs;
        initialize();
        cs.dim = 1;
        cs.points = 2;
        RAT pts[] = {q(0), q(1), q(1), q(1)};
        int width = 0, *idx = nullptr;
        int *ret = gentableau(cs, pts, 1, &width, &idx);
        CATCH_CHECK((ret == idx && width == 2 && cs.conv == 2 && cs.cone == 0 && cs.equa == 0 && cs.ineq == 0));
        // Four rows of 4 slots, though only two hold equations: the coordinate and the markers.
        CATCH_CHECK(cs.nel_ar2 == 4 * 4);
        CATCH_CHECK(list_row(cs, 0, 4) == (Row{q(0), q(1), q(-1), q(0)}));
        CATCH_CHECK(list_row(cs, 1, 4) == (Row{q(1), q(1), q(0), q(1)}));
        CATCH_CHECK(list_row(cs, 3, 4) == (Row{q(0), q(0), q(0), q(0)}));  // spare output rows
        // Entries follow the columns: ~i for point i, then k for coordinate k. The complement
        // keeps point 0 (-1) apart from coordinate 0.
        CATCH_CHECK((idx[0] == ~0 && idx[1] == ~1 && idx[2] == 0));
    }

    test_that("a conv-point and a cone-point in dimension 2") {
        Call_state cs;
        initialize();
        cs.dim = 2;
        cs.points = 2;
        RAT pts[] = {q(1), q(2), q(1), q(1), q(0), q(0)};
        int width = 0, *idx = nullptr;
        gentableau(cs, pts, 1, &width, &idx);
        CATCH_CHECK((width == 3 && cs.conv == 1 && cs.cone == 1));
        CATCH_CHECK(list_row(cs, 0, 5) == (Row{q(1), q(1), q(-1), q(0), q(0)}));
        CATCH_CHECK(list_row(cs, 1, 5) == (Row{q(2), q(0), q(0), q(-1), q(0)}));
        // The marker row makes the weights of the conv-points sum to 1; the cone-point has 0 here.
        CATCH_CHECK(list_row(cs, 2, 5) == (Row{q(1), q(0), q(0), q(0), q(1)}));
        CATCH_CHECK((idx[0] == ~0 && idx[1] == ~1 && idx[2] == 0 && idx[3] == 1));
    }

    test_that("from_points 0 appends the origin as a conv-point") {
        Call_state cs;
        initialize();
        cs.dim = 2;
        cs.points = 2;
        // The third row is room for the origin, which overwrites the sevens; the caller must
        // provide it.
        RAT pts[] = {q(1), q(0), q(0), q(0), q(1), q(0), q(7), q(7), q(7)};
        int width = 0, *idx = nullptr;
        gentableau(cs, pts, 0, &width, &idx);
        CATCH_CHECK((cs.points == 3 && cs.conv == 1 && cs.cone == 2));
        CATCH_CHECK((Row(pts + 6, pts + 9) == Row{q(0), q(0), q(1)}));
        CATCH_CHECK(list_row(cs, 2, 6) == (Row{q(0), q(0), q(1), q(0), q(0), q(1)}));
    }
}
