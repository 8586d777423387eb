// The integral-point walk's part of the call's state.
#pragma once

#include <cstdint>
#include <vector>

#include "arith/rational.h"

namespace tuvex {

struct Integral_walk {
    // Bounds of the walk, filled by the reader (null: not given).
    int *lowbds = nullptr;
    int *upbds = nullptr;
    // The walk's view of the system: equation rows (eqar, neq rows of eqrl
    // slots, ending at ubea), inequality rows (iear, nie, ierl, ubia), and
    // the dimension (eqdim = iedim).
    RAT *eqar = nullptr, *iear = nullptr;
    const RAT *ubea = nullptr, *ubia = nullptr;
    int neq = 0, eqrl = 0, nie = 0, ierl = 0, eqdim = 0, iedim = 0;
    // Current point, points accepted, nodes visited, coordinates stored.
    std::vector<int32_t> integ;
    int intnum = 0;
    int64_t reknum = 0;
    int valintLength = 0;
    // The one scratch value of the walk, a slot of the live set while it runs.
    RAT *walk_scratch = nullptr;
};

}  // namespace tuvex
