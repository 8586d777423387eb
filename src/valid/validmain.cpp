#include "arith/precision.h"
#include "arith/rational.h"
#include "entry/drivers.h"
#include "entry/log.h"
#include "entry/output.h"
#include "entry/state.h"

namespace tuvex {

int validmain(int argc, char **argv) {
    // The entry point always passes three or four entries; anything less is
    // reported as an error of the call instead of ending the process.
    if (argc < 3) msg("For more information read the manpages about tuvex.\n", "", 0);
    open_log(argc, argv);
    initialize();
    set_I_functions();
    mp_state = -1;
    get_options(&argc, &argv);

    msg("invalid format of command line", "", 0);
}

}  // namespace tuvex
