// The .Call door that switches the status line of long eliminations on or
// off for the calls that follow; switching also clears a line that a failed
// call left on the console.
#define R_NO_REMAP
#define STRICT_R_HEADERS
#include <Rinternals.h>

#include "base/output.h"

extern "C" SEXP rTuvexProgress(SEXP on, SEXP delay) {
    tuvex::end_progress();
    tuvex::progress_wanted = Rf_asLogical(on) == TRUE;
    tuvex::progress_delay = Rf_asReal(delay);
    return R_NilValue;
}
