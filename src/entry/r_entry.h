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
#include "entry/call.h"
#include "rlists/value.h"

namespace tuvex {

// Text and kind ("input", "overflow", "allocation", "interrupted",
// "internal") of the failure of the call in progress. Process-wide, in static
// storage: the door raises it after the call's state is gone, and R's error
// exit skips destructors.
extern char r_error_text[8192];
extern const char *r_error_kind;
// The place of an input error in a file: its name ("" for none), the line
// and the message's own text.
extern std::string r_error_file, r_error_detail;
extern int r_error_line;

void set_r_error_text(const char *text, const char *kind);

// True while a call runs. The library is not reentrant, and R code can run
// during a call: the interrupt check lets R process its events, whose
// handlers may call the library again. The guard is process-wide by nature.
extern bool call_running;

// Set by the interrupt check when R wants to unwind the call (an interrupt,
// a time limit, an error of an event handler): the door lets R's own
// condition go on with R_ContinueUnwind once the C++ frames are gone.
// Process-wide: the interrupt check, a callback of the host, takes no state.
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

// What a door keeps of a call once its state is gone: whether it failed, its
// result tree (left null by a failure) and the dimension of its first file.
struct Call_outcome {
    bool failed = false;
    Value result;
    int input_dimension = -1;
};

// Runs body(cs) through failed_call on a fresh call state, which is
// destroyed before the door goes on, so that R's error exit (a longjmp that
// skips destructors) never leaves a call's state behind. The state exists
// only inside the guard: a nested call, refused, never makes one, whose end
// would release the memory of the running call.
template <typename Body>
Call_outcome run_call(Body body) {
    Call_outcome out;
    out.failed = failed_call([&] {
        Call_state cs;
        // the dimension is a fact of the call also when it fails
        struct Keep_dimension {
            const Call_state &cs;
            int &kept;
            ~Keep_dimension() { kept = cs.input_dimension; }
        } keep{cs, out.input_dimension};
        body(cs);
        out.result = std::move(cs.IEQPOI);
    });
    return out;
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
