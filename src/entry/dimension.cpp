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

void normalise_and_sort(int w, int a, int b) {
    return_from_mp();
    sort(integer_rows(w, a, b), w, a, b);
}

int *points_to_system(RAT *pts, int from_points, int *width) {
    int *idx = nullptr;
    // The tableau counts every point as conv- or cone-point; the reader has
    // counted them already, and counting twice would hide a file of
    // cone-points only (cone = points) below.
    conv = cone = 0;
    gentableau(pts, from_points, width, &idx);
    if (option & OPT_l) switch_to_long();
    // Cone-points only: the marker row would read 0 = 1 and is left out.
    const int neq = cone == points ? dim : dim + 1;
    ineq = neq;
    int nrows = neq;
    gauss(1, points + dim + 1, dim + 1, dim, neq, &nrows, &equa, idx);
    while (*idx < 0) idx++;
    return idx;
}

int read_rows(const char *file) {
    char none[] = "";
    return read_input_file(file, 0, &dim, &ar1, &nel_ar1, none, nullptr, none, nullptr, none, nullptr);
}

void dimension_mode(const char *file) {
    points = read_rows(file);
    int width;
    points_to_system(ar1, 1, &width);

    Value list = Value::list(4);
    list.items[0] = Value::integer_vector({DIM_LIST});
    list.items[1] = Value::integer_vector({dim - equa});
    tuvex_log("\nDIMENSION OF THE POLYHEDRON : %i\n\n", dim - equa);
    if (equa > 0) {
        tuvex_log("equations :\n");
        listptoar(ar4, equa, dim + 1, 0);
        normalise_and_sort(dim + 1, 0, equa);
        RatMatrix eqs(equa, dim + 1);
        for (int i = 0; i < equa; i++)
            for (int j = 0; j <= dim; j++) eqs.set(i, j, tuvex_list[i]->row[j]);
        if (logfile != nullptr) {
            int counter = 1;
            writesys(logfile, 0, equa, dim + 1, 0, nullptr, '=', &counter);
        }
        list.items[2] = std::move(eqs.num);
        list.items[3] = std::move(eqs.den);
    }
    IEQPOI = std::move(list);
}

}  // namespace tuvex
