// Conversion of result trees to R objects. Only for r_*.cpp files.
#pragma once

#define R_NO_REMAP
#define STRICT_R_HEADERS
#include <Rinternals.h>

#include "rlists/value.h"

namespace tuvex {

// A new, unprotected R object for v.
SEXP to_sexp(const Value &v);

}  // namespace tuvex
