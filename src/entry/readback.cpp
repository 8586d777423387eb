/*
 * Reads a file and hands its rows straight to a result builder, with no elimination or sorting in
 * between. Inequality and point files share the reader but differ in the section asked for and in
 * the builder.
 */
#include "engine/rowstore.h"
#include "entry/modes.h"
#include "entry/state.h"
#include "io/reader.h"
#include "rlists/lists.h"

namespace tuvex {

void readback_mode(Call_state &cs, const char *file, bool ieq_file) {
    char none[] = "";
    if (ieq_file) {
        // The order is read (and checked) with the file but not returned.
        char order_name[] = "ELIMINATION_ORDER";
        // Null stands for a file without an order line.
        int *order = nullptr;
        int count = read_input_file(cs, file, 0, &cs.dim, &cs.ar1, &cs.nel_ar1, order_name, &order, none, nullptr, none,
                                    nullptr);
        constructIeqSexp(cs, cs.dim, count, cs.ar1, cs.nel_ar1, cs.ar6, cs.nel_ar6, order);
    } else {
        cs.points = read_input_file(cs, file, 0, &cs.dim, &cs.ar1, &cs.nel_ar1, none, nullptr, none, nullptr, none, nullptr);
        constructPoiSexp(cs, cs.dim, cs.points, cs.ar1, cs.nel_ar1);
    }
}

}  // namespace tuvex
