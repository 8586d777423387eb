// Conv-points that cannot be vertices of the hull, found before the tableau.
#pragma once

#include <vector>

#include "arith/rational.h"

namespace tuvex {

// Most points of a large set in low dimension lie inside the hull of the
// others; the tableau carries a multiplier column for every point, so each
// one costs an elimination step. This finds them exactly, by an incremental
// hull of the conv-points in machine integers.
//
// pts holds n point rows of dim + 1 slots (coordinates, then the marker: 0
// for a cone-point), in the active precision. On return keep has n entries:
// keep[j] = 0 for each conv-point j that lies in the convex hull of the
// conv-points j' with keep[j'] = 1 (a copy of a kept point included), 1 for
// every other point. Such a point is no vertex of the polyhedron, so the
// polyhedron, its facets and the equations of its affine hull are those of
// the kept points. Points whose values do not fit machine words are kept and
// take no part; an overflow inside the hull computation drops nothing.
// Returns the number of points dropped.
int find_inner_points(const RAT *pts, int n, int dim, std::vector<char> *keep);

}  // namespace tuvex
