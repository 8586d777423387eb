// Gaussian elimination and the statistics table shared with Fourier-Motzkin.
#pragma once

#include "arith/rational.h"

namespace tuvex {

extern int itr;  // iteration counter of the running elimination
extern char hest1[16], hest2[16], hest3[16];  // variable parts of the table header
extern char oestr1[16], oestr2[16], oestr3[16], oestr4[16];

// Prints the four header lines of the statistics table.
void print_table_header();
// Statistics of one slot: counts a non-zero and raises *maxbits.
void size_info(const RAT *slot, int *nonzeros, int *maxbits);

void gauss(int flag, int rowl, int eqlen, int nvar, int neq, int *nrows, int *equa_out, int *idx);
void gauss_calcnewrow(RAT *piv, RAT *row, int col, RAT *out, int skip, int len);

}  // namespace tuvex
