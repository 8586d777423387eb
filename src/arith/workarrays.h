// The work arrays of the engine, the live set that a precision switch
// converts, and the allocator of RAT arrays.
#pragma once

#include "arith/rational.h"
#include "base/call_state.h"

namespace tuvex {

// The arithmetic part of the call's state: the counts and the work arrays
// with their lengths in slots: ar1 input rows, ar2 tableau or second input,
// ar3 Fourier-Motzkin rows and results, ar4 equations found, ar5 scratch of
// the strong validity test, ar6 the valid point. The object registers them
// with the live set of the precision switch, in this order, for its life;
// its end releases every block the call obtained through RATallo and allo.
struct Work_arrays : Call_counts {
    RAT *ar1 = nullptr, *ar2 = nullptr, *ar3 = nullptr, *ar4 = nullptr, *ar5 = nullptr, *ar6 = nullptr;
    int nel_ar1 = 0, nel_ar2 = 0, nel_ar3 = 0, nel_ar4 = 0, nel_ar5 = 0, nel_ar6 = 0;

    Work_arrays();
    ~Work_arrays();
    Work_arrays(const Work_arrays &) = delete;
    Work_arrays &operator=(const Work_arrays &) = delete;
};

// Allocates (p null or old_count 0), resizes or releases (new_count 0) an
// array of RAT slots through allo; slots old_count .. new_count-1 of the
// result are 0/1.
RAT *RATallo(RAT *p, int old_count, int new_count);

}  // namespace tuvex
