/*
 * Compacts a point array in place to the rows find_inner_points keeps, and can undo this later.
 * Both functions share ar5: with option v the whole set is copied there before a row moves, and
 * restore_points copies it back and releases it.
 */
#include <vector>

#include "base/log.h"
#include "engine/hullfilter.h"
#include "engine/rowstore.h"
#include "entry/modes.h"
#include "entry/state.h"

namespace tuvex {

int drop_inner_points(RAT *pts, const char *what) {
    std::vector<char> keep;
    int dropped = (option & OPT_c) != 0 ? 0 : find_inner_points(pts, points, dim, &keep);
    tuvex_log("%s : %i\n", what, dropped);
    if (dropped == 0) return 0;
    const int pw = dim + 1;
    if ((option & OPT_v) != 0) {
        ar5 = RATallo(ar5, nel_ar5, 0);
        nel_ar5 = checked_count(int64_t(points) * pw);
        ar5 = RATallo(nullptr, 0, nel_ar5);
        for (int s = 0; s < nel_ar5; s++) RAT_assign(&ar5[s], &pts[s]);
    }
    int kept = 0;
    for (int j = 0; j < points; j++) {
        if (!keep[j]) continue;
        // kept is at most j, so a row overwrites only one already handled: flags 1, 0, 1 move row
        // 2 to row 1.
        if (kept != j)
            for (int s = 0; s < pw; s++) RAT_assign(&pts[static_cast<ptrdiff_t>(kept) * pw + s], &pts[static_cast<ptrdiff_t>(j) * pw + s]);
        kept++;
    }
    points = kept;
    return dropped;
}

void restore_points(RAT *pts, int all) {
    points = all;
    for (int s = 0; s < nel_ar5; s++) RAT_assign(&pts[s], &ar5[s]);
    ar5 = RATallo(ar5, nel_ar5, 0);
    ar5 = nullptr;
    nel_ar5 = 0;
    // 100 points ask for 100 / 32 + 2 = 5 blocks; a larger count stays.
    if (blocks < all / 32 + 2) blocks = all / 32 + 2;
    for (int i = 0; i < ineq; i++) {
        uint32_t *mark;
        allo_list(i, &mark, blocks);
    }
}

}  // namespace tuvex
