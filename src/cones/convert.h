// Conversion of the cells of the cone-reduction matrices to exact rationals.
#pragma once

#include <string>

#include "arith/rational.h"
#include "rlists/value.h"

namespace tuvex {

// Scale at which doubles and integers become rationals: x becomes
// round(precision * x) / precision, reduced. A constant of the conversions:
// no call changes it.
constexpr int precision = 1000;

// x rounded to the nearest integer, halves away from zero.
int loRound(double x);
// Parses "p" or "p/q" (leading white space and signs allowed, blanks and tabs
// before the slash, text after the number ignored) into out; 0 when there is
// no integer, when a value does not fit 32 bits, or when q is missing or <= 0.
int readRAT(const char *text, RAT *out);
void I_RAT_Init(RAT *r, int num, int den);
// Reduces r by the gcd of its fields (0/den becomes 0/1).
void I_RAT_Kuerzen(RAT *r);
// -1, 0 or 1 as a is less than, equal to or greater than b (denominators positive).
int I_RAT_Vergleich(const RAT *a, const RAT *b);

// The numerators (which != 0) or denominators (which == 0) of count rows of
// d + 1 values as a count x (d + 1) integer matrix.
Value SIneq(const RAT *rows, int d, int count, int which);

// A cell of an entry point's matrix, named in the messages of the conversions.
struct Cell_at {
    const char *matrix;  // "generators", "queries", ...
    int row, col;        // 0-based
    std::string text() const;
};

// Cell conversions of the entry points, reduced; each raises a failure naming
// the cell when the value is missing or has no exact 32-bit form.
RAT double_cell(double x, const Cell_at &at);
RAT integer_cell(int k, const Cell_at &at);  // INT32_MIN is R's missing integer
RAT text_cell(const char *text, const Cell_at &at);
RAT fraction_cell(double num, double den, const Cell_at &at);

}  // namespace tuvex
