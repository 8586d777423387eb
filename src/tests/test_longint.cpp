/*
 * Checks the lorat arithmetic, where a number is a sign field and a list of base-4096 digits with
 * the lowest digit first. Fixed cases pin down carries, signs, capacity limits and the packed form
 * at their edges. Random cases then run the same operations beside a 256-bit reference: one
 * magnitude is converted to a lorat for the call, and the result is converted back and compared.
 * Lengths are compared as well as values, so a correct value with a leading zero digit still
 * fails.
 */
#include <testthat.h>

#include <string>
#include <vector>

#include "arith/longint.h"
#include "entry/log.h"
#include "tests/bigref.h"

using namespace tuvex;
using namespace bigref;

namespace {

// The list runs from the lowest digit up: digits({0, 1}) is 4096 and digits({7, 0, 3}) is 7 + 3 *
// 4096^2. An empty list gives len 0, which is zero. Nothing is trimmed or range-checked here, so a
// list should not end in a 0 digit and must fit the digit array.
lorat digits(std::vector<int32_t> d, int sign = 0) {
    lorat x;
    x.len = static_cast<int>(d.size());
    x.sign = sign;
    for (size_t i = 0; i < d.size(); i++) x.digit[i] = d[i];
    return x;
}

bool same(const lorat &x, std::vector<int32_t> d, int sign) {
    // The sign counts only for a non-zero number; at len 0 the sign field may hold either value.
    if (x.len != static_cast<int>(d.size()) || (x.len > 0 && x.sign != sign)) return false;
    for (size_t i = 0; i < d.size(); i++)
        if (x.digit[i] != d[i]) return false;
    return true;
}

// Signed reference value of a lorat.
struct Signed {
    U256 mag;
    // May be true for a zero magnitude, as in minus_b when b is 0. signed_sum accepts that, and
    // equals ignores the sign of a zero.
    bool neg;
};
Signed signed_of(const lorat &x) { return {from_lorat(x), x.len > 0 && x.sign == 1}; }

Signed signed_sum(Signed a, Signed b) {
    if (a.neg == b.neg) return {add(a.mag, b.mag), a.neg};
    int c = cmp(a.mag, b.mag);
    // Equal magnitudes of opposite sign give zero with neg false. Otherwise the smaller is taken
    // from the larger, whose sign the result keeps, so sub never has to go below zero.
    if (c == 0) return {U256(), false};
    return c > 0 ? Signed{sub(a.mag, b.mag), a.neg} : Signed{sub(b.mag, a.mag), b.neg};
}

bool equals(const lorat &x, const Signed &want) {
    if (!(from_lorat(x) == want.mag)) return false;
    if (x.len != digits_of(want.mag)) return false;  // trimmed
    return is_zero(want.mag) || (x.sign == 1) == want.neg;
}

// True only for a failure with exactly this message. A normal return or another failure text gives
// false, and an exception of another type passes through to the test framework.
bool throws_long_overflow(void (*op)(lorat, lorat, lorat *), const lorat &a, const lorat &b) {
    lorat out;
    try {
        op(a, b, &out);
    } catch (const failure &e) {
        return std::string(e.what()) == "Arithmetic overflow !";
    }
    return false;
}

}  // namespace

context("long integers") {
    test_that("additions and subtractions carry, borrow and keep signs") {
        lorat out;
        ladd(digits({4095}), digits({1}), &out);
        CATCH_CHECK(same(out, {0, 1}, 0));
        lsub(digits({0, 1}), digits({1}), &out);
        CATCH_CHECK(same(out, {4095}, 0));
        // 1 - 4096: the larger magnitude stands second, so the result is 4095 with sign 1.
        lsub(digits({1}), digits({0, 1}), &out);
        CATCH_CHECK(same(out, {4095}, 1));
        lorat a = digits({7, 0, 3}, 0), minus_a = digits({7, 0, 3}, 1);
        ladd(a, minus_a, &out);
        // The sign field is checked by hand because same() ignores it at len 0, while a difference
        // that cancels must also clear it.
        CATCH_CHECK((out.len == 0 && out.sign == 0));
        lsub(a, a, &out);
        CATCH_CHECK((out.len == 0 && out.sign == 0));
        lsub(digits({}), a, &out);
        CATCH_CHECK(same(out, {7, 0, 3}, 1));
        lsub(digits({}), minus_a, &out);
        CATCH_CHECK(same(out, {7, 0, 3}, 0));
        ladd(digits({}), minus_a, &out);
        CATCH_CHECK(same(out, {7, 0, 3}, 1));
        lsub(digits({5}, 1), digits({9}, 1), &out);  // -5 - -9 = 4
        CATCH_CHECK(same(out, {4}, 0));
        lsub(digits({9}, 1), digits({5}, 0), &out);  // -9 - 5 = -14
        CATCH_CHECK(same(out, {14}, 1));
        // the result may be the variable an operand came from
        lorat x = digits({4095, 4095});
        // Digit 0 is 4095 + 4095 = 8190, that is 4094 with carry 1; digit 1 is 8191, that is 4095
        // with carry 1; the last carry becomes a third digit. Operands are passed by value, so
        // writing x cannot change them midway.
        ladd(x, x, &x);
        CATCH_CHECK(same(x, {4094, 4095, 1}, 0));
    }

    test_that("products up to 18 digits, beyond them the call ends") {
        lorat nine = digits(std::vector<int32_t>(9, 4095)), ten = digits(std::vector<int32_t>(10, 4095));
        lorat out;
        lmul(nine, nine, &out);
        CATCH_CHECK(from_lorat(out) == mul(from_lorat(nine), from_lorat(nine)));
        CATCH_CHECK(out.len == 18);
        CATCH_CHECK(throws_long_overflow(lmul, ten, nine));
        // The limit applies to the sum of the lengths, not to the product. This product would fit
        // in 18 digits, yet 1 + 18 = 19 ends the call.
        CATCH_CHECK(throws_long_overflow(lmul, digits({1}), digits(std::vector<int32_t>(18, 1))));
        lmul(ten, digits({}), &out);  // zero first: no capacity test
        CATCH_CHECK(out.len == 0);
        lmul(digits({2}, 1), digits({3}, 0), &out);
        CATCH_CHECK(same(out, {6}, 1));
        lmul(digits({2}, 1), digits({3}, 1), &out);
        CATCH_CHECK(same(out, {6}, 0));
        lorat twenty = digits(std::vector<int32_t>(20, 1));
        // A 20-digit operand ends an addition of magnitudes even without a carry out of the top:
        // twenty ones plus 1 still has 20 digits. The lsub after it adds magnitudes too, since 1 -
        // (-b) is 1 + b.
        CATCH_CHECK(throws_long_overflow(ladd, twenty, digits({1})));
        CATCH_CHECK(throws_long_overflow(lsub, digits({1}), digits(std::vector<int32_t>(20, 1), 1)));
        ladd(twenty, digits({1}, 1), &out);  // a difference has no capacity test
        CATCH_CHECK(same(out, std::vector<int32_t>{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0));
        lorat nineteen = digits(std::vector<int32_t>(19, 4095));
        ladd(nineteen, nineteen, &out);  // 19 + 19 digits may reach 20
        CATCH_CHECK(out.len == 20);
    }

    test_that("division, comparison and gcd") {
        struct DivCase {
            lorat a, b;
            std::vector<int32_t> q, r;
        };
        // In the last case a = 2^48 - 1 and b = 4095 + 4096 = 2^13 - 1. The quotient is 2^35 +
        // 2^22 + 2^9, which splits into digits 2048, 1024 and 512 from the top, and 511 remains.
        const DivCase cases[] = {
            {digits({0, 0, 1}), digits({0, 1}), {0, 1}, {}},
            {digits({4095, 4095, 4095}), digits({0, 1}), {4095, 4095}, {4095}},
            {digits({5}), digits({7}), {}, {5}},
            {digits({7}), digits({7}), {1}, {}},
            {digits({1, 2, 3, 4}), digits({1, 2, 3, 4}), {1}, {}},
            {digits({4095, 4095, 4095, 4095}), digits({4095, 1}), {512, 1024, 2048}, {511}},
        };
        for (const DivCase &c : cases) {
            lorat q, r;
            q.sign = 1;  // never written
            tuvex_ldiv(c.a, c.b, &q, &r);
            CATCH_CHECK(same(q, c.q, 1));
            CATCH_CHECK(same(r, c.r, 0));
        }
        lorat q, r;
        tuvex_ldiv(digits({9}, 1), digits({4}), &q, &r);  // rem keeps a's sign field
        CATCH_CHECK((r.len == 1 && r.digit[0] == 1 && r.sign == 1));

        // The longer number wins whatever its digits are, which relies on trimmed operands. At
        // equal length the highest digit that differs decides.
        CATCH_CHECK(lorder(digits({1, 2}).digit, digits({5}).digit, 2, 1) == 1);
        CATCH_CHECK(lorder(digits({5}).digit, digits({1, 2}).digit, 1, 2) == -1);
        CATCH_CHECK(lorder(digits({3, 2}).digit, digits({1, 2}).digit, 2, 2) == 1);
        CATCH_CHECK(lorder(digits({1, 2}).digit, digits({1, 2}).digit, 2, 2) == 0);

        lorat g;
        lgcd(lorat_of(12), lorat_of(18), &g);
        CATCH_CHECK(same(g, {6}, 0));
        lgcd(lorat_of(0), lorat_of(18), &g);
        CATCH_CHECK(same(g, {18}, 0));
        lgcd(lorat_of(17), lorat_of(5), &g);
        CATCH_CHECK(same(g, {1}, 0));
        lgcd(lorat_of(18), lorat_of(0), &g);
        CATCH_CHECK(same(g, {18}, 0));
    }

    test_that("packing and unpacking") {
        struct PackCase {
            std::vector<uint32_t> words;
            std::vector<int32_t> digits;
        };
        // Words are stored low word first, and a digit may straddle two of them. In the last case
        // the third digit 0x912 takes 0x12 from the top of word 0 and 0x9 from word 1.
        const PackCase cases[] = {
            {{0xFFF}, {4095}},
            {{0x1000}, {0, 1}},
            {{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, std::vector<int32_t>(8, 4095)},
            {{0x12345678, 0x9}, {0x678, 0x345, 0x912}},
        };
        for (const PackCase &c : cases) {
            lorat x;
            expand(c.words.data(), static_cast<int>(c.words.size()), &x);
            CATCH_CHECK(same(x, c.digits, 0));
            std::vector<uint32_t> w(packed_words(x.len));
            comprim(x, w.data());
            CATCH_CHECK(w == c.words);
        }
        uint32_t zeros[2] = {0, 0};
        lorat z;
        // High zero digits are dropped, here down to len 0.
        expand(zeros, 2, &z);
        CATCH_CHECK(z.len == 0);
    }

    test_that("random operands agree with an exact 256-bit reference") {
        Source src(20240611);
        int sums = 0, sum_overflows = 0, products = 0, product_overflows = 0;
        bool ok = true;
        for (int round = 0; round < 6000; round++) {
            // Lengths run from 0 to 20, so zero operands and operands that fill the capacity both
            // occur.
            int la = src.below(21), lb = src.below(21);
            U256 am = src.magnitude(la), bm = src.magnitude(lb);
            lorat a = to_lorat(am, src.below(2) == 1), b = to_lorat(bm, src.below(2) == 1);
            Signed sa = signed_of(a), sb = signed_of(b), minus_b = {sb.mag, !sb.neg};

            // A magnitude sum with a 20-digit operand must end the call.
            bool sum_adds = la > 0 && lb > 0 && sa.neg == sb.neg;
            bool sum_full = sum_adds && (la == 20 || lb == 20);
            // a - b adds magnitudes when the signs differ, so the 20-digit rule applies to the
            // opposite sign case here.
            bool diff_adds = la > 0 && lb > 0 && sa.neg != sb.neg;
            bool diff_full = diff_adds && (la == 20 || lb == 20);
            lorat out;
            if (sum_full) {
                ok = ok && throws_long_overflow(ladd, a, b);
                sum_overflows++;
            } else {
                ladd(a, b, &out);
                ok = ok && equals(out, signed_sum(sa, sb));
                sums++;
            }
            if (diff_full) {
                ok = ok && throws_long_overflow(lsub, a, b);
                sum_overflows++;
            } else {
                lsub(a, b, &out);
                ok = ok && equals(out, signed_sum(sa, minus_b));
                sums++;
            }

            // Zero factors are left out because lmul answers them before it tests the lengths.
            if (la > 0 && lb > 0 && la + lb > 18) {
                ok = ok && throws_long_overflow(lmul, a, b);
                product_overflows++;
            } else {
                lmul(a, b, &out);
                ok = ok && (out.len == 0 ? is_zero(mul(am, bm))
                                         : equals(out, {mul(am, bm), sa.neg != sb.neg}));
                products++;
            }

            ok = ok && lorder(a.digit, b.digit, la, lb) == cmp(am, bm);
            if (lb > 0) {
                lorat q, r;
                tuvex_ldiv(a, b, &q, &r);
                U256 wq, wr;
                divmod(am, bm, &wq, &wr);
                ok = ok && from_lorat(q) == wq && q.len == digits_of(wq) && from_lorat(r) == wr &&
                     r.len == digits_of(wr);
            }
            if (la > 0 || lb > 0) {
                lorat g;
                lgcd(a, b, &g);
                ok = ok && from_lorat(g) == gcd(am, bm) && g.len == digits_of(gcd(am, bm));
            }

            // comprim packs the plain binary value; expand reads it back
            std::vector<uint32_t> w(packed_words(la) + 1, 0xdeadbeef);
            comprim(a, w.data());
            std::vector<uint32_t> want = words_of(am);
            for (size_t i = 0; i < want.size(); i++) ok = ok && w[i] == want[i];
            ok = ok && w[packed_words(la)] == 0xdeadbeef;
            lorat back;
            expand(w.data(), packed_words(la), &back);
            ok = ok && back.sign == 0 && from_lorat(back) == am && back.len == la;
            if (!ok) {
                // The message lives only to the end of this block, so the check that reports it
                // has to stand here too.
                CATCH_INFO("round " << round << " la " << la << " lb " << lb);
                CATCH_CHECK(ok);
                break;
            }
        }
        CATCH_CHECK(ok);
        // every limit was met on both sides
        CATCH_CHECK((sum_overflows > 100 && sums > 1000 && product_overflows > 1000 && products > 1000));
    }

    test_that("division where the quotient estimate is far below the true digit") {
        // Divisors with a small top digit and a large next digit, dividends of
        // all 4095 digits: the worst case for an estimate by the top digit.
        Source src(7);
        bool ok = true;
        for (int round = 0; round < 2000 && ok; round++) {
            int lb = 2 + src.below(9), la = lb + src.below(20 - lb + 1);
            U256 bm;
            // Builds bm from the top digit down: twelve single shifts make room for each base-4096
            // digit. The top digit is 1, and a lower one is 4095 in about half the draws,
            // otherwise random.
            for (int i = lb - 1; i >= 0; i--) {
                for (int k = 0; k < 12; k++) bm = shl1(bm);
                bm.w[0] |= static_cast<uint64_t>(i == lb - 1 ? 1 : (src.below(2) ? 4095 : src.below(4096)));
            }
            // a random dividend, or a multiple of the divisor minus one
            int k = la > lb ? la - lb : 1;
            // A multiple less one gives the largest possible remainder. With bm = 8191 and a
            // factor of 3, am = 24572 = 2 * 8191 + 8190, so a quotient digit that is one too high
            // or too low shows up at once.
            U256 am = src.below(2) ? src.magnitude(la) : sub(mul(bm, src.magnitude(k)), u256(1));
            if (is_zero(am)) continue;
            lorat q, r;
            tuvex_ldiv(to_lorat(am), to_lorat(bm), &q, &r);
            U256 wq, wr;
            divmod(am, bm, &wq, &wr);
            ok = from_lorat(q) == wq && from_lorat(r) == wr && q.len == digits_of(wq) && r.len == digits_of(wr);
        }
        CATCH_CHECK(ok);
    }
}
