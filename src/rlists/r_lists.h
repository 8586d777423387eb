// Conversion of result trees to R objects. Only for r_*.cpp files.
#pragma once

#define R_NO_REMAP
#define STRICT_R_HEADERS
#include <Rinternals.h>

#include "rlists/value.h"

namespace tuvex {

// A new, unprotected R object for v; v is released (left null) once
// converted, and so is each part of a list as soon as its own object is
// made, so that a large result is not held twice for longer than one part.
SEXP to_sexp(Value &v);


}  // namespace tuvex
