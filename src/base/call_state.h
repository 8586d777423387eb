// The part of the per-call state every floor reads: the option bits of the
// call, the counts of the current system or point set, and the precision
// policy.
#pragma once

#include <cstdint>

namespace tuvex {

// Option bits of the letters.
enum : uint32_t {
    OPT_p = 0x1,
    OPT_ABSOLUTE = 0x4,  // no letter; tested by the strong validity test, never set
    OPT_v = 0x8,
    OPT_s = 0x10,
    OPT_c = 0x20,
    OPT_F = 0x40,
    OPT_D = 0x80,
    OPT_S = 0x100,
    OPT_C = 0x200,
    OPT_P = 0x400,
    OPT_I = 0x800,
    OPT_V = 0x1000,
    OPT_T = 0x2000,
    OPT_o = 0x4000,
    OPT_l = 0x8000,
    OPT_R = 0x10000,
};

// The counts and option bits of one call, the ground part of the call's
// state (the whole of it is assembled by the door, entry/call.h). Every
// function that reads them takes this part, or a part built on it, as a
// parameter; a call starts with a fresh object and nothing survives it.
struct Call_counts {
    uint32_t option = 0;           // option bits of the call
    uint32_t allowed_options = 0;  // mask the option bits must fit

    int dim = 0;     // variables or coordinates of the current system
    int ineq = 0;    // inequalities of the current system
    int equa = 0;    // equations of the current system
    int points = 0;  // points (or rows) of the current input
    int conv = 0;    // conv-points
    int cone = 0;    // cone-points

    // Facet enumeration drops the conv-points that cannot be vertices before
    // it builds the tableau (same results, far fewer columns). Set by the
    // door before it runs a driver: on in the command-line tool and the R
    // door, off in the file interface, so that its log stays as it always was.
    bool drop_interior_points = false;
    // Precision policy of the call, set by the door before it runs a driver.
    // false (the file interface): 32-bit numbers, and an overflow ends the
    // call unless option l asks for long numbers. true (the package's own R
    // door and the command-line tool): an overflow switches to long numbers,
    // numbers of any size are read, and l means long numbers from the start
    // in every mode.
    bool auto_precision = false;
    // Dimension of the first file read in the call, -1 before.
    int input_dimension = -1;
};

// True when the name ends in the four characters of suffix (".poi" or ".ieq").
bool has_suffix(const char *name, const char *suffix);

}  // namespace tuvex
