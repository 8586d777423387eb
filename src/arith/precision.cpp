#include "arith/precision.h"

#include "entry/log.h"

namespace tuvex {

int mp_state = -1;

void arith_overflow_func(int, rat_binop, int32_t, int32_t, int32_t, int32_t, RAT *) {
    msg("Arithmetic overflow - try again with long integer arithmetic (`-l' option)", "", 0);
}

}  // namespace tuvex
