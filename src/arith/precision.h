// Precision switching between 32-bit and long rationals.
#pragma once

#include "arith/rational.h"

namespace tuvex {

// -1: 32-bit, an overflow ends the call; 0: 32-bit, an overflow switches to
// long arithmetic; 1: long arithmetic is active.
extern int mp_state;

// Overflow handler of the 32-bit family (flag 1, fn the failing operation and
// its operands), or with flag 0 the request to switch to long arithmetic now.
void arith_overflow_func(int flag, rat_binop fn, int32_t a0, int32_t a1, int32_t b0, int32_t b1,
                         RAT *out);

}  // namespace tuvex
