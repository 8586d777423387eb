// Integer normalisation and the multi-key row sort.
#pragma once

#include "arith/rational.h"
#include "engine/rowstore.h"
#include "engine/workers.h"

namespace tuvex {

// Makes list rows lo .. hi-1 (len slots) integral: in 32 bits where they
// allow it, else in long numbers unless the call may not use them; 1 when
// every row was transformed. log != 0 logs the step.
int no_denom(Engine_state &cs, int len, int lo, int hi, int log);
// no_denom, always logging.
int integer_rows(Engine_state &cs, int len, int lo, int hi);
// Sorts list elements lo .. hi-1 by the fixed key order (intflag: compare
// numerators only, for integral rows), in either precision; returns to 32
// bits afterwards when every value fits.
void sort(Engine_state &cs, int intflag, int rowlen, int lo, int hi);
// Stable split of n raw rows of width slots: marker numerator 0 first.
void sort_eqie_cvce(RAT *rows, int n, int width, int *first, int *second);

}  // namespace tuvex
