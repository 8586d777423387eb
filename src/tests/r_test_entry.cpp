// The guard of the .Call doors against nested calls.
#include <testthat.h>

#include <cstring>

#include "entry/r_entry.h"

using namespace tuvex;

context("call guard") {
    test_that("a call nested in a running one fails at once; the running one goes on") {
        bool inner_failed = false;
        bool outer_failed = failed_call([&] {
            inner_failed = failed_call([] {});
            CATCH_CHECK(std::strcmp(r_error_text, "the library is still running a call (calls cannot be nested)") == 0);
        });
        CATCH_CHECK(inner_failed);
        CATCH_CHECK_FALSE(outer_failed);
        CATCH_CHECK_FALSE(call_running);
        CATCH_CHECK(failed_call([] { msg("some failure", "", 0); }));
        CATCH_CHECK_FALSE(call_running);  // released on the failing path too
        CATCH_CHECK_FALSE(failed_call([] {}));
    }
}
