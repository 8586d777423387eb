// The modes of the transformation driver and what they share.
#pragma once

#include "arith/rational.h"

namespace tuvex {

// Read-back (R) of an inequality file or a point file.
void readback_mode(const char *file, bool ieq_file);
// Dimension (D), facet enumeration (T, point file), vertex enumeration (T,
// inequality file), projection (F) and sorting (S).
void dimension_mode(const char *file);
void facet_mode(const char *file);
void vertex_mode(const char *file);
void projection_mode(const char *file);
void sort_mode(const char *file, bool ieq_file);

// Result normalisation over list rows a .. b-1 of width w: back to 32 bits
// when possible, integral rows, sorted, in whichever precision the values
// need.
void normalise_and_sort(int w, int a, int b);

// Reads a point file or an inequality file with no requested sections into
// ar1 and returns its number of rows.
int read_rows(const char *file);

// Front part of the dimension, facet and vertex modes, once the points are
// in pts (from_points 0 appends the origin as a conv-point, as the polar of
// the vertex mode needs): the tableau, the switch to long arithmetic with
// option l, and Gaussian elimination. Afterwards ineq holds the rows given to the elimination,
// equa the equations of the affine hull (in ar4), *width = dim + 1, and the
// returned variable index array starts at the first result column.
int *points_to_system(RAT *pts, int from_points, int *width);

// Points that cannot be vertices, dropped before the tableau (the facet
// mode's conv-points inside the hull of the others; the vertex mode's polar
// points of redundant inequalities). Removes them from the `points` rows of
// dim + 1 slots at pts, keeping the order of the others, and logs "what :
// their number"; returns it. With option v the whole set first goes to ar5,
// where it waits for the incidence test. With option c every pair is
// combined and the redundant rows depend on all points, so none is dropped.
int drop_inner_points(RAT *pts, const char *what);
// After the elimination: the whole set of `all` points back at pts for the
// incidence test, with mark words for all of them.
void restore_points(RAT *pts, int all);

}  // namespace tuvex
