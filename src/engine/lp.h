// Exact linear programming over the rationals (GMP) for the questions the
// conversions ask about a system or a point set: a point in the relative
// interior of a system's solution set, its implicit equalities, and which
// rows or points can be left out without changing the polyhedron.
#pragma once

#include <gmpxx.h>

#include <vector>

namespace tuvex {

using Q = mpq_class;
// Rows of n coefficients followed by the right-hand side: a.x == b or a.x <= b.
using Q_rows = std::vector<std::vector<Q>>;

// A point of the relative interior of {x : E x == f, A x <= b}.
struct Interior {
    bool feasible = false;
    std::vector<Q> point;        // n coordinates; empty when infeasible
    std::vector<bool> implicit;  // per inequality: tight at every solution
};

// Finds an exact relative-interior point: every implicit inequality holds
// with equality, every other one strictly. The point's coordinates are
// chosen with small denominators. n is the number of variables.
Interior relative_interior(int n, const Q_rows &equations, const Q_rows &inequalities);

// The irredundant form of a system: independent equations spanning its
// affine hull, and the inequalities that define its facets.
struct Irredundant {
    bool feasible = false;
    // Rows kept as equations, numbered over the equations (0 .. e-1) and
    // then the inequalities (e .. e+m-1), whose implicit ones become equations.
    std::vector<int> equations;
    std::vector<int> inequalities;  // indices of the facet inequalities
};

Irredundant irredundant_system(int n, const Q_rows &equations, const Q_rows &inequalities);

// The generators of conv(conv) + cone(cone) that none of the others
// generate (the vertices and extreme rays when the polyhedron has no line):
// the indices of the conv-points and of the cone-points kept. Points are
// rows of n coordinates.
void irredundant_points(int n, const Q_rows &conv, const Q_rows &cone, std::vector<int> *kept_conv,
                        std::vector<int> *kept_cone);

}  // namespace tuvex
