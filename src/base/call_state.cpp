/*
 * Matches a name's last four characters; a shorter name never matches.
 */
#include "base/call_state.h"

#include <cstring>

namespace tuvex {

bool has_suffix(const char *name, const char *suffix) {
    size_t n = std::strlen(name);
    return n >= 4 && std::strcmp(name + n - 4, suffix) == 0;
}

}  // namespace tuvex
