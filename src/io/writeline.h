// Row printers: 32-bit rows with aligned columns, long rows in decimal or hex.
// Every printed row ends with a newline; a null file prints nothing.
#pragma once

#include <cstdio>

#include "arith/rational.h"

namespace tuvex {

// One row of n values. flag != 0: point form (every value); 0: equation form
// (signed terms "x%i" with map[i] + 1, or i + 1 without a map, then
// " == " or " <= " by relation and the right-hand side). widths holds a
// (numerator, denominator) width pair per column, or is null.
void I_RAT_writeline(FILE *f, int n, const RAT *row, int flag, const int *widths, char relation,
                     const int *map);
// The same for long rows; widths are ignored.
void L_RAT_writeline(FILE *f, int n, const RAT *row, int flag, const int *widths, char relation,
                     const int *map);

// Folds a 32-bit row into the gathered maxima, a pair per column: the largest
// numerator magnitude (negated once any entry is negative), the largest denominator.
void max_vals(int *max, const RAT *row, int n);
// Turns the gathered maxima into the width pairs of the printers.
void width_line(int *max, int n, int flag);

}  // namespace tuvex
