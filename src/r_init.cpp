// The package's load hook: registers the .Call routines (and no other
// symbol), points the output sink at R's console and lets R's interrupt stop
// long calls.
#include <R_ext/Rdynload.h>
#include <R.h>

#include <csetjmp>

#include "base/output.h"
#include "entry/r_entry.h"

extern "C" SEXP rTuvexInterface(SEXP file, SEXP options, SEXP file2);
extern "C" SEXP rTuvexRun(SEXP file, SEXP options, SEXP file2);
extern "C" SEXP rTuvexRational(SEXP x);
extern "C" SEXP rTuvexFileLines(SEXP kind, SEXP dim, SEXP first, SEXP second, SEXP valid, SEXP head);
extern "C" SEXP rTuvexLeftSides(SEXP rows, SEXP names);
extern "C" SEXP rConeReduction(SEXP generators, SEXP queries, SEXP labels);
extern "C" SEXP rConeReductionINT(SEXP generatorNum, SEXP generatorDen, SEXP queryNum, SEXP queryDen,
                                  SEXP labels);
extern "C" SEXP getMaxINT();
extern "C" SEXP rTuvexInterior(SEXP equations, SEXP inequalities);
extern "C" SEXP rTuvexIrredundant(SEXP equations, SEXP inequalities);
extern "C" SEXP rTuvexExtreme(SEXP conv, SEXP cone);
extern "C" SEXP rTuvexProgress(SEXP on, SEXP delay);
extern "C" SEXP rTuvexThreads(SEXP n);
extern "C" SEXP run_testthat_tests(SEXP use_xml);

namespace {

void r_out(const char *text) { Rprintf("%s", text); }
void r_err(const char *text) { REprintf("%s", text); }
void r_flush() { R_FlushConsole(); }

// R_CheckUserInterrupt leaves through a long jump when an interrupt is
// pending (or a time limit has passed). Under R_UnwindProtect that jump
// first runs the cleanup, which jumps back here instead; the check then
// reports the pending unwind, the engine ends the call by an exception (so
// every C++ destructor runs), and the door hands the unwind back to R with
// R_ContinueUnwind: R's own condition arrives as itself.
SEXP check_user_interrupt(void *) {
    R_CheckUserInterrupt();
    return R_NilValue;
}
std::jmp_buf unwind_jump;
void jump_back(void *, Rboolean jump) {
    if (jump) std::longjmp(unwind_jump, 1);
}
SEXP unwind_token() {
    static SEXP token = [] {
        SEXP t = R_MakeUnwindCont();
        R_PreserveObject(t);
        return t;
    }();
    return token;
}
bool r_interrupt_pending() {
    SEXP token = unwind_token();
    // No C++ object lives between this setjmp and the jump back.
    if (setjmp(unwind_jump) != 0) {
        tuvex::install_gmp_allocators();
        tuvex::pending_unwind = token;
        return true;
    }
    tuvex::restore_gmp_allocators();  // R code may run: its GMP users keep their allocators
    R_UnwindProtect(check_user_interrupt, nullptr, jump_back, nullptr, token);
    tuvex::install_gmp_allocators();
    return false;
}

const R_CallMethodDef call_methods[] = {
    {"rTuvexInterface", reinterpret_cast<DL_FUNC>(&rTuvexInterface), 3},
    {"rTuvexRun", reinterpret_cast<DL_FUNC>(&rTuvexRun), 3},
    {"rTuvexRational", reinterpret_cast<DL_FUNC>(&rTuvexRational), 1},
    {"rTuvexFileLines", reinterpret_cast<DL_FUNC>(&rTuvexFileLines), 6},
    {"rTuvexLeftSides", reinterpret_cast<DL_FUNC>(&rTuvexLeftSides), 2},
    {"rConeReduction", reinterpret_cast<DL_FUNC>(&rConeReduction), 3},
    {"rConeReductionINT", reinterpret_cast<DL_FUNC>(&rConeReductionINT), 5},
    {"getMaxINT", reinterpret_cast<DL_FUNC>(&getMaxINT), 0},
    {"rTuvexInterior", reinterpret_cast<DL_FUNC>(&rTuvexInterior), 2},
    {"rTuvexIrredundant", reinterpret_cast<DL_FUNC>(&rTuvexIrredundant), 2},
    {"rTuvexExtreme", reinterpret_cast<DL_FUNC>(&rTuvexExtreme), 2},
    {"rTuvexProgress", reinterpret_cast<DL_FUNC>(&rTuvexProgress), 2},
    {"rTuvexThreads", reinterpret_cast<DL_FUNC>(&rTuvexThreads), 1},
    {"run_testthat_tests", reinterpret_cast<DL_FUNC>(&run_testthat_tests), 1},
    {nullptr, nullptr, 0},
};

}  // namespace

extern "C" __attribute__((visibility("default"))) void R_init_rTuvex(DllInfo *dll) {
    tuvex::out_sink = r_out;
    tuvex::err_sink = r_err;
    tuvex::flush_sink = r_flush;
    tuvex::interrupt_pending = r_interrupt_pending;
    R_registerRoutines(dll, nullptr, call_methods, nullptr, nullptr);
    R_useDynamicSymbols(dll, FALSE);
    R_forceSymbols(dll, FALSE);
}
