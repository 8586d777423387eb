/*
 * Builds the validity list, which holds for each inequality the points that violate it and those
 * on its hyperplane. init_construct_fcpt must come first, because write_poi_file_fctp stores into
 * the lists it creates. points_per_inequality reaches that writer through valid_points, twice per
 * row.
 */
#include "engine/rowstore.h"
#include "base/log.h"
#include "rlists/lists.h"
#include "valid/valid.h"

namespace tuvex {

void init_construct_fcpt(Call_state &cs, int n) {
    Value result = Value::list(n + 1);
    // Element 0 is the kind code, so the zero-based inequality e lives in element e + 1.
    for (int i = 1; i <= n; i++) result.items[i] = Value::list(2);
    result.items[0] = Value::integer_vector({VALIDITY_LIST});
    cs.IEQPOI = std::move(result);
}

void write_poi_file_fctp(Call_state &cs, int e, int s, int n, int nl, int fl, int nc, int fc, int nv, int fv) {
    Value set = Value::list(4);
    put_point_rows(cs, set, 0, n, nl, fl, nc, fc, nv, fv);
    cs.IEQPOI.items[e + 1].items[s] = std::move(set);
}

void points_per_inequality(Call_state &cs, int n, RAT *sys, int nrows, RAT *pts, int npts) {
    rat_set(&var[3], -1, 1);
    for (int r = 0; r < nrows; r++) {
        int k = r + 1;
        RAT *row = sys + static_cast<ptrdiff_t>(r) * (n + 2);
        tuvex_log("I n e q u a l i t y   %2i :\n", k);
        tuvex_log("==========================\n\n");
        tuvex_log("computing points  i n v a l i d  for the inequality :\n");
        tuvex_log("=====================================================\n");
        // -a.x <= -b held strictly is a.x > b: the points that violate a.x <= b
        scal_mul(&var[3], row, row, n + 1);
        // For x1 <= 4 the row is now -x1 <= -4: the point 5 passes, while 4 gives equality and is
        // refused by strict = 1. Only n + 1 slots were scaled, which leaves the marker as it was.
        int violating = valid_points(cs, k - 1, 0, n, pts, npts, n + 1, row, 1, n + 2, 1);
        // as the equation -a.x = -b: the points on the hyperplane
        rat_set(&row[n + 1], 0, 1);
        tuvex_log("computing points satisfying inequalitiy with equation :\n");
        tuvex_log("=======================================================\n");
        int on_hyperplane = valid_points(cs, k - 1, 1, n, pts, npts, n + 1, row, 1, n + 2, 0);
        if (violating == 0 && on_hyperplane > 0) {
            tuvex_log("dimension of the points :\n");
            tuvex_log("=========================\n");
            flush_log();
        }
    }
}

}  // namespace tuvex
