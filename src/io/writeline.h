// Row printers: 32-bit rows with aligned columns, long rows in decimal or hex.
#pragma once

#include <cstdio>

#include "arith/rational.h"

namespace tuvex {

void I_RAT_writeline(FILE *f, int n, const RAT *row, int flag, const int *widths, char relation,
                     const int *map);
void L_RAT_writeline(FILE *f, int n, const RAT *row, int flag, const int *widths, char relation,
                     const int *map);

// Prints list rows first .. end-1 (n values each) with aligned columns; flag
// != 0 is point form, 0 equation form with the relation; *counter counts rows.
void writesys(FILE *f, int first, int end, int n, int flag, const int *map, char relation, int *counter);

}  // namespace tuvex
