#include "base/call_state.h"

#include <cstring>

namespace tuvex {

uint32_t option = 0;
uint32_t allowed_options = 0;
int dim = 0;
int ineq = 0;
int equa = 0;
int points = 0;
int conv = 0;
int cone = 0;
bool drop_interior_points = false;
bool auto_precision = false;
int input_dimension = -1;

bool has_suffix(const char *name, const char *suffix) {
    size_t n = std::strlen(name);
    return n >= 4 && std::strcmp(name + n - 4, suffix) == 0;
}

}  // namespace tuvex
