#include "rlists/value.h"

namespace tuvex {

Value IEQPOI;

}  // namespace tuvex
