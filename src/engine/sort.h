// Integer normalisation and the multi-key row sort.
#pragma once

#include "arith/rational.h"

namespace tuvex {

// Makes list rows lo .. hi-1 (len slots) integral where 32 bits allow it;
// 1 when every row was transformed. log != 0 logs the step.
int no_denom(int len, int lo, int hi, int log);
// no_denom, always logging.
int integer_rows(int len, int lo, int hi);
// Sorts list elements lo .. hi-1 by the fixed key order (intflag: compare
// numerators only, for integral rows).
void sort(int intflag, int rowlen, int lo, int hi);
// Stable split of n raw rows of width slots: marker numerator 0 first.
void sort_eqie_cvce(RAT *rows, int n, int width, int *first, int *second);

}  // namespace tuvex
