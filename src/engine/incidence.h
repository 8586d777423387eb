// Incidence of result inequalities and input points (the strong validity test).
#pragma once

#include "arith/rational.h"
#include "engine/rowstore.h"

namespace tuvex {

// For each result inequality (list elements 0 .. ineq-1, *width = dim -
// equa + 1 slots) records in its mark words which of the `points` rows of
// pts lie on it: point e in bit e % 32 of word e / 32. pts (dim + 1 slots per
// point, marker last) is rewritten in place to the result columns idx.
void red_test(Engine_state &cs, const int *idx, RAT *pts, int *width);

}  // namespace tuvex
