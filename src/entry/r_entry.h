// Shared by the .Call doors: running engine code with C++ failures turned
// into R errors only after every C++ object is gone. Only for r_*.cpp files.
#pragma once

#define R_NO_REMAP
#define STRICT_R_HEADERS
#include <Rinternals.h>

#include <exception>
#include <new>
#include <string>

#include "arith/longrat.h"
#include "base/log.h"

namespace tuvex {

// Text and kind ("input", "overflow", "allocation", "interrupted",
// "internal") of the failure of the call in progress.
extern char r_error_text[8192];
extern const char *r_error_kind;
// The place of an input error in a file: its name ("" for none), the line
// and the message's own text.
extern std::string r_error_file, r_error_detail;
extern int r_error_line;

void set_r_error_text(const char *text, const char *kind);

// True while a call runs. The library is not reentrant, and R code can run
// during a call: the interrupt check lets R process its events, whose
// handlers may call the library again.
extern bool call_running;

// Set by the interrupt check when R wants to unwind the call (an interrupt,
// a time limit, an error of an event handler): the door lets R's own
// condition go on with R_ContinueUnwind once the C++ frames are gone.
extern SEXP pending_unwind;

// Runs body(); returns true when it failed, with the text in r_error_text.
// The caller then calls raise_failure() in its own frame (or reports the
// failure as a value). A call nested in a running one fails at once and
// leaves it untouched.
template <typename Body>
bool failed_call(Body body) {
    if (call_running) {
        set_r_error_text("the library is still running a call (calls cannot be nested)", "input");
        return true;
    }
    call_running = true;
    pending_unwind = nullptr;
    r_error_file.clear();
    r_error_detail.clear();
    r_error_line = 0;
    struct Done {
        Done() { install_gmp_allocators(); }
        ~Done() {
            restore_gmp_allocators();
            call_running = false;
        }
    } done;
    try {
        body();
        return false;
    } catch (const input_error &e) {
        set_r_error_text(e.what(), e.kind());
        r_error_file = e.file;
        r_error_line = e.line;
        r_error_detail = e.detail;
    } catch (const failure &e) {
        set_r_error_text(e.what(), e.kind());
    } catch (const std::bad_alloc &) {
        set_r_error_text("allocation of new space failed", "allocation");
    } catch (const std::exception &e) {
        set_r_error_text(e.what(), "internal");
    }
    return true;
}

// Leaves the door with the failure of failed_call: R's own pending
// condition when there is one, else an R error with the failure's text.
[[noreturn]] void raise_failure();

// What the C++ side needs of a character matrix argument: ok when x is one,
// its shape and its cells in column-major order.
struct Text_matrix {
    const char *name;
    bool ok;
    int rows, cols;
    const SEXP *cells;
};
Text_matrix text_matrix(SEXP x, const char *name);

// The first element of a character vector argument; throws failure naming
// the argument when it is not a single non-NA, non-empty string.
const char *string_argument(SEXP x, const char *what);

}  // namespace tuvex
