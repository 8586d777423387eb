/*
 * Projects an inequality system onto the variables whose order value is zero. elimination_count
 * checks the order line first, because its values become column positions. projection_mode then
 * puts the columns to eliminate in front, lets gauss remove variables by means of the input
 * equations, and leaves the others to fourier_motzkin before the rows are sorted and written.
 */
#include "entry/projection.h"

#include "arith/precision.h"
#include "engine/fourier.h"
#include "engine/gauss.h"
#include "engine/rowstore.h"
#include "engine/sort.h"
#include "base/log.h"
#include "entry/modes.h"
#include "entry/state.h"
#include "io/reader.h"
#include "rlists/lists.h"

namespace tuvex {

int elimination_count(const int *order, int n) {
    int e = 0, top = 0;
    for (int i = 0; i < n; i++) {
        if (order[i] < 0) msg("Invalid format of 'ELIMINATION_ORDER' line", "", 0);
        if (order[i] > 0) e++;
        if (order[i] > top) top = order[i];
    }
    // The values 2 0 1 pass with count and maximum both 2, while 3 0 1 fails with 3 against 2. A
    // repeated value such as 2 2 passes here and is caught by the search for 1 below.
    if (top != e) msg("Invalid format of 'ELIMINATION_ORDER' line", "", 0);
    for (int k = 1; k <= e; k++) {
        int i = 0;
        while (i < n && order[i] != k) i++;
        if (i == n) msg("Invalid format of 'ELIMINATION_ORDER' line", "", 0);
    }
    return e;
}

void projection_mode(Call_state &cs, const char *file) {
    char order_name[] = "ELIMINATION_ORDER", none[] = "";
    int *order = nullptr;
    const int r = read_input_file(cs, file, 0, &cs.dim, &cs.ar1, &cs.nel_ar1, order_name, &order, none, nullptr, none, nullptr);
    cs.ineq = r;
    int e0, i0;
    sort_eqie_cvce(cs.ar1, r, cs.dim + 2, &e0, &i0);
    cs.ineq = e0 + i0;
    if (order == nullptr) msg("Need 'ELIMINATION_ORDER' to eliminate variables", "", 0);
    const int n = cs.dim, e = elimination_count(order, n), w = n + 1;

    // Columns: the variables to eliminate in their order, the kept ones in
    // file order, the right-hand side; the second half of the rows serves
    // Gaussian elimination as output rows.
    int *idx = static_cast<int *>(allo(nullptr, 0, sizeof(int) * static_cast<size_t>(w)));
    for (int j = 0, kept = e; j < n; j++) {
        // The complement is negative even for column 0, where a minus sign would be lost. Order 2
        // 0 1 gives ~2, ~0, 1.
        if (order[j] > 0) idx[order[j] - 1] = ~j;
        else idx[kept++] = j;
    }
    idx[n] = 0;
    cs.ar2 = RATallo(cs.ar2, cs.nel_ar2, 0);
    cs.nel_ar2 = checked_count(int64_t(w) * 2 * r);
    cs.ar2 = RATallo(nullptr, 0, cs.nel_ar2);
    for (int i = 0; i < r; i++) {
        const RAT *in = cs.ar1 + static_cast<ptrdiff_t>(i) * (n + 2);
        RAT *out = cs.ar2 + static_cast<ptrdiff_t>(i) * w;
        for (int c = 0; c < n; c++) {
            const int j = idx[c] < 0 ? ~idx[c] : idx[c];
            RAT_assign(&out[c], &in[j]);
        }
        // The input row has one more slot, the marker sort_eqie_cvce has already grouped the rows
        // by; it is not copied.
        RAT_assign(&out[n], &in[n]);
    }
    listptoar(cs, cs.ar2, 2 * r, w, 0);
    int *identity = static_cast<int *>(allo(nullptr, 0, sizeof(int) * static_cast<size_t>(w)));
    for (int c = 0; c < w; c++) identity[c] = c;

    if ((cs.option & OPT_l) != 0) switch_to_long();
    for (int i = 0; i < r; i++) {
        RAT *row = cs.tuvex_list[i]->row;
        RAT_row_prim(row, row, &row[n], w);
    }
    // The input equations eliminate variables: one to be eliminated is free,
    // so its equation is dropped; a kept one gives a finite equation.
    cs.equa = 0;
    int nrows = r;
    gauss(cs, 0, w, w, n - e, e0, &nrows, &cs.equa, idx);
    while (*idx < 0) idx++;
    // The width left is the kept variables without one for each finite equation, plus the
    // right-hand side: n = 3, e = 1 and one equation give 2.
    const int d = n + 1 - cs.equa - e;
    cs.ineq = nrows;
    fourier_motzkin(cs, nullptr, nrows - cs.equa, w - e0, nrows - r + e, 0, idx, identity, Long_results::primitive);
    normalise_and_sort(cs, d, 0, cs.ineq);
    write_ieq_file(cs, file, 0, cs.equa, cs.ineq, w, nullptr, cs.ineq, 0, d, idx);
}

}  // namespace tuvex
