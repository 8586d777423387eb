#include "engine/tableau.h"

#include "engine/rowstore.h"
#include "base/call_state.h"

namespace tuvex {

void append_origin(Engine_state &cs, RAT *pts) {
    RAT *origin = pts + static_cast<ptrdiff_t>(cs.points) * (cs.dim + 1);
    for (int r = 0; r < cs.dim; r++) RAT_assign(&origin[r], &RAT_const[0]);
    RAT_assign(&origin[cs.dim], &RAT_const[1]);
    cs.points++;
}

int *gentableau(Engine_state &cs, RAT *pts, int from_points, int *width, int **idx_out) {
    const int pw = cs.dim + 1;  // width of a point row
    if (from_points == 0) append_origin(cs, pts);
    const int p = cs.points;
    *width = pw;
    const int w = checked_count(int64_t(cs.dim) + 1 + p);
    // A fresh tableau, every slot 0/1: 2 (dim + 1) rows, the second half
    // serving Gaussian elimination as output rows.
    cs.ar2 = RATallo(cs.ar2, cs.nel_ar2, 0);
    cs.nel_ar2 = checked_count((2 * int64_t(cs.dim) + 2) * w);
    cs.ar2 = RATallo(nullptr, 0, cs.nel_ar2);
    for (int j = 0; j < p; j++) {
        const RAT *pt = pts + static_cast<ptrdiff_t>(j) * pw;
        for (int r = 0; r <= cs.dim; r++) RAT_assign(&cs.ar2[static_cast<ptrdiff_t>(r) * w + j], &pt[r]);
        if (pt[cs.dim].num != 0) cs.conv++;
        else cs.cone++;
    }
    for (int c = p; c < w; c++)
        for (int t = 0; t <= cs.dim; t++) rat_set(&cs.ar2[static_cast<ptrdiff_t>(t) * w + c], c == p + t ? -1 : 0, 1);
    rat_set(&cs.ar2[static_cast<ptrdiff_t>(cs.dim) * w + w - 1], 1, 1);
    listptoar(cs, cs.ar2, 2 * cs.dim + 2, w, 0);
    int *idx = static_cast<int *>(allo(nullptr, 0, sizeof(int) * static_cast<size_t>(w)));
    for (int j = 0; j < p; j++) idx[j] = ~j;
    for (int i = 0; i < cs.dim; i++) idx[p + i] = i;
    idx[w - 1] = 0;
    cs.equa = cs.ineq = 0;
    *idx_out = idx;
    return idx;
}

}  // namespace tuvex
