// The package's load hook: registers the .Call routines (and no other
// symbol), points the output sink at R's console and lets R's interrupt stop
// long calls.
#include <R_ext/Rdynload.h>
#include <R.h>

#include "entry/output.h"
#include "entry/r_entry.h"

extern "C" SEXP rTuvexInterface(SEXP file, SEXP options, SEXP file2);
extern "C" SEXP rConeReduction(SEXP generators, SEXP queries, SEXP labels);
extern "C" SEXP rConeReductionINT(SEXP generatorNum, SEXP generatorDen, SEXP queryNum, SEXP queryDen,
                                  SEXP labels);
extern "C" SEXP getMaxINT();
extern "C" SEXP rTuvexInterior(SEXP equations, SEXP inequalities);
extern "C" SEXP rTuvexIrredundant(SEXP equations, SEXP inequalities);
extern "C" SEXP rTuvexExtreme(SEXP conv, SEXP cone);
extern "C" SEXP rTuvexProgress(SEXP on);
extern "C" SEXP run_testthat_tests(SEXP use_xml);

namespace {

void r_out(const char *text) { Rprintf("%s", text); }
void r_err(const char *text) { REprintf("%s", text); }
void r_flush() { R_FlushConsole(); }

// R_CheckUserInterrupt leaves through a long jump when an interrupt is
// pending; inside R_ToplevelExec that jump only ends the top-level context,
// which then reports FALSE, and no C++ frame is skipped.
void check_user_interrupt(void *) { R_CheckUserInterrupt(); }
bool r_interrupt_pending() { return R_ToplevelExec(check_user_interrupt, nullptr) == FALSE; }

const R_CallMethodDef call_methods[] = {
    {"rTuvexInterface", reinterpret_cast<DL_FUNC>(&rTuvexInterface), 3},
    {"rConeReduction", reinterpret_cast<DL_FUNC>(&rConeReduction), 3},
    {"rConeReductionINT", reinterpret_cast<DL_FUNC>(&rConeReductionINT), 5},
    {"getMaxINT", reinterpret_cast<DL_FUNC>(&getMaxINT), 0},
    {"rTuvexInterior", reinterpret_cast<DL_FUNC>(&rTuvexInterior), 2},
    {"rTuvexIrredundant", reinterpret_cast<DL_FUNC>(&rTuvexIrredundant), 2},
    {"rTuvexExtreme", reinterpret_cast<DL_FUNC>(&rTuvexExtreme), 2},
    {"rTuvexProgress", reinterpret_cast<DL_FUNC>(&rTuvexProgress), 1},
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
