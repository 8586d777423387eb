#include <vector>

#include "base/log.h"
#include "engine/hullfilter.h"
#include "engine/rowstore.h"
#include "entry/modes.h"
#include "entry/state.h"

namespace tuvex {

int drop_inner_points(Call_state &cs, RAT *pts, const char *what) {
    std::vector<char> keep;
    int dropped = (cs.option & OPT_c) != 0 ? 0 : find_inner_points(pts, cs.points, cs.dim, &keep);
    tuvex_log("%s : %i\n", what, dropped);
    if (dropped == 0) return 0;
    const int pw = cs.dim + 1;
    if ((cs.option & OPT_v) != 0) {
        cs.ar5 = RATallo(cs.ar5, cs.nel_ar5, 0);
        cs.nel_ar5 = checked_count(int64_t(cs.points) * pw);
        cs.ar5 = RATallo(nullptr, 0, cs.nel_ar5);
        for (int s = 0; s < cs.nel_ar5; s++) RAT_assign(&cs.ar5[s], &pts[s]);
    }
    int kept = 0;
    for (int j = 0; j < cs.points; j++) {
        if (!keep[j]) continue;
        if (kept != j)
            for (int s = 0; s < pw; s++) RAT_assign(&pts[static_cast<ptrdiff_t>(kept) * pw + s], &pts[static_cast<ptrdiff_t>(j) * pw + s]);
        kept++;
    }
    cs.points = kept;
    return dropped;
}

void restore_points(Call_state &cs, RAT *pts, int all) {
    cs.points = all;
    for (int s = 0; s < cs.nel_ar5; s++) RAT_assign(&pts[s], &cs.ar5[s]);
    cs.ar5 = RATallo(cs.ar5, cs.nel_ar5, 0);
    cs.ar5 = nullptr;
    cs.nel_ar5 = 0;
    if (cs.blocks < all / 32 + 2) cs.blocks = all / 32 + 2;
    for (int i = 0; i < cs.ineq; i++) {
        uint32_t *mark;
        allo_list(cs, i, &mark, cs.blocks);
    }
}

}  // namespace tuvex
