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
int read_plain(Call_state &cs, const char *fname, int *dimension, RAT **rows, int *nel) {
    char none[] = "";
    int *unused_ints = nullptr;
    RAT *unused_rats = nullptr;
    return read_input_file(cs, fname, 0, dimension, rows, nel, none, &unused_ints, none, &unused_ints, none,
                           &unused_rats);
}

// Integral points of the system file between its bounds.
void run_integral_points(Call_state &cs, const char *fname) {
    // writable copies: the reader marks a section name once it has read it
    std::string low = "LOWER_BOUNDS", up = "UPPER_BOUNDS";
    char none[] = "";
    RAT *unused_rats = nullptr;
    cs.points = read_input_file(cs, fname, 0, &cs.dim, &cs.ar1, &cs.nel_ar1, &low[0], &cs.lowbds, &up[0], &cs.upbds, none,
                             &unused_rats);
    sort_eqie_cvce(cs.ar1, cs.points, cs.dim + 2, &cs.equa, &cs.ineq);
    if ((cs.option & OPT_l) != 0) switch_to_long();
    valid_ints(cs, cs.dim, cs.ar1, cs.equa, cs.dim + 2, cs.dim, cs.ar1 + static_cast<ptrdiff_t>(cs.dim + 2) * cs.equa, cs.ineq, cs.dim + 2,
               fname);
}

}  // namespace

int validmain(Call_state &cs, int argc, char **argv) {
    // The entry point always passes three or four entries; anything less is
    // reported as an error of the call instead of ending the process.
    if (argc < 3) msg("For more information read the manpages about tuvex.\n", "", 0);
    open_log(argc, argv);
    initialize();
    set_I_functions();
    mp_state = -1;
    get_options(cs, &argc, &argv);
    // The validity tools may use long numbers only with automatic precision.
    if (cs.auto_precision) mp_state = 0;

    const char *f1 = argv[0];
    const char *f2 = argc >= 2 && argv[1] != nullptr ? argv[1] : "";
    if ((cs.option & OPT_V) != 0 && has_suffix(f1, ".ieq")) {
        run_integral_points(cs, f1);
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
    cs.ineq = read_plain(cs, sys_file, &cs.dim, &cs.ar1, &cs.nel_ar1);
    int poi_dim = 0;
    cs.points = read_plain(cs, poi_file, &poi_dim, &cs.ar2, &cs.nel_ar2);
    if (poi_dim != cs.dim) msg("dimensions in input files are different", "", 0);
    // l (with automatic precision only): long numbers from here on
    if ((cs.option & OPT_l) != 0) switch_to_long();

    if ((cs.option & OPT_I) != 0) {
        sort_eqie_cvce(cs.ar1, cs.ineq, cs.dim + 2, &cs.equa, &cs.ineq);
        valid_ieqs(cs, cs.dim, cs.ar1, cs.equa + cs.ineq, &cs.equa, &cs.ineq, cs.dim + 2, cs.ar2, cs.points, cs.dim + 1, poi_file);
    } else if ((cs.option & OPT_P) != 0) {
        sort_eqie_cvce(cs.ar2, cs.points, cs.dim + 1, &cs.cone, &cs.conv);
        init_construct_fcpt(cs, 1);
        valid_points(cs, 0, 0, cs.dim, cs.ar2, cs.points, cs.dim + 1, cs.ar1, cs.ineq, cs.dim + 2, 0);
    } else if ((cs.option & OPT_C) != 0) {
        sort_eqie_cvce(cs.ar2, cs.points, cs.dim + 1, &cs.cone, &cs.conv);
        int rows = cs.ineq;
        init_construct_fcpt(cs, rows);
        sort_eqie_cvce(cs.ar1, rows, cs.dim + 2, &cs.equa, &cs.ineq);
        if (cs.equa > 0) msg("only inequalities are allowed", "", 0);
        points_per_inequality(cs, cs.dim, cs.ar1, cs.ineq, cs.ar2, cs.points);
    } else {
        msg("invalid format of command line", "", 0);
    }
    close_log();
    return 0;
}

}  // namespace tuvex
