#include "arith/precision.h"
#include "arith/rational.h"
#include "entry/drivers.h"
#include "entry/log.h"
#include "entry/output.h"
#include "entry/state.h"

namespace tuvex {

int tuvexmain(int argc, char **argv) {
    open_log(argc, argv);
    init_total_time();
    initialize();
    get_options(&argc, &argv);
    set_I_functions();
    mp_state = -1;

    const char *file = argv[0];
    bool ieq_file = has_suffix(file, ".ieq");
    if (!ieq_file && !has_suffix(file, ".poi")) msg("invalid format of command line (no .poi or .ieq)", "", 0);

    msg("invalid format of command line", "", 0);
}

}  // namespace tuvex
