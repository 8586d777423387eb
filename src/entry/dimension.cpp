/*
 * Turns a point file into the equations of its affine hull and reports the dimension as the number
 * of variables minus the number of equations. Data goes from read_rows, which fills cs.ar1,
 * through the tableau and elimination of points_to_system to cs.ar4, whose rows dimension_mode
 * sorts, logs and returns in cs.IEQPOI. The facet mode takes the same first steps and goes on from
 * the index array returned here.
 */
#include "arith/precision.h"
#include "engine/gauss.h"
#include "engine/rowstore.h"
#include "engine/sort.h"
#include "engine/tableau.h"
#include "base/log.h"
#include "entry/modes.h"
#include "entry/state.h"
#include "io/reader.h"
#include "engine/listprint.h"
#include "io/writeline.h"
#include "rlists/lists.h"

namespace tuvex {

void normalise_and_sort(Call_state &cs, int w, int a, int b) {
    return_from_mp();
    // integer_rows runs as an argument of sort, so the rows are converted before they are
    // compared.
    sort(cs, integer_rows(cs, w, a, b), w, a, b);
}

int *points_to_system(Call_state &cs, RAT *pts, int from_points, int *width) {
    int *idx = nullptr;
    // The tableau counts every point as conv- or cone-point; the reader has
    // counted them already, and counting twice would hide a file of
    // cone-points only (cone = points) below.
    cs.conv = cs.cone = 0;
    gentableau(cs, pts, from_points, width, &idx);
    if (cs.option & OPT_l) switch_to_long();
    // Cone-points only: the marker row would read 0 = 1 and is left out.
    const int neq = cs.cone == cs.points ? cs.dim : cs.dim + 1;
    // With dim 3 the elimination gets 4 rows, or 3 when all points are cone-points.
    cs.ineq = neq;
    int nrows = neq;
    gauss(cs, 1, cs.points + cs.dim + 1, cs.dim + 1, cs.dim, neq, &nrows, &cs.equa, idx);
    while (*idx < 0) idx++;
    // The pointer may have moved past the start of its block, so it must not be used to release or
    // resize it.
    return idx;
}

int read_rows(Call_state &cs, const char *file) {
    char none[] = "";
    return read_input_file(cs, file, 0, &cs.dim, &cs.ar1, &cs.nel_ar1, none, nullptr, none, nullptr, none, nullptr);
}

void dimension_mode(Call_state &cs, const char *file) {
    cs.points = read_rows(cs, file);
    int width;
    points_to_system(cs, cs.ar1, 1, &width);

    Value list = Value::list(4);
    list.items[0] = Value::integer_vector({DIM_LIST});
    // A flat square in three variables has one equation, which gives 3 - 1 = 2.
    list.items[1] = Value::integer_vector({cs.dim - cs.equa});
    tuvex_log("\nDIMENSION OF THE POLYHEDRON : %i\n\n", cs.dim - cs.equa);
    if (cs.equa > 0) {
        tuvex_log("equations :\n");
        listptoar(cs, cs.ar4, cs.equa, cs.dim + 1, 0);
        normalise_and_sort(cs, cs.dim + 1, 0, cs.equa);
        RatMatrix eqs(cs.equa, cs.dim + 1);
        for (int i = 0; i < cs.equa; i++)
            for (int j = 0; j <= cs.dim; j++) eqs.set(i, j, cs.tuvex_list[i]->row[j]);
        if (logfile != nullptr) {
            int counter = 1;
            writesys(cs, logfile, 0, cs.equa, cs.dim + 1, 0, nullptr, '=', &counter);
        }
        list.items[2] = std::move(eqs.num);
        list.items[3] = std::move(eqs.den);
    }
    cs.IEQPOI = std::move(list);
}

}  // namespace tuvex
