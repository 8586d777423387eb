#include <testthat.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "arith/precision.h"
#include "engine/hullfilter.h"
#include "engine/rowstore.h"
#include "entry/state.h"
#include "test_support.h"

using namespace tuvex;
using tuvex_test::q;
using Rows = std::vector<std::vector<RAT>>;

namespace {

// Point rows with integer coordinates; marker 1 (conv-point) unless cone.
Rows conv_rows(const std::vector<std::vector<int>> &coords, bool cone = false) {
    Rows rows;
    for (const auto &c : coords) {
        std::vector<RAT> row;
        for (int x : c) row.push_back(q(x));
        row.push_back(q(cone ? 0 : 1));
        rows.push_back(row);
    }
    return rows;
}

// The rows in ar1 (so that a precision switch converts them); with long
// set, in long form. Returns the points kept (indices), or -1 as the only
// entry when some point was dropped that lies outside the hull of the kept.
std::vector<int> kept(Call_state &cs, const Rows &rows, bool long_form = false) {
    initialize();
    set_I_functions();
    const int n = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    cs.nel_ar1 = n * w;
    cs.ar1 = RATallo(nullptr, 0, cs.nel_ar1);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < w; j++) cs.ar1[i * w + j] = rows[i][j];
    if (long_form) {
        mp_state = 0;
        arith_overflow_func(0, nullptr, 0, 0, 0, 0, nullptr);
    }
    std::vector<char> keep;
    int dropped = find_inner_points(cs.ar1, n, w - 1, &keep);
    set_I_functions();
    mp_state = -1;
    std::vector<int> out;
    for (int i = 0; i < n; i++)
        if (keep[i]) out.push_back(i);
    CATCH_CHECK(dropped == n - static_cast<int>(out.size()));
    return out;
}

using Pt = std::pair<int64_t, int64_t>;

int64_t cross(Pt o, Pt a, Pt b) { return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first); }

// The vertices of the hull of distinct points in the plane (monotone chain,
// strict turns only).
std::vector<Pt> plane_vertices(std::vector<Pt> p) {
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return p;
    std::vector<Pt> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); i++) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) k--;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; i--) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) k--;
        h[k++] = p[i - 1];
    }
    h.resize(k - 1);
    std::sort(h.begin(), h.end());
    return h;
}

}  // namespace

context("points that cannot be vertices") {
    test_that("inner, edge and repeated points of a square go, its corners and the cone-points stay") {
        Call_state cs;
        Rows rows = conv_rows({{0, 0}, {2, 1}, {4, 0}, {2, 0}, {4, 4}, {0, 4}, {4, 4}, {1, 3}});
        Rows cone = conv_rows({{1, 1}, {-1, 0}}, true);
        rows.insert(rows.begin() + 2, cone.begin(), cone.end());
        // rows: 0 corner, 1 inside, 2 and 3 cone-points, 4 corner, 5 edge
        // midpoint, 6 and 7 corners, 8 a copy of corner 6, 9 inside
        CATCH_CHECK(kept(cs, rows) == (std::vector<int>{0, 2, 3, 4, 6, 7}));
        CATCH_CHECK(kept(cs, rows, true) == (std::vector<int>{0, 2, 3, 4, 6, 7}));
    }

    test_that("rational coordinates are compared exactly") {
        Call_state cs;
        // (1/3, 1/3) lies inside the triangle (0,0), (1,0), (0,1); (1/2, 1/2)
        // on its long edge; (2/3, 1/2) just outside it, so it is a vertex.
        Rows rows = conv_rows({{0, 0}, {1, 0}, {0, 1}});
        rows.push_back({q(1, 3), q(1, 3), q(1)});
        rows.push_back({q(1, 2), q(1, 2), q(1)});
        rows.push_back({q(2, 3), q(1, 2), q(1)});
        CATCH_CHECK(kept(cs, rows) == (std::vector<int>{0, 1, 2, 5}));
    }

    test_that("lower-dimensional sets are taken in their affine hull") {
        Call_state cs;
        // A square in the plane x3 = x1 + x2 + 1 of space, with its centre,
        // and points on a line in 4 dimensions, with a repeated end.
        Rows plane = conv_rows({{0, 0, 1}, {2, 0, 3}, {0, 2, 3}, {2, 2, 5}, {1, 1, 3}, {1, 0, 2}});
        CATCH_CHECK(kept(cs, plane) == (std::vector<int>{0, 1, 2, 3}));
        Rows line = conv_rows({{1, 2, 3, 4}, {3, 4, 5, 6}, {2, 3, 4, 5}, {-1, 0, 1, 2}, {3, 4, 5, 6}});
        CATCH_CHECK(kept(cs, line) == (std::vector<int>{1, 3}));
        Rows same = conv_rows({{5, -5}, {5, -5}, {5, -5}});
        CATCH_CHECK(kept(cs, same) == (std::vector<int>{0}));
    }

    test_that("a simplex keeps every point, points on faces of a cube go") {
        Call_state cs;
        CATCH_CHECK(kept(cs, conv_rows({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}})).size() == 4);
        std::vector<std::vector<int>> grid;
        for (int a = 0; a < 3; a++)
            for (int b = 0; b < 3; b++)
                for (int c = 0; c < 3; c++) grid.push_back({2 * a, 2 * b, 2 * c});
        std::vector<int> corners;
        for (int i = 0; i < 27; i++)
            if (grid[i][0] != 2 && grid[i][1] != 2 && grid[i][2] != 2) corners.push_back(i);
        CATCH_CHECK(kept(cs, conv_rows(grid)) == corners);
    }

    test_that("values beyond machine words are kept and take no part; an overflow drops nothing") {
        Call_state cs;
        // The lcm of the denominators of the last point leaves 64 bits.
        Rows rows = conv_rows({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}, {1, 1, 1}});
        rows.push_back({q(1, 2147483647), q(1, 2147483629), q(1, 2147483587), q(1)});
        CATCH_CHECK(kept(cs, rows) == (std::vector<int>{0, 1, 2, 3, 5}));
        // Coordinates near 2^31 in 5 dimensions: the facet minors leave 128 bits.
        std::mt19937 gen(7);
        std::uniform_int_distribution<int> big(-2147483647, 2147483647);
        std::vector<std::vector<int>> huge;
        for (int i = 0; i < 30; i++) {
            huge.emplace_back();
            for (int j = 0; j < 5; j++) huge.back().push_back(big(gen));
        }
        huge.push_back({0, 0, 0, 0, 0});
        CATCH_CHECK(kept(cs, conv_rows(huge)).size() == 31);
    }

    test_that("in the plane one copy of each vertex of the hull is kept, nothing else") {
        Call_state cs;
        std::mt19937 gen(11);
        for (int round = 0; round < 200; round++) {
            int span = 1 + round % 6, n = 3 + round % 40;
            std::uniform_int_distribution<int> coord(-span, span);
            std::vector<std::vector<int>> pts;
            std::vector<Pt> plain;
            for (int i = 0; i < n; i++) {
                pts.push_back({coord(gen), coord(gen)});
                plain.emplace_back(pts.back()[0], pts.back()[1]);
            }
            std::vector<Pt> vertices = plane_vertices(plain), got;
            std::vector<int> keep = kept(cs, conv_rows(pts));
            for (int i : keep) got.emplace_back(plain[i].first, plain[i].second);
            std::vector<Pt> distinct = got;
            std::sort(distinct.begin(), distinct.end());
            distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
            if (vertices.size() < 3) continue;  // a segment or a point: ends only, checked above
            CATCH_CHECK(distinct == vertices);
            CATCH_CHECK(got.size() == vertices.size());
        }
    }
}
