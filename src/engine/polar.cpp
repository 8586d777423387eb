#include "engine/polar.h"

#include <cstring>

#include "arith/longrat.h"
#include "engine/gauss.h"
#include "engine/rowstore.h"
#include "base/log.h"
#include "base/output.h"
#include "base/call_state.h"

namespace tuvex {


namespace {

inline RAT *row_at(RAT *base, int i, int stride) { return base + static_cast<ptrdiff_t>(i) * stride; }

// Moves the point row / |h| of a homogeneous row in long numbers (h =
// row[n] != 0) by v: row[c] += v[c] |h|. A rational v leaves fractions,
// which the row loses again as a positive multiple of itself; an integral
// one keeps it primitive.
void shift_homogeneous(RAT *row, const RAT *v, int n) {
    bool moved = false;
    for (int c = 0; c < n; c++) {
        if (v[c].num == 0) continue;
        RAT_mul(v[c].num, v[c].den, row[n].num, row[n].den, &var[2]);
        if (row[n].num > 0) RAT_add(row[c].num, row[c].den, var[2].num, var[2].den, &row[c]);
        else RAT_sub(row[c].num, row[c].den, var[2].num, var[2].den, &row[c]);
        moved = true;
    }
    if (moved) L_RAT_row_integral(row, n + 1);
}

// Removes the equations rows 0 .. *neq-1 of ar1 (stride slots, n
// coefficients and the right-hand side) by Gaussian elimination from the
// following equations and the nineq inequality rows of D, recording the
// pivots in elim_in. Redundant equations are dropped.
void eliminate_input_equations(Engine_state &cs, RAT *D, int *neq, int nineq, int n, int stride) {
    tuvex_log("Gauss - elimination (input - equations) :\n");
    listptoar(cs, cs.ar1, *neq + nineq, stride, 0);
    cs.elim_in.resize(static_cast<size_t>(n) + 1);
    for (int i = 0; i < n; i++) cs.elim_in[i] = i;
    int j = 0;
    while (j < *neq) {
        RAT *eq = cs.tuvex_list[j]->row;
        int k = 0;
        while (k < n && eq[k].num == 0) k++;
        if (k == n) {
            if (eq[n].num != 0) msg("input equality system has no solution", "", 0);
            // 0 = 0: the last equation takes its place.
            RAT_row_prim(cs.tuvex_list[*neq - 1]->row, eq, &RAT_const[0], n + 1);
            (*neq)--;
            continue;
        }
        RAT_row_prim(eq, eq, &eq[k], n + 1);
        auto eliminate = [&](RAT *row) {
            gauss_calcnewrow(eq, row, k, row, 0, n + 1);
            RAT_row_prim(row, row, &row[n], n + 1);
        };
        for (int r = j + 1; r < *neq; r++) eliminate(cs.tuvex_list[r]->row);
        for (int i = 0; i < nineq; i++) eliminate(row_at(D, i, stride));
        tuvex_log(" elimination of variable %d\n", k + 1);
        // k leaves the remaining variables and becomes the last removed one.
        int p = 0;
        while (cs.elim_in[p] != k) p++;
        std::memmove(&cs.elim_in[p], &cs.elim_in[p + 1], sizeof(int) * static_cast<size_t>(n - 1 - p));
        cs.elim_in[n - 1] = k;
        j++;
    }
    tuvex_log("\n");
}

}  // namespace

void polarformat(Engine_state &cs, RAT *D, int *neq, int nineq, const RAT *valid) {
    const int n = cs.dim, stride = cs.dim + 2;
    if (valid != nullptr) {
        for (int e = 0; e < *neq; e++)
            if (eqie_satisfied(row_at(cs.ar1, e, stride), valid, n, 0) == 0)
                msg("%sinput point not valid (equalnum : %i)", "", e + 1);
        for (int i = 0; i < nineq; i++)
            if (eqie_satisfied(row_at(D, i, stride), valid, n, 1) == 0)
                msg("%sinput point not valid (inequalnum : %i)", "", i + 1);
    }
    if (*neq > 0) eliminate_input_equations(cs, D, neq, nineq, n, stride);
    if (valid != nullptr) {
        // b - a v: the valid point moves to the origin.
        for (int i = 0; i < nineq; i++) {
            RAT *row = row_at(D, i, stride);
            vecpr(row, valid, &var[2], n);
            RAT_sub(row[n].num, row[n].den, var[2].num, var[2].den, &row[n]);
        }
    }
    const int m = n - *neq;
    if (*neq > 0) {
        cs.dim = m;
        // Drop the removed columns; elim_in[c] >= c, so the copy runs forwards.
        for (int i = 0; i < nineq; i++) {
            RAT *row = row_at(D, i, stride);
            for (int c = 0; c < m; c++) RAT_assign(&row[c], &row[cs.elim_in[c]]);
            RAT_assign(&row[m], &row[n]);
            RAT_assign(&row[m + 1], &row[n + 1]);
        }
    }
    if (valid == nullptr)
        for (int i = 0; i < nineq; i++)
            if (row_at(D, i, stride)[m].num < 0) msg("no valid point known ", "", 0);
    // b becomes 1 (conv-point) or the row is made primitive (b = 0,
    // cone-point); the rows close up to m + 1 slots, the marker dropped.
    for (int i = 0; i < nineq; i++) {
        RAT *row = row_at(D, i, stride), *out = row_at(D, i, m + 1);
        RAT_row_prim(row, row, &row[m], m + 1);
        for (int c = 0; c <= m; c++) RAT_assign(&out[c], &row[c]);
    }
}

bool origin_is_vertex(Engine_state &cs, int width, const RAT *pts) {
    const int need = cs.dim - cs.equa, w = width - 1;
    int tight = 0;
    for (int j = 0; j < cs.points; j++) tight += pts[static_cast<ptrdiff_t>(j) * width + w].num == 0;
    if (tight < need) return false;
    if (need == 0) return true;
    // Rank of the tight normals by elimination on copies in ar5, which the
    // precision switch converts with the other work arrays.
    cs.ar5 = RATallo(cs.ar5, cs.nel_ar5, 0);
    cs.nel_ar5 = checked_count(int64_t(tight) * w);
    cs.ar5 = RATallo(nullptr, 0, cs.nel_ar5);
    for (int j = 0, t = 0; j < cs.points; j++) {
        const RAT *p = pts + static_cast<ptrdiff_t>(j) * width;
        if (p[w].num != 0) continue;
        for (int c = 0; c < w; c++) RAT_assign(&cs.ar5[t * w + c], &p[c]);
        t++;
    }
    int rank = 0;
    for (int c = 0; c < w && rank < need; c++) {
        int r = rank;
        while (r < tight && cs.ar5[r * w + c].num == 0) r++;
        if (r == tight) continue;
        // Swapping whole slots moves long values without copying them.
        for (int s = 0; s < w; s++) std::swap(cs.ar5[r * w + s], cs.ar5[rank * w + s]);
        RAT *piv = &cs.ar5[rank * w];
        for (int o = rank + 1; o < tight; o++)
            if (cs.ar5[o * w + c].num != 0) gauss_calcnewrow(piv, &cs.ar5[o * w], c, &cs.ar5[o * w], 0, w);
        rank++;
    }
    cs.ar5 = RATallo(cs.ar5, cs.nel_ar5, 0);
    cs.nel_ar5 = 0;
    return rank == need;
}

void origin_add(Engine_state &cs, int width, const RAT *pts) {
    const int words = cs.points / 32 + 2, w = cs.dim - cs.equa + 1;
    uint32_t *mark;
    allo_list(cs, cs.ineq + cs.equa, &mark, words);
    list_el *el = cs.tuvex_list[cs.ineq + cs.equa];
    for (int j = cs.ineq + cs.equa; j > cs.ineq; j--) cs.tuvex_list[j] = cs.tuvex_list[j - 1];
    cs.tuvex_list[cs.ineq] = el;
    RAT *row;
    if (cs.ineq > 0) {
        row = cs.tuvex_list[cs.ineq - 1]->row;
        if (cs.ar3 + cs.nel_ar3 - row < 2 * w + 1) reallocate(cs, cs.ineq, &row);
        row += w;
    } else {
        if (cs.ar3 == nullptr || cs.nel_ar3 < w) {
            cs.ar3 = RATallo(cs.ar3, cs.nel_ar3, cs.dim - cs.equa + 50001);
            cs.nel_ar3 = cs.dim - cs.equa + 50001;
        }
        row = cs.ar3;
    }
    for (int c = 0; c < w - 1; c++) RAT_assign(&row[c], &RAT_const[0]);
    RAT_assign(&row[w - 1], &RAT_const[1]);
    el->row = row;
    cs.ineq++;
    // Incidence: the input inequalities tight at the valid point.
    std::memset(mark, 0, sizeof(uint32_t) * static_cast<size_t>(words));
    for (int j = 0; j < cs.points; j++)
        if (pts[static_cast<ptrdiff_t>(j) * width + width - 1].num == 0) domark(mark, j);
}

void blow_up(Engine_state &cs, RAT *end, int i, const int *vars, int start, int stop) {
    std::vector<unsigned char> &inserted = cs.inserted;
    inserted.assign(static_cast<size_t>(stop), 0);
    for (int v = start; v < stop; v++) inserted[vars[v]] = 1;
    const RAT *src = cs.tuvex_list[i]->row;
    RAT *dst = end - stop;
    RAT_assign(end, &src[start]);
    int s = start - 1;
    for (int v = stop - 1; v >= 0; v--) {
        if (inserted[v]) RAT_assign(&dst[v], &RAT_const[0]);
        else RAT_assign(&dst[v], &src[s--]);
    }
    cs.tuvex_list[i]->row = dst;
}

void backwsubst(Engine_state &cs, RAT *row, int stride, int neq) {
    const int n = cs.dim + neq, m = cs.dim;
    const bool vertex = row[n].num != 0;
    for (int e = 0; e < neq; e++) {
        RAT *eq = row_at(cs.ar1, e, stride);
        RAT_assign(&var[2], &RAT_const[0]);
        for (int c = 0; c < m; c++) {
            const int j = cs.elim_in[c];
            RAT_mul(eq[j].num, eq[j].den, row[j].num, row[j].den, &var[3]);
            RAT_add(var[2].num, var[2].den, var[3].num, var[3].den, &var[2]);
        }
        if (vertex) RAT_sub(eq[n].num, eq[n].den, var[2].num, var[2].den, &eq[n + 1]);
        else RAT_sub(RAT_const[0].num, RAT_const[0].den, var[2].num, var[2].den, &eq[n + 1]);
    }
    for (int d = neq - 1; d >= 0; d--) {
        RAT *eq = row_at(cs.ar1, d, stride);
        const int k = cs.elim_in[m + d];
        RAT_assign(&var[2], &eq[n + 1]);
        for (int j = d + 1; j < neq; j++) {
            const int kk = cs.elim_in[m + j];
            RAT_mul(eq[kk].num, eq[kk].den, row[kk].num, row[kk].den, &var[3]);
            RAT_sub(var[2].num, var[2].den, var[3].num, var[3].den, &var[2]);
        }
        RAT_mul(var[2].num, var[2].den, eq[k].num, eq[k].den, &row[k]);
    }
}

void resubst(Engine_state &cs, const RAT *valid, int neq, const int *idx) {
    const int total = cs.ineq + cs.equa, full = cs.dim + neq;
    const long need = static_cast<long>(full + 1) * total;
    RAT *wp = cs.ar3;
    while (cs.nel_ar3 < need) reallocate(cs, cs.ineq, &wp);
    // Backwards from the last row, so no row is overwritten before it is read.
    if (cs.equa > 0)
        for (int i = cs.ineq - 1; i >= 0; i--) blow_up(cs, row_at(cs.ar3, i, cs.dim + 1) + cs.dim, i, idx, cs.dim - cs.equa, cs.dim);
    if (neq > 0)
        for (int i = total - 1; i >= 0; i--)
            blow_up(cs, row_at(cs.ar3, i, full + 1) + full, i, cs.elim_in.data(), cs.dim, full);
    if (valid != nullptr) {
        for (int i = 0; i < cs.ineq; i++) {
            RAT *row = cs.tuvex_list[i]->row;
            if (row[full].num == 0) continue;  // rays are not moved
            if (cs.homogeneous_rows) {
                shift_homogeneous(row, valid, full);
                continue;
            }
            for (int c = 0; c < full; c++) RAT_add(row[c].num, row[c].den, valid[c].num, valid[c].den, &row[c]);
        }
    }
    if (neq > 0) {
        flush_sink();
        tuvex_log("solving linear equality system ");
        flush_log();
        for (int i = 0; i < total; i++) {
            if (i % 50 == 0) {
                tuvex_log(".");
                flush_log();
            }
            backwsubst(cs, cs.tuvex_list[i]->row, full + 2, neq);
        }
        cs.dim = full;
        tuvex_log("\n");
    }
}

}  // namespace tuvex
