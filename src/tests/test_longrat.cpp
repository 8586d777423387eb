#include <testthat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arith/arena.h"
#include "arith/longrat.h"
#include "arith/precision.h"
#include "engine/rowstore.h"
#include "entry/log.h"
#include "entry/state.h"
#include "tests/bigref.h"

using namespace tuvex;
using namespace bigref;

namespace {

std::vector<uint32_t> block(const RAT &x) {
    const uint32_t *w = arena_words(lrat_handle(x));
    return std::vector<uint32_t>(w, w + lrat_words(x.num));
}

RAT slot(int64_t num, int64_t den) { return long_slot(frac(num, den)); }

bool throws_long_overflow(rat_binop op, const RAT &a, const RAT &b) {
    RAT out{0, 0};
    try {
        op(a.num, a.den, b.num, b.den, &out);
    } catch (const failure &e) {
        return std::string(e.what()) == "Arithmetic overflow !";
    }
    return false;
}

// Whether a long sum or difference must end the call, by the digit counts
// of the operands: products beyond 18 digits, magnitude sums with a 20-digit operand.
bool sum_overflows(const Frac &a, const Frac &b, bool subtract) {
    if (is_zero(a.num) || is_zero(b.num)) return false;
    if (a.den == b.den) {
        bool magnitude_sum = (a.neg == b.neg) != subtract;
        return magnitude_sum && (digits_of(a.num) == 20 || digits_of(b.num) == 20);
    }
    return digits_of(a.den) + digits_of(b.num) > 18 || digits_of(a.num) + digits_of(b.den) > 18 ||
           digits_of(a.den) + digits_of(b.den) > 18;
}

bool product_overflows(const Frac &a, const Frac &b) {
    if (is_zero(a.num) || is_zero(b.num)) return false;
    return digits_of(a.num) + digits_of(b.num) > 18 || digits_of(a.den) + digits_of(b.den) > 18;
}

// Exact a + b or a - b; equal denominators combine the numerators directly.
Frac exact_sum(const Frac &a, const Frac &b, bool subtract) {
    if (!(a.den == b.den)) return add_signed(a, b, subtract);
    Frac an = a, bn = b;
    an.den = u256(1);
    bn.den = u256(1);
    Frac s = add_signed(an, bn, subtract);
    return reduced(s.num, s.neg, a.den);
}

}  // namespace

context("long rationals") {
    test_that("the operations give reduced, packed results") {
        initialize();
        RAT half = slot(1, 2), out{0, 0};
        L_RAT_add(half.num, half.den, half.num, half.den, &out);
        CATCH_CHECK(out.num == 0x100402);
        CATCH_CHECK((block(out) == std::vector<uint32_t>{1, 1}));

        long before = total_size;
        L_RAT_sub(half.num, half.den, half.num, half.den, &out);
        CATCH_CHECK(out.num == 0);
        CATCH_CHECK(total_size == before - 8);  // the block went back to the arena

        RAT a = slot(-3, 4), b = slot(2, 3);
        L_RAT_mul(a.num, a.den, b.num, b.den, &out);
        CATCH_CHECK(out.num == -0x100402);
        CATCH_CHECK((block(out) == std::vector<uint32_t>{1, 2}));

        RAT zero{0, 1}, x = slot(-7, 5), copy{0, 0};
        L_RAT_add(zero.num, zero.den, x.num, x.den, &copy);
        CATCH_CHECK(copy.num == x.num);
        CATCH_CHECK(block(copy) == block(x));
        CATCH_CHECK(copy.den != x.den);  // its own block
        L_RAT_sub(zero.num, zero.den, x.num, x.den, &copy);
        CATCH_CHECK(copy.num == -x.num);
        CATCH_CHECK(block(copy) == block(x));
        L_RAT_sub(x.num, x.den, zero.num, zero.den, &copy);
        CATCH_CHECK(copy.num == x.num);
        L_RAT_mul(x.num, x.den, zero.num, zero.den, &copy);
        CATCH_CHECK(copy.num == 0);

        RAT big = slot(65536, 1);
        L_RAT_mul(big.num, big.den, big.num, big.den, &out);
        CATCH_CHECK(out.num == (2 << 20) + (1 << 10) + 3);
        CATCH_CHECK((block(out) == std::vector<uint32_t>{0, 1, 1}));

        lorat_to_L_RAT(lorat_of(1u << 24), lorat_of(1), &out);  // two words packed, one kept
        CATCH_CHECK(out.num == 0x100402);
        CATCH_CHECK((block(out) == std::vector<uint32_t>{1u << 24, 1}));

        // the result slot may be an operand's
        RAT y = slot(1, 6), z = slot(1, 10);
        L_RAT_add(y.num, y.den, z.num, z.den, &y);
        CATCH_CHECK(long_value(y) == frac(4, 15));
        L_RAT_assign(&y, &y);
        CATCH_CHECK(long_value(y) == frac(4, 15));
        L_RAT_assign(&copy, &y);
        CATCH_CHECK((long_value(copy) == frac(4, 15) && copy.den != y.den));
    }

    test_that("too long products and sums end the call") {
        initialize();
        Source src(5);
        RAT ten = long_slot(reduced(src.magnitude(10), false, u256(1)));
        RAT nine = long_slot(reduced(src.magnitude(9), true, u256(1)));
        CATCH_CHECK(throws_long_overflow(L_RAT_mul, ten, nine));
        RAT twenty = long_slot(reduced(src.magnitude(20), false, u256(1)));
        RAT one = slot(1, 1);
        CATCH_CHECK(throws_long_overflow(L_RAT_add, twenty, one));
        RAT minus_twenty{-twenty.num, twenty.den};
        CATCH_CHECK(throws_long_overflow(L_RAT_sub, one, minus_twenty));
        RAT out{0, 0};
        L_RAT_sub(twenty.num, twenty.den, one.num, one.den, &out);  // a difference fits
        CATCH_CHECK(long_value(out) == exact_sum(long_value(twenty), long_value(one), true));
        // two 19-digit numerators sum to 20 digits: eight words, read back whole
        Frac n19;
        n19.num = src.magnitude(19);
        n19.num.w[3] |= 0xfffull << 24;  // top digit 4095: the sum carries into a 20th digit
        RAT big = long_slot(n19);
        L_RAT_add(big.num, big.den, big.num, big.den, &out);
        CATCH_CHECK(lrat_num_words(out.num) == 8);
        CATCH_CHECK(long_value(out) == exact_sum(n19, n19, false));
        CATCH_CHECK(throws_long_overflow(L_RAT_add, out, one));
        lorat pair[2];
        L_RAT_to_lorat(out.num, lrat_handle(out), pair);
        CATCH_CHECK((pair[0].len == 20 && from_lorat(pair[0]) == add(n19.num, n19.num)));
    }

    test_that("random operands agree with an exact 256-bit reference") {
        initialize();
        Source src(977);
        int computed = 0, overflowed = 0;
        bool ok = true;
        for (int round = 0; round < 4000 && ok; round++) {
            int kind = src.below(4);
            Frac a, b;
            if (kind == 0) {  // equal denominators, numerators up to 20 digits
                U256 d = src.magnitude(1 + src.below(3));
                a = reduced(src.magnitude(1 + src.below(20)), src.below(2) == 0, d);
                b = reduced(src.magnitude(1 + src.below(20)), src.below(2) == 0, d);
                if (src.below(2) == 0) b.den = a.den;
                if (!(gcd(b.num, b.den) == u256(1))) b = a;
            } else {
                int na = 1 + src.below(11), da = 1 + src.below(11);
                a = src.fraction(na, da);
                b = src.fraction(1 + src.below(11), 1 + src.below(11));
            }
            if (src.below(20) == 0) a = Frac();
            if (src.below(20) == 0) b = Frac();
            RAT sa = long_slot(a), sb = long_slot(b);
            const char ops[] = {'+', '-', '*'};
            for (char op : ops) {
                bool overflow = op == '*' ? product_overflows(a, b) : sum_overflows(a, b, op == '-');
                rat_binop fn = op == '+' ? L_RAT_add : op == '-' ? L_RAT_sub : L_RAT_mul;
                if (overflow) {
                    ok = ok && throws_long_overflow(fn, sa, sb);
                    overflowed++;
                    continue;
                }
                Frac want = op == '*' ? times(a, b) : exact_sum(a, b, op == '-');
                RAT out = long_slot(src.fraction(3, 3));  // an old block to reuse
                fn(sa.num, sa.den, sb.num, sb.den, &out);
                bool valid = true;
                ok = ok && long_value(out, &valid) == want && valid;
                // into the first operand's own slot
                RAT alias{0, 0};
                L_RAT_assign(&alias, &sa);
                fn(alias.num, alias.den, sb.num, sb.den, &alias);
                ok = ok && long_value(alias, &valid) == want && valid;
                computed++;
                if (!ok) CATCH_INFO(text(a) << " " << op << " " << text(b) << " want " << text(want));
            }
            if (round % 500 == 499) initialize();  // the arena starts empty again
        }
        CATCH_CHECK(ok);
        CATCH_INFO("computed " << computed << " overflowed " << overflowed);
        CATCH_CHECK((computed > 5000 && overflowed > 500));
    }

    test_that("operands on both sides of 2^63 and 2^128 agree with the reference") {
        // Values below 2^63 and values of up to four words take machine-word
        // paths, larger ones the working form; mixed operands, equal
        // denominators and results of up to 256 bits cover the ways between
        // them, and the overflows must come exactly where the working form's.
        initialize();
        Source src(4242);
        auto magnitude = [&](int bits) {
            U256 a;
            if (src.below(4) == 0) {  // all ones: 2^bits - 1
                for (int i = 0; i < bits; i++) a = add(shl1(a), u256(1));
                return a;
            }
            a = u256(1);
            for (int i = 1; i < bits; i++) a = add(shl1(a), u256(src.below(2)));
            return a;
        };
        const int sizes[] = {1, 2, 31, 32, 33, 62, 63, 64, 65, 96, 108, 109, 127, 128, 129};
        auto some_bits = [&] { return sizes[src.below(15)]; };
        bool ok = true;
        int computed = 0, overflowed = 0;
        for (int round = 0; round < 6000 && ok; round++) {
            Frac a = reduced(magnitude(some_bits()), src.below(2) == 0, magnitude(some_bits()));
            Frac b = reduced(magnitude(some_bits()), src.below(2) == 0, magnitude(some_bits()));
            if (src.below(4) == 0 && gcd(b.num, a.den) == u256(1)) b.den = a.den;
            if (src.below(10) == 0) b = a;
            RAT sa = long_slot(a), sb = long_slot(b);
            const char ops[] = {'+', '-', '*'};
            for (char op : ops) {
                rat_binop fn = op == '+' ? L_RAT_add : op == '-' ? L_RAT_sub : L_RAT_mul;
                if (op == '*' ? product_overflows(a, b) : sum_overflows(a, b, op == '-')) {
                    ok = ok && throws_long_overflow(fn, sa, sb);
                    overflowed++;
                    continue;
                }
                Frac want = op == '*' ? times(a, b) : exact_sum(a, b, op == '-');
                RAT out{0, 0};
                fn(sa.num, sa.den, sb.num, sb.den, &out);
                bool valid = true;
                ok = ok && long_value(out, &valid) == want && valid;
                computed++;
                if (!ok) CATCH_INFO(text(a) << " " << op << " " << text(b) << " want " << text(want));
            }
            if (round % 500 == 499) initialize();
        }
        CATCH_CHECK(ok);
        CATCH_CHECK((computed > 10000 && overflowed > 500));
    }

    test_that("L_RAT_dot leaves what the table's products and sums leave") {
        // Terms small, of four words and beyond, zeros among them, and sums
        // that outgrow four words or overflow: the sum, the last product in
        // the scratch slot and the overflow must be the table's.
        initialize();
        Source src(2718);
        bool ok = true;
        int overflowed = 0, computed = 0;
        for (int round = 0; round < 800 && ok; round++) {
            int n = src.below(7);
            std::vector<RAT> a(n), b(n);
            std::vector<int> pos;
            int wide = 1 + src.below(10);  // the largest digit count of this round
            for (int i = 0; i < n; i++) {
                a[i] = src.below(8) == 0 ? RAT{0, 0} : long_slot(src.fraction(wide, 1 + src.below(wide)));
                b[i] = src.below(8) == 0 ? RAT{0, 0} : long_slot(src.fraction(wide, 1 + src.below(wide)));
                if (a[i].num != 0 || src.below(2) == 0) pos.push_back(i);
            }
            auto run = [&](bool dot, RAT *out, RAT *scratch) {
                try {
                    if (dot) {
                        L_RAT_dot(a.data(), b.data(), pos.data(), static_cast<int>(pos.size()), out, scratch);
                    } else {
                        L_RAT_assign(out, &RAT_const[0]);
                        for (int p : pos) {
                            L_RAT_mul(a[p].num, a[p].den, b[p].num, b[p].den, scratch);
                            L_RAT_add(scratch->num, scratch->den, out->num, out->den, out);
                        }
                    }
                } catch (const failure &e) {
                    return std::string(e.what());
                }
                return std::string();
            };
            RAT want_out = long_slot(src.fraction(2, 2)), want_scratch = long_slot(src.fraction(2, 2));
            RAT got_out{0, 0}, got_scratch{0, 0};
            L_RAT_assign(&got_out, &want_out);
            L_RAT_assign(&got_scratch, &want_scratch);
            std::string want_err = run(false, &want_out, &want_scratch);
            std::string got_err = run(true, &got_out, &got_scratch);
            ok = ok && got_err == want_err;
            if (!want_err.empty()) {
                overflowed++;
                continue;
            }
            bool valid = true;
            ok = ok && long_value(got_out, &valid) == long_value(want_out) &&
                 long_value(got_scratch, &valid) == long_value(want_scratch) && valid;
            computed++;
            if (round % 100 == 99) initialize();
        }
        CATCH_CHECK(ok);
        CATCH_CHECK((computed > 400 && overflowed > 20));
    }

    test_that("packing trims and reuses blocks; total_size counts the arena") {
        initialize();
        long base = total_size;
        Source src(31);
        RAT out{0, 0};
        bool ok = true;
        for (int round = 0; round < 2000 && ok; round++) {
            Frac f = src.fraction(20, 18);
            lorat num = to_lorat(f.num, f.neg), den = to_lorat(f.den);
            lorat_to_L_RAT(num, den, &out);
            std::vector<uint32_t> want = words_of(f.num), wd = words_of(f.den);
            want.insert(want.end(), wd.begin(), wd.end());
            ok = block(out) == want &&
                 out.num == lrat_header(static_cast<int>(words_of(f.num).size()),
                                        static_cast<int>(wd.size()), f.neg) &&
                 total_size == base + 4 * static_cast<long>(want.size());
            lorat pair[2];
            L_RAT_to_lorat(out.num, lrat_handle(out), pair);
            ok = ok && from_lorat(pair[0]) == f.num && pair[0].sign == (f.neg ? 1 : 0) &&
                 from_lorat(pair[1]) == f.den && pair[1].sign == 0;
        }
        CATCH_CHECK(ok);
        lorat_to_L_RAT(lorat_of(0), lorat_of(1), &out);
        CATCH_CHECK((out.num == 0 && total_size == base));
        lorat pair[2];
        L_RAT_to_lorat(0, 12345, pair);  // a zero's second word is never read
        CATCH_CHECK((pair[0].len == 0 && lorat_is_one(pair[1])));
    }

    test_that("row_prim scales by the factor or makes the row primitive") {
        initialize();
        std::vector<RAT> row = {slot(4, 1), slot(-6, 1), slot(0, 1), slot(8, 1)};
        L_RAT_row_prim(row.data(), row.data(), &RAT_const[0], 4);
        CATCH_CHECK((long_value(row[0]) == frac(2, 1) && long_value(row[1]) == frac(-3, 1)));
        CATCH_CHECK((row[2].num == 0 && long_value(row[3]) == frac(4, 1)));
        std::vector<RAT> r2 = {slot(-3, 1), slot(6, 1)};
        L_RAT_row_prim(r2.data(), r2.data(), &r2[0], 2);
        CATCH_CHECK((long_value(r2[0]) == frac(-1, 1) && long_value(r2[1]) == frac(2, 1)));
        std::vector<RAT> in = {slot(2, 3), slot(4, 9)}, out = {slot(5, 1), RAT{0, 0}};
        L_RAT_row_prim(in.data(), out.data(), &RAT_const[0], 2);
        CATCH_CHECK((long_value(out[0]) == frac(1, 1) && long_value(out[1]) == frac(2, 3)));
        CATCH_CHECK(long_value(in[0]) == frac(2, 3));
        std::vector<RAT> prim = {slot(3, 1), slot(-5, 7)}, copy = {RAT{0, 0}, RAT{0, 0}};
        L_RAT_row_prim(prim.data(), copy.data(), &RAT_const[0], 2);  // gn = gd = 1: copied
        CATCH_CHECK((long_value(copy[0]) == frac(3, 1) && long_value(copy[1]) == frac(-5, 7)));
        CATCH_CHECK(copy[0].den != prim[0].den);

        Source src(404);
        bool ok = true;
        for (int round = 0; round < 600 && ok; round++) {
            int n = 1 + src.below(8);
            U256 g = src.magnitude(1 + src.below(4)), h = src.magnitude(1 + src.below(3));
            std::vector<Frac> want(n), vals(n);
            std::vector<RAT> r(n);
            for (int i = 0; i < n; i++) {
                int pick = src.below(10);
                if (pick == 0) vals[i] = Frac();
                else if (pick == 1) vals[i] = frac(src.below(2) ? 1 : -1, 1);
                // numerators up to 11 digits, on both sides of the four-word
                // row path; products with a factor stay within 18 digits
                else vals[i] = reduced(mul(g, src.magnitude(1 + src.below(7))), src.below(2) == 0,
                                       mul(h, src.magnitude(1 + src.below(4))));
                r[i] = long_slot(vals[i]);
            }
            int k = src.below(n);
            if (src.below(2) == 0 && !is_zero(vals[k].num)) {
                Frac inv;  // 1 / |factor|
                inv.num = vals[k].den;
                inv.den = vals[k].num;
                for (int i = 0; i < n; i++) want[i] = times(vals[i], inv);
                L_RAT_row_prim(r.data(), r.data(), &r[k], n);
            } else {
                U256 gn, gd;
                for (int i = 0; i < n; i++) {
                    if (is_zero(vals[i].num)) continue;
                    gn = gcd(gn, vals[i].num);
                    gd = gcd(gd, vals[i].den);
                }
                for (int i = 0; i < n; i++)
                    want[i] = is_zero(vals[i].num) ? Frac() : reduced(div(vals[i].num, gn), vals[i].neg, div(vals[i].den, gd));
                L_RAT_row_prim(r.data(), r.data(), &RAT_const[0], n);
            }
            for (int i = 0; i < n; i++) {
                bool valid = true;
                ok = ok && long_value(r[i], &valid) == want[i] && valid;
            }
        }
        CATCH_CHECK(ok);
    }

    test_that("lgcdrow and L_RAT_kue") {
        Source src(99);
        bool ok = true;
        for (int round = 0; round < 500 && ok; round++) {
            U256 g = src.magnitude(1 + src.below(5));
            int m = 1 + src.below(6);
            std::vector<U256> vals;
            for (int i = 0; i < m; i++) vals.push_back(mul(g, src.magnitude(1 + src.below(8))));
            std::sort(vals.begin(), vals.end(), [](const U256 &x, const U256 &y) { return cmp(x, y) > 0; });
            vals.erase(std::unique(vals.begin(), vals.end()), vals.end());
            std::vector<lorat> list;
            U256 want;
            for (const U256 &v : vals) {
                list.push_back(to_lorat(v));
                want = gcd(want, v);
            }
            lorat result;
            lgcdrow(&result, list.data(), static_cast<int>(list.size()) - 1);
            ok = from_lorat(result) == want && result.len == digits_of(want);

            U256 n = src.magnitude(1 + src.below(6)), d = src.magnitude(1 + src.below(6));
            lorat ln = to_lorat(mul(n, g), true), ld = to_lorat(mul(d, g));
            L_RAT_kue(&ln, &ld);
            Frac f = reduced(n, true, d);
            ok = ok && from_lorat(ln) == f.num && from_lorat(ld) == f.den && ln.sign == 1;
        }
        CATCH_CHECK(ok);
        std::vector<lorat> list = {lorat_of(12), lorat_of(8)};
        lorat r;
        lgcdrow(&r, list.data(), 1);
        CATCH_CHECK(from_lorat(r) == u256(4));
        list = {lorat_of(9), lorat_of(6), lorat_of(4)};
        lgcdrow(&r, list.data(), 2);
        CATCH_CHECK(from_lorat(r) == u256(1));
        list = {lorat_of(7)};
        lgcdrow(&r, list.data(), 0);
        CATCH_CHECK(from_lorat(r) == u256(7));
    }

    test_that("decimal text and the 32-bit fit of a slot") {
        initialize();
        mp_state = -1;
        RAT small{-5, 3};
        CATCH_CHECK((rat_decimal(small, true) == "-5" && rat_decimal(small, false) == "3"));
        CATCH_CHECK(rat_fits_int(small));
        mp_state = 1;
        Source src(12);
        bool ok = true;
        for (int round = 0; round < 300; round++) {
            Frac f = src.fraction(20, 20);
            RAT x = long_slot(f);
            ok = ok && rat_decimal(x, true) == (f.neg ? "-" : "") + decimal(f.num) &&
                 rat_decimal(x, false) == decimal(f.den);
            bool fits = bit_length(f.num) <= 31 && bit_length(f.den) <= 31;
            ok = ok && rat_fits_int(x) == fits;
        }
        CATCH_CHECK(ok);
        RAT zero{0, 77};
        CATCH_CHECK((rat_decimal(zero, true) == "0" && rat_decimal(zero, false) == "1"));
        CATCH_CHECK(rat_fits_int(zero));
        CATCH_CHECK(rat_fits_int(slot(-2147483647, 2147483647)));
        CATCH_CHECK(!rat_fits_int(slot(2147483648LL, 1)));
        CATCH_CHECK(!rat_fits_int(slot(1, 2147483648LL)));
        CATCH_CHECK(rat_decimal(slot(-4294967296LL, 1), true) == "-4294967296");
        mp_state = -1;
    }
}
