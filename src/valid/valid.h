// The validity tools: point and inequality filters, integral points within
// bounds, and the points per inequality.
#pragma once

#include <cstdint>
#include <vector>

#include "arith/rational.h"
#include "entry/call.h"

namespace tuvex {

// ---- Filters (filters.cpp) ----

// One system row (srl slots: coefficients, right-hand side at row[n], marker
// last) at one point row (prl slots, marker last): the result of
// eqie_satisfied. A cone-point (marker 0) is a direction and is tested
// against right-hand side 0; the row's own right-hand side is put back.
int row_satisfied(RAT *row, int srl, const RAT *point, int prl, int n);

// Point filter: keeps the points (cone-points first) that satisfy every
// system row (strict != 0: every inequality with slack) and stores their
// point-set list in slot s of element e + 1 of the validity list in cs.IEQPOI.
// Returns the number kept; with none kept the slot keeps its null.
int valid_points(Call_state &cs, int e, int s, int n, RAT *pts, int npts, int prl, RAT *sys, int nsys, int srl,
                 int strict);

// Inequality filter: keeps the system rows (equations first) that every
// point satisfies, compacted at the front of sys and entered into the row
// list, counts them in *e and *k and builds the ieq list; with option v the
// mark words of a kept row hold the points on its hyperplane.
void valid_ieqs(Call_state &cs, int n, RAT *sys, int nsys, int *e, int *k, int srl, RAT *pts, int npts, int prl,
                const char *fname);

// ---- Validity list and points per inequality (perineq.cpp) ----

// Validity list for n inequalities in cs.IEQPOI: kind code 3, then n lists of
// two null slots.
void init_construct_fcpt(Call_state &cs, int n);

// Point-set list from row-list ranges (count and first element each): nl
// lines (as 2nl opposite directions) and nc cone-points, then nv
// conv-points, n values each; stored in slot s of element e + 1.
void write_poi_file_fctp(Call_state &cs, int e, int s, int n, int nl, int fl, int nc, int fc, int nv, int fv);

// For every inequality of sys (nrows rows of n + 2 slots, no equation): the
// points that violate it (slot 0) and the points on its hyperplane (slot 1).
// The rows are changed in place.
void points_per_inequality(Call_state &cs, int n, RAT *sys, int nrows, RAT *pts, int npts);

// ---- Integral points (intpoints.cpp; the walk's state in valid/walk.h) ----

// All integral points between the bounds that satisfy the equations and
// inequalities, as the conv-points of a poi list in cs.IEQPOI.
void valid_ints(Call_state &cs, int edim, RAT *eq, int neq_rows, int eq_rl, int idim, RAT *ie, int nie_rows,
                int ie_rl, const char *fname);

// Depth-first walk from level depth: E and I are the partial sums of the
// equations and inequalities at that level; accepted points are appended to
// valint coordinate by coordinate.
void integ_rekurs(Integral_walk &cs, RAT *E, RAT *I, int depth, std::vector<int32_t> &valint);

}  // namespace tuvex
