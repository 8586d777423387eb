// Printing a range of list rows with the table's writeline.
#pragma once

#include "engine/rowstore.h"

#include <cstdio>

namespace tuvex {

// Prints list rows first .. end-1 (n values each) through the table's
// writeline, aligned in 32-bit arithmetic; *counter counts the rows.
void writesys(Engine_state &cs, FILE *f, int first, int end, int n, int flag, const int *map, char relation, int *counter);

}  // namespace tuvex
