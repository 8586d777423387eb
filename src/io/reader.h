// Reader of .poi and .ieq files.
#pragma once

#include "arith/rational.h"
#include "arith/workarrays.h"

namespace tuvex {

// Reads fname (a .ieq file when its last four characters are ".ieq", else a
// point file) into *rows (reallocated through RATallo, element count in
// *nel), sets *dimension, the counts of the per-call state and the valid
// point ar6, and returns the number of rows read. name1/name2 request
// integer sections (fresh arrays of n ints into *array1/*array2), name3 a
// rational section (n RAT into *array3); pass "" for unused slots. The names
// must be writable copies: a section read under name1 or name2 is marked so
// that a second occurrence no longer matches. `reserved` is unused (pass 0).
int read_input_file(Work_arrays &cs, const char *fname, int reserved, int *dimension, RAT **rows, int *nel,
                    char *name1, int **array1, char *name2, int **array2, char *name3,
                    RAT **array3);

}  // namespace tuvex
