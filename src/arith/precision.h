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

namespace tuvex {

// Back to 32-bit arithmetic when every value of ar1 .. ar6 fits: 1 then, 0
// (nothing changed) otherwise.
int return_from_mp();
// In-place conversion of n slots between the two forms.
void RAT_to_L_RAT(RAT *slots, int n);
void L_RAT_to_RAT(RAT *slots, int n);
// 1 when all n long slots fit 32 bits.
int vals_lt_MAXINT(const RAT *slots, int n);

}  // namespace tuvex
