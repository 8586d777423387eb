// The per-call state every part of the engine reads: the option bits of the
// call, the counts of the current system or point set, and the precision
// policy. The doors set them through the drivers (entry/state.h) at the
// start of every call.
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

extern uint32_t option;           // option bits of the call
extern uint32_t allowed_options;  // mask the option bits must fit

extern int dim;     // variables or coordinates of the current system; kept until the reader sets it
extern int ineq;    // inequalities of the current system
extern int equa;    // equations of the current system
extern int points;  // points (or rows) of the current input
extern int conv;    // conv-points
extern int cone;    // cone-points

// Facet enumeration drops the conv-points that cannot be vertices before it
// builds the tableau (same results, far fewer columns). Set by the door
// before it runs a driver: on in the command-line tool and the R door, off
// in the file interface, so that its log stays as it always was.
extern bool drop_interior_points;
// Precision policy of the call, set by the door before it runs a driver.
// false (the file interface): 32-bit numbers, and an overflow ends the call
// unless option l asks for long numbers. true (the package's own R door and
// the command-line tool): an overflow switches to long numbers, numbers of
// any size are read, and l means long numbers from the start in every mode.
extern bool auto_precision;
// Dimension of the first file read in the call, -1 before.
extern int input_dimension;

// True when the name ends in the four characters of suffix (".poi" or ".ieq").
bool has_suffix(const char *name, const char *suffix);

}  // namespace tuvex
