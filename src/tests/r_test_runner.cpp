// Entry of the C++ unit tests (run from tests/testthat/test-cpp.R).
#define TESTTHAT_TEST_RUNNER
#include <testthat.h>
