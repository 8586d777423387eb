// Shared by the .Call doors: running engine code with C++ failures turned
// into R errors only after every C++ object is gone. Only for r_*.cpp files.
#pragma once

#define R_NO_REMAP
#define STRICT_R_HEADERS
#include <Rinternals.h>

#include <exception>
#include <new>

#include "entry/log.h"

namespace tuvex {

// Text of the failure of the call in progress.
extern char r_error_text[8192];

void set_r_error_text(const char *text);

// True while a call runs. The library is not reentrant, and R code can run
// during a call: the interrupt check lets R process its events, whose
// handlers may call the library again.
extern bool call_running;

// Runs body(); returns true when it failed, with the text in r_error_text.
// The caller then calls Rf_error("%s", r_error_text) in its own frame. A
// call nested in a running one fails at once and leaves it untouched.
template <typename Body>
bool failed_call(Body body) {
    if (call_running) {
        set_r_error_text("the library is still running a call (calls cannot be nested)");
        return true;
    }
    call_running = true;
    struct Done {
        ~Done() { call_running = false; }
    } done;
    try {
        body();
        return false;
    } catch (const failure &e) {
        set_r_error_text(e.what());
    } catch (const std::bad_alloc &) {
        set_r_error_text("allocation of new space failed");
    } catch (const std::exception &e) {
        set_r_error_text(e.what());
    }
    return true;
}

// The first element of a character vector argument; throws failure naming
// the argument when it is not a single non-NA, non-empty string.
const char *string_argument(SEXP x, const char *what);

}  // namespace tuvex
