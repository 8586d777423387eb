// The guard of the .Call doors against nested calls.
#include <testthat.h>

#include <cstring>

#include "entry/r_entry.h"

using namespace tuvex;

context("call guard") {
    test_that("a call nested in a running one fails at once; the running one goes on") {
        bool inner_failed = false;
        // The outer failed_call holds the guard while its body runs. The inner body is empty, so a
        // true result there can come from nothing but the nesting.
        bool outer_failed = failed_call([&] {
            inner_failed = failed_call([] {});
            CATCH_CHECK(std::strcmp(r_error_text, "the library is still running a call (calls cannot be nested)") == 0);
        });
        CATCH_CHECK(inner_failed);
        CATCH_CHECK_FALSE(outer_failed);
        CATCH_CHECK_FALSE(call_running);
        CATCH_CHECK(failed_call([] { msg("some failure", "", 0); }));
        CATCH_CHECK_FALSE(call_running);  // released on the failing path too
        // An empty body succeeds right after a failing one, so an earlier failure doesn't stick to
        // the next call.
        CATCH_CHECK_FALSE(failed_call([] {}));
    }

    test_that("a door's call nested in a running one leaves the running call's state alone") {
        long held = 0, after = 0;
        bool inner_failed = false;
        Call_outcome outer = run_call([&](Call_state &cs) {
            cs.nel_ar1 = 100;
            cs.ar1 = RATallo(nullptr, 0, cs.nel_ar1);
            // Taken once ar1 has its 100 slots. A refused nested call that still ran the usual
            // setup or cleanup would change total_size before it is read again.
            held = total_size;
            inner_failed = run_call([](Call_state &) {}).failed;
            after = total_size;
            // Reads nel_ar1 after the nested call, so the expected result {100} shows that the
            // state object kept its fields too.
            cs.IEQPOI = Value::integer_vector({cs.nel_ar1});
        });
        CATCH_CHECK(inner_failed);
        CATCH_CHECK(after == held);  // the running call's array is still held
        CATCH_CHECK_FALSE(outer.failed);
        CATCH_CHECK(outer.result.ints == std::vector<int>{100});
        CATCH_CHECK_FALSE(call_running);
    }
}

context("failure kinds") {
    test_that("msg throws the kind its message names, with the place of a file error") {
        struct Case {
            const char *format, *text;
            int number;
            const char *kind;
        };
        const Case cases[] = {
            {"Arithmetic overflow - try again with long integer arithmetic (`-l' option)", "", 0, "overflow"},
            {"allocation of new space failed", "", 0, "allocation"},
            {"reallocation of space failed", "", 0, "allocation"},
            {"interrupted by the user", "", 0, "interrupted"},
            {"%s, line %i : invalid format", "a.poi", 3, "input"},
            {"no valid point known ", "", 0, "input"},
        };
        for (const Case &c : cases) {
            CATCH_INFO(c.format);
            CATCH_CHECK(failed_call([&] { msg(c.format, c.text, c.number); }));
            CATCH_CHECK(std::strcmp(r_error_kind, c.kind) == 0);
        }
        CATCH_CHECK((r_error_file.empty() && r_error_line == 0));
        failed_call([] { msg("%s, line %i : line too long ", "b.ieq", 7); });
        CATCH_CHECK((r_error_file == "b.ieq" && r_error_line == 7 && r_error_detail == "line too long "));
        CATCH_CHECK(std::strcmp(r_error_text, "b.ieq, line 7 : line too long ") == 0);
    }
}
