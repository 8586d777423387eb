#include <testthat.h>

#include <gmpxx.h>

#include <cstring>
#include <numeric>
#include <regex>

#include "arith/longrat.h"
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

// Loads points (dim + 1 slots, marker last) into ar1 as the reader would,
// for a call in the given precision (see mp_state).
void load_points(Call_state &cs, const std::vector<Row> &pts, int d, int precision = -1) {
    initialize();
    mp_state = precision;
    cs.dim = d;
    cs.points = static_cast<int>(pts.size());
    cs.nel_ar1 = (cs.points + 1) * (d + 1);
    cs.ar1 = RATallo(nullptr, 0, cs.nel_ar1);
    for (int i = 0; i < cs.points; i++)
        for (int j = 0; j <= d; j++) cs.ar1[i * (d + 1) + j] = pts[i][j];
}

// The facet enumeration of the points up to the elimination; returns idx.
int *facets_of(Call_state &cs, const std::vector<Row> &pts, int d, int precision = -1,
               Long_results form = Long_results::unit_rhs) {
    load_points(cs, pts, d, precision);
    int width;
    int *idx = points_to_system(cs, cs.ar1, 1, &width);
    fourier_motzkin(cs, "unused.ieq", cs.ineq - cs.equa, cs.dim + cs.points + 1 - cs.ineq, cs.points + cs.equa - cs.ineq, 1, idx, nullptr,
                    form);
    return idx;
}

// Loads R rows of L slots at the start of ar2 as Gaussian elimination leaves them.
void load_rows(Call_state &cs, const std::vector<Row> &rows) {
    initialize();
    mp_state = -1;
    int L = static_cast<int>(rows[0].size());
    cs.nel_ar2 = static_cast<int>(rows.size()) * L;
    cs.ar2 = RATallo(nullptr, 0, cs.nel_ar2);
    for (size_t i = 0; i < rows.size(); i++)
        for (int j = 0; j < L; j++) cs.ar2[i * L + j] = rows[i][j];
}

std::vector<Row> result_rows(Call_state &cs, int width) {
    std::vector<Row> out;
    for (int i = 0; i < cs.ineq; i++) out.push_back(list_row(cs, i, width));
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

// What an elimination leaves: the result rows in list order (as text, in
// either precision) with their index sets, and the log without its time
// column.
struct Outcome {
    std::vector<std::string> rows;
    std::vector<std::vector<uint32_t>> marks;
    std::string log;
    bool operator==(const Outcome &o) const { return rows == o.rows && marks == o.marks && log == o.log; }
};

// Each run is a call of its own: eliminate(cs), which returns the width of
// the result rows, on a team of `threads`.
Outcome elimination_on(int threads, const std::function<int(Call_state &)> &eliminate) {
    elimination_threads = threads;
    Call_state cs;
    Outcome out;
    int width;
    {
        LogCapture log;
        width = eliminate(cs);
        out.log = std::regex_replace(log.text(), std::regex("[0-9]+\\.[0-9]+ \\|\n"), "|\n");
    }
    elimination_threads = 1;
    for (const Row &row : result_rows(cs, width)) {
        std::string text;
        for (const RAT &x : row) text += rat_decimal(x, true) + "/" + rat_decimal(x, false) + " ";
        out.rows.push_back(text);
    }
    for (int i = 0; i < cs.ineq; i++) out.marks.emplace_back(cs.tuvex_list[i]->mark, cs.tuvex_list[i]->mark + cs.blocks);
    return out;
}

}  // namespace

context("fourier-motzkin elimination") {
    test_that("the conv-points 0, 1, 2 of the line") {
        Call_state cs;
        LogCapture log;
        int *idx = facets_of(cs, {{q(0), q(1)}, {q(1), q(1)}, {q(2), q(1)}}, 1);
        CATCH_CHECK((cs.ineq == 2 && cs.equa == 0 && idx[0] == 0));
        CATCH_CHECK(result_rows(cs, 2) == (std::vector<Row>{{q(-1), q(0)}, {q(1, 2), q(1)}}));
        std::string text = log.text();
        CATCH_CHECK(text.find("\nFOURIER - MOTZKIN - ELIMINATION:\n| iter- |      upper |") != std::string::npos);
        CATCH_CHECK(text.find("|     1 |          2 |        2 |") != std::string::npos);
        CATCH_CHECK(text.find("\n\nsum of inequalities over all iterations :      2\n"
                              "maximal number of inequalities          :      2\n\n") != std::string::npos);
    }

    test_that("no column to eliminate: the input rows, scaled") {
        Call_state cs;
        LogCapture log;
        facets_of(cs, {{q(0), q(1)}, {q(1), q(1)}}, 1);
        CATCH_CHECK(result_rows(cs, 2) == (std::vector<Row>{{q(-1), q(0)}, {q(1), q(1)}}));
        CATCH_CHECK(log.text().find("over all iterations :      0\nmaximal number of inequalities          :      0\n") !=
                    std::string::npos);
    }

    test_that("a column without negatives keeps the positives and their index sets") {
        Call_state cs;
        // rows 2 l - x <= 0 and l + x <= 3 over (l, x | b): nothing to combine
        load_rows(cs, {{q(2), q(-1), q(0)}, {q(1), q(1), q(3)}});
        cs.points = 3, cs.equa = 0;
        fourier_motzkin(cs, nullptr, 2, 3, 1, 0, nullptr, nullptr);
        CATCH_CHECK(result_rows(cs, 2) == (std::vector<Row>{{q(-1), q(0)}, {q(1, 3), q(1)}}));
        // word 0 the count, bit 0 / bit 1 the input row, no sign-constraint bit
        CATCH_CHECK((cs.tuvex_list[0]->mark[0] == 1 && cs.tuvex_list[0]->mark[1] == 1u));
        CATCH_CHECK((cs.tuvex_list[1]->mark[0] == 1 && cs.tuvex_list[1]->mark[1] == 2u));
    }

    test_that("free mode drops the negative rows when no row is positive") {
        Call_state cs;
        load_rows(cs, {{q(-1), q(1), q(1)}, {q(0), q(1), q(2)}});
        int ord[] = {0, 1, 2};
        cs.equa = 0;
        fourier_motzkin(cs, nullptr, 2, 3, 1, 0, nullptr, ord);
        CATCH_CHECK(result_rows(cs, 2) == (std::vector<Row>{{q(1, 2), q(1)}}));
    }

    test_that("the Chernikov bound stops unions that are too large, option c does not") {
        Call_state cs;
        // Column 0 pairs every row of {r0, r1} with every row of {r2, r3}; in
        // column 1 the unions {0, 2, 1, 3} and {0, 3, 1, 2} exceed k = 3: they
        // would give the redundant x2 + x3 <= 4 next to x2 <= 2 and x3 <= 2.
        std::vector<Row> rows = {{q(1), q(1), q(0), q(0), q(1)}, {q(1), q(-1), q(0), q(0), q(1)},
                                 {q(-1), q(0), q(1), q(0), q(1)}, {q(-1), q(0), q(0), q(1), q(1)}};
        int ord[] = {0, 1, 2, 3, 4};
        load_rows(cs, rows);
        cs.equa = 0;
        fourier_motzkin(cs, nullptr, 4, 5, 2, 0, nullptr, ord);
        CATCH_CHECK(result_rows(cs, 3) == (std::vector<Row>{{q(1, 2), q(0), q(1)}, {q(0), q(1, 2), q(1)}}));
        int chernikov = cs.ineq;
        load_rows(cs, rows);
        cs.option = OPT_c;
        fourier_motzkin(cs, nullptr, 4, 5, 2, 0, nullptr, ord);
        cs.option = 0;
        CATCH_CHECK((chernikov == 2 && cs.ineq == 4));
    }

    test_that("a new row whose index set a later one undercuts is removed") {
        Call_state cs;
        // In the last iteration a new row is accepted and then superseded by a
        // candidate with a proper subset of its index set; keeping both would
        // leave a ninth, redundant inequality next to the eight facets.
        LogCapture log;
        facets_of(cs, {{q(0), q(0), q(1), q(1)}, {q(0), q(0), q(0), q(1)}, {q(1), q(1), q(2), q(1)},
                   {q(1), q(2), q(2), q(1)}, {q(2), q(2), q(0), q(1)}, {q(1), q(1), q(1), q(1)},
                   {q(2), q(1), q(1), q(1)}},
                  3);
        CATCH_CHECK(cs.ineq == 8);
        CATCH_CHECK(log.text().find("|     1 |          9 |        8 |") != std::string::npos);
    }

    test_that("a team of threads leaves the rows, their order, their index sets and the log of one thread") {
        // Every step goes to the team. The cases have many zero rows (0/1
        // points, the cube), new rows that later ones supersede (the first),
        // and many pairs per step (the random points), so that the blocks of
        // the team's tests grow and the replay meets rows of earlier blocks.
        // Then come cases that switch to long numbers in a step whose row
        // values, scalings or new rows the team formed in 32 bits, and cases
        // in long numbers from the first step, whose pair tests the team makes
        // (with terms with fractions, which the rational points give).
        struct Case {
            const char *name;
            std::vector<Row> pts;
            int d;
            int precision = -1;
        };
        std::vector<Row> cube;
        for (int c = 0; c < 16; c++) cube.push_back({q(c & 1), q(c >> 1 & 1), q(c >> 2 & 1), q(c >> 3 & 1), q(1)});
        std::vector<Row> rational = lcg_points(30, 4, -50, 101, 19);
        for (size_t i = 0; i < rational.size(); i++)
            for (int j = 0; j < 4; j++) {
                const int num = rational[i][j].num * 20011, den = 1 + static_cast<int>((3 * i + j) % 7), g = std::gcd(num, den);
                rational[i][j] = num == 0 ? q(0) : q(num / g, den / g);
            }
        std::vector<Row> wide = lcg_points(30, 5, -1000, 2001, 17);  // coordinates up to 2 * 10^7
        for (size_t i = 0; i < wide.size(); i++)
            for (int j = 0; j < 5; j++) wide[i][j] = q(wide[i][j].num * 20011 + static_cast<int>((7 * i + j) % 13));
        std::vector<Case> cases = {
            {"superseded rows",
             {{q(0), q(0), q(1), q(1)}, {q(0), q(0), q(0), q(1)}, {q(1), q(1), q(2), q(1)}, {q(1), q(2), q(2), q(1)},
              {q(2), q(2), q(0), q(1)}, {q(1), q(1), q(1), q(1)}, {q(2), q(1), q(1), q(1)}},
             3},
            {"4-cube", cube, 4},
            {"0/1 points", lcg_points(40, 7, 0, 2, 7), 7},
            {"random points", lcg_points(35, 5, -2, 5, 3), 5},
            {"random points, wider", lcg_points(50, 4, -5, 11, 5), 4},
            {"a switch in step 3", lcg_points(40, 4, -10, 21, 13), 4, 0},
            {"a switch in step 4", lcg_points(40, 5, -5, 11, 13), 5, 0},
            {"a switch in step 3, dimension 6", lcg_points(40, 6, -3, 7, 13), 6, 0},
            {"a switch in the row values", lcg_points(34, 4, -10, 21, 2), 4, 0},
            {"long numbers", wide, 5, 0},
            {"long numbers, rational points", rational, 4, 0},
        };
        const long long saved_pairs = team_min_pairs, saved_visits = team_min_visits;
        const int saved_rows = team_min_rows, saved_multipliers = lane_min_multipliers;
        team_min_pairs = team_min_visits = 1;
        team_min_rows = lane_min_multipliers = 1;
        for (const Case &c : cases) {
            auto facets = [&](Call_state &cs) {
                facets_of(cs, c.pts, c.d, c.precision);
                return cs.dim + 1 - cs.equa;
            };
            Outcome one = elimination_on(1, facets), two = elimination_on(2, facets), three = elimination_on(3, facets);
            CATCH_CHECK(one.rows.size() > 0);
            CATCH_CHECK(std::string(one == two && one == three ? "" : c.name) == "");
            if (c.precision == 0) CATCH_CHECK(std::string(one.log.find("|   y |") != std::string::npos ? "" : c.name) == "");
        }
        // A projection: no row survives its step but the zero rows, so the
        // rows of the next step move far and from every part of the area.
        const std::vector<Row> system = lcg_points(40, 7, -3, 7, 23);
        auto project = [&](Call_state &cs) {
            load_rows(cs, system);
            cs.equa = 0;
            std::vector<int> ord(8);
            std::iota(ord.begin(), ord.end(), 0);
            fourier_motzkin(cs, nullptr, 40, 8, 3, 0, nullptr, ord.data());
            return 5;
        };
        const Outcome one = elimination_on(1, project);
        CATCH_CHECK(one.rows.size() > 40);
        CATCH_CHECK((elimination_on(2, project) == one && elimination_on(3, project) == one));
        // Result columns of 1.1 * 10^9 under multipliers of 1: the
        // elimination stays in 32 bits, and the values of the result rows of
        // two parents leave them, while the team forms the result rows.
        auto wide_results = [&](Call_state &cs) {
            std::vector<Row> rows;
            for (int i = 0; i < 40; i++) rows.push_back({q(i % 2 == 0 ? 1 : -1), q(1100000000 + i), q(1)});
            load_rows(cs, rows);
            mp_state = 0;
            cs.points = 3, cs.equa = 0;
            fourier_motzkin(cs, nullptr, 40, 3, 1, 0, nullptr, nullptr);
            return 2;
        };
        const Outcome wide_one = elimination_on(1, wide_results);
        CATCH_CHECK(wide_one.rows.size() == 420);
        // (1.1 * 10^9 + 1) + (1.1 * 10^9 + 2) over the right-hand side 2
        CATCH_CHECK(std::count(wide_one.rows.begin(), wide_one.rows.end(), "2200000003/2 1/1 ") == 2);
        CATCH_CHECK((elimination_on(2, wide_results) == wide_one && elimination_on(3, wide_results) == wide_one));
        team_min_pairs = saved_pairs;
        team_min_visits = saved_visits;
        team_min_rows = saved_rows;
        lane_min_multipliers = saved_multipliers;
    }

    test_that("long result rows kept primitive are the rows scaled to right-hand side 1, made integral") {
        // Points of 2 * 10^7 and more: the elimination runs in long numbers.
        std::vector<Row> pts = lcg_points(24, 4, -1000, 2001, 29);
        for (size_t i = 0; i < pts.size(); i++)
            for (int j = 0; j < 4; j++) pts[i][j] = q(pts[i][j].num * 20011 + static_cast<int>((5 * i + j) % 11));
        auto rows_as_text = [&](Long_results form) {
            Call_state cs;
            facets_of(cs, pts, 4, 0, form);
            std::vector<std::vector<std::string>> rows;
            for (const Row &row : result_rows(cs, cs.dim + 1 - cs.equa)) {
                rows.emplace_back();
                for (const RAT &x : row) rows.back().push_back(rat_decimal(x, true) + "/" + rat_decimal(x, false));
            }
            return rows;
        };
        const auto scaled = rows_as_text(Long_results::unit_rhs), primitive = rows_as_text(Long_results::primitive);
        CATCH_CHECK((scaled.size() == primitive.size() && !scaled.empty()));
        int fractions = 0, wrong = 0;
        for (size_t i = 0; i < scaled.size() && i < primitive.size(); i++) {
            // p = |p_rhs| u (p = u for right-hand side 0), integral and primitive.
            const mpq_class rhs(primitive[i].back()), factor = rhs == 0 ? mpq_class(1) : mpq_class(abs(rhs));
            mpz_class g = 0;
            bool right = true;
            for (size_t j = 0; j < scaled[i].size(); j++) {
                const mpq_class u(scaled[i][j]), p(primitive[i][j]);
                right = right && p.get_den() == 1 && p == factor * u;
                mpz_gcd(g.get_mpz_t(), g.get_mpz_t(), p.get_num().get_mpz_t());
                fractions += u.get_den() != 1;
            }
            wrong += !right || g != 1;
        }
        CATCH_CHECK(wrong == 0);
        CATCH_CHECK(fractions > 0);  // the scaled rows are no integral rows already
    }

    test_that("trivial result rows: 0 <= 1 removed, 0 <= -1 inconsistent") {
        Call_state cs;
        load_rows(cs, {{q(0), q(0), q(1)}, {q(0), q(0), q(2)}, {q(1), q(0), q(1)}});
        cs.equa = 0;
        fourier_motzkin(cs, nullptr, 3, 3, 0, 0, nullptr, nullptr);
        CATCH_CHECK(result_rows(cs, 3) == (std::vector<Row>{{q(1), q(0), q(1)}}));
        load_rows(cs, {{q(1), q(0), q(1)}, {q(0), q(0), q(-1)}});
        cs.equa = 0;
        CATCH_CHECK_THROWS_WITH(fourier_motzkin(cs, nullptr, 2, 3, 0, 0, nullptr, nullptr), "Inconsistent system");
    }

    test_that("result rows wider than the working rows") {
        Call_state cs;
        // one row in five columns: K = 5 > R + 1 = 2
        load_rows(cs, {{q(2), q(-2), q(4), q(6), q(2)}});
        cs.equa = 0;
        fourier_motzkin(cs, nullptr, 1, 5, 0, 0, nullptr, nullptr);
        CATCH_CHECK(result_rows(cs, 5) == (std::vector<Row>{{q(1), q(-1), q(2), q(3), q(1)}}));
    }

    test_that("K above 50000 ends the call before any iteration") {
        Call_state cs;
        load_rows(cs, {Row(50001, q(1))});
        CATCH_CHECK_THROWS_WITH(fourier_motzkin(cs, nullptr, 1, 50001, 0, 0, nullptr, nullptr),
                                "rowl too big or FIRST_SYS_EL too small");
    }

    test_that("the unit square: facets, and the incidence of every point") {
        Call_state cs;
        int *idx = facets_of(cs, {{q(0), q(0), q(1)}, {q(1), q(0), q(1)}, {q(0), q(1), q(1)}, {q(1), q(1), q(1)}}, 2);
        CATCH_CHECK((cs.ineq == 4 && cs.equa == 0));
        int width = 0;
        red_test(cs, idx, cs.ar1, &width);
        CATCH_CHECK(width == 3);
        // expected incidence bits of three of the facets; x1 <= 1 holds with equality at points 1 and 3
        struct Facet {
            Row row;
            uint32_t bits;
        } facets[] = {{{q(1), q(0), q(1)}, 0xau}, {{q(-1), q(0), q(0)}, 0x5u}, {{q(0), q(-1), q(0)}, 0x3u}};
        int checked = 0;
        for (int i = 0; i < cs.ineq; i++)
            for (const Facet &f : facets)
                if (list_row(cs, i, 3) == f.row) {
                    checked++;
                    CATCH_CHECK(cs.tuvex_list[i]->mark[0] == f.bits);
                }
        CATCH_CHECK(checked == 3);
    }

    test_that("incidence of cone-points") {
        Call_state cs;
        // the origin with the directions (1, 0) and (0, 1): facets -x1 <= 0, -x2 <= 0
        int *idx = facets_of(cs, {{q(1), q(0), q(0)}, {q(0), q(1), q(0)}, {q(0), q(0), q(1)}}, 2);
        int width = 0;
        red_test(cs, idx, cs.ar1, &width);
        CATCH_CHECK(cs.ineq == 2);
        for (int i = 0; i < cs.ineq; i++) {
            const RAT *r = cs.tuvex_list[i]->row;
            uint32_t bits = cs.tuvex_list[i]->mark[0];
            if (r[0].num != 0) CATCH_CHECK(bits == 0x6u);  // -x1 <= 0: the origin and (0, 1)
            else CATCH_CHECK(bits == 0x5u);                // -x2 <= 0: the origin and (1, 0)
        }
    }

    test_that("option o eliminates first the column with the fewest new rows, ties keep the order") {
        Call_state cs;
        // columns (l1, l2 | x | b); in l1 three pairs have opposite signs, in l2 one
        std::vector<Row> rows = {{q(1), q(1), q(1), q(1)}, {q(-1), q(-1), q(0), q(0)},
                                 {q(-1), q(0), q(-1), q(0)}, {q(-1), q(0), q(0), q(1)}};
        load_rows(cs, rows);
        cs.points = 6, cs.equa = 0, cs.option = OPT_o;
        int idx[] = {0, 0};
        LogCapture log;
        std::string side = "tuvex-side-file-test.ieq";
        std::remove(side.c_str());
        fourier_motzkin(cs, side.c_str(), 4, 4, 2, 1, idx, nullptr);
        // the transposed input now holds column l2 in row 0
        CATCH_CHECK((Row(cs.ar2, cs.ar2 + 4) == Row{q(1), q(-1), q(0), q(0)}));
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
        load_rows(cs, {{q(1), q(1), q(1), q(1)}, {q(-1), q(0), q(0), q(0)}, {q(0), q(-1), q(-1), q(0)},
                   {q(0), q(0), q(0), q(1)}});
        cs.points = 6, cs.equa = 0, cs.option = OPT_o;
        fourier_motzkin(cs, nullptr, 4, 4, 2, 0, idx, nullptr);
        CATCH_CHECK((Row(cs.ar2, cs.ar2 + 4) == Row{q(1), q(-1), q(0), q(0)}));
        cs.option = 0;
    }
}

context("strong validity test") {
    test_that("a dot every 50 inequalities") {
        Call_state cs;
        initialize();
        cs.dim = 1, cs.points = 1, cs.equa = 0, cs.ineq = 120, cs.blocks = 2;
        cs.nel_ar1 = 2;
        cs.ar1 = RATallo(nullptr, 0, cs.nel_ar1);
        cs.ar1[1] = q(1);  // the conv-point 0
        cs.nel_ar3 = 2 * cs.ineq;
        cs.ar3 = RATallo(nullptr, 0, cs.nel_ar3);
        for (int i = 0; i < cs.ineq; i++) {
            uint32_t *m;
            allo_list(cs, i, &m, cs.blocks);
            cs.tuvex_list[i]->row = cs.ar3 + 2 * i;
            cs.ar3[2 * i] = q(i % 2 == 0 ? 1 : -1);  // x1 <= 0 and -x1 <= 0 hold at 0
        }
        int idx[] = {0, 0}, width = 0;
        LogCapture log;
        red_test(cs, idx, cs.ar1, &width);
        CATCH_CHECK(log.text() == "testing strong validity ...\n");
        CATCH_CHECK((cs.tuvex_list[119]->mark[0] == 1u && cs.tuvex_list[0]->mark[1] == 0u));
    }
}
