/*
 * Keeps the six work arrays known to the precision switch while their object lives, and supplies
 * slots that start as valid zeros.
 */
#include "arith/workarrays.h"

#include "arith/precision.h"
#include "base/failure.h"
#include "base/memory.h"

namespace tuvex {

Work_arrays::Work_arrays() {
    RAT *const *arrays[6] = {&ar1, &ar2, &ar3, &ar4, &ar5, &ar6};
    const int *counts[6] = {&nel_ar1, &nel_ar2, &nel_ar3, &nel_ar4, &nel_ar5, &nel_ar6};
    // Passes the addresses of pointer and count, not their present values, which are still null
    // and 0.
    for (int k = 0; k < 6; k++) register_live_span(arrays[k], counts[k]);
}

Work_arrays::~Work_arrays() {
    RAT *const *arrays[6] = {&ar1, &ar2, &ar3, &ar4, &ar5, &ar6};
    for (RAT *const *a : arrays) unregister_live_span(a);
    release_blocks();
}

RAT *RATallo(RAT *p, int old_count, int new_count) {
    if (new_count < 0 || old_count < 0) msg("allocation of new space failed", "", 0);
    RAT *q = static_cast<RAT *>(allo(p, static_cast<size_t>(old_count) * sizeof(RAT),
                                     static_cast<size_t>(new_count) * sizeof(RAT)));
    // The bytes from allo would leave denominator 0.
    for (int i = old_count; i < new_count; i++) q[i] = {0, 1};
    return q;
}

}  // namespace tuvex
