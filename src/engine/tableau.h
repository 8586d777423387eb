// The tableau x = sum of lambda_j point_j, sum over conv-points of lambda_j = 1.
#pragma once

#include "arith/rational.h"

namespace tuvex {

// Builds the tableau of the `points` rows of pts in ar2 and returns the
// column index array (also in *idx_out); from_points 0 first appends the
// origin as one more conv-point.
int *gentableau(RAT *pts, int from_points, int *width, int **idx_out);

// Appends the origin as a conv-point after the `points` rows of dim + 1
// slots at pts (which must have room for it) and counts it.
void append_origin(RAT *pts);

}  // namespace tuvex
