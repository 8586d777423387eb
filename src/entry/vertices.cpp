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

void vertex_mode(Call_state &cs, const char *file) {
    char valid_name[] = "VALID", none[] = "";
    RAT *valid = nullptr;
    cs.points = read_input_file(cs, file, 0, &cs.dim, &cs.ar1, &cs.nel_ar1, none, nullptr, none, nullptr, valid_name, &valid);
    // Without a VALID section there is no valid point (the origin is used);
    // the count goes with the pointer so that a precision switch skips it.
    cs.ar6 = valid;
    cs.nel_ar6 = valid != nullptr ? cs.dim : 0;
    int e0, i0;
    sort_eqie_cvce(cs.ar1, cs.points, cs.dim + 2, &e0, &i0);
    RAT *rows = cs.ar1 + static_cast<ptrdiff_t>(e0) * (cs.dim + 2);
    cs.points = i0;
    polarformat(cs, rows, &e0, i0, valid);
    // A redundant inequality's polar point lies in the hull of the others:
    // the polar's facets, and so the vertices, are those of the rest.
    const int all = cs.points;
    const int dropped = cs.drop_interior_points ? drop_inner_points(cs, rows, "inequalities dropped as redundant") : 0;

    // The polar points, with the origin appended, as a point set.
    int width;
    int *idx = points_to_system(cs, rows, 0, &width);
    // Where nothing but the shift by the valid point follows, long result
    // rows stay primitive integral. They are scaled to right-hand side 1
    // after a return to 32 bits where they fit; where they do not, they stay
    // homogeneous, and the shift, the sort and the result lists divide by the
    // last entry as they go: scaled in long numbers, every value would take
    // a GMP fraction (the most memory of a large run).
    const bool scale_late = (cs.option & OPT_v) == 0 && e0 == 0 && cs.equa == 0;
    fourier_motzkin(cs, nullptr, cs.ineq - cs.equa, cs.dim + cs.points + 1 - cs.ineq, cs.points + cs.equa - cs.ineq, 0, idx, nullptr,
                    scale_late ? Long_results::primitive : Long_results::unit_rhs);
    if (scale_late && long_numbers_active()) {
        cs.homogeneous_rows = results_to_32_bits(cs, cs.dim + 1) == 0;
        for (int i = 0; i < cs.ineq; i++) {
            RAT *row = cs.tuvex_list[i]->row;
            if (!cs.homogeneous_rows || row[cs.dim].num == 0) RAT_row_prim(row, row, &row[cs.dim], cs.dim + 1);
        }
    }
    if ((cs.option & OPT_v) != 0) {
        if (dropped > 0) {
            restore_points(cs, rows, all);
            append_origin(cs, rows);  // after the whole set, as the tableau has it
        }
        red_test(cs, idx, rows, &width);
    }
    // The polar has no facet for a vertex at the valid point itself.
    if (cs.dim - cs.equa <= cs.cone && origin_is_vertex(cs, width, rows)) origin_add(cs, width, rows);
    resubst(cs, valid, e0, idx);

    // The lines, then the points, sorted as rationals (the last key first:
    // rays, with homogenising coordinate 0, lead); vertices stay rational.
    if (cs.equa > 0) normalise_and_sort(cs, cs.dim + 1, cs.ineq, cs.ineq + cs.equa);
    else return_from_mp();
    sort(cs, 0, cs.dim + 1, 0, cs.ineq);
    cs.cone = 0;
    while (cs.cone < cs.ineq && cs.tuvex_list[cs.cone]->row[cs.dim].num == 0) cs.cone++;
    cs.conv = cs.ineq - cs.cone;
    integer_rows(cs, cs.dim + 1, 0, cs.cone);
    write_poi_file(cs, file, 0, cs.dim, cs.equa, cs.ineq, cs.cone, 0, cs.conv, cs.cone);
}

}  // namespace tuvex
