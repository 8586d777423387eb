// The .Call doors of the file-based tools: the file interface and the
// package's own door, which the R functions use.
#include "entry/r_entry.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "entry/drivers.h"
#include "entry/state.h"
#include "rlists/r_lists.h"

namespace tuvex {

char r_error_text[8192];
const char *r_error_kind = "internal";
std::string r_error_file, r_error_detail;
int r_error_line = 0;
bool call_running = false;
SEXP pending_unwind = nullptr;

void set_r_error_text(const char *text, const char *kind) {
    std::strncpy(r_error_text, text, sizeof(r_error_text) - 1);
    r_error_text[sizeof(r_error_text) - 1] = '\0';
    r_error_kind = kind;
}

void raise_failure() {
    if (pending_unwind != nullptr) {
        SEXP token = pending_unwind;
        pending_unwind = nullptr;
        R_ContinueUnwind(token);
    }
    Rf_error("%s", r_error_text);
}

const char *string_argument(SEXP x, const char *what) {
    if (!Rf_isString(x) || Rf_length(x) < 1 || STRING_ELT(x, 0) == NA_STRING ||
        R_CHAR(STRING_ELT(x, 0))[0] == '\0')
        throw input_error(std::string(what) + " must be a non-empty character string");
    return R_CHAR(STRING_ELT(x, 0));
}

Text_matrix text_matrix(SEXP x, const char *name) {
    Text_matrix a{name, false, 0, 0, nullptr};
    SEXP dim = Rf_getAttrib(x, R_DimSymbol);
    if (!Rf_isString(x) || TYPEOF(dim) != INTSXP || Rf_length(dim) != 2) return a;
    a.ok = true;
    a.rows = INTEGER(dim)[0];
    a.cols = INTEGER(dim)[1];
    a.cells = STRING_PTR_RO(x);
    return a;
}

namespace {

// Builds the argument vector {"-nothing", options, file[, file2]} and runs
// the driver it selects on the call state cs with the given precision policy.
void run_interface(Call_state &cs, SEXP file, SEXP options, SEXP file2, bool automatic) {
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
    cs.auto_precision = automatic;
    // The R door drops the points inside the hull of the others in facet
    // enumeration; the file interface keeps every point and its log lines.
    cs.drop_interior_points = automatic;
    if (valid) validmain(cs, argc, argv.data());
    else tuvexmain(cs, argc, argv.data());
}

// The text the last call appended to "tuvex.log" in the working directory.
std::string call_log_text() {
    if (log_start < 0) return std::string();
    FILE *f = std::fopen("tuvex.log", "rb");
    if (f == nullptr) return std::string();
    std::string text;
    if (std::fseek(f, log_start, SEEK_SET) == 0) {
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    }
    std::fclose(f);
    return text;
}

SEXP string_scalar(const std::string &text) { return Rf_ScalarString(Rf_mkCharLenCE(text.data(), static_cast<int>(text.size()), CE_UTF8)); }

}  // namespace

}  // namespace tuvex

extern "C" SEXP rTuvexInterface(SEXP file, SEXP options, SEXP file2) {
    tuvex::Call_outcome done =
        tuvex::run_call([&](tuvex::Call_state &cs) { tuvex::run_interface(cs, file, options, file2, false); });
    if (done.failed) {
        tuvex::close_log();
        tuvex::raise_failure();
    }
    return tuvex::to_sexp(done.result);
}

// The R functions' door: automatic precision, and the facts of the call
// beside its result, list(value, dim, log, error), so that a failure comes
// back as a value the R side raises as a classed condition.
extern "C" SEXP rTuvexRun(SEXP file, SEXP options, SEXP file2) {
    tuvex::Call_outcome done =
        tuvex::run_call([&](tuvex::Call_state &cs) { tuvex::run_interface(cs, file, options, file2, true); });
    bool failed = done.failed;
    if (failed) tuvex::close_log();
    if (failed && tuvex::pending_unwind != nullptr) tuvex::raise_failure();
    int n = 0;
    SEXP out = PROTECT(Rf_allocVector(VECSXP, 4));
    SEXP names = PROTECT(Rf_allocVector(STRSXP, 4));
    const char *labels[4] = {"value", "dim", "log", "error"};
    for (int i = 0; i < 4; i++) SET_STRING_ELT(names, i, Rf_mkChar(labels[i]));
    Rf_setAttrib(out, R_NamesSymbol, names);
    n += 2;
    if (!failed) {
        tuvex::join_rationals(done.result);
        SET_VECTOR_ELT(out, 0, tuvex::to_sexp(done.result));
    }
    SET_VECTOR_ELT(out, 1, Rf_ScalarInteger(done.input_dimension >= 0 ? done.input_dimension : NA_INTEGER));
    SET_VECTOR_ELT(out, 2, tuvex::string_scalar(tuvex::call_log_text()));
    if (failed) {
        // list(class, message, file, line, detail): where an input file is
        // named, its name, the line and the message's own text
        SEXP error = PROTECT(Rf_allocVector(VECSXP, 5));
        SEXP error_names = PROTECT(Rf_allocVector(STRSXP, 5));
        const char *fields[5] = {"class", "message", "file", "line", "detail"};
        for (int i = 0; i < 5; i++) SET_STRING_ELT(error_names, i, Rf_mkChar(fields[i]));
        Rf_setAttrib(error, R_NamesSymbol, error_names);
        std::string kind = std::string("tuvex_") + tuvex::r_error_kind + "_error";
        SET_VECTOR_ELT(error, 0, tuvex::string_scalar(kind));
        SET_VECTOR_ELT(error, 1, tuvex::string_scalar(tuvex::r_error_text));
        if (!tuvex::r_error_file.empty()) {
            SET_VECTOR_ELT(error, 2, tuvex::string_scalar(tuvex::r_error_file));
            SET_VECTOR_ELT(error, 3, Rf_ScalarInteger(tuvex::r_error_line));
            SET_VECTOR_ELT(error, 4, tuvex::string_scalar(tuvex::r_error_detail));
        }
        SET_VECTOR_ELT(out, 3, error);
        n += 2;
    }
    UNPROTECT(n);
    return out;
}
