// Projection by elimination of variables: the check of the order line.
#pragma once

namespace tuvex {

// Number E of variables the ELIMINATION_ORDER values of the n variables
// eliminate; reports the line unless its non-zero values are exactly
// 1 .. E, each once, and none is negative.
int elimination_count(const int *order, int n);

}  // namespace tuvex
