#include <string>

#include "arith/precision.h"
#include "arith/rational.h"
#include "engine/rowstore.h"
#include "engine/sort.h"
#include "entry/drivers.h"
#include "base/log.h"
#include "base/output.h"
#include "entry/state.h"
#include "io/reader.h"
#include "valid/valid.h"

namespace tuvex {

namespace {

// Reads fname with no optional section; returns the number of rows.
int read_plain(const char *fname, int *dimension, RAT **rows, int *nel) {
    char none[] = "";
    int *unused_ints = nullptr;
    RAT *unused_rats = nullptr;
    return read_input_file(fname, 0, dimension, rows, nel, none, &unused_ints, none, &unused_ints, none,
                           &unused_rats);
}

// Integral points of the system file between its bounds.
void run_integral_points(const char *fname) {
    lowbds = upbds = nullptr;
    // the bounds live in the call's memory
    struct Clear {
        ~Clear() { lowbds = upbds = nullptr; }
    } clear;
    // writable copies: the reader marks a section name once it has read it
    std::string low = "LOWER_BOUNDS", up = "UPPER_BOUNDS";
    char none[] = "";
    RAT *unused_rats = nullptr;
    points = read_input_file(fname, 0, &dim, &ar1, &nel_ar1, &low[0], &lowbds, &up[0], &upbds, none,
                             &unused_rats);
    sort_eqie_cvce(ar1, points, dim + 2, &equa, &ineq);
    if ((option & OPT_l) != 0) switch_to_long();
    valid_ints(dim, ar1, equa, dim + 2, dim, ar1 + static_cast<ptrdiff_t>(dim + 2) * equa, ineq, dim + 2,
               fname);
}

}  // namespace

int validmain(int argc, char **argv) {
    // The entry point always passes three or four entries; anything less is
    // reported as an error of the call instead of ending the process.
    if (argc < 3) msg("For more information read the manpages about tuvex.\n", "", 0);
    open_log(argc, argv);
    initialize();
    set_I_functions();
    mp_state = -1;
    get_options(&argc, &argv);
    // The validity tools may use long numbers only with automatic precision.
    if (auto_precision) mp_state = 0;

    const char *f1 = argv[0];
    const char *f2 = argc >= 2 && argv[1] != nullptr ? argv[1] : "";
    if ((option & OPT_V) != 0 && has_suffix(f1, ".ieq")) {
        run_integral_points(f1);
        close_log();
        return 0;
    }

    // one system file and one point file, in either order; the system is read first
    const char *sys_file, *poi_file;
    if (has_suffix(f1, ".ieq") && has_suffix(f2, ".poi")) {
        sys_file = f1;
        poi_file = f2;
    } else if (has_suffix(f1, ".poi") && has_suffix(f2, ".ieq")) {
        sys_file = f2;
        poi_file = f1;
    } else {
        msg("invalid format of command line", "", 0);
    }
    ineq = read_plain(sys_file, &dim, &ar1, &nel_ar1);
    int poi_dim = 0;
    points = read_plain(poi_file, &poi_dim, &ar2, &nel_ar2);
    if (poi_dim != dim) msg("dimensions in input files are different", "", 0);
    // l (with automatic precision only): long numbers from here on
    if ((option & OPT_l) != 0) switch_to_long();

    if ((option & OPT_I) != 0) {
        sort_eqie_cvce(ar1, ineq, dim + 2, &equa, &ineq);
        valid_ieqs(dim, ar1, equa + ineq, &equa, &ineq, dim + 2, ar2, points, dim + 1, poi_file);
    } else if ((option & OPT_P) != 0) {
        sort_eqie_cvce(ar2, points, dim + 1, &cone, &conv);
        init_construct_fcpt(1);
        valid_points(0, 0, dim, ar2, points, dim + 1, ar1, ineq, dim + 2, 0);
    } else if ((option & OPT_C) != 0) {
        sort_eqie_cvce(ar2, points, dim + 1, &cone, &conv);
        int rows = ineq;
        init_construct_fcpt(rows);
        sort_eqie_cvce(ar1, rows, dim + 2, &equa, &ineq);
        if (equa > 0) msg("only inequalities are allowed", "", 0);
        points_per_inequality(dim, ar1, ineq, ar2, points);
    } else {
        msg("invalid format of command line", "", 0);
    }
    close_log();
    return 0;
}

}  // namespace tuvex
