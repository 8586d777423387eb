#include <testthat.h>

#include <vector>

#include "engine/rowstore.h"
#include "entry/state.h"
#include "rlists/lists.h"
#include "tests/test_support.h"

using namespace tuvex;
using tuvex_test::q;

namespace {

// The shape and the column-major content of a matrix element.
bool matrix_is(const Value &m, int nrow, int ncol, const std::vector<int> &column_major) {
    return m.matrix && m.nrow == nrow && m.ncol == ncol && m.ints == column_major;
}

void set_mark_bits(int el, int nwords, const std::vector<int> &bits) {
    uint32_t *mark = nullptr;
    allo_list(el, &mark, nwords);
    for (int w = 0; w < nwords; w++) mark[w] = 0;
    for (int b : bits) domark(mark, b);
}

}  // namespace

context("result lists") {
    test_that("write_ieq_file spreads mapped rows, adds the valid point with T and incidence with v") {
        initialize();
        dim = 3;
        ar6 = RATallo(nullptr, 0, 3);
        nel_ar6 = 3;
        ar6[0] = q(1, 2);
        ar6[2] = q(-4);
        // list element 0: an equation over x2 only; 1 and 2: inequalities of full width
        tuvex_test::list_rows({{q(5), q(7), q(0), q(0)}, {q(1), q(2), q(3), q(4)}, {q(-1), q(0), q(1, 3), q(9)}}, 4);
        set_mark_bits(1, 2, {0, 33});
        set_mark_bits(2, 2, {1});
        const int eq_map[] = {1};
        points = 35;
        option = OPT_T | OPT_v;
        tuvex_test::LogCapture log;
        write_ieq_file("out", 0, 1, 0, 2, eq_map, 2, 1, 4, nullptr);
        const Value &l = IEQPOI;
        CATCH_CHECK((l.items.size() == 8 && l.items[0].ints == std::vector<int>{0}));
        CATCH_CHECK(matrix_is(l.items[1], 1, 3, {1, 0, -4}));
        CATCH_CHECK(matrix_is(l.items[2], 1, 3, {2, 1, 1}));
        CATCH_CHECK(matrix_is(l.items[3], 1, 4, {0, 5, 0, 7}));
        CATCH_CHECK(matrix_is(l.items[4], 1, 4, {1, 1, 1, 1}));
        CATCH_CHECK(matrix_is(l.items[5], 2, 4, {1, -1, 2, 0, 3, 1, 4, 9}));
        CATCH_CHECK(matrix_is(l.items[6], 2, 4, {1, 1, 1, 1, 1, 3, 1, 1}));
        std::vector<int> incidence(2 * 35, 0);
        incidence[0] = incidence[2 * 33] = 1;  // inequality 0: points 0 and 33
        incidence[1 + 2 * 1] = 1;              // inequality 1: point 1
        CATCH_CHECK(l.items[7].kind == Value::Kind::logicals);
        CATCH_CHECK(matrix_is(l.items[7], 2, 35, incidence));
        CATCH_CHECK(log.text() == "output written to file out.ieq\n\n");

        option = 0;
        write_ieq_file("out", 0, 0, 0, 4, nullptr, 0, 0, 4, nullptr);
        CATCH_CHECK((IEQPOI.items[1].is_null() && IEQPOI.items[2].is_null() && IEQPOI.items[7].is_null()));
        CATCH_CHECK((matrix_is(IEQPOI.items[3], 0, 4, {}) && matrix_is(IEQPOI.items[6], 0, 4, {})));
    }

    test_that("write_poi_file gives lines as two opposite directions, then cone- and conv-points") {
        initialize();
        // element 0 a line, 1 a cone-point, 2 and 3 conv-points; a fourth value is not taken
        tuvex_test::list_rows({{q(1), q(-2, 3), q(99)}, {q(0), q(1), q(99)}, {q(5), q(6), q(1)}, {q(7, 2), q(0), q(1)}},
                              3);
        std::vector<RAT> line_before = tuvex_test::list_row(0, 3);
        set_mark_bits(0, 1, {0, 2});
        set_mark_bits(1, 1, {1, 3});  // bit 3 lies beyond points - 1 and is not reported
        ineq = 2;
        points = 4;
        option = OPT_v;
        write_poi_file("out", 0, 2, 1, 0, 1, 1, 2, 2);
        const Value &l = IEQPOI;
        CATCH_CHECK((l.items.size() == 6 && l.items[0].ints == std::vector<int>{1}));
        CATCH_CHECK(matrix_is(l.items[1], 3, 2, {1, -1, 0, -2, 2, 1}));
        CATCH_CHECK(matrix_is(l.items[2], 3, 2, {1, 1, 1, 3, 3, 1}));
        CATCH_CHECK(matrix_is(l.items[3], 2, 2, {5, 7, 6, 0}));
        CATCH_CHECK(matrix_is(l.items[4], 2, 2, {1, 2, 1, 1}));
        CATCH_CHECK(matrix_is(l.items[5], 2, 3, {1, 0, 0, 1, 1, 0}));
        CATCH_CHECK(tuvex_test::list_row(0, 3) == line_before);  // the list rows stay as they were

        option = 0;
        write_poi_file("out", 0, 2, 0, 0, 0, 0, 1, 2);
        CATCH_CHECK((IEQPOI.items[1].is_null() && IEQPOI.items[2].is_null() && IEQPOI.items[5].is_null()));
        CATCH_CHECK(matrix_is(IEQPOI.items[3], 1, 2, {5, 6}));
    }
}
