// The work arrays of the engine, the live set that a precision switch
// converts, and the allocator of RAT arrays.
#pragma once

#include "arith/rational.h"

namespace tuvex {

// Work arrays and their lengths in slots: ar1 input rows, ar2 tableau or
// second input, ar3 Fourier-Motzkin rows and results, ar4 equations found,
// ar5 scratch of the strong validity test, ar6 the valid point. They are
// registered with the live set in this order.
extern RAT *ar1, *ar2, *ar3, *ar4, *ar5, *ar6;
extern int nel_ar1, nel_ar2, nel_ar3, nel_ar4, nel_ar5, nel_ar6;

// Allocates (p null or old_count 0), resizes or releases (new_count 0) an
// array of RAT slots through allo; slots old_count .. new_count-1 of the
// result are 0/1.
RAT *RATallo(RAT *p, int old_count, int new_count);

// Releases every block still held through RATallo and allo and clears the
// work arrays: the start of every call, so that a failed call leaks nothing.
// Memory that must outlive the next call's reset must not come from them.
void release_call_memory();

}  // namespace tuvex
