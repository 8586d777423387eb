// Conversion of result trees to R objects. Only for r_*.cpp files.
#pragma once

#define R_NO_REMAP
#define STRICT_R_HEADERS
#include <Rinternals.h>

#include "rlists/value.h"

namespace tuvex {

// A new, unprotected R object for v.
SEXP to_sexp(const Value &v);

// The result of the call, IEQPOI, as a new unprotected R object. The tree is
// released once converted, so that a large result is not held a second time
// until the next call.
SEXP result_sexp();

}  // namespace tuvex
