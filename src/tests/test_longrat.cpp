#include <testthat.h>

#include <string>
#include <vector>

#include "arith/longrat.h"
#include "arith/precision.h"
#include "engine/rowstore.h"
#include "entry/state.h"
#include "tests/exact.h"

using namespace tuvex;
using namespace exact;

namespace {

void start_long() {
    initialize();
    set_I_functions();
    mp_state = 0;
    arith_overflow_func(0, nullptr, 0, 0, 0, 0, nullptr);
}

// n long slots of ar1 holding the values.
RAT *fill(const std::vector<Frac> &values) {
    int n = static_cast<int>(values.size());
    ar1 = RATallo(nullptr, 0, n);
    nel_ar1 = n;
    for (int i = 0; i < n; i++) long_store(&ar1[i], values[i].get_mpq_t());
    return ar1;
}

// Whether the header of every slot has the sign of its value.
bool headers_match(const RAT *x, int n) {
    for (int i = 0; i < n; i++) {
        int s = x[i].num == 0 ? 0 : sgn(big_value(x[i]));
        if ((x[i].num > 0) - (x[i].num < 0) != s) return false;
    }
    return true;
}

}  // namespace

context("long rationals") {
    test_that("random operands of any size agree with GMP, operands aliased or not") {
        Source src(4242);
        bool ok = true;
        for (int round = 0; round < 3000 && ok; round++) {
            start_long();
            int max_bits = round % 3 == 0 ? 20 : round % 3 == 1 ? 200 : 3000;
            Frac a = src.below(8) == 0 ? Frac(0) : src.rational(max_bits);
            Frac b = src.below(8) == 0 ? Frac(0) : src.below(6) == 0 ? a : src.rational(max_bits);
            int op = src.below(3);
            rat_binop f = op == 0 ? L_RAT_add : op == 1 ? L_RAT_sub : L_RAT_mul;
            Frac want = op == 0 ? Frac(a + b) : op == 1 ? Frac(a - b) : Frac(a * b);
            RAT *x = fill({a, b, src.rational(40)});
            int target = src.below(3);  // into a, into b, or into a third slot with a value of its own
            f(x[0].num, x[0].den, x[1].num, x[1].den, &x[target]);
            ok = big_value(x[target]) == want && headers_match(x, 3);
            if (target != 0) ok = ok && big_value(x[0]) == a;
            if (target != 1) ok = ok && big_value(x[1]) == b;
            if (!ok) CATCH_INFO("round " << round << " op " << op << " target " << target);
        }
        CATCH_CHECK(ok);
    }

    test_that("assignment copies deeply and zero releases the value") {
        start_long();
        RAT *x = fill({frac(3, 4), Frac("123456789012345678901234567890/7"), Frac(0)});
        L_RAT_assign(&x[2], &x[1]);
        CATCH_CHECK(lrat_handle(x[2]) != lrat_handle(x[1]));
        L_RAT_mul(x[1].num, x[1].den, x[0].num, x[0].den, &x[1]);
        CATCH_CHECK(big_value(x[2]) == Frac("123456789012345678901234567890/7"));
        L_RAT_sub(x[2].num, x[2].den, x[2].num, x[2].den, &x[2]);
        CATCH_CHECK((x[2].num == 0 && x[2].den == 1));
        L_RAT_sub(x[2].num, x[2].den, x[0].num, x[0].den, &x[2]);  // 0 - x
        CATCH_CHECK((big_value(x[2]) == frac(-3, 4) && x[2].num < 0));
    }

    test_that("row_prim scales by the factor or makes the row primitive") {
        struct Case {
            const char *name;
            std::vector<Frac> row;
            int factor;  // an entry of the row, or -1 for a primitive row
            std::vector<Frac> want;
        };
        const Frac huge("170141183460469231731687303715884105727");  // 2^127 - 1, a prime
        const Case cases[] = {
            {"integers", {4, -6, 0, 8}, -1, {2, -3, 0, 4}},
            {"denominators", {frac(1, 2), frac(3, 4)}, -1, {1, frac(3, 2)}},
            {"both", {frac(2, 3), frac(4, 9)}, -1, {1, frac(2, 3)}},
            {"all zero", {0, 0}, -1, {0, 0}},
            {"big common factor", {huge * 6, huge * -4, 0}, -1, {3, -2, 0}},
            {"by a negative entry", {-3, 6}, 0, {-1, 2}},
            {"by a big entry", {huge, Frac(huge * huge), frac(1, 3)}, 0, {1, huge, Frac(Frac(1, 3) / huge)}},
        };
        for (const Case &c : cases) {
            CATCH_INFO(c.name);
            start_long();
            int n = static_cast<int>(c.row.size());
            RAT *x = fill(c.row);
            RAT zero = {0, 1};
            L_RAT_row_prim(x, x, c.factor < 0 ? &zero : &x[c.factor], n);
            bool ok = headers_match(x, n);
            for (int i = 0; i < n; i++) ok = ok && big_value(x[i]) == c.want[i];
            CATCH_CHECK(ok);
        }
    }

    test_that("L_RAT_dot gives the sum of the products and leaves the last product") {
        Source src(77);
        bool ok = true;
        for (int round = 0; round < 500 && ok; round++) {
            start_long();
            int n = 1 + src.below(9);
            std::vector<Frac> v;
            for (int i = 0; i < 2 * n + 2; i++) v.push_back(src.below(5) == 0 ? Frac(0) : src.rational(src.below(2) ? 30 : 150));
            RAT *x = fill(v);
            std::vector<int> pos;
            Frac want = 0, last = 0;
            for (int i = 0; i < n; i++)
                if (src.below(4) != 0) {
                    pos.push_back(i);
                    want += v[i] * v[n + i];
                    last = v[i] * v[n + i];
                }
            L_RAT_dot(x, x + n, pos.data(), static_cast<int>(pos.size()), &x[2 * n], &x[2 * n + 1]);
            ok = big_value(x[2 * n]) == want && headers_match(x, 2 * n + 2);
            if (!pos.empty()) ok = ok && big_value(x[2 * n + 1]) == last;
        }
        CATCH_CHECK(ok);
    }

    test_that("decimal text, bit sizes, comparison and the 32-bit fit of a slot") {
        start_long();
        RAT *x = fill({Frac("-98765432109876543210/3"), frac(2147483647, 2147483646), frac(2147483648LL, 1), 0});
        CATCH_CHECK(rat_decimal(x[0], true) == "-98765432109876543210");
        CATCH_CHECK(rat_decimal(x[0], false) == "3");
        CATCH_CHECK((rat_decimal(x[3], true) == "0" && rat_decimal(x[3], false) == "1"));
        CATCH_CHECK((rat_fits_int(x[1]) && !rat_fits_int(x[2]) && rat_fits_int(x[3])));
        CATCH_CHECK((rat_as_int(x[1]).num == 2147483647 && rat_as_int(x[1]).den == 2147483646));
        CATCH_CHECK((rat_bits(x[2]) == 32 && rat_bits(x[1]) == 31 && rat_bits(x[3]) == 0));
        CATCH_CHECK((rat_compare(x[0], x[3]) == -1 && rat_compare(x[2], x[1]) == 1 && rat_compare(x[3], x[3]) == 0));
    }

    test_that("a value beyond the memory limit ends the call, and the next call works") {
        start_long();
        RAT *x = fill({Frac(mpz_class(1) << 4000), 0});
        size_t saved = memory_limit;
        memory_limit = static_cast<size_t>(total_size) + 4096;
        install_gmp_allocators();
        bool refused = false;
        try {
            for (int i = 0; i < 10; i++) L_RAT_mul(x[0].num, x[0].den, x[0].num, x[0].den, &x[0]);
        } catch (const std::bad_alloc &) {
            refused = true;
        }
        restore_gmp_allocators();
        memory_limit = saved;
        CATCH_CHECK(refused);
        start_long();
        x = fill({frac(5, 7)});
        L_RAT_mul(x[0].num, x[0].den, x[0].num, x[0].den, &x[0]);
        CATCH_CHECK(big_value(x[0]) == frac(25, 49));
    }
}
