#include <testthat.h>

#include <algorithm>
#include <map>

#include "arith/precision.h"
#include "engine/sort.h"
#include "engine/workers.h"
#include "entry/state.h"
#include "test_support.h"

using namespace tuvex;
using tuvex_test::list_row;
using tuvex_test::list_rows;
using tuvex_test::LogCapture;
using tuvex_test::q;
using Row = std::vector<RAT>;

context("integer transformation") {
    test_that("rows are multiplied by the lcm of their denominators") {
        Call_state cs;
        initialize();
        struct Case {
            Row in, out;
        } cases[] = {
            {{q(1, 2), q(1, 3), q(1)}, {q(3), q(2), q(6)}},
            {{q(2, 3), q(1), q(0)}, {q(2), q(3), q(0)}},
            {{q(1, 2), q(1, 3), q(1, 6)}, {q(3), q(2), q(1)}},  // no denominator 1: lcm 6
            {{q(-5, 4), q(3, 8), q(0)}, {q(-10), q(3), q(0)}},
        };
        for (const Case &c : cases) {
            list_rows(cs, {c.in}, 3);
            CATCH_CHECK(no_denom(cs, 3, 0, 1, 0) == 1);
            CATCH_CHECK(list_row(cs, 0, 3) == c.out);
        }
    }

    test_that("a row whose factors or products leave 32 bits stays rational") {
        Call_state cs;
        initialize();
        Row big_dens = {q(1), q(1, 65536), q(1, 65537)};
        Row big_product = {q(2147483647), q(1, 2), q(1)};  // 2147483647 * 2 overflows
        Row fine = {q(1, 2), q(1), q(1)};
        list_rows(cs, {big_dens, big_product, fine}, 3);
        CATCH_CHECK(no_denom(cs, 3, 0, 3, 0) == 0);
        CATCH_CHECK(list_row(cs, 0, 3) == big_dens);
        CATCH_CHECK(list_row(cs, 1, 3) == big_product);
        CATCH_CHECK(list_row(cs, 2, 3) == (Row{q(1), q(2), q(2)}));
    }

    test_that("integer_rows logs the step") {
        Call_state cs;
        initialize();
        LogCapture log;
        list_rows(cs, {{q(1, 2), q(1)}}, 2);
        CATCH_CHECK(integer_rows(cs, 2, 0, 1) == 1);
        CATCH_CHECK(log.text() == "transformation to integer values \n");
    }
}

context("row sort") {
    // Sorts the rows with the given flag and returns them in list order.
    auto sorted = [](std::vector<Row> rows, int intflag) {
        Call_state cs;
        int w = static_cast<int>(rows[0].size());
        list_rows(cs, rows, w);
        sort(cs, intflag, w, 0, static_cast<int>(rows.size()));
        std::vector<Row> out;
        for (size_t i = 0; i < rows.size(); i++) out.push_back(list_row(cs, static_cast<int>(i), w));
        return out;
    };

    test_that("the key order: right-hand side, counts of -5 .. -1 and 1 .. 5, then the columns") {
        initialize();
        // x1 <= 2, 2x1 + x2 <= 1, -x1 <= 0: by right-hand side
        CATCH_CHECK(sorted({{q(1), q(0), q(2)}, {q(2), q(1), q(1)}, {q(-1), q(0), q(0)}}, 1) ==
                    (std::vector<Row>{{q(-1), q(0), q(0)}, {q(2), q(1), q(1)}, {q(1), q(0), q(2)}}));
        // equal right-hand sides: a row without a -1 comes before one with a -1
        CATCH_CHECK(sorted({{q(-1), q(3), q(1)}, {q(7), q(3), q(1)}}, 1) ==
                    (std::vector<Row>{{q(7), q(3), q(1)}, {q(-1), q(3), q(1)}}));
        // the count of -5 decides first, then -1, then 1; lexicographic order would be reversed
        CATCH_CHECK(sorted({{q(-5), q(0), q(0)}, {q(-1), q(0), q(0)}, {q(1), q(0), q(0)}, {q(7), q(0), q(0)}}, 1) ==
                    (std::vector<Row>{{q(7), q(0), q(0)}, {q(1), q(0), q(0)}, {q(-1), q(0), q(0)}, {q(-5), q(0), q(0)}}));
        // equal counts: lexicographic by the columns, the last column included
        CATCH_CHECK(sorted({{q(6), q(9), q(0)}, {q(6), q(-7), q(0)}, {q(-8), q(9), q(0)}}, 1) ==
                    (std::vector<Row>{{q(-8), q(9), q(0)}, {q(6), q(-7), q(0)}, {q(6), q(9), q(0)}}));
        // Rows of 301 values, whose counts pass a byte: 255 ones come before 256,
        // although the columns alone would order the two rows the other way.
        Row many(301, q(0)), fewer(301, q(0));
        std::fill(many.begin() + 44, many.begin() + 300, q(1));
        std::fill(fewer.begin(), fewer.begin() + 255, q(1));
        CATCH_CHECK(sorted({many, fewer}, 1) == (std::vector<Row>{fewer, many}));
    }

    test_that("rational rows are compared by value, without overflow") {
        initialize();
        CATCH_CHECK(sorted({{q(1, 2), q(1)}, {q(1, 3), q(1)}, {q(-2, 5), q(1)}}, 0) ==
                    (std::vector<Row>{{q(-2, 5), q(1)}, {q(1, 3), q(1)}, {q(1, 2), q(1)}}));
        // the difference of these values leaves 32 bits; overflow would end the call
        mp_state = -1;
        CATCH_CHECK(sorted({{q(2147483647, 2), q(1)}, {q(-2147483647, 3), q(1)}}, 0) ==
                    (std::vector<Row>{{q(-2147483647, 3), q(1)}, {q(2147483647, 2), q(1)}}));
    }

    // 50 000 rows of 4 values of `value(k)` for k in 0 .. 4: long runs of
    // equal keys and many equal rows.
    auto many_rows = [](RAT (*value)(int)) {
        std::vector<Row> rows;
        unsigned seed = 7;
        for (int i = 0; i < 50000; i++) {
            Row r;
            for (int j = 0; j < 4; j++) {
                seed = seed * 1103515245u + 12345u;
                r.push_back(value(static_cast<int>((seed >> 16) % 5)));
            }
            rows.push_back(r);
        }
        return rows;
    };
    // The input positions of the rows in their sorted order.
    auto order_on = [](const std::vector<Row> &rows, int threads, int intflag) {
        elimination_threads = threads;
        Call_state cs;
        LogCapture log;
        list_rows(cs, rows, 4);
        std::map<const list_el *, int> position;
        for (int i = 0; i < static_cast<int>(rows.size()); i++) position[cs.tuvex_list[i]] = i;
        sort(cs, intflag, 4, 0, static_cast<int>(rows.size()));
        elimination_threads = 1;
        std::vector<int> order;
        for (int i = 0; i < static_cast<int>(rows.size()); i++) order.push_back(position[cs.tuvex_list[i]]);
        return order;
    };

    test_that("a team sorts the long runs as one thread does, equal rows in their order") {
        initialize();
        // thirds, which the sort compares as rationals; on 3 threads a range
        // is sorted in 3 parts, one of which waits a round to be merged
        const std::vector<Row> rows = many_rows([](int k) { return q(k - 2, 3); });
        const std::vector<int> one = order_on(rows, 1, 0);
        CATCH_CHECK(order_on(rows, 3, 0) == one);
        CATCH_CHECK(order_on(rows, 2, 0) == one);
    }

    test_that("keys that are small whole numbers sort in the order of all keys, equal rows in their order") {
        initialize();
        // whole numbers -2 .. 2 (sorted by counting), against one stable sort
        // by the keys as a tuple: the right-hand side, the counts of -5 .. -1
        // and 1 .. 5 among the other values, then the values
        const std::vector<Row> rows = many_rows([](int k) { return q(k - 2); });
        auto keys = [&](int i) {
            const Row &r = rows[static_cast<size_t>(i)];
            std::vector<int> k{r[3].num};
            for (int v : {-5, -4, -3, -2, -1, 1, 2, 3, 4, 5})
                k.push_back(static_cast<int>(std::count_if(r.begin(), r.end() - 1, [v](const RAT &x) { return x.num == v; })));
            for (const RAT &x : r) k.push_back(x.num);
            return k;
        };
        std::vector<int> want(rows.size());
        for (size_t i = 0; i < want.size(); i++) want[i] = static_cast<int>(i);
        std::stable_sort(want.begin(), want.end(), [&](int a, int b) { return keys(a) < keys(b); });
        for (int intflag : {0, 1}) CATCH_CHECK(order_on(rows, 1, intflag) == want);
        CATCH_CHECK(order_on(rows, 3, 0) == want);
    }

    test_that("ranges of one row and of none") {
        Call_state cs;
        initialize();
        LogCapture log;
        CATCH_CHECK(sorted({{q(3), q(1, 2), q(-1)}}, 1) == (std::vector<Row>{{q(3), q(1, 2), q(-1)}}));
        sort(cs, 1, 3, 0, 0);
        CATCH_CHECK(log.text() == "sorting system \nsorting system \n");
    }

    test_that("sort_eqie_cvce splits stably by the marker and restores the denominators") {
        initialize();
        RAT rows[] = {q(1), q(1), q(2), q(0), q(3), q(1), q(4), q(0)};
        int first = -1, second = -1;
        sort_eqie_cvce(rows, 4, 2, &first, &second);
        CATCH_CHECK((first == 2 && second == 2));
        int order[4], dens_ok = 1;
        for (int i = 0; i < 4; i++) order[i] = rows[2 * i].num, dens_ok &= rows[2 * i + 1].den == 1;
        CATCH_CHECK((order[0] == 2 && order[1] == 4 && order[2] == 1 && order[3] == 3));
        CATCH_CHECK(dens_ok == 1);
        sort_eqie_cvce(rows, 0, 2, &first, &second);
        CATCH_CHECK((first == 0 && second == 0));
    }
}
