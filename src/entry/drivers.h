// The two drivers behind the file-based entry point.
#pragma once

namespace tuvex {

// Transformation driver: argv[0] a program name, argv[1] the option word,
// argv[2] the input file. Leaves the result in IEQPOI; failures throw.
int tuvexmain(int argc, char **argv);

// Validity driver: as tuvexmain with a second file name in argv[3].
int validmain(int argc, char **argv);

}  // namespace tuvex
