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
int drop_inner_points(Call_state &cs) {
    std::vector<char> keep;
    int dropped = (cs.option & OPT_c) != 0 ? 0 : find_inner_points(cs.ar1, cs.points, cs.dim, &keep);
    tuvex_log("conv-points dropped as lying in the hull of the others : %i\n", dropped);
    if (dropped == 0) return 0;
    const int pw = cs.dim + 1;
    if ((cs.option & OPT_v) != 0) {
        cs.ar5 = RATallo(cs.ar5, cs.nel_ar5, 0);
        cs.nel_ar5 = checked_count(int64_t(cs.points) * pw);
        cs.ar5 = RATallo(nullptr, 0, cs.nel_ar5);
        for (int s = 0; s < cs.nel_ar5; s++) RAT_assign(&cs.ar5[s], &cs.ar1[s]);
    }
    int kept = 0;
    for (int j = 0; j < cs.points; j++) {
        if (!keep[j]) continue;
        if (kept != j)
            for (int s = 0; s < pw; s++) RAT_assign(&cs.ar1[static_cast<ptrdiff_t>(kept) * pw + s], &cs.ar1[static_cast<ptrdiff_t>(j) * pw + s]);
        kept++;
    }
    cs.points = kept;
    return dropped;
}

// After the elimination: the whole point set back in ar1 for the incidence
// test, with mark words for all its points.
void restore_points(Call_state &cs, int all) {
    cs.points = all;
    cs.ar1 = RATallo(cs.ar1, cs.nel_ar1, 0);
    cs.ar1 = cs.ar5;
    cs.nel_ar1 = cs.nel_ar5;
    cs.ar5 = nullptr;
    cs.nel_ar5 = 0;
    if (cs.blocks < all / 32 + 2) cs.blocks = all / 32 + 2;
    for (int i = 0; i < cs.ineq; i++) {
        uint32_t *mark;
        allo_list(cs, i, &mark, cs.blocks);
    }
}

}  // namespace

void facet_mode(Call_state &cs, const char *file) {
    cs.points = read_rows(cs, file);
    const int all = cs.points;
    const int dropped = cs.drop_interior_points ? drop_inner_points(cs) : 0;
    int width;
    int *idx = points_to_system(cs, cs.ar1, 1, &width);
    // Finite inequalities of option o go to the input name followed by ".ieq".
    std::string name = std::string(file) + ".ieq";
    fourier_motzkin(cs, name.c_str(), cs.ineq - cs.equa, cs.dim + cs.points + 1 - cs.ineq, cs.points + cs.equa - cs.ineq, 1, idx, nullptr);
    if (cs.option & OPT_v) {
        if (dropped > 0) restore_points(cs, all);
        red_test(cs, idx, cs.ar1, &width);
    }
    cs.points = all;
    // The equations, then the inequalities.
    if (cs.equa > 0) normalise_and_sort(cs, cs.dim + 1, cs.ineq, cs.ineq + cs.equa);
    normalise_and_sort(cs, cs.dim + 1 - cs.equa, 0, cs.ineq);
    write_ieq_file(cs, file, 0, cs.equa, cs.ineq, cs.dim + 1, nullptr, cs.ineq, 0, cs.dim + 1 - cs.equa, idx);
}

}  // namespace tuvex
