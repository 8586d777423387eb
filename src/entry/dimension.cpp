#include "arith/precision.h"
#include "engine/gauss.h"
#include "engine/rowstore.h"
#include "engine/sort.h"
#include "engine/tableau.h"
#include "entry/modes.h"
#include "entry/state.h"

namespace tuvex {

bool normalise_and_sort(int w, int a, int b, bool check) {
    if (check && mp_state == 1 && return_from_mp() == 0 && mp_state == 1) return false;
    sort(integer_rows(w, a, b), w, a, b);
    return true;
}

int *points_to_system(int *width) {
    int *idx = nullptr;
    gentableau(ar1, 1, width, &idx);
    if (option & OPT_l) {
        mp_state = 0;
        arith_overflow_func(0, nullptr, 0, 0, 0, 0, nullptr);
    }
    // Cone-points only: the marker row would read 0 = 1 and is left out.
    const int neq = cone == points ? dim : dim + 1;
    ineq = neq;
    int nrows = neq;
    gauss(1, points + dim + 1, dim + 1, dim, neq, &nrows, &equa, idx);
    while (*idx < 0) idx++;
    return idx;
}

}  // namespace tuvex
