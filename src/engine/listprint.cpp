/*
 * Prints list rows in two passes, first measuring the whole range for column widths, then writing
 * row by row.
 */
#include "engine/listprint.h"

#include <vector>

#include "arith/precision.h"
#include "engine/rowstore.h"
#include "io/writeline.h"

namespace tuvex {

void writesys(FILE *f, int first, int end, int n, int flag, const int *map, char relation, int *counter) {
    // Column widths as (numerator, denominator) int pairs; reused between calls.
    static std::vector<int> max;
    const bool aligned = !long_numbers_active();
    if (aligned) {
        // Clears the widths an earlier call left behind; n = 3 gives 6 slots.
        max.assign(2 * static_cast<size_t>(n), 0);
        for (int r = first; r < end; r++) max_vals(max.data(), tuvex_list[r]->row, n);
        width_line(max.data(), n, flag);
    }
    for (int r = first; r < end; r++) {
        (*counter)++;
        // With long numbers active max may still hold an earlier call's widths, so null is passed
        // instead.
        writeline(f, n, tuvex_list[r]->row, flag, aligned ? max.data() : nullptr, relation, map);
    }
}

}  // namespace tuvex
