// Start of a call: the reset of the per-call state and the option letters.
#pragma once

#include "entry/call.h"

namespace tuvex {

// Starts the arithmetic of a call (or of one conversion inside a call): 32-bit
// numbers, no long value, the constants reset. The rest of the call's state
// is fresh in its own object (entry/call.h).
void initialize();

// Parses the option words of the argument vector, advancing *argc and *argv
// so that (*argv)[0] is the first non-option argument.
void get_options(Call_state &cs, int *argc, char ***argv);

}  // namespace tuvex
