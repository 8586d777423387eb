#include "engine/rowstore.h"
#include "entry/modes.h"
#include "entry/state.h"
#include "io/reader.h"
#include "rlists/lists.h"

namespace tuvex {

void readback_mode(const char *file, bool ieq_file) {
    char none[] = "";
    if (ieq_file) {
        // The order is read (and checked) with the file but not returned.
        char order_name[] = "ELIMINATION_ORDER";
        int *order = nullptr;
        int count = read_input_file(file, 0, &dim, &ar1, &nel_ar1, order_name, &order, none, nullptr, none,
                                    nullptr);
        constructIeqSexp(dim, count, ar1, nel_ar1, ar6, nel_ar6, order);
    } else {
        points = read_input_file(file, 0, &dim, &ar1, &nel_ar1, none, nullptr, none, nullptr, none, nullptr);
        constructPoiSexp(dim, points, ar1, nel_ar1);
    }
}

}  // namespace tuvex
