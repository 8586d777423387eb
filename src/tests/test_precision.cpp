/*
 * Checks the change between 32-bit and long rational arithmetic and that no value is lost on the
 * way. The slots of the work arrays, the scratch values var and the constants RAT_const share one
 * form at a time, named by mp_state, and the arithmetic is called through a table of function
 * pointers that changes with it. An overflow goes to arith_overflow_func, which converts this live
 * set and lets the interrupted operation finish; return_from_mp goes back once the values fit.
 * Results are compared with exact fractions computed separately. Each scenario begins with
 * start(), since mode and table are global.
 */
#include <testthat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "arith/longrat.h"
#include "arith/precision.h"
#include "engine/rowstore.h"
#include "base/log.h"
#include "entry/state.h"
#include "io/writeline.h"
#include "tests/exact.h"

using namespace tuvex;
using namespace exact;

namespace {

const char *const forbidden = "Arithmetic overflow - try again with long integer arithmetic (`-l' option)";

// State 0 is 32-bit arithmetic that may switch, -1 is 32-bit with switching forbidden, and 1 is
// long. The 32-bit table is installed in each case, so start() is called here with 0 or -1 only.
void start(int state) {
    initialize();
    set_I_functions();
    mp_state = state;
}

// cs.ar1 with n slots of the given 32-bit values.
void fill_ar1(Work_arrays &cs, const std::vector<RAT> &values) {
    int n = static_cast<int>(values.size());
    cs.ar1 = RATallo(nullptr, 0, n);
    cs.nel_ar1 = n;
    for (int i = 0; i < n; i++) cs.ar1[i] = values[i];
}

// A slot does not tell which form it is in. Reading it by the wrong one gives a wrong value, so
// mp_state has to be looked at after the operation, not before.
Frac value_of(const RAT &x) { return mp_state == 1 ? big_value(x) : short_value(x); }

// The entries must change together: a mixed table would let one function read slots that another
// wrote in a different form.
bool table_is_long() {
    return RAT_add == L_RAT_add && RAT_sub == L_RAT_sub && RAT_mul == L_RAT_mul && RAT_assign == L_RAT_assign &&
           RAT_row_prim == L_RAT_row_prim && writeline == L_RAT_writeline;
}
bool table_is_32() {
    return RAT_add == I_RAT_add && RAT_sub == I_RAT_sub && RAT_mul == I_RAT_mul && RAT_assign == I_RAT_assign &&
           RAT_row_prim == I_RAT_row_prim && writeline == I_RAT_writeline;
}

// Returns an empty text when f ends normally, so a missing failure shows up as a mismatch.
// Exceptions of other types pass through to the test framework.
template <class F>
std::string failure_text(F f) {
    try {
        f();
    } catch (const failure &e) {
        return e.what();
    }
    return "";
}

}  // namespace

context("precision switching") {
    test_that("slots convert between the two forms") {
        start(0);
        RAT s[3] = {{0, 1}, {-5, 3}, {7, 1}};
        RAT_to_L_RAT(s, 3);
        CATCH_CHECK((s[0].num == 0 && s[0].den == 1));
        // In long form num is no longer the numerator itself, but its sign is still that of the
        // value, and zero keeps num 0. Sign tests therefore work in both forms.
        CATCH_CHECK((s[1].num < 0 && big_value(s[1]) == frac(-5, 3)));
        CATCH_CHECK((s[2].num > 0 && big_value(s[2]) == frac(7, 1)));
        L_RAT_to_RAT(s, 3);
        CATCH_CHECK((s[0].num == 0 && s[0].den == 1 && s[1].num == -5 && s[1].den == 3 && s[2].num == 7 &&
                     s[2].den == 1));

        struct FitCase {
            Frac value;
            int fits;
        };
        // The limit is 2^31 - 1 in size for numerator and denominator alike. So -2^31 is refused,
        // although a 32-bit integer could hold it. 2^32 is included because its low 32 bits are
        // all zero.
        const FitCase cases[] = {
            {Frac(0), 1},
            {frac(-2147483647, 2147483647), 1},
            {frac(2147483648LL, 1), 0},
            {frac(-2147483648LL, 1), 0},
            {frac(1, 2147483648LL), 0},
            {frac(4294967296LL, 1), 0},
            {Frac("100000000000000000000000000000000000000001/3"), 0},
        };
        for (const FitCase &c : cases) {
            RAT x = long_slot(c.value);
            CATCH_CHECK(vals_lt_MAXINT(&x, 1) == c.fits);
        }
        // One value that is too large rejects the whole range, here through its denominator; with
        // a count of 1 it is not looked at.
        RAT row[2] = {long_slot(frac(3, 1)), long_slot(frac(1, 4294967296LL))};
        CATCH_CHECK(vals_lt_MAXINT(row, 2) == 0);
        CATCH_CHECK(vals_lt_MAXINT(row, 1) == 1);
    }

    test_that("an overflow while long arithmetic is forbidden ends the call") {
        start(-1);
        // a log in a named temporary file, since msg closes it
        const char *path = "tuvex-precision-test.log";
        logfile = std::fopen(path, "w");
        std::fputs("earlier lines\n", logfile);
        CATCH_CHECK(failure_text([] {
                        RAT out{0, 1};
                        // 2147483647 + 1 is one more than the largest value a slot can hold.
                        RAT_add(2147483647, 1, 1, 1, &out);
                    }) == forbidden);
        // The pointer must be cleared with the closing, or a later message would write to a closed
        // file.
        CATCH_CHECK(logfile == nullptr);
        std::string logged;
        FILE *f = std::fopen(path, "r");
        for (int c; (c = std::fgetc(f)) != EOF;) logged += static_cast<char>(c);
        std::fclose(f);
        std::remove(path);
        CATCH_CHECK(logged == "earlier lines\n" + std::string(forbidden) + "\n");
        // With no operation to finish, the call still fails in this state instead of switching.
        CATCH_CHECK(failure_text([] { arith_overflow_func(0, nullptr, 0, 0, 0, 0, nullptr); }) == forbidden);
        CATCH_CHECK((mp_state == -1 && table_is_32()));
    }

    test_that("the immediate switch converts the live set in place") {
        Work_arrays cs;
        start(0);
        fill_ar1(cs, {{3, 4}, {0, 1}, {-7, 1}});
        cs.ar2 = cs.ar1;  // an array that is the same block as another is converted once
        cs.nel_ar2 = cs.nel_ar1;
        cs.ar3 = RATallo(nullptr, 0, 2);
        cs.nel_ar3 = 2;
        cs.ar3[0] = {2147483647, 2};
        // var and RAT_const lie outside the work arrays, yet they have to be converted as well,
        // because later operations read them in the current form.
        var[2] = {-1, 9};
        // Operation 0 has no operands: it only switches. cs is not passed, so the arrays must be
        // reached through shared state.
        arith_overflow_func(0, nullptr, 0, 0, 0, 0, nullptr);
        CATCH_CHECK((mp_state == 1 && table_is_long()));
        CATCH_CHECK((big_value(cs.ar1[0]) == frac(3, 4) && cs.ar1[1].num == 0 && big_value(cs.ar1[2]) == frac(-7, 1)));
        CATCH_CHECK(big_value(cs.ar3[0]) == frac(2147483647, 2));
        CATCH_CHECK((RAT_const[0].num == 0 && big_value(RAT_const[1]) == frac(1, 1)));
        CATCH_CHECK(big_value(var[2]) == frac(-1, 9));
        RAT before = cs.ar1[0];
        // A second conversion would take long slots for 32-bit numbers, so this call must leave
        // them alone.
        arith_overflow_func(0, nullptr, 0, 0, 0, 0, nullptr);  // already long: nothing changes
        CATCH_CHECK((cs.ar1[0].num == before.num && cs.ar1[0].den == before.den && mp_state == 1));
        RAT out{0, 0};
        RAT_mul(cs.ar1[0].num, cs.ar1[0].den, cs.ar1[2].num, cs.ar1[2].den, &out);
        CATCH_CHECK(big_value(out) == frac(-21, 4));
    }

    test_that("an overflow in the middle of a row operation finishes the row exactly") {
        Work_arrays cs;
        // Rows a, b and the result row in cs.ar1; an element in the middle of
        // the row overflows in 32 bits.
        enum Op { ADD, SUB_INTO_A, MUL, DOT };
        struct RowCase {
            const char *name;
            Op op;
            std::vector<RAT> a, b;
        };
        // What overflows is 2147483647 + 1, the denominator 65536 * 65537, -2147483647 - 1, or
        // 65536 * 65536 = 2^32. The elements around it fit, so a row has parts done before the
        // switch and parts done after it.
        const RowCase cases[] = {
            {"sum", ADD, {{1, 2}, {2147483647, 1}, {-3, 7}, {5, 1}}, {{1, 3}, {1, 1}, {3, 7}, {2, 3}}},
            {"common denominator", ADD, {{1, 2}, {1, 65536}, {4, 5}}, {{1, 2}, {1, 65537}, {-1, 5}}},
            {"difference", SUB_INTO_A, {{9, 2}, {-2147483647, 1}, {3, 1}}, {{1, 2}, {1, 1}, {2, 1}}},
            {"products", MUL, {{3, 1}, {65536, 1}, {-65536, 7}, {1, 2}}, {{2, 5}, {65536, 1}, {65536, 11}, {7, 1}}},
            {"scalar product", DOT, {{3, 1}, {65536, 1}, {1, 2}}, {{2, 1}, {65536, 1}, {5, 1}}},
        };
        for (const RowCase &c : cases) {
            CATCH_INFO(c.name);
            start(0);
            int n = static_cast<int>(c.a.size());
            std::vector<RAT> all = c.a;
            all.insert(all.end(), c.b.begin(), c.b.end());
            // Room for a, b and the result row, plus slot 3n for the scalar product. The results
            // must lie in cs.ar1, because an overflow can only be finished when its target is in
            // the live set.
            all.resize(3 * n + 1, RAT{0, 1});
            fill_ar1(cs, all);
            RAT *a = cs.ar1, *b = cs.ar1 + n, *out = cs.ar1 + 2 * n;
            // The expected values come from the case table, since the slots in cs.ar1 change form
            // or are overwritten during the operation.
            std::vector<Frac> want(n);
            Frac dot;
            for (int i = 0; i < n; i++) {
                Frac x = short_value(c.a[i]), y = short_value(c.b[i]);
                want[i] = c.op == ADD ? Frac(x + y) : c.op == SUB_INTO_A ? Frac(x - y) : Frac(x * y);
                dot += x * y;
            }
            RAT *result = out;
            // SUB_INTO_A writes over its own operand, so at the switch the first elements are
            // already differences while the rest are still inputs. In the MUL loop RAT_mul is
            // looked up anew for each element, so the elements after the overflow use the long
            // version.
            if (c.op == ADD) row_add(a, b, out, n);
            else if (c.op == SUB_INTO_A) row_sub(a, b, result = a, n);
            else if (c.op == MUL)
                for (int i = 0; i < n; i++) RAT_mul(a[i].num, a[i].den, b[i].num, b[i].den, &out[i]);
            else vecpr(a, b, &cs.ar1[3 * n], n);
            CATCH_CHECK((mp_state == 1 && table_is_long()));
            bool ok = true;
            if (c.op == DOT) {
                ok = big_value(cs.ar1[3 * n]) == dot;
            } else {
                for (int i = 0; i < n; i++) ok = ok && big_value(result[i]) == want[i];
                // The second operand must keep its value, though its slots are now in long form.
                for (int i = 0; i < n; i++) ok = ok && big_value(b[i]) == short_value(c.b[i]);
            }
            CATCH_CHECK(ok);
        }

        // scaling a row by one of its entries: the second product overflows
        start(0);
        // Dividing by 1/65536 multiplies by 65536: 1, 2^32, 196608, 0. The divisor is the row's
        // own first slot, which becomes 1 before the overflow, so its old value has to be kept for
        // the rest.
        fill_ar1(cs, {{1, 65536}, {65536, 1}, {3, 1}, {0, 1}});
        RAT_row_prim(cs.ar1, cs.ar1, &cs.ar1[0], 4);
        CATCH_CHECK((big_value(cs.ar1[0]) == frac(1, 1) && big_value(cs.ar1[1]) == frac(4294967296LL, 1)));
        CATCH_CHECK((big_value(cs.ar1[2]) == frac(196608, 1) && cs.ar1[3].num == 0 && mp_state == 1));

        // scal_mul and eqie_satisfied through a switch
        start(0);
        // 46341 is the smallest whole number whose square, 2147488281, exceeds 2^31 - 1.
        fill_ar1(cs, {{46341, 1}, {1, 1}, {46341, 1}, {-1, 1}, {0, 1}, {0, 1}, {0, 1}});
        scal_mul(&cs.ar1[0], cs.ar1 + 1, cs.ar1 + 4, 3);
        CATCH_CHECK((big_value(cs.ar1[4]) == frac(46341, 1) && big_value(cs.ar1[5]) == frac(2147488281LL, 1)));
        CATCH_CHECK(big_value(cs.ar1[6]) == frac(-46341, 1));
        start(0);
        fill_ar1(cs, {{65536, 1}, {1, 1}, {-1, 1}, {65536, 1}, {1, 1}});  // row (65536, 1 | -1), point (65536, 1)
        CATCH_CHECK(eqie_satisfied(cs.ar1, cs.ar1 + 3, 2, 1) == 0);
        // var[1] keeps right-hand side minus product: -1 - (65536 * 65536 + 1) = -4294967298.
        CATCH_CHECK(big_value(var[1]) == frac(-4294967298LL, 1));
    }

    test_that("random rows through a switch agree with an exact reference") {
        Work_arrays cs;
        // The fixed seed makes the rounds repeatable.
        Source src(2718);
        bool ok = true;
        int switched = 0;
        // Mixes zeros, values next to the 32-bit limit, middle values whose products fall on both
        // sides of it, and small ones. Numerator and denominator stay within 32 bits, so the casts
        // at the end lose nothing.
        auto random_value = [&src](bool small_den) -> RAT {
            int pick = src.below(6);
            int64_t num;
            if (pick == 0) num = 0;
            else if (pick == 1) num = 2147483647 - src.below(3);
            else if (pick == 2) num = 40000 + src.below(60000);
            else num = static_cast<int64_t>(src.rng() % 2000) - 1000;
            if (src.below(2) == 0) num = -num;
            int64_t den = small_den ? 1 + src.below(12) : (src.below(3) == 0 ? 65536 + src.below(9) : 1 + src.below(30));
            Frac f = frac(num, den);
            return {static_cast<int32_t>(f.get_num().get_si()), static_cast<int32_t>(f.get_den().get_si())};
        };
        for (int round = 0; round < 1500 && ok; round++) {
            start(0);
            int n = 1 + src.below(7);
            int op = src.below(4);
            std::vector<RAT> all(3 * n + 1, RAT{0, 1});
            for (int i = 0; i < 2 * n; i++) all[i] = random_value(op == 3);
            fill_ar1(cs, all);
            RAT *a = cs.ar1, *b = cs.ar1 + n, *out = cs.ar1 + 2 * n;
            std::vector<Frac> want(n);
            Frac dot;
            for (int i = 0; i < n; i++) {
                Frac x = short_value(all[i]), y = short_value(all[n + i]);
                want[i] = op == 0 ? Frac(x + y) : op == 1 ? Frac(x - y) : Frac(x * y);
                dot += x * y;
            }
            if (op == 0) row_add(a, b, out, n);
            else if (op == 1) row_sub(a, b, out, n);
            else if (op == 2) scal_mul(&b[0], a, out, n);
            else vecpr(a, b, &cs.ar1[3 * n], n);
            // scal_mul multiplies by the one factor b[0], so the elementwise products computed
            // above are replaced. The factor is read from all, which the switch does not touch.
            if (op == 2)
                for (int i = 0; i < n; i++) want[i] = short_value(all[n]) * short_value(all[i]);
            if (op == 3) ok = value_of(cs.ar1[3 * n]) == dot;
            else
                for (int i = 0; i < n; i++) ok = ok && value_of(out[i]) == want[i];
            // This holds in one direction only: a result too large for 32 bits proves a switch,
            // but a result that fits may also follow one, when a value on the way overflowed.
            bool fits = true;
            for (int i = 0; i < n; i++) {
                const Frac &w = op == 3 ? dot : want[i];
                fits = fits && bits(w) <= 31;
            }
            if (mp_state == 1) switched++;
            // a result that does not fit 32 bits must have switched
            ok = ok && (fits || mp_state == 1);
            if (!ok) CATCH_INFO("round " << round << " op " << op << " n " << n);
        }
        CATCH_CHECK(ok);
        // Without this bound the test could pass with hardly any round reaching the switch.
        CATCH_CHECK(switched > 300);
    }

    test_that("a 32-bit overflow that cannot be finished exactly ends the call") {
        Work_arrays cs;
        start(0);
        fill_ar1(cs, {{1, 1}});
        // the result slot lies outside the live set: no switch
        CATCH_CHECK(failure_text([] {
                        // local belongs to no work array, so its converted value could not be
                        // delivered, and the call must fail with mode and table unchanged.
                        RAT local{0, 1};
                        I_RAT_mul(65536, 1, 65536, 1, &local);
                    }) == "Arithmetic overflow !");
        CATCH_CHECK((mp_state == 0 && table_is_32() && cs.ar1[0].num == 1));
        // a direct 32-bit call while long arithmetic is active
        arith_overflow_func(0, nullptr, 0, 0, 0, 0, nullptr);
        // Here the target is in the live set, but the mode is already long, so there is nothing to
        // switch to. The slot must keep its value 1.
        CATCH_CHECK(failure_text([&] { I_RAT_mul(65536, 1, 65536, 1, &cs.ar1[0]); }) == "Arithmetic overflow !");
        CATCH_CHECK((mp_state == 1 && big_value(cs.ar1[0]) == frac(1, 1)));
    }

    test_that("return_from_mp comes back only when every value fits") {
        Work_arrays cs;
        start(0);
        fill_ar1(cs, {{65536, 1}, {32768, 1}, {-3, 5}, {0, 1}});
        RAT_mul(cs.ar1[0].num, cs.ar1[0].den, cs.ar1[1].num, cs.ar1[1].den, &cs.ar1[3]);  // 2^31: switches
        CATCH_CHECK((mp_state == 1 && big_value(cs.ar1[3]) == frac(2147483648LL, 1)));
        // A refusal has to leave everything in long form, including the values that would fit.
        CATCH_CHECK(return_from_mp() == 0);
        CATCH_CHECK((mp_state == 1 && table_is_long() && cs.ar1[2].num < 0 && cs.ar1[3].num > 0));

        RAT_mul(cs.ar1[3].num, cs.ar1[3].den, cs.ar1[3].num, cs.ar1[3].den, &cs.ar1[0]);  // 2^62
        CATCH_CHECK(return_from_mp() == 0);
        // Brings slot 3 down to 2^31 - 1, the largest value that fits; the next line replaces the
        // 2^62 in slot 0 by 1.
        RAT_sub(cs.ar1[3].num, cs.ar1[3].den, RAT_const[1].num, RAT_const[1].den, &cs.ar1[3]);
        RAT_assign(&cs.ar1[0], &RAT_const[1]);
        // Scratch values do not block the return. This one, (2^31 - 1)^2, cannot be carried over,
        // so var[3] is reset to 0/1 below.
        RAT_mul(cs.ar1[3].num, cs.ar1[3].den, cs.ar1[3].num, cs.ar1[3].den, &var[3]);  // a scratch value too large
        CATCH_CHECK(return_from_mp() == 1);
        CATCH_CHECK((mp_state == 0 && table_is_32()));
        CATCH_CHECK((cs.ar1[0].num == 1 && cs.ar1[0].den == 1 && cs.ar1[1].num == 32768 && cs.ar1[2].num == -3 &&
                     cs.ar1[2].den == 5 && cs.ar1[3].num == 2147483647 && cs.ar1[3].den == 1));
        CATCH_CHECK((RAT_const[0].num == 0 && RAT_const[0].den == 1 && RAT_const[1].num == 1 &&
                     RAT_const[1].den == 1));
        CATCH_CHECK((var[3].num == 0 && var[3].den == 1));

        // a later overflow switches again
        RAT_add(cs.ar1[3].num, cs.ar1[3].den, cs.ar1[3].num, cs.ar1[3].den, &cs.ar1[0]);
        // 2 * (2^31 - 1) = 4294967294, so coming back does not rule out another switch.
        CATCH_CHECK((mp_state == 1 && big_value(cs.ar1[0]) == frac(4294967294LL, 1)));

        start(-1);  // outside long arithmetic nothing happens
        // The result 1 means that 32-bit arithmetic is in force, so it is also the answer when
        // there was nothing to undo.
        CATCH_CHECK(return_from_mp() == 1);
        CATCH_CHECK((mp_state == -1 && table_is_32()));
    }
}
