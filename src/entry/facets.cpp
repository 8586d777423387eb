/*
 * Computes the equations and inequalities of the hull of a point file by Gaussian elimination
 * followed by Fourier-Motzkin elimination. Dropping inner points lowers cs.points for both
 * eliminations, so the full count waits in all until the incidence test and the output need it.
 */
#include <string>

#include "engine/fourier.h"
#include "engine/incidence.h"
#include "engine/rowstore.h"
#include "entry/modes.h"
#include "entry/state.h"
#include "rlists/lists.h"

namespace tuvex {

void facet_mode(Call_state &cs, const char *file) {
    cs.points = read_rows(cs, file);
    const int all = cs.points;
    const int dropped = cs.drop_interior_points ? drop_inner_points(cs, cs.ar1, "conv-points dropped as lying in the hull of the others") : 0;
    int width;
    int *idx = points_to_system(cs, cs.ar1, 1, &width);
    // Finite inequalities of option o go to the input name followed by ".ieq".
    std::string name = std::string(file) + ".ieq";
    fourier_motzkin(cs, name.c_str(), cs.ineq - cs.equa, cs.dim + cs.points + 1 - cs.ineq, cs.points + cs.equa - cs.ineq, 1, idx, nullptr,
                    Long_results::primitive);
    if (cs.option & OPT_v) {
        if (dropped > 0) restore_points(cs, cs.ar1, all);
        red_test(cs, idx, cs.ar1, &width);
    }
    cs.points = all;
    // The equations, then the inequalities.
    if (cs.equa > 0) normalise_and_sort(cs, cs.dim + 1, cs.ineq, cs.ineq + cs.equa);
    // Each equation saves the inequalities one column: dim 3 with one equation leaves width 3,
    // while the equations themselves keep width 4.
    normalise_and_sort(cs, cs.dim + 1 - cs.equa, 0, cs.ineq);
    write_ieq_file(cs, file, 0, cs.equa, cs.ineq, cs.dim + 1, nullptr, cs.ineq, 0, cs.dim + 1 - cs.equa, idx);
}

}  // namespace tuvex
