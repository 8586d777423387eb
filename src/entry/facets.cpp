#include <string>

#include "engine/fourier.h"
#include "engine/incidence.h"
#include "engine/rowstore.h"
#include "entry/modes.h"
#include "entry/state.h"
#include "rlists/lists.h"

namespace tuvex {

void facet_mode(const char *file) {
    points = read_rows(file);
    const int all = points;
    const int dropped = drop_interior_points ? drop_inner_points(ar1, "conv-points dropped as lying in the hull of the others") : 0;
    int width;
    int *idx = points_to_system(ar1, 1, &width);
    // Finite inequalities of option o go to the input name followed by ".ieq".
    std::string name = std::string(file) + ".ieq";
    fourier_motzkin(name.c_str(), ineq - equa, dim + points + 1 - ineq, points + equa - ineq, 1, idx, nullptr);
    if (option & OPT_v) {
        if (dropped > 0) restore_points(ar1, all);
        red_test(idx, ar1, &width);
    }
    points = all;
    // The equations, then the inequalities.
    if (equa > 0) normalise_and_sort(dim + 1, ineq, ineq + equa);
    normalise_and_sort(dim + 1 - equa, 0, ineq);
    write_ieq_file(file, 0, equa, ineq, dim + 1, nullptr, ineq, 0, dim + 1 - equa, idx);
}

}  // namespace tuvex
