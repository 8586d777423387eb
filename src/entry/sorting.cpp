#include "engine/rowstore.h"
#include "engine/sort.h"
#include "entry/modes.h"
#include "entry/state.h"
#include "rlists/lists.h"

namespace tuvex {

void sort_mode(Call_state &cs, const char *file, bool ieq_file) {
    cs.points = read_rows(cs, file);
    if (ieq_file) {
        // Equations first; each group sorted over its dim + 1 values, marker excluded.
        sort_eqie_cvce(cs.ar1, cs.points, cs.dim + 2, &cs.equa, &cs.ineq);
        listptoar(cs, cs.ar1, cs.points, cs.dim + 2, 0);
        if (cs.equa > 0) sort(cs, 1, cs.dim + 1, 0, cs.equa);
        if (cs.ineq > 0) sort(cs, 1, cs.dim + 1, cs.equa, cs.points);
        write_ieq_file(cs, file, 0, cs.equa, 0, cs.dim + 1, nullptr, cs.ineq, cs.equa, cs.dim + 1, nullptr);
        return;
    }
    // The marker takes part as the first key: cone-points come first.
    listptoar(cs, cs.ar1, cs.points, cs.dim + 1, 0);
    sort(cs, 1, cs.dim + 1, 0, cs.points);
    cs.cone = 0;
    while (cs.cone < cs.points && cs.tuvex_list[cs.cone]->row[cs.dim].num == 0) cs.cone++;
    write_poi_file(cs, file, 0, cs.dim, 0, 0, cs.cone, 0, cs.points - cs.cone, cs.cone);
}

}  // namespace tuvex
