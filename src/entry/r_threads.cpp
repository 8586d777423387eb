// The .Call door that sets the threads of large elimination steps for the
// calls that follow: a whole number of at least 1, or NA for the engine's
// default (the available cores, at most 8).
#define R_NO_REMAP
#define STRICT_R_HEADERS
#include <Rinternals.h>

#include <algorithm>

#include "engine/workers.h"

extern "C" SEXP rTuvexThreads(SEXP n) {
    int threads = Rf_asInteger(n);
    tuvex::elimination_threads = threads == NA_INTEGER ? tuvex::default_threads() : std::clamp(threads, 1, 1024);
    return R_NilValue;
}
