// Text of the inequalities of a cone, string concatenation, and the debug
// printers (standard output through the output sink).
#pragma once

#include <string>

#include "arith/rational.h"
#include "engine/rowstore.h"

namespace tuvex {

// The n rows of d + 1 values (coefficients, then the right-hand side) as one
// line: "a0*x0 + a1*x1<=b, " per row, every value as "%g" of num / den.
std::string stringIneq(const RAT *rows, int d, int n);

// first followed by second. first is taken by value so that a caller that
// moves its text in appends in place.
std::string konkatenation(std::string first, const char *second);

// Rows f .. t-1 of c values each as "num/den \t" per value.
void printar(const RAT *rows, int c, int f, int t);
// n rows of w + 1 values as "a/b*x0 + ... <= b/c".
void printIneq(const RAT *rows, int w, int n);
// A row-major double matrix of r rows and c columns, " %f " per value.
void printMatrix(const double *m, int r, int c);
// printMatrix with the shape as {rows, columns}.
void printMatrix2v(const double *m, const int shape[2]);
// The first k values of the rows of list elements f .. t-1.
void printLists(const Engine_state &cs, int k, int f, int t);

}  // namespace tuvex
