/*
 * Filters points by a system, or system rows by a set of points, with row_satisfied as the common
 * test of one row at one point. Both filters enter what they keep in cs.tuvex_list from element 0
 * and then pass ranges of that list to a writer. The ranges are right only if the input is sorted
 * beforehand, cone-points before conv-points and equations before inequalities.
 */
#include <cstring>

#include "arith/precision.h"
#include "engine/rowstore.h"
#include "base/log.h"
#include "base/output.h"
#include "entry/state.h"
#include "rlists/lists.h"
#include "valid/valid.h"

namespace tuvex {

// Callers read 0 as violated and 2 as an inequality met with equality.
int row_satisfied(RAT *row, int srl, const RAT *point, int prl, int n) {
    int kind = row[srl - 1].num;
    if (point[prl - 1].num != 0) return eqie_satisfied(row, point, n, kind);
    // A direction is tested against the row with right-hand side 0: the
    // right-hand side moves out of the row for the test and back after it,
    // converted when the test switched to long numbers.
    const bool was_long = mp_state == 1;
    // For example, direction (1) at the row x1 <= 5 is tested as 1 <= 0 and fails, although the
    // point 1 would pass.
    RAT rhs = row[n];
    row[n] = {0, 1};
    int result = eqie_satisfied(row, point, n, kind);
    // The saved value is a local copy that a switch during the test does not reach. If the numbers
    // were long before, it is long already and must not be converted twice.
    if (!was_long && mp_state == 1) RAT_to_L_RAT(&rhs, 1);
    row[n] = rhs;
    return result;
}

int valid_points(Call_state &cs, int e, int s, int n, RAT *pts, int npts, int prl, RAT *sys, int nsys, int srl,
                 int strict) {
    tuvex_log("filtering points satisfying given linear system ");
    int kept = 0, kept_cone = 0;
    for (int p = 0; p < npts; p++) {
        // a dot after the 1st, 101st, ... point, when another one follows
        if (p % 100 == 1) {
            tuvex_log(".");
            flush_log();
            check_interrupt();
        }
        RAT *point = pts + static_cast<ptrdiff_t>(p) * prl;
        bool passes = true;
        for (int r = 0; r < nsys && passes; r++) {
            int result = row_satisfied(sys + static_cast<ptrdiff_t>(r) * srl, srl, point, prl, n);
            passes = result == 1 || (result == 2 && strict == 0);
        }
        if (!passes) continue;
        allo_list(cs, kept, nullptr, cs.blocks);
        // The list only points into pts, so the points must stay in place until the list is
        // written.
        cs.tuvex_list[kept]->row = point;
        if (point[prl - 1].num == 0) kept_cone++;
        kept++;
    }
    if (kept == 0) {
        tuvex_log("\nno points found\n\n");
        return 0;
    }
    // With 2 cone-points and 3 conv-points kept, the ranges are 2 from element 0 and 3 from
    // element 2.
    write_poi_file_fctp(cs, e, s, n, 0, 0, kept_cone, 0, kept - kept_cone, kept_cone);
    return kept;
}

void valid_ieqs(Call_state &cs, int n, RAT *sys, int nsys, int *e, int *k, int srl, RAT *pts, int npts, int prl,
                const char *fname) {
    tuvex_log("filtering inequalities and equations valid for all given points ");
    bool incidence = (cs.option & OPT_v) != 0;
    // One 32-bit mark word per 32 points: 32 points need 1 word, 33 need 2.
    cs.blocks = incidence ? (npts - 1) / 32 + 1 : 0;
    uint32_t *mark = nullptr;
    allo_list(cs, 0, &mark, cs.blocks);
    *e = *k = 0;
    for (int t = 0; t < nsys; t++) {
        // A rejected row leaves its marks in the element that the next row uses again.
        if (cs.blocks > 0) std::memset(mark, 0, sizeof(uint32_t) * cs.blocks);
        if (t % 100 == 0) {
            tuvex_log(".");
            flush_log();
            check_interrupt();
        }
        RAT *row = sys + static_cast<ptrdiff_t>(t) * srl;
        bool holds = true;
        for (int q = 0; q < npts && holds; q++) {
            int result = row_satisfied(row, srl, pts + static_cast<ptrdiff_t>(q) * prl, prl, n);
            if (result == 2 && incidence) domark(mark, q);
            holds = result != 0;
        }
        if (!holds) continue;
        // keep the row: compact it to the next free position at the front
        int idx = *e + *k;
        // idx never exceeds t, so the copy cannot overwrite a row that is still to be tested.
        RAT *front = sys + static_cast<ptrdiff_t>(idx) * srl;
        cs.tuvex_list[idx]->row = front;
        if (row[srl - 1].num == 0) (*e)++;
        else (*k)++;
        // The next candidate needs its mark words before its test, so the list stays one element
        // ahead of the kept rows.
        allo_list(cs, idx + 1, &mark, cs.blocks);
        for (int j = 0; j < srl; j++) RAT_assign(&front[j], &row[j]);
    }
    write_ieq_file(cs, fname, 0, *e, 0, n + 1, nullptr, *k, *e, n + 1, nullptr);
    tuvex_log("\n");
}

}  // namespace tuvex
