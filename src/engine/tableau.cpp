/*
 * Transposes point rows into the columns of an equation system in ar2, adds a column per
 * coordinate and a right-hand side, and points the row list at the result. A requested origin is
 * appended first, because the system's width is taken from the shared count `points`.
 */
#include "engine/tableau.h"

#include "engine/rowstore.h"
#include "base/call_state.h"

namespace tuvex {

void append_origin(RAT *pts) {
    RAT *origin = pts + static_cast<ptrdiff_t>(points) * (dim + 1);
    for (int r = 0; r < dim; r++) RAT_assign(&origin[r], &RAT_const[0]);
    RAT_assign(&origin[dim], &RAT_const[1]);
    points++;
}

int *gentableau(RAT *pts, int from_points, int *width, int **idx_out) {
    const int pw = dim + 1;  // width of a point row
    if (from_points == 0) append_origin(pts);
    const int p = points;
    *width = pw;
    const int w = checked_count(int64_t(dim) + 1 + p);
    // A fresh tableau, every slot 0/1: 2 (dim + 1) rows, the second half
    // serving Gaussian elimination as output rows.
    ar2 = RATallo(ar2, nel_ar2, 0);
    nel_ar2 = checked_count((2 * int64_t(dim) + 2) * w);
    ar2 = RATallo(nullptr, 0, nel_ar2);
    for (int j = 0; j < p; j++) {
        const RAT *pt = pts + static_cast<ptrdiff_t>(j) * pw;
        for (int r = 0; r <= dim; r++) RAT_assign(&ar2[static_cast<ptrdiff_t>(r) * w + j], &pt[r]);
        if (pt[dim].num != 0) conv++;
        else cone++;
    }
    // With dim = 2 and p = 3, columns 3 and 4 get -1 in rows 0 and 1; column 5 also gets -1 in row
    // 2, which the assignment after the loop must overwrite with 1.
    for (int c = p; c < w; c++)
        for (int t = 0; t <= dim; t++) rat_set(&ar2[static_cast<ptrdiff_t>(t) * w + c], c == p + t ? -1 : 0, 1);
    rat_set(&ar2[static_cast<ptrdiff_t>(dim) * w + w - 1], 1, 1);
    listptoar(ar2, 2 * dim + 2, w, 0);
    int *idx = static_cast<int *>(allo(nullptr, 0, sizeof(int) * static_cast<size_t>(w)));
    // Complementing keeps point columns negative, even point 0 (~0 = -1), so they stay distinct
    // from coordinate indices, which start at 0.
    for (int j = 0; j < p; j++) idx[j] = ~j;
    for (int i = 0; i < dim; i++) idx[p + i] = i;
    idx[w - 1] = 0;
    equa = ineq = 0;
    *idx_out = idx;
    return idx;
}

}  // namespace tuvex
