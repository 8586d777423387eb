// Classification of query points against a union of polyhedral cones. The
// cone of an apex point p (label != 0) is p + cone{p - q : q a base point
// (label 0)}; its inequalities come from the facet enumeration of the engine.
#pragma once

#include <string>
#include <vector>

#include "arith/rational.h"
#include "rlists/value.h"

namespace tuvex {

// Splits rows (shape {rows, columns}) by label into apex points (label != 0)
// and base points (label 0), keeping row order; *k and *b are their counts.
void classifyPoints(const RAT *rows, const int shape[2], const int *labels, std::vector<RAT> &apex,
                    std::vector<RAT> &base, int *k, int *b);

// Ray block c, row j = apex point c - base point j (k blocks of b rows of d
// values), exact; fails when a difference has no 32-bit form.
void constructPolyCones(const RAT *base, const int baseShape[2], const RAT *apex, const int apexShape[2],
                        std::vector<RAT> &rays);

// The inequalities a.z <= beta (rows of d + 1 values) of the cone generated
// by n rays in d dimensions, apex at the origin, over all d coordinates: the
// facets, then every equation of the cone as two opposite rows. No ray gives
// the origin alone. Runs the engine in long arithmetic; false (rows empty)
// when a value of the result does not fit 32 bits.
bool testTuvex(const RAT *rays, int n, int d, std::vector<RAT> &rows);

// Exact point tests; they do not use the arithmetic table.
// One row (a, beta): 1 when a.y <= beta.
int testPointInHyperPlane(const RAT *row, const RAT *y, int d);
// 1 when y satisfies all count rows (also when count <= 0).
int testPointInPolyCone(const RAT *rows, const RAT *y, int count, int d);
// 1 when y - apex_c satisfies the counts[c] rows of ineqs[c] for some cone c
// (k cones, apex rows of d values); the first such c goes to *cone.
int testPointInUnionOfPolyCones(const RAT *const *ineqs, const RAT *apex, const int *counts, int k,
                                const RAT *y, int d, int *cone);

// What a cone reduction hands to its caller. Indices are 0-based.
struct Cone_reduction {
    int counts[3] = {0, 0, 0};          // query rows outside, inside, number of cones
    std::vector<int> out_index, in_index;  // query rows outside every cone / inside one
    std::vector<int> out_num, out_den, in_num, in_den;  // their values, row-major
    std::vector<int> in_cone;              // first cone holding each inside row
    std::vector<std::string> texts;        // the inequalities of each cone as text
    Value num_list, den_list;              // per cone: numerator / denominator matrices
};

// Classifies the query rows against the cones of the labelled generator rows.
void coneReduction(const RAT *generators, const int genShape[2], const RAT *queries, const int queryShape[2],
                   const int *labels, Cone_reduction &out);

}  // namespace tuvex
