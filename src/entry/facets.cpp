#include <string>
#include <vector>

#include "base/log.h"
#include "engine/fourier.h"
#include "engine/hullfilter.h"
#include "engine/incidence.h"
#include "engine/rowstore.h"
#include "entry/modes.h"
#include "entry/state.h"
#include "rlists/lists.h"

namespace tuvex {

namespace {

// Removes from ar1 the conv-points that cannot be vertices (keeping the
// order of the others) and logs their number; returns it. With option v the
// whole point set first goes to ar5, where it waits for the incidence test.
// Without option c the facets do not depend on such points; with it every
// pair is combined and the redundant rows depend on them, so none is dropped.
int drop_inner_points() {
    std::vector<char> keep;
    int dropped = (option & OPT_c) != 0 ? 0 : find_inner_points(ar1, points, dim, &keep);
    tuvex_log("conv-points dropped as lying in the hull of the others : %i\n", dropped);
    if (dropped == 0) return 0;
    const int pw = dim + 1;
    if ((option & OPT_v) != 0) {
        ar5 = RATallo(ar5, nel_ar5, 0);
        nel_ar5 = checked_count(int64_t(points) * pw);
        ar5 = RATallo(nullptr, 0, nel_ar5);
        for (int s = 0; s < nel_ar5; s++) RAT_assign(&ar5[s], &ar1[s]);
    }
    int kept = 0;
    for (int j = 0; j < points; j++) {
        if (!keep[j]) continue;
        if (kept != j)
            for (int s = 0; s < pw; s++) RAT_assign(&ar1[static_cast<ptrdiff_t>(kept) * pw + s], &ar1[static_cast<ptrdiff_t>(j) * pw + s]);
        kept++;
    }
    points = kept;
    return dropped;
}

// After the elimination: the whole point set back in ar1 for the incidence
// test, with mark words for all its points.
void restore_points(int all) {
    points = all;
    ar1 = RATallo(ar1, nel_ar1, 0);
    ar1 = ar5;
    nel_ar1 = nel_ar5;
    ar5 = nullptr;
    nel_ar5 = 0;
    if (blocks < all / 32 + 2) blocks = all / 32 + 2;
    for (int i = 0; i < ineq; i++) {
        uint32_t *mark;
        allo_list(i, &mark, blocks);
    }
}

}  // namespace

void facet_mode(const char *file) {
    points = read_rows(file);
    const int all = points;
    const int dropped = drop_interior_points ? drop_inner_points() : 0;
    int width;
    int *idx = points_to_system(ar1, 1, &width);
    // Finite inequalities of option o go to the input name followed by ".ieq".
    std::string name = std::string(file) + ".ieq";
    fourier_motzkin(name.c_str(), ineq - equa, dim + points + 1 - ineq, points + equa - ineq, 1, idx, nullptr);
    if (option & OPT_v) {
        if (dropped > 0) restore_points(all);
        red_test(idx, ar1, &width);
    }
    points = all;
    // The equations, then the inequalities.
    if (equa > 0) normalise_and_sort(dim + 1, ineq, ineq + equa);
    normalise_and_sort(dim + 1 - equa, 0, ineq);
    write_ieq_file(file, 0, equa, ineq, dim + 1, nullptr, ineq, 0, dim + 1 - equa, idx);
}

}  // namespace tuvex
