// The two drivers behind the file-based entry point.
#pragma once

#include "entry/call.h"

namespace tuvex {

// Transformation driver: argv[0] a program name, argv[1] the option word,
// argv[2] the input file. Leaves the result in cs.IEQPOI; failures throw.
int tuvexmain(Call_state &cs, int argc, char **argv);

// Validity driver: as tuvexmain with a second file name in argv[3].
int validmain(Call_state &cs, int argc, char **argv);

}  // namespace tuvex
