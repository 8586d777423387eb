// Gaussian elimination and the statistics table shared with Fourier-Motzkin.
#pragma once

#include "arith/rational.h"
#include "engine/rowstore.h"

namespace tuvex {


// Prints the four header lines of the statistics table.
void print_table_header(Engine_state &cs);
// Statistics of one slot: counts a non-zero and raises *maxbits.
void size_info(const RAT *slot, int *nonzeros, int *maxbits);

void gauss(Engine_state &cs, int flag, int rowl, int eqlen, int nvar, int neq, int *nrows, int *equa_out, int *idx);
void gauss_calcnewrow(RAT *piv, RAT *row, int col, RAT *out, int skip, int len);

}  // namespace tuvex
