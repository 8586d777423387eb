// Start of a call: the reset of the per-call state and the option letters.
#pragma once

#include "base/call_state.h"

namespace tuvex {

// Resets the per-call state and releases the memory of the previous call.
void initialize();

// Parses the option words of the argument vector, advancing *argc and *argv
// so that (*argv)[0] is the first non-option argument.
void get_options(int *argc, char ***argv);

}  // namespace tuvex
