// Independent exact reference for the long-arithmetic tests: unsigned 256-bit
// integers in four 64-bit limbs (products and carries through unsigned
// __int128, division by shifting and subtracting, binary gcd), signed values
// and reduced fractions on top. It shares no code with the base-4096 engine:
// values cross over only digit by digit or word by word.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "arith/arena.h"
#include "arith/longint.h"
#include "arith/longrat.h"
#include "arith/rational.h"

namespace bigref {

using u128 = unsigned __int128;

struct U256 {
    uint64_t w[4] = {0, 0, 0, 0};
};

inline U256 u256(uint64_t v) {
    U256 x;
    x.w[0] = v;
    return x;
}
inline bool is_zero(const U256 &a) { return (a.w[0] | a.w[1] | a.w[2] | a.w[3]) == 0; }
inline int cmp(const U256 &a, const U256 &b) {
    for (int i = 3; i >= 0; i--)
        if (a.w[i] != b.w[i]) return a.w[i] > b.w[i] ? 1 : -1;
    return 0;
}
inline bool operator==(const U256 &a, const U256 &b) { return cmp(a, b) == 0; }
inline int bit_length(const U256 &a) {
    for (int i = 3; i >= 0; i--)
        if (a.w[i] != 0) return 64 * i + 64 - __builtin_clzll(a.w[i]);
    return 0;
}
inline bool bit(const U256 &a, int i) { return (a.w[i / 64] >> (i % 64)) & 1; }
// Base-4096 digits the value needs.
inline int digits_of(const U256 &a) { return (bit_length(a) + 11) / 12; }

inline U256 add(const U256 &a, const U256 &b) {
    U256 r;
    u128 c = 0;
    for (int i = 0; i < 4; i++) {
        c += static_cast<u128>(a.w[i]) + b.w[i];
        r.w[i] = static_cast<uint64_t>(c);
        c >>= 64;
    }
    return r;
}
// a - b, a >= b.
inline U256 sub(const U256 &a, const U256 &b) {
    U256 r;
    uint64_t borrow = 0;
    for (int i = 0; i < 4; i++) {
        u128 t = static_cast<u128>(a.w[i]) - b.w[i] - borrow;
        r.w[i] = static_cast<uint64_t>(t);
        borrow = (t >> 64) != 0 ? 1 : 0;
    }
    return r;
}
// Product; the caller keeps it below 2^256.
inline U256 mul(const U256 &a, const U256 &b) {
    uint64_t r[8] = {0};
    for (int i = 0; i < 4; i++) {
        u128 carry = 0;
        for (int j = 0; j < 4; j++) {
            u128 t = static_cast<u128>(a.w[i]) * b.w[j] + r[i + j] + carry;
            r[i + j] = static_cast<uint64_t>(t);
            carry = t >> 64;
        }
        for (int k = i + 4; carry != 0 && k < 8; k++) {
            u128 t = static_cast<u128>(r[k]) + carry;
            r[k] = static_cast<uint64_t>(t);
            carry = t >> 64;
        }
    }
    U256 x;
    for (int i = 0; i < 4; i++) x.w[i] = r[i];
    return x;
}
inline U256 shl1(U256 a) {
    for (int i = 3; i > 0; i--) a.w[i] = (a.w[i] << 1) | (a.w[i - 1] >> 63);
    a.w[0] <<= 1;
    return a;
}
inline U256 shr1(U256 a) {
    for (int i = 0; i < 3; i++) a.w[i] = (a.w[i] >> 1) | (a.w[i + 1] << 63);
    a.w[3] >>= 1;
    return a;
}
// Quotient and remainder by shifting and subtracting, b nonzero.
inline void divmod(const U256 &a, const U256 &b, U256 *q, U256 *r) {
    U256 quot, rem;
    for (int i = bit_length(a) - 1; i >= 0; i--) {
        rem = shl1(rem);
        if (bit(a, i)) rem.w[0] |= 1;
        quot = shl1(quot);
        if (cmp(rem, b) >= 0) {
            rem = sub(rem, b);
            quot.w[0] |= 1;
        }
    }
    *q = quot;
    *r = rem;
}
inline U256 div(const U256 &a, const U256 &b) {
    U256 q, r;
    divmod(a, b, &q, &r);
    return q;
}
// Binary gcd; gcd(0, b) = b.
inline U256 gcd(U256 a, U256 b) {
    if (is_zero(a)) return b;
    if (is_zero(b)) return a;
    int shift = 0;
    while (((a.w[0] | b.w[0]) & 1) == 0) {
        a = shr1(a);
        b = shr1(b);
        shift++;
    }
    while ((a.w[0] & 1) == 0) a = shr1(a);
    while (!is_zero(b)) {
        while ((b.w[0] & 1) == 0) b = shr1(b);
        if (cmp(a, b) > 0) std::swap(a, b);
        b = sub(b, a);
    }
    for (int i = 0; i < shift; i++) a = shl1(a);
    return a;
}
inline std::string decimal(U256 a) {
    if (is_zero(a)) return "0";
    std::string s;
    U256 ten = u256(10), q, r;
    while (!is_zero(a)) {
        divmod(a, ten, &q, &r);
        s.insert(s.begin(), static_cast<char>('0' + r.w[0]));
        a = q;
    }
    return s;
}

// Base-4096 digit i of a (bits 12i .. 12i + 11).
inline int32_t digit(const U256 &a, int i) {
    int32_t d = 0;
    for (int b = 11; b >= 0; b--) d = (d << 1) | (bit(a, 12 * i + b) ? 1 : 0);
    return d;
}
inline tuvex::lorat to_lorat(const U256 &a, bool negative = false) {
    tuvex::lorat x;
    x.len = digits_of(a);
    x.sign = negative ? 1 : 0;
    for (int i = 0; i < x.len; i++) x.digit[i] = digit(a, i);
    return x;
}
inline U256 from_lorat(const tuvex::lorat &x) {
    U256 a;
    for (int i = x.len - 1; i >= 0; i--) {
        for (int k = 0; k < 12; k++) a = shl1(a);
        a.w[0] |= static_cast<uint64_t>(x.digit[i]);
    }
    return a;
}
// The 32-bit words of a, least significant first, top word nonzero.
inline std::vector<uint32_t> words_of(const U256 &a) {
    std::vector<uint32_t> v;
    for (int i = 0; i < 8; i++) v.push_back(static_cast<uint32_t>(a.w[i / 2] >> (32 * (i % 2))));
    while (!v.empty() && v.back() == 0) v.pop_back();
    return v;
}
inline U256 from_words(const uint32_t *w, int k) {
    U256 a;
    for (int i = 0; i < k; i++) a.w[i / 2] |= static_cast<uint64_t>(w[i]) << (32 * (i % 2));
    return a;
}

// A reduced fraction with a signed numerator and a positive denominator.
struct Frac {
    U256 num;
    bool neg = false;
    U256 den = u256(1);
};
inline Frac reduced(U256 num, bool neg, U256 den) {
    Frac f;
    if (is_zero(num)) return f;
    U256 g = gcd(num, den);
    f.num = div(num, g);
    f.den = div(den, g);
    f.neg = neg;
    return f;
}
inline Frac frac(int64_t num, int64_t den) {
    return reduced(u256(static_cast<uint64_t>(num < 0 ? -num : num)), num < 0, u256(static_cast<uint64_t>(den)));
}
inline bool operator==(const Frac &a, const Frac &b) {
    return a.num == b.num && a.den == b.den && (is_zero(a.num) || a.neg == b.neg);
}
// a + s * b with s = +1 or -1.
inline Frac add_signed(const Frac &a, const Frac &b, bool subtract) {
    U256 x = mul(a.num, b.den), y = mul(b.num, a.den);
    bool bneg = b.neg != subtract;
    U256 d = mul(a.den, b.den);
    if (a.neg == bneg) return reduced(add(x, y), a.neg, d);
    int c = cmp(x, y);
    if (c == 0) return Frac();
    return c > 0 ? reduced(sub(x, y), a.neg, d) : reduced(sub(y, x), bneg, d);
}
inline Frac times(const Frac &a, const Frac &b) {
    return reduced(mul(a.num, b.num), a.neg != b.neg, mul(a.den, b.den));
}
inline std::string text(const Frac &f) {
    return (f.neg && !is_zero(f.num) ? "-" : "") + decimal(f.num) + "/" + decimal(f.den);
}

// A long slot holding f, written word by word into a fresh arena block.
inline tuvex::RAT long_slot(const Frac &f) {
    if (is_zero(f.num)) return {0, 0};
    std::vector<uint32_t> n = words_of(f.num), d = words_of(f.den);
    int nw = static_cast<int>(n.size()), dw = static_cast<int>(d.size());
    uint32_t h = tuvex::arena_resize(0, 0, nw + dw);
    uint32_t *w = tuvex::arena_words(h);
    for (int i = 0; i < nw; i++) w[i] = n[i];
    for (int i = 0; i < dw; i++) w[nw + i] = d[i];
    return {tuvex::lrat_header(nw, dw, f.neg), static_cast<int32_t>(h)};
}
// The value of a long slot, read word by word. *valid is cleared when the
// slot breaks the invariants (header fields, nonzero top words).
inline Frac long_value(const tuvex::RAT &x, bool *valid = nullptr) {
    Frac f;
    if (x.num == 0) return f;
    int nw = tuvex::lrat_num_words(x.num), dw = tuvex::lrat_den_words(x.num);
    const uint32_t *w = tuvex::arena_words(tuvex::lrat_handle(x));
    bool ok = nw >= 1 && dw >= 1 && tuvex::lrat_words(x.num) == nw + dw && w[nw - 1] != 0 &&
              w[nw + dw - 1] != 0;
    if (valid != nullptr) *valid = *valid && ok;
    f.num = from_words(w, nw);
    f.den = from_words(w + nw, dw);
    f.neg = x.num < 0;
    return f;
}
// The value of a 32-bit slot.
inline Frac short_value(const tuvex::RAT &x) { return frac(x.num, x.den); }

// Random magnitudes of exactly `digits` base-4096 digits, biased towards the
// digits 0 and 4095 and a top digit 1 so that carries, borrows and the
// division's correction loop are exercised.
struct Source {
    std::mt19937_64 rng;
    explicit Source(uint64_t seed) : rng(seed) {}
    int below(int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); }
    int32_t some_digit() {
        switch (below(4)) {
            case 0: return 0;
            case 1: return 4095;
            default: return static_cast<int32_t>(rng() % 4096);
        }
    }
    U256 magnitude(int digits) {
        U256 a;
        for (int i = digits - 1; i >= 0; i--) {
            int32_t d = some_digit();
            if (i == digits - 1 && d == 0) d = below(3) == 0 ? 1 : 1 + static_cast<int32_t>(rng() % 4095);
            for (int k = 0; k < 12; k++) a = shl1(a);
            a.w[0] |= static_cast<uint64_t>(d);
        }
        return a;
    }
    // A reduced fraction with components of at most the given digit counts.
    Frac fraction(int num_digits, int den_digits) {
        U256 n = magnitude(1 + below(num_digits));
        U256 d = magnitude(1 + below(den_digits));
        return reduced(n, below(2) == 0, d);
    }
};

}  // namespace bigref
