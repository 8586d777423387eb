// The .Call door of the file-based tools.
#include "entry/r_entry.h"

#include <cstring>
#include <string>
#include <vector>

#include "entry/drivers.h"
#include "entry/state.h"
#include "rlists/r_lists.h"

namespace tuvex {

char r_error_text[8192];
bool call_running = false;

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
    drop_interior_points = false;  // the file interface keeps every point and its log lines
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
    return tuvex::result_sexp();
}
