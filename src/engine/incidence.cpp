#include "engine/incidence.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "arith/longrat.h"
#include "arith/precision.h"
#include "engine/rowstore.h"
#include "base/log.h"
#include "base/output.h"
#include "base/call_state.h"

namespace tuvex {

namespace {

// Rows of n values in doubles beside their exact rows, for a quick test of
// a . p = t that needs no exact arithmetic where the answer is no.
struct Approx {
    int n = 0;
    std::vector<double> values;
    std::vector<char> usable;  // every value 0 or within 2^-450 .. 2^450: no product leaves the range
    void assign(const RAT *rows, int count, int stride, int width) {
        n = width;
        values.resize(static_cast<size_t>(count) * width);
        usable.assign(static_cast<size_t>(count), 1);
        for (int r = 0; r < count; r++)
            for (int j = 0; j < width; j++) {
                double x = rat_to_double(rows[static_cast<ptrdiff_t>(r) * stride + j]), m = std::fabs(x);
                values[static_cast<size_t>(r) * width + j] = x;
                if (x != 0 && !(m > 0x1p-450 && m < 0x1p450)) usable[static_cast<size_t>(r)] = 0;
            }
    }
    const double *row(int r) const { return values.data() + static_cast<size_t>(r) * n; }
};

// True when a . p - t, summed in doubles over n terms, lies farther from 0
// than the rounding can reach: each value is within 2^-52 of its exact one,
// each product and sum adds half a unit, so the error stays below (n + 6)
// units of 2^-52 of the sum of the magnitudes; twice that is the margin.
bool surely_not_equal(const double *a, const double *p, double t, int n) {
    double sum = -t, magnitude = std::fabs(t);
    for (int i = 0; i < n; i++) {
        double term = a[i] * p[i];
        sum += term;
        magnitude += std::fabs(term);
    }
    return std::fabs(sum) > magnitude * (n + 8) * 4.5e-16;
}

}  // namespace

void red_test(const int *idx, RAT *pts, int *width) {
    tuvex_log("testing strong validity ");
    const int w = dim - equa + 1, pw = dim + 1, n = w - 1;
    // Points restricted to the result columns, marker last; every slot
    // written lies at or before every slot still to be read.
    for (int e = 0; e < points; e++) {
        RAT *src = pts + static_cast<ptrdiff_t>(e) * pw, *dst = pts + static_cast<ptrdiff_t>(e) * w;
        for (int j = 0; j < n; j++) RAT_assign(&dst[j], &src[idx[j]]);
        RAT_assign(&dst[n], &src[dim]);
    }
    *width = w;
    // Most pairs of a row and a point are far from equality, which doubles
    // show at once; the exact test decides the others. Where an overflow
    // ends the call (no automatic precision) every pair takes the exact
    // test, so that an overflow in it ends the call as it always did.
    const bool quick = long_numbers_allowed();
    Approx point_values, row_values;
    if (quick) point_values.assign(pts, points, w, n);
    ar5 = RATallo(ar5, nel_ar5, 0);
    nel_ar5 = checked_count(3 * int64_t(w));
    ar5 = RATallo(nullptr, 0, nel_ar5);
    RAT *centre = ar5, *moved = ar5 + w;
    for (int i = 0; i < ineq; i++) {
        if (i % 50 == 0) {
            tuvex_log(".");
            flush_log();
            check_interrupt();
        }
        list_el *el = tuvex_list[i];
        const RAT *row = el->row;
        bool near_only = false;  // pairs tested in doubles first
        double rhs = 0;
        if (quick) {
            row_values.assign(row, 1, w, w);
            near_only = row_values.usable[0] != 0;
            rhs = row_values.values[static_cast<size_t>(n)];
        }
        const double *a = row_values.values.data();
        auto far = [&](int e, double t) {
            return near_only && point_values.usable[static_cast<size_t>(e)] &&
                   surely_not_equal(a, point_values.row(e), t, n);
        };
        for (int j = 0; j < n; j++) RAT_assign(&centre[j], &RAT_const[0]);
        std::memset(el->mark, 0, sizeof(uint32_t) * static_cast<size_t>(blocks));
        int on = 0;
        for (int e = 0; e < points; e++) {
            const RAT *pt = pts + static_cast<ptrdiff_t>(e) * w;
            if (pt[n].num == 0 || far(e, rhs) || !eqie_satisfied(row, pt, n, 0)) continue;
            domark(el->mark, e);
            row_add(centre, pt, centre, n);
            on++;
        }
        if (on > 0) {
            rat_set(&var[3], 1, on);
            scal_mul(&var[3], centre, centre, n);
        }
        if (cone == 0) continue;
        // A cone-point r is on the row when a . (centre + r) = b, that is
        // a . r = 0 when conv-points lie on the row (a . centre = b), and
        // a . r = b when none does (the centre is the origin).
        const double target = on > 0 ? 0.0 : rhs;
        for (int e = 0; e < points; e++) {
            const RAT *pt = pts + static_cast<ptrdiff_t>(e) * w;
            if (pt[n].num != 0 || far(e, target)) continue;
            row_add(centre, pt, moved, n);
            if (eqie_satisfied(row, moved, n, 0)) domark(el->mark, e);
        }
    }
    tuvex_log("\n");
    for (int i = 0; i < ineq; i++) {
        list_el *el = tuvex_list[i];
        RAT *to = ar3 + static_cast<ptrdiff_t>(i) * w;
        if (el->row != to)
            for (int j = 0; j < w; j++) RAT_assign(&to[j], &el->row[j]);
        el->row = to;
        el->aux = to;
    }
    ar5 = RATallo(ar5, nel_ar5, 0);
    nel_ar5 = 0;
}

}  // namespace tuvex
