#include <testthat.h>

#include <cstring>
#include <regex>

#include "arith/precision.h"
#include "engine/fourier.h"
#include "engine/incidence.h"
#include "engine/workers.h"
#include "entry/modes.h"
#include "entry/state.h"
#include "test_support.h"

using namespace tuvex;
using tuvex_test::list_row;
using tuvex_test::LogCapture;
using tuvex_test::q;
using Row = std::vector<RAT>;

namespace {

// Loads points (dim + 1 slots, marker last) into ar1 as the reader would.
void load_points(const std::vector<Row> &pts, int d) {
    initialize();
    mp_state = -1;
    dim = d;
    points = static_cast<int>(pts.size());
    nel_ar1 = (points + 1) * (d + 1);
    ar1 = RATallo(nullptr, 0, nel_ar1);
    for (int i = 0; i < points; i++)
        for (int j = 0; j <= d; j++) ar1[i * (d + 1) + j] = pts[i][j];
}

// The facet enumeration of the points up to the elimination; returns idx.
int *facets_of(const std::vector<Row> &pts, int d) {
    load_points(pts, d);
    int width;
    int *idx = points_to_system(ar1, 1, &width);
    fourier_motzkin("unused.ieq", ineq - equa, dim + points + 1 - ineq, points + equa - ineq, 1, idx, nullptr);
    return idx;
}

// Loads R rows of L slots at the start of ar2 as Gaussian elimination leaves them.
void load_rows(const std::vector<Row> &rows) {
    initialize();
    mp_state = -1;
    int L = static_cast<int>(rows[0].size());
    nel_ar2 = static_cast<int>(rows.size()) * L;
    ar2 = RATallo(nullptr, 0, nel_ar2);
    for (size_t i = 0; i < rows.size(); i++)
        for (int j = 0; j < L; j++) ar2[i * L + j] = rows[i][j];
}

std::vector<Row> result_rows(int width) {
    std::vector<Row> out;
    for (int i = 0; i < ineq; i++) out.push_back(list_row(i, width));
    return out;
}


// Points with coordinates a + (LCG value) mod m, conv-points (marker 1).
std::vector<Row> lcg_points(int n, int d, int a, int m, unsigned seed) {
    std::vector<Row> pts;
    for (int i = 0; i < n; i++) {
        Row r;
        for (int j = 0; j < d; j++) {
            seed = seed * 1103515245u + 12345u;
            r.push_back(q(a + static_cast<int>((seed >> 16) % static_cast<unsigned>(m))));
        }
        r.push_back(q(1));
        pts.push_back(r);
    }
    return pts;
}

// What an elimination leaves: the result rows in list order with their
// index sets, and the log without its time column.
struct Outcome {
    std::vector<Row> rows;
    std::vector<std::vector<uint32_t>> marks;
    std::string log;
    bool operator==(const Outcome &o) const { return rows == o.rows && marks == o.marks && log == o.log; }
};

Outcome facets_on(const std::vector<Row> &pts, int d, int threads) {
    elimination_threads = threads;
    Outcome out;
    {
        LogCapture log;
        facets_of(pts, d);
        out.log = std::regex_replace(log.text(), std::regex("[0-9]+\\.[0-9]+ \\|\n"), "|\n");
    }
    elimination_threads = 1;
    out.rows = result_rows(dim + 1 - equa);
    for (int i = 0; i < ineq; i++) out.marks.emplace_back(tuvex_list[i]->mark, tuvex_list[i]->mark + blocks);
    return out;
}

}  // namespace

context("fourier-motzkin elimination") {
    test_that("the conv-points 0, 1, 2 of the line") {
        LogCapture log;
        int *idx = facets_of({{q(0), q(1)}, {q(1), q(1)}, {q(2), q(1)}}, 1);
        CATCH_CHECK((ineq == 2 && equa == 0 && idx[0] == 0));
        CATCH_CHECK(result_rows(2) == (std::vector<Row>{{q(-1), q(0)}, {q(1, 2), q(1)}}));
        std::string text = log.text();
        CATCH_CHECK(text.find("\nFOURIER - MOTZKIN - ELIMINATION:\n| iter- |      upper |") != std::string::npos);
        CATCH_CHECK(text.find("|     1 |          2 |        2 |") != std::string::npos);
        CATCH_CHECK(text.find("\n\nsum of inequalities over all iterations :      2\n"
                              "maximal number of inequalities          :      2\n\n") != std::string::npos);
    }

    test_that("no column to eliminate: the input rows, scaled") {
        LogCapture log;
        facets_of({{q(0), q(1)}, {q(1), q(1)}}, 1);
        CATCH_CHECK(result_rows(2) == (std::vector<Row>{{q(-1), q(0)}, {q(1), q(1)}}));
        CATCH_CHECK(log.text().find("over all iterations :      0\nmaximal number of inequalities          :      0\n") !=
                    std::string::npos);
    }

    test_that("a column without negatives keeps the positives and their index sets") {
        // rows 2 l - x <= 0 and l + x <= 3 over (l, x | b): nothing to combine
        load_rows({{q(2), q(-1), q(0)}, {q(1), q(1), q(3)}});
        points = 3, equa = 0;
        fourier_motzkin(nullptr, 2, 3, 1, 0, nullptr, nullptr);
        CATCH_CHECK(result_rows(2) == (std::vector<Row>{{q(-1), q(0)}, {q(1, 3), q(1)}}));
        // word 0 the count, bit 0 / bit 1 the input row, no sign-constraint bit
        CATCH_CHECK((tuvex_list[0]->mark[0] == 1 && tuvex_list[0]->mark[1] == 1u));
        CATCH_CHECK((tuvex_list[1]->mark[0] == 1 && tuvex_list[1]->mark[1] == 2u));
    }

    test_that("free mode drops the negative rows when no row is positive") {
        load_rows({{q(-1), q(1), q(1)}, {q(0), q(1), q(2)}});
        int ord[] = {0, 1, 2};
        equa = 0;
        fourier_motzkin(nullptr, 2, 3, 1, 0, nullptr, ord);
        CATCH_CHECK(result_rows(2) == (std::vector<Row>{{q(1, 2), q(1)}}));
    }

    test_that("the Chernikov bound stops unions that are too large, option c does not") {
        // Column 0 pairs every row of {r0, r1} with every row of {r2, r3}; in
        // column 1 the unions {0, 2, 1, 3} and {0, 3, 1, 2} exceed k = 3: they
        // would give the redundant x2 + x3 <= 4 next to x2 <= 2 and x3 <= 2.
        std::vector<Row> rows = {{q(1), q(1), q(0), q(0), q(1)}, {q(1), q(-1), q(0), q(0), q(1)},
                                 {q(-1), q(0), q(1), q(0), q(1)}, {q(-1), q(0), q(0), q(1), q(1)}};
        int ord[] = {0, 1, 2, 3, 4};
        load_rows(rows);
        equa = 0;
        fourier_motzkin(nullptr, 4, 5, 2, 0, nullptr, ord);
        CATCH_CHECK(result_rows(3) == (std::vector<Row>{{q(1, 2), q(0), q(1)}, {q(0), q(1, 2), q(1)}}));
        int chernikov = ineq;
        load_rows(rows);
        option = OPT_c;
        fourier_motzkin(nullptr, 4, 5, 2, 0, nullptr, ord);
        option = 0;
        CATCH_CHECK((chernikov == 2 && ineq == 4));
    }

    test_that("a new row whose index set a later one undercuts is removed") {
        // In the last iteration a new row is accepted and then superseded by a
        // candidate with a proper subset of its index set; keeping both would
        // leave a ninth, redundant inequality next to the eight facets.
        LogCapture log;
        facets_of({{q(0), q(0), q(1), q(1)}, {q(0), q(0), q(0), q(1)}, {q(1), q(1), q(2), q(1)},
                   {q(1), q(2), q(2), q(1)}, {q(2), q(2), q(0), q(1)}, {q(1), q(1), q(1), q(1)},
                   {q(2), q(1), q(1), q(1)}},
                  3);
        CATCH_CHECK(ineq == 8);
        CATCH_CHECK(log.text().find("|     1 |          9 |        8 |") != std::string::npos);
    }

    test_that("a team of threads leaves the rows, their order, their index sets and the log of one thread") {
        // Every step goes to the team. The cases have many zero rows (0/1
        // points, the cube), new rows that later ones supersede (the first),
        // and many pairs per step (the random points), so that the blocks of
        // the team's tests grow and the replay meets rows of earlier blocks.
        struct Case {
            const char *name;
            std::vector<Row> pts;
            int d;
        };
        std::vector<Row> cube;
        for (int c = 0; c < 16; c++) cube.push_back({q(c & 1), q(c >> 1 & 1), q(c >> 2 & 1), q(c >> 3 & 1), q(1)});
        std::vector<Case> cases = {
            {"superseded rows",
             {{q(0), q(0), q(1), q(1)}, {q(0), q(0), q(0), q(1)}, {q(1), q(1), q(2), q(1)}, {q(1), q(2), q(2), q(1)},
              {q(2), q(2), q(0), q(1)}, {q(1), q(1), q(1), q(1)}, {q(2), q(1), q(1), q(1)}},
             3},
            {"4-cube", cube, 4},
            {"0/1 points", lcg_points(40, 7, 0, 2, 7), 7},
            {"random points", lcg_points(35, 5, -2, 5, 3), 5},
            {"random points, wider", lcg_points(50, 4, -5, 11, 5), 4},
        };
        long long saved = team_min_pairs;
        team_min_pairs = 1;
        for (const Case &c : cases) {
            Outcome one = facets_on(c.pts, c.d, 1), two = facets_on(c.pts, c.d, 2), three = facets_on(c.pts, c.d, 3);
            CATCH_CHECK(one.rows.size() > 0);
            CATCH_CHECK(std::string(one == two && one == three ? "" : c.name) == "");
        }
        team_min_pairs = saved;
    }

    test_that("trivial result rows: 0 <= 1 removed, 0 <= -1 inconsistent") {
        load_rows({{q(0), q(0), q(1)}, {q(0), q(0), q(2)}, {q(1), q(0), q(1)}});
        equa = 0;
        fourier_motzkin(nullptr, 3, 3, 0, 0, nullptr, nullptr);
        CATCH_CHECK(result_rows(3) == (std::vector<Row>{{q(1), q(0), q(1)}}));
        load_rows({{q(1), q(0), q(1)}, {q(0), q(0), q(-1)}});
        equa = 0;
        CATCH_CHECK_THROWS_WITH(fourier_motzkin(nullptr, 2, 3, 0, 0, nullptr, nullptr), "Inconsistent system");
    }

    test_that("result rows wider than the working rows") {
        // one row in five columns: K = 5 > R + 1 = 2
        load_rows({{q(2), q(-2), q(4), q(6), q(2)}});
        equa = 0;
        fourier_motzkin(nullptr, 1, 5, 0, 0, nullptr, nullptr);
        CATCH_CHECK(result_rows(5) == (std::vector<Row>{{q(1), q(-1), q(2), q(3), q(1)}}));
    }

    test_that("K above 50000 ends the call before any iteration") {
        load_rows({Row(50001, q(1))});
        CATCH_CHECK_THROWS_WITH(fourier_motzkin(nullptr, 1, 50001, 0, 0, nullptr, nullptr),
                                "rowl too big or FIRST_SYS_EL too small");
    }

    test_that("the unit square: facets, and the incidence of every point") {
        int *idx = facets_of({{q(0), q(0), q(1)}, {q(1), q(0), q(1)}, {q(0), q(1), q(1)}, {q(1), q(1), q(1)}}, 2);
        CATCH_CHECK((ineq == 4 && equa == 0));
        int width = 0;
        red_test(idx, ar1, &width);
        CATCH_CHECK(width == 3);
        // expected incidence bits of three of the facets; x1 <= 1 holds with equality at points 1 and 3
        struct Facet {
            Row row;
            uint32_t bits;
        } facets[] = {{{q(1), q(0), q(1)}, 0xau}, {{q(-1), q(0), q(0)}, 0x5u}, {{q(0), q(-1), q(0)}, 0x3u}};
        int checked = 0;
        for (int i = 0; i < ineq; i++)
            for (const Facet &f : facets)
                if (list_row(i, 3) == f.row) {
                    checked++;
                    CATCH_CHECK(tuvex_list[i]->mark[0] == f.bits);
                }
        CATCH_CHECK(checked == 3);
    }

    test_that("incidence of cone-points") {
        // the origin with the directions (1, 0) and (0, 1): facets -x1 <= 0, -x2 <= 0
        int *idx = facets_of({{q(1), q(0), q(0)}, {q(0), q(1), q(0)}, {q(0), q(0), q(1)}}, 2);
        int width = 0;
        red_test(idx, ar1, &width);
        CATCH_CHECK(ineq == 2);
        for (int i = 0; i < ineq; i++) {
            const RAT *r = tuvex_list[i]->row;
            uint32_t bits = tuvex_list[i]->mark[0];
            if (r[0].num != 0) CATCH_CHECK(bits == 0x6u);  // -x1 <= 0: the origin and (0, 1)
            else CATCH_CHECK(bits == 0x5u);                // -x2 <= 0: the origin and (1, 0)
        }
    }

    test_that("option o eliminates first the column with the fewest new rows, ties keep the order") {
        // columns (l1, l2 | x | b); in l1 three pairs have opposite signs, in l2 one
        std::vector<Row> rows = {{q(1), q(1), q(1), q(1)}, {q(-1), q(-1), q(0), q(0)},
                                 {q(-1), q(0), q(-1), q(0)}, {q(-1), q(0), q(0), q(1)}};
        load_rows(rows);
        points = 6, equa = 0, option = OPT_o;
        int idx[] = {0, 0};
        LogCapture log;
        std::string side = "tuvex-side-file-test.ieq";
        std::remove(side.c_str());
        fourier_motzkin(side.c_str(), 4, 4, 2, 1, idx, nullptr);
        // the transposed input now holds column l2 in row 0
        CATCH_CHECK((Row(ar2, ar2 + 4) == Row{q(1), q(-1), q(0), q(0)}));
        std::string text = log.text();
        // upper bound 4 rows + 1 pair; finite rows (non-negative in l1 and l2): the first row
        CATCH_CHECK(text.find("|     2 |          5 |") != std::string::npos);
        CATCH_CHECK(text.find("|      1 |\n|     1 |") != std::string::npos);
        CATCH_CHECK(text.find("\nstoring finite inequalities in file " + side + "\n\n") != std::string::npos);
        FILE *f = std::fopen(side.c_str(), "r");
        CATCH_CHECK(f != nullptr);
        if (f != nullptr) {
            char line[64] = "";
            CATCH_CHECK(std::fgets(line, sizeof line, f) != nullptr);
            CATCH_CHECK(std::string(line) == "+x1 <= 1\n");
            std::fclose(f);
            std::remove(side.c_str());
        }

        // equal counts (one pair in each column): the first column stays
        load_rows({{q(1), q(1), q(1), q(1)}, {q(-1), q(0), q(0), q(0)}, {q(0), q(-1), q(-1), q(0)},
                   {q(0), q(0), q(0), q(1)}});
        points = 6, equa = 0, option = OPT_o;
        fourier_motzkin(nullptr, 4, 4, 2, 0, idx, nullptr);
        CATCH_CHECK((Row(ar2, ar2 + 4) == Row{q(1), q(-1), q(0), q(0)}));
        option = 0;
    }
}

context("strong validity test") {
    test_that("a dot every 50 inequalities") {
        initialize();
        dim = 1, points = 1, equa = 0, ineq = 120, blocks = 2;
        nel_ar1 = 2;
        ar1 = RATallo(nullptr, 0, nel_ar1);
        ar1[1] = q(1);  // the conv-point 0
        nel_ar3 = 2 * ineq;
        ar3 = RATallo(nullptr, 0, nel_ar3);
        for (int i = 0; i < ineq; i++) {
            uint32_t *m;
            allo_list(i, &m, blocks);
            tuvex_list[i]->row = ar3 + 2 * i;
            ar3[2 * i] = q(i % 2 == 0 ? 1 : -1);  // x1 <= 0 and -x1 <= 0 hold at 0
        }
        int idx[] = {0, 0}, width = 0;
        LogCapture log;
        red_test(idx, ar1, &width);
        CATCH_CHECK(log.text() == "testing strong validity ...\n");
        CATCH_CHECK((tuvex_list[119]->mark[0] == 1u && tuvex_list[0]->mark[1] == 0u));
    }
}
