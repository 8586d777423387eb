// The .Call door of the file-based tools and the routine registration.
#include "entry/r_entry.h"

#include <R_ext/Rdynload.h>
#include <R.h>

#include <cstring>
#include <string>
#include <vector>

#include "entry/drivers.h"
#include "entry/output.h"
#include "rlists/r_lists.h"

extern "C" SEXP run_testthat_tests(SEXP use_xml);
extern "C" SEXP rConeReduction(SEXP generators, SEXP queries, SEXP labels);
extern "C" SEXP rConeReductionINT(SEXP generatorNum, SEXP generatorDen, SEXP queryNum, SEXP queryDen,
                                  SEXP labels);
extern "C" SEXP getMaxINT();

namespace tuvex {

char r_error_text[8192];

void set_r_error_text(const char *text) {
    std::strncpy(r_error_text, text, sizeof(r_error_text) - 1);
    r_error_text[sizeof(r_error_text) - 1] = '\0';
}

const char *string_argument(SEXP x, const char *what) {
    if (!Rf_isString(x) || Rf_length(x) < 1 || STRING_ELT(x, 0) == NA_STRING ||
        R_CHAR(STRING_ELT(x, 0))[0] == '\0')
        throw failure(std::string(what) + " must be a non-empty character string");
    return R_CHAR(STRING_ELT(x, 0));
}

namespace {

void r_out(const char *text) { Rprintf("%s", text); }
void r_err(const char *text) { REprintf("%s", text); }
void r_flush() { R_FlushConsole(); }

// Builds the argument vector {"-nothing", options, file[, file2]} and runs
// the driver it selects.
void run_interface(SEXP file, SEXP options, SEXP file2) {
    std::vector<std::string> args = {"-nothing", string_argument(options, "option word"),
                                     string_argument(file, "file name")};
    bool valid = !Rf_isNull(file2);
    if (valid) {
        std::string second = string_argument(file2, "second file name");
        args.push_back(second == args[2] ? std::string() : second);
    }
    int argc = valid && !args[3].empty() ? 4 : 3;
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    if (valid) validmain(argc, argv.data());
    else tuvexmain(argc, argv.data());
}

}  // namespace

}  // namespace tuvex

extern "C" SEXP rTuvexInterface(SEXP file, SEXP options, SEXP file2) {
    if (tuvex::failed_call([&] { tuvex::run_interface(file, options, file2); })) {
        tuvex::close_log();
        Rf_error("%s", tuvex::r_error_text);
    }
    return tuvex::to_sexp(tuvex::IEQPOI);
}

static const R_CallMethodDef call_methods[] = {
    {"rTuvexInterface", reinterpret_cast<DL_FUNC>(&rTuvexInterface), 3},
    {"rConeReduction", reinterpret_cast<DL_FUNC>(&rConeReduction), 3},
    {"rConeReductionINT", reinterpret_cast<DL_FUNC>(&rConeReductionINT), 5},
    {"getMaxINT", reinterpret_cast<DL_FUNC>(&getMaxINT), 0},
    {"run_testthat_tests", reinterpret_cast<DL_FUNC>(&run_testthat_tests), 1},
    {nullptr, nullptr, 0},
};

extern "C" __attribute__((visibility("default"))) void R_init_rTuvex(DllInfo *dll) {
    tuvex::out_sink = tuvex::r_out;
    tuvex::err_sink = tuvex::r_err;
    tuvex::flush_sink = tuvex::r_flush;
    R_registerRoutines(dll, nullptr, call_methods, nullptr, nullptr);
    R_useDynamicSymbols(dll, FALSE);
    R_forceSymbols(dll, FALSE);
}
