// The state of one call, assembled from the parts of the floors below: the
// counts and option bits (base), the work arrays (arith), the row list and
// the elimination's state (engine), the result tree (rlists) and the
// integral-point walk of the validity tools (valid). Each door
// creates one, passes it by reference to the drivers and the engine, and
// destroys it with the call: nothing of an earlier or failed call survives.
#pragma once

#include "rlists/lists.h"
#include "valid/walk.h"

namespace tuvex {

struct Call_state : Result_state, Integral_walk {};

}  // namespace tuvex
