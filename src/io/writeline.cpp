#include "io/writeline.h"

namespace tuvex {

void I_RAT_writeline(FILE *, int, const RAT *, int, const int *, char, const int *) {}
void L_RAT_writeline(FILE *, int, const RAT *, int, const int *, char, const int *) {}

}  // namespace tuvex

namespace tuvex {

void writesys(FILE *, int, int, int, int, const int *, char, int *) {}

}  // namespace tuvex
