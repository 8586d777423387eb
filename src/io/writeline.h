// Row printers: 32-bit rows with aligned columns, long rows in decimal or hex.
#pragma once

#include <cstdio>

#include "arith/rational.h"

namespace tuvex {

void I_RAT_writeline(FILE *f, int n, const RAT *row, int flag, const int *widths, char relation,
                     const int *map);
void L_RAT_writeline(FILE *f, int n, const RAT *row, int flag, const int *widths, char relation,
                     const int *map);

}  // namespace tuvex
