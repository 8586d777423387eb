#include "arith/precision.h"

#include "entry/log.h"

namespace tuvex {

int mp_state = -1;

void arith_overflow_func(int, rat_binop, int32_t, int32_t, int32_t, int32_t, RAT *) {
    msg("Arithmetic overflow - try again with long integer arithmetic (`-l' option)", "", 0);
}

}  // namespace tuvex

namespace tuvex {

// Placeholders until long arithmetic exists: no value is ever long.
int return_from_mp() {
    set_I_functions();
    mp_state = 0;
    return 1;
}
void RAT_to_L_RAT(RAT *, int) {}
void L_RAT_to_RAT(RAT *, int) {}
int vals_lt_MAXINT(const RAT *, int) { return 1; }

}  // namespace tuvex
