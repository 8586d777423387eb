#include "arith/workarrays.h"

#include "arith/precision.h"
#include "base/failure.h"
#include "base/memory.h"

namespace tuvex {

RAT *ar1 = nullptr, *ar2 = nullptr, *ar3 = nullptr, *ar4 = nullptr, *ar5 = nullptr, *ar6 = nullptr;
int nel_ar1 = 0, nel_ar2 = 0, nel_ar3 = 0, nel_ar4 = 0, nel_ar5 = 0, nel_ar6 = 0;

namespace {
// The work arrays belong to the live set of a precision switch, in this order.
[[maybe_unused]] const bool work_arrays_registered = [] {
    RAT *const *arrays[6] = {&ar1, &ar2, &ar3, &ar4, &ar5, &ar6};
    const int *counts[6] = {&nel_ar1, &nel_ar2, &nel_ar3, &nel_ar4, &nel_ar5, &nel_ar6};
    for (int k = 0; k < 6; k++) register_live_span(arrays[k], counts[k]);
    return true;
}();
}  // namespace

RAT *RATallo(RAT *p, int old_count, int new_count) {
    if (new_count < 0 || old_count < 0) msg("allocation of new space failed", "", 0);
    RAT *q = static_cast<RAT *>(allo(p, static_cast<size_t>(old_count) * sizeof(RAT),
                                     static_cast<size_t>(new_count) * sizeof(RAT)));
    for (int i = old_count; i < new_count; i++) q[i] = {0, 1};
    return q;
}

void release_call_memory() {
    release_blocks();
    ar1 = ar2 = ar3 = ar4 = ar5 = ar6 = nullptr;
    nel_ar1 = nel_ar2 = nel_ar3 = nel_ar4 = nel_ar5 = nel_ar6 = 0;
}

}  // namespace tuvex
