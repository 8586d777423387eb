/*
 * Signed arithmetic on base-4096 digit arrays. The signed routines settle zero operands, signs and
 * capacity, then hand the bare digits to ladder, lsubber or lmuller, which test nothing
 * themselves. Lengths come back without leading zeros, and lorder, division and gcd rely on that
 * because a longer number counts as larger. Division feeds the gcd loop, while expand and comprim
 * convert between digits and 32-bit words. No state is kept between calls.
 */
#include "arith/longint.h"

#include <utility>

#include "entry/log.h"

namespace tuvex {

namespace {

[[noreturn]] void long_overflow() { msg("Arithmetic overflow !", "", 0); }

// Restores the rule that the top digit is non-zero; an all-zero array gives length 0.
inline int trimmed(const int32_t *d, int n) {
    while (n > 0 && d[n - 1] == 0) n--;
    return n;
}

// out = |a| + |b| with the given sign.
inline void magnitude_sum(const lorat &a, const lorat &b, lorat *out, int32_t sign) {
    // ladder may write one digit more than the longer operand, so a full 20-digit operand is
    // refused beforehand, even if no carry would have left the top.
    if (a.len == LORAT_DIGITS || b.len == LORAT_DIGITS) long_overflow();
    ladder(a.digit, b.digit, out->digit, a.len, b.len, &out->len);
    out->sign = sign;
}

// out = |a| - |b| signed: sign_a when |a| is larger, sign_b when |b| is, 0 when equal.
inline void magnitude_difference(const lorat &a, const lorat &b, lorat *out, int32_t sign_a,
                                 int32_t sign_b) {
    // lsubber needs its larger operand first, so the comparison picks both the order and the sign.
    // For 3 + (-5), c is -1: 5 - 3 = 2 takes sign_b, giving -2.
    int c = lorder(a.digit, b.digit, a.len, b.len);
    if (c > 0) {
        lsubber(a.digit, b.digit, out->digit, a.len, b.len, &out->len);
        out->sign = sign_a;
    } else if (c < 0) {
        lsubber(b.digit, a.digit, out->digit, b.len, a.len, &out->len);
        out->sign = sign_b;
    } else {
        out->len = 0;
        out->sign = 0;
    }
}

// The value of a magnitude of at most 5 digits (below 2^60).
inline uint64_t small_value(const lorat &x) {
    uint64_t v = 0;
    for (int i = x.len - 1; i >= 0; i--) v = (v << 12) | static_cast<uint64_t>(x.digit[i]);
    return v;
}

// w[0 .. wl-1] -= q * b[0 .. lb-1], wl >= lb, the difference known to be >= 0.
inline void subtract_multiple(int32_t *w, int wl, const int32_t *b, int lb, int64_t q) {
    int64_t borrow = 0;
    for (int i = 0; i < wl && (i < lb || borrow != 0); i++) {
        int64_t t = w[i] - borrow - (i < lb ? q * b[i] : 0);
        borrow = 0;
        if (t < 0) {
            // Rounds up, so that t lands in 0..4095: t = -5000 borrows (5000 + 4095) >> 12 = 2 and
            // leaves 3192.
            borrow = (-t + (LORAT_BASE - 1)) >> 12;
            t += borrow * LORAT_BASE;
        }
        w[i] = static_cast<int32_t>(t);
    }
}

}  // namespace

void ladder(const int32_t *da, const int32_t *db, int32_t *dout, int la, int lb, int *lout) {
    // With the longer operand first, one loop adds the shared digits and the next only passes the
    // carry upwards.
    if (la < lb) {
        std::swap(da, db);
        std::swap(la, lb);
    }
    int32_t carry = 0;
    int i = 0;
    for (; i < lb; i++) {
        int32_t s = da[i] + db[i] + carry;
        dout[i] = s & 0xfff;
        carry = s >> 12;
    }
    for (; i < la; i++) {
        int32_t s = da[i] + carry;
        dout[i] = s & 0xfff;
        carry = s >> 12;
    }
    if (carry != 0) dout[i++] = carry;
    *lout = i;
}

void lsubber(const int32_t *da, const int32_t *db, int32_t *dout, int la, int lb, int *lout) {
    int32_t borrow = 0;
    for (int i = 0; i < la; i++) {
        // Digits of db from lb on are undefined, so they count as 0. A borrow left after the top
        // digit would be lost, hence the need for first >= second.
        int32_t d = da[i] - (i < lb ? db[i] : 0) - borrow;
        borrow = d < 0 ? 1 : 0;
        dout[i] = d + borrow * LORAT_BASE;
    }
    *lout = trimmed(dout, la);
}

void lmuller(const int32_t *da, const int32_t *db, int32_t *dout, int la, int lb, int *lout) {
    int n = la + lb;
    for (int k = 0; k < n; k++) dout[k] = 0;
    for (int i = 0; i < la; i++) {
        int32_t x = da[i];
        if (x == 0) continue;
        // Columns collect raw products, and carries wait for the pass below. A product is at most
        // 4095 * 4095 = 16769025, so nine in a column stay far below 2^31.
        for (int j = 0; j < lb; j++) dout[i + j] += x * db[j];
    }
    int32_t carry = 0;
    for (int k = 0; k < n; k++) {
        int32_t c = dout[k] + carry;
        dout[k] = c & 0xfff;
        carry = c >> 12;
    }
    *lout = trimmed(dout, n);
}

void ladd(lorat a, lorat b, lorat *out) {
    if (a.len == 0) {
        *out = b;
    } else if (b.len == 0) {
        *out = a;
    } else if (a.sign == b.sign) {
        magnitude_sum(a, b, out, a.sign);
    } else {
        magnitude_difference(a, b, out, a.sign, b.sign);
    }
}

void lsub(lorat a, lorat b, lorat *out) {
    if (a.len == 0) {
        *out = b;
        // Zero minus b is b with its sign flipped; if b is zero too, the result is a zero with
        // sign 1, which the type allows.
        out->sign = b.sign ^ 1;
    } else if (b.len == 0) {
        *out = a;
    } else if (a.sign != b.sign) {
        magnitude_sum(a, b, out, a.sign);
    } else {
        // With equal signs, a larger |b| turns the sign over: 3 - 5 gives 2 with sign 0 ^ 1, that
        // is -2.
        magnitude_difference(a, b, out, a.sign, a.sign ^ 1);
    }
}

void lmul(lorat a, lorat b, lorat *out) {
    if (a.len == 0 || b.len == 0) {
        out->len = 0;
        return;
    }
    out->sign = a.sign ^ b.sign;
    // Tested before lmuller runs, since it clears and fills a.len + b.len places. The test uses
    // the summed lengths, so 10 by 9 digits is refused even if the product would have only 18.
    if (a.len + b.len > LORAT_MUL_DIGITS) long_overflow();
    lmuller(a.digit, b.digit, out->digit, a.len, b.len, &out->len);
}

int lorder(const int32_t *da, const int32_t *db, int la, int lb) {
    // Valid only for trimmed lengths: a leading zero digit would make a number look larger.
    if (la != lb) return la > lb ? 1 : -1;
    for (int i = la - 1; i >= 0; i--)
        if (da[i] != db[i]) return da[i] > db[i] ? 1 : -1;
    return 0;
}

void tuvex_ldiv(lorat a, lorat b, lorat *quot, lorat *rem) {
    quot->len = 0;
    *rem = a;
    int c = lorder(a.digit, b.digit, a.len, b.len);
    if (c < 0) return;
    if (c == 0) {
        quot->len = 1;
        quot->digit[0] = 1;
        rem->len = 0;
        return;
    }
    const int lb = b.len;
    // A one-digit divisor is handled apart because the general path reads b's top two digits. Here
    // r < d, so t stays below 2^24 and t / d below 4096.
    if (lb == 1) {
        const uint32_t d = static_cast<uint32_t>(b.digit[0]);
        uint32_t r = 0;
        for (int i = a.len - 1; i >= 0; i--) {
            uint32_t t = (r << 12) | static_cast<uint32_t>(a.digit[i]);
            quot->digit[i] = static_cast<int32_t>(t / d);
            r = t % d;
        }
        quot->len = trimmed(quot->digit, a.len);
        rem->len = r != 0 ? 1 : 0;
        rem->digit[0] = static_cast<int32_t>(r);
        return;
    }
    // Schoolbook division. The partial remainder is worked in place in rem's
    // digits: the window r[pos .. rl-1] is always below b * 4096, so each
    // quotient digit is below 4096. The estimate divides the window's top
    // digits by b's top two digits plus one; it never exceeds the true digit
    // and falls short by at most two, which the correction loop makes up.
    int32_t *r = rem->digit;
    int rl = a.len;
    const int64_t btop = static_cast<int64_t>(b.digit[lb - 1]) * LORAT_BASE + b.digit[lb - 2];
    for (int pos = a.len - lb; pos >= 0; pos--) {
        while (rl > pos && r[rl - 1] == 0) rl--;
        int64_t q = 0;
        if (lorder(r + pos, b.digit, rl - pos, lb) >= 0) {
            int64_t wtop = 0;
            for (int i = rl - 1; i >= pos + lb - 2; i--) wtop = wtop * LORAT_BASE + r[i];
            // Dividing by btop + 1 keeps q from being too large, so the subtraction cannot go
            // negative. With b = 8191 (digits 4095, 1) and a window of 8191, q is 8191 / 8192 = 0,
            // and the loop below subtracts b once to reach 1.
            q = wtop / (btop + 1);
            if (q > 0) subtract_multiple(r + pos, rl - pos, b.digit, lb, q);
            while (rl > pos && r[rl - 1] == 0) rl--;
            while (lorder(r + pos, b.digit, rl - pos, lb) >= 0) {
                subtract_multiple(r + pos, rl - pos, b.digit, lb, 1);
                q++;
                while (rl > pos && r[rl - 1] == 0) rl--;
            }
        }
        quot->digit[pos] = static_cast<int32_t>(q);
    }
    quot->len = trimmed(quot->digit, a.len - lb + 1);
    rem->len = trimmed(r, rl);
}

void lgcd(lorat a, lorat b, lorat *out) {
    if (a.len == 0) {
        *out = b;
        return;
    }
    if (b.len == 0) {
        *out = a;
        return;
    }
    // Keeps a >= b, so testing a.len alone bounds both operands. Later rounds preserve this, as a
    // remainder is smaller than its divisor.
    if (lorder(a.digit, b.digit, a.len, b.len) < 0) std::swap(a, b);
    lorat q, r;
    for (;;) {
        if (a.len <= 5) {  // both below 2^60: finish in machine words
            uint64_t x = small_value(a), y = small_value(b);
            while (y != 0) {
                uint64_t t = x % y;
                x = y;
                y = t;
            }
            *out = lorat_of(x);
            return;
        }
        tuvex_ldiv(a, b, &q, &r);
        // Stopping here also keeps b non-zero for the next division.
        if (r.len == 0) {
            *out = b;
            return;
        }
        a = b;
        b = r;
    }
}

void expand(const uint32_t *words, int k, lorat *out) {
    if (k > 8) long_overflow();
    // Eight words hold 256 bits, or 22 digits, more than out can take; they are unpacked here and
    // trimmed before the 20-digit test.
    int32_t d[24];
    int n = 0, bits = 0;
    uint64_t acc = 0;
    for (int i = 0; i < k; i++) {
        acc |= static_cast<uint64_t>(words[i]) << bits;
        bits += 32;
        while (bits >= 12) {
            d[n++] = static_cast<int32_t>(acc & 0xfff);
            acc >>= 12;
            bits -= 12;
        }
    }
    if (bits > 0) d[n++] = static_cast<int32_t>(acc);
    n = trimmed(d, n);
    if (n > LORAT_DIGITS) long_overflow();
    for (int i = 0; i < n; i++) out->digit[i] = d[i];
    out->len = n;
    out->sign = 0;
}

void comprim(const lorat &x, uint32_t *words) {
    uint64_t acc = 0;
    int bits = 0, w = 0;
    for (int i = 0; i < x.len; i++) {
        acc |= static_cast<uint64_t>(x.digit[i]) << bits;
        bits += 12;
        // At most 31 bits are pending before a digit is added, so one word per digit is enough.
        // Three digits make 36 bits: one full word, then 4 bits stored after the loop, a word that
        // is zero if the top digit is below 256.
        if (bits >= 32) {
            words[w++] = static_cast<uint32_t>(acc);
            acc >>= 32;
            bits -= 32;
        }
    }
    if (bits > 0) words[w] = static_cast<uint32_t>(acc);
}

lorat lorat_of(uint64_t v) {
    lorat x;
    x.sign = 0;
    x.len = 0;
    // Stops at the highest non-zero digit, so the length needs no trimming: 0 gives length 0, and
    // 64 bits give at most 6 digits.
    while (v != 0) {
        x.digit[x.len++] = static_cast<int32_t>(v & 0xfff);
        v >>= 12;
    }
    return x;
}

}  // namespace tuvex
