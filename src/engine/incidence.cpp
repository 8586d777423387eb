#include "engine/incidence.h"

#include <cstring>

#include "arith/precision.h"
#include "engine/rowstore.h"
#include "base/log.h"
#include "base/output.h"
#include "base/call_state.h"

namespace tuvex {

void red_test(Engine_state &cs, const int *idx, RAT *pts, int *width) {
    tuvex_log("testing strong validity ");
    const int w = cs.dim - cs.equa + 1, pw = cs.dim + 1;
    // Points restricted to the result columns, marker last; every slot
    // written lies at or before every slot still to be read.
    for (int e = 0; e < cs.points; e++) {
        RAT *src = pts + static_cast<ptrdiff_t>(e) * pw, *dst = pts + static_cast<ptrdiff_t>(e) * w;
        for (int j = 0; j < w - 1; j++) RAT_assign(&dst[j], &src[idx[j]]);
        RAT_assign(&dst[w - 1], &src[cs.dim]);
    }
    *width = w;
    cs.ar5 = RATallo(cs.ar5, cs.nel_ar5, 0);
    cs.nel_ar5 = checked_count(3 * int64_t(w));
    cs.ar5 = RATallo(nullptr, 0, cs.nel_ar5);
    RAT *centre = cs.ar5, *moved = cs.ar5 + w;
    for (int i = 0; i < cs.ineq; i++) {
        if (i % 50 == 0) {
            tuvex_log(".");
            flush_log();
            check_interrupt();
        }
        list_el *el = cs.tuvex_list[i];
        const RAT *row = el->row;
        for (int j = 0; j < w - 1; j++) RAT_assign(&centre[j], &RAT_const[0]);
        std::memset(el->mark, 0, sizeof(uint32_t) * static_cast<size_t>(cs.blocks));
        int on = 0;
        for (int e = 0; e < cs.points; e++) {
            const RAT *pt = pts + static_cast<ptrdiff_t>(e) * w;
            if (pt[w - 1].num == 0 || !eqie_satisfied(row, pt, w - 1, 0)) continue;
            domark(el->mark, e);
            row_add(centre, pt, centre, w - 1);
            on++;
        }
        if (on > 0) {
            rat_set(&var[3], 1, on);
            scal_mul(&var[3], centre, centre, w - 1);
        }
        if (cs.cone == 0) continue;
        for (int e = 0; e < cs.points; e++) {
            const RAT *pt = pts + static_cast<ptrdiff_t>(e) * w;
            if (pt[w - 1].num != 0) continue;
            row_add(centre, pt, moved, w - 1);
            if (eqie_satisfied(row, moved, w - 1, 0)) domark(el->mark, e);
        }
    }
    tuvex_log("\n");
    for (int i = 0; i < cs.ineq; i++) {
        list_el *el = cs.tuvex_list[i];
        RAT *to = cs.ar3 + static_cast<ptrdiff_t>(i) * w;
        if (el->row != to)
            for (int j = 0; j < w; j++) RAT_assign(&to[j], &el->row[j]);
        el->row = to;
        el->aux = to;
    }
    cs.ar5 = RATallo(cs.ar5, cs.nel_ar5, 0);
    cs.nel_ar5 = 0;
}

}  // namespace tuvex
