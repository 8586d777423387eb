#include "entry/state.h"

#include <cstring>

#include "arith/longrat.h"
#include "arith/precision.h"
#include "arith/rational.h"
#include "engine/rowstore.h"
#include "base/log.h"

namespace tuvex {

void initialize() {
    // No long value survives the reset, so the arithmetic is 32-bit again.
    reset_long_values();
    set_I_functions();
    mp_state = -1;
    reset_constants();
}

namespace {

// Letter table: option bit, and the mask a mode letter installs (0 for the
// lower-case letters, which leave the mask alone).
struct Letter {
    char letter;
    uint32_t bit;
    uint32_t mask;
};

constexpr Letter letters[] = {
    {'C', OPT_C, 0x200},  {'D', OPT_D, 0x8081}, {'F', OPT_F, 0x8061}, {'I', OPT_I, 0x808},
    {'P', OPT_P, 0x400},  {'R', OPT_R, 0x14000}, {'S', OPT_S, 0x110}, {'T', OPT_T, 0xe03d},
    {'V', OPT_V, 0x1000}, {'c', OPT_c, 0},       {'l', OPT_l, 0},     {'o', OPT_o, 0},
    {'p', OPT_p, 0},      {'s', OPT_s, 0},       {'v', OPT_v, 0},
};

}  // namespace

void get_options(Call_state &cs, int *argc, char ***argv) {
    cs.option = 0;
    cs.allowed_options = 0;
    while (--(*argc) > 0 && (*++(*argv))[0] == '-') {
        for (const char *c = (**argv) + 1; *c != '\0'; c++) {
            const Letter *found = nullptr;
            for (const Letter &l : letters)
                if (l.letter == *c) found = &l;
            if (found == nullptr) msg("invalid command line", "", 0);
            cs.option |= found->bit;
            if (found->letter == 'R') cs.allowed_options |= found->mask;
            else if (found->mask != 0) cs.allowed_options = found->mask;
        }
    }
    if (cs.auto_precision) cs.allowed_options |= OPT_l;
    if ((cs.option & ~cs.allowed_options) != 0) msg("invalid command line (option & ~allowed_options)", "", 0);
}

}  // namespace tuvex
