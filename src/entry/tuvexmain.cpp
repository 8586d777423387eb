#include "arith/precision.h"
#include "arith/rational.h"
#include "entry/drivers.h"
#include "base/log.h"
#include "entry/modes.h"
#include "base/output.h"
#include "entry/state.h"

namespace tuvex {

int tuvexmain(Call_state &cs, int argc, char **argv) {
    open_log(argc, argv);
    init_total_time();
    initialize();
    get_options(cs, &argc, &argv);
    set_I_functions();
    // An overflow ends the call only where long numbers are neither automatic
    // nor asked for; with l every step, from the first, may switch.
    mp_state = cs.auto_precision || (cs.option & OPT_l) != 0 ? 0 : -1;

    // An input name that starts with '-' is taken as an option word, which
    // can leave no file name at all.
    if (argc < 1 || argv[0] == nullptr) msg("invalid format of command line", "", 0);
    const char *file = argv[0];
    bool ieq_file = has_suffix(file, ".ieq");
    if (!ieq_file && !has_suffix(file, ".poi")) msg("invalid format of command line (no .poi or .ieq)", "", 0);
    if ((cs.option & OPT_S) != 0 && ieq_file) {
        flush_sink();
        tuvex_log("outfname = %s.ieq\n", file);
        flush_log();
    }

    // The first matching row selects the mode; read-back takes precedence
    // over the mode letter it accompanies.
    if ((cs.option & OPT_R) != 0) readback_mode(cs, file, ieq_file);
    else if ((cs.option & OPT_F) != 0 && ieq_file) projection_mode(cs, file);
    else if ((cs.option & OPT_S) != 0) sort_mode(cs, file, ieq_file);
    else if ((cs.option & OPT_D) != 0 && !ieq_file) dimension_mode(cs, file);
    else if ((cs.option & OPT_T) != 0 && !ieq_file) facet_mode(cs, file);
    else if ((cs.option & OPT_T) != 0) vertex_mode(cs, file);
    else msg("invalid format of command line", "", 0);

    close_log();
    return 0;
}

}  // namespace tuvex
