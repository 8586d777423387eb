// Polar transformation of an inequality system around a valid point, and the
// way back from the facets of the polar to vertices, rays and lines.
//
// polarformat moves the valid point to the origin, removes the input
// equations and turns each inequality a x <= b into a polar point: (a / b | 1)
// when b > 0, (a | 0) when b = 0. The facets y v <= 1 and y r <= 0 of the
// polar are the vertices v and rays r of the system; resubst takes them back
// to the variables of the input.
#pragma once

#include <vector>

#include "arith/rational.h"
#include "engine/rowstore.h"

namespace tuvex {


// Polar form of the nineq inequality rows D (dim + 2 slots each, right after
// the *neq equation rows at the start of ar1) around valid (dim values, or
// null for the origin). On return *neq is the number of independent
// equations, dim is lowered by it, and D holds nineq polar points of dim + 1
// slots (coordinates, then 1 for a conv-point or 0 for a cone-point).
void polarformat(Engine_state &cs, RAT *D, int *neq, int nineq, const RAT *valid);

// True when the cone-points among the `points` polar points pts (width slots
// each, the last the marker) have rank dim - equa: then the inequalities
// tight at the valid point fix it as a vertex.
bool origin_is_vertex(Engine_state &cs, int width, const RAT *pts);

// Appends the origin (0 .. 0 | 1) as result row ineq (the equations move up
// one place) with the incidence of the polar cone-points of pts.
void origin_add(Engine_state &cs, int width, const RAT *pts);

// Takes result rows 0 .. ineq+equa-1 back to the dim + neq variables of the
// input: re-inserts the variables of the finite equations (idx) and of the
// input equations, moves the vertices by valid and solves the removed
// variables. Restores dim.
void resubst(Engine_state &cs, const RAT *valid, int neq, const int *idx);

// Expands list row i from start coefficients and a right-hand side to stop
// coefficients and the right-hand side at *end: the variables in
// vars[start .. stop-1] read 0, the others take the short row's
// coefficients in increasing order. Row i then starts at end - stop; the
// expansion runs backwards, so the new row may overlap the old one from the
// same start on.
void blow_up(Engine_state &cs, RAT *end, int i, const int *vars, int start, int stop);

// Solves the neq variables removed by the input equations (rows of stride
// slots at the start of ar1) in one result row of dim + neq coordinates and
// the homogenising coordinate.
void backwsubst(Engine_state &cs, RAT *row, int stride, int neq);

}  // namespace tuvex
