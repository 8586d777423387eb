// Integer normalisation and the multi-key row sort.
#pragma once

#include "arith/rational.h"

namespace tuvex {

// Makes list rows lo .. hi-1 (len slots) integral: in 32 bits where they
// allow it, else in long numbers unless the call may not use them; 1 when
// every row was transformed. log != 0 logs the step.
int no_denom(int len, int lo, int hi, int log);
// no_denom, always logging.
int integer_rows(int len, int lo, int hi);
// Sorts list elements lo .. hi-1 by the fixed key order (intflag: compare
// numerators only, for integral rows), in either precision; returns to 32
// bits afterwards when every value fits.
void sort(int intflag, int rowlen, int lo, int hi);
// Sorts the inclusive range lo .. hi of the list by the keys from depth on
// (right-hand side, count keys, then the columns), each run of rows equal in
// one key by the next.
void sortrekurs(int lo, int hi, int depth);

// Sort state (one sort at a time) and the comparators for qsort. The row
// comparators receive pointers to list element pointers.
extern int rowlen;  // row length of the rows being sorted
extern int comp;    // key: a column, or -5 .. 5 for the count keys
extern int (*syscompare)(const void *, const void *);
int int_syscompare(const void *a, const void *b);  // numerators of slot comp
int rat_syscompare(const void *a, const void *b);  // values of slot comp
int ptrcompare(const void *a, const void *b);      // count key comp

// Stable split of n raw rows of width slots: marker numerator 0 first.
void sort_eqie_cvce(RAT *rows, int n, int width, int *first, int *second);

}  // namespace tuvex
