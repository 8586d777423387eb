#include "arith/precision.h"
#include "engine/fourier.h"
#include "engine/polar.h"
#include "engine/incidence.h"
#include "engine/rowstore.h"
#include "engine/sort.h"
#include "engine/tableau.h"
#include "entry/modes.h"
#include "entry/state.h"
#include "io/reader.h"
#include "rlists/lists.h"

namespace tuvex {

void vertex_mode(const char *file) {
    char valid_name[] = "VALID", none[] = "";
    RAT *valid = nullptr;
    points = read_input_file(file, 0, &dim, &ar1, &nel_ar1, none, nullptr, none, nullptr, valid_name, &valid);
    // Without a VALID section there is no valid point (the origin is used);
    // the count goes with the pointer so that a precision switch skips it.
    ar6 = valid;
    nel_ar6 = valid != nullptr ? dim : 0;
    int e0, i0;
    sort_eqie_cvce(ar1, points, dim + 2, &e0, &i0);
    RAT *rows = ar1 + static_cast<ptrdiff_t>(e0) * (dim + 2);
    points = i0;
    polarformat(rows, &e0, i0, valid);
    // A redundant inequality's polar point lies in the hull of the others:
    // the polar's facets, and so the vertices, are those of the rest.
    const int all = points;
    const int dropped = drop_interior_points ? drop_inner_points(rows, "inequalities dropped as redundant") : 0;

    // The polar points, with the origin appended, as a point set.
    int width;
    int *idx = points_to_system(rows, 0, &width);
    fourier_motzkin(nullptr, ineq - equa, dim + points + 1 - ineq, points + equa - ineq, 0, idx, nullptr);
    if ((option & OPT_v) != 0) {
        if (dropped > 0) {
            restore_points(rows, all);
            append_origin(rows);  // after the whole set, as the tableau has it
        }
        red_test(idx, rows, &width);
    }
    // The polar has no facet for a vertex at the valid point itself.
    if (dim - equa <= cone && origin_is_vertex(width, rows)) origin_add(width, rows);
    resubst(valid, e0, idx);

    // The lines, then the points, sorted as rationals (the last key first:
    // rays, with homogenising coordinate 0, lead); vertices stay rational.
    if (equa > 0) normalise_and_sort(dim + 1, ineq, ineq + equa);
    else return_from_mp();
    sort(0, dim + 1, 0, ineq);
    cone = 0;
    while (cone < ineq && tuvex_list[cone]->row[dim].num == 0) cone++;
    conv = ineq - cone;
    integer_rows(dim + 1, 0, cone);
    write_poi_file(file, 0, dim, equa, ineq, cone, 0, conv, cone);
}

}  // namespace tuvex
