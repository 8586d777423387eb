#include "engine/rowstore.h"
#include "engine/sort.h"
#include "entry/modes.h"
#include "entry/state.h"
#include "rlists/lists.h"

namespace tuvex {

void sort_mode(const char *file, bool ieq_file) {
    points = read_rows(file);
    if (ieq_file) {
        // Equations first; each group sorted over its dim + 1 values, marker excluded.
        sort_eqie_cvce(ar1, points, dim + 2, &equa, &ineq);
        listptoar(ar1, points, dim + 2, 0);
        if (equa > 0) sort(1, dim + 1, 0, equa);
        if (ineq > 0) sort(1, dim + 1, equa, points);
        write_ieq_file(file, 0, equa, 0, dim + 1, nullptr, ineq, equa, dim + 1, nullptr);
        return;
    }
    // The marker takes part as the first key: cone-points come first.
    listptoar(ar1, points, dim + 1, 0);
    sort(1, dim + 1, 0, points);
    cone = 0;
    while (cone < points && tuvex_list[cone]->row[dim].num == 0) cone++;
    write_poi_file(file, 0, dim, 0, 0, cone, 0, points - cone, cone);
}

}  // namespace tuvex
