// Exact 32-bit rationals and the switchable arithmetic table.
//
// Every row operation of the engine computes through the table entries
// RAT_add ... writeline. They point at the 32-bit family (I_RAT_*) until an
// overflow (or the long-arithmetic option) repoints them at the long family
// (L_RAT_*, see longrat.h); code looping over a row must therefore call the
// table entry afresh for every element.
#pragma once

#include <cstdint>
#include <cstdio>

namespace tuvex {

// One rational in an 8-byte slot. 32-bit form: num carries the sign, den >= 1,
// lowest terms, zero is 0/1, |num| and den at most 2147483647. Long form
// (longrat.h): num is the header, den a 32-bit handle into the word arena.
struct RAT {
    int32_t num;
    int32_t den;
};
static_assert(sizeof(RAT) == 8, "RAT must stay an 8-byte slot");

// Largest magnitude a 32-bit value may have.
constexpr int64_t MAXINT = 2147483647;

using rat_binop = void (*)(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out);
using rat_assign_fn = void (*)(RAT *dst, const RAT *src);
using rat_row_prim_fn = void (*)(RAT *in, RAT *out, RAT *factor, int n);
// Prints one row (n values) to f; widths are (numerator, denominator) int pairs
// per column or null; relation is '=' or '<'; map gives variable numbers.
using writeline_fn = void (*)(FILE *f, int n, const RAT *row, int flag, const int *widths,
                              char relation, const int *map);

// The arithmetic table. Process-wide: every operation of every floor goes
// through it, and a precision switch repoints it for the rest of the call.
extern rat_binop RAT_add;
extern rat_binop RAT_sub;
extern rat_binop RAT_mul;
extern rat_assign_fn RAT_assign;
extern rat_row_prim_fn RAT_row_prim;
extern writeline_fn writeline;

// RAT_const[0] = 0/1, RAT_const[1] = 1/1; var[0..3] scratch. Both belong to
// the live set that a precision switch converts; process-wide with the table.
extern RAT RAT_const[2];
extern RAT var[4];

// The row printers of the 32-bit and the long family for the writeline
// entry, registered by the module that owns them (io/writeline), and the
// long one for the precision switch.
void register_row_printers(writeline_fn short_rows, writeline_fn long_rows);
writeline_fn long_row_printer();

// Points the table at the 32-bit family.
void set_I_functions();
// Resets RAT_const and var to their 32-bit start values.
void reset_constants();

// The 32-bit family.
void I_RAT_add(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out);
void I_RAT_sub(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out);
void I_RAT_mul(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out);
// I_RAT_add_within, I_RAT_sub_within and I_RAT_mul_within below: the same
// three operations without a switch of precision.
void I_RAT_assign(RAT *dst, const RAT *src);
void I_RAT_row_prim(RAT *in, RAT *out, RAT *factor, int n);

// Trailing zero bits of x != 0 (of up to 128 bits).
template <class I>
inline int trailing_zeros(I x) {
    if constexpr (sizeof(I) <= 4) {
        return __builtin_ctz(static_cast<uint32_t>(x));
    } else if constexpr (sizeof(I) <= 8) {
        return __builtin_ctzll(static_cast<uint64_t>(x));
    } else {
        const uint64_t low = static_cast<uint64_t>(x);
        return low != 0 ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<uint64_t>(x >> 64));
    }
}
// gcd of two non-negative integers of any width, gcd(0, b) = b: the one gcd
// of the code (the 32-bit arithmetic, the long numbers' machine words, the
// point filter in 128 bits), inline for the hot paths of the arithmetic.
// Binary (Stein's) algorithm: shifts and subtractions, no division, which
// costs tens of cycles for every step of Euclid's. Both values are kept odd;
// a step replaces the larger by their difference stripped of its trailing
// zeros. The difference's zeros, the smaller value and the magnitude of the
// difference depend on a and b alone, so the processor computes them side by
// side: a step costs a subtraction, a count and a shift in sequence.
template <class I>
inline I gcd(I a, I b) {
    if (a == 0) return b;
    if (b == 0) return a;
    if (a == 1 || b == 1) return 1;  // the commonest case: a denominator 1
    const int shift = trailing_zeros(a | b);
    a >>= trailing_zeros(a);
    b >>= trailing_zeros(b);
    while (a != b) {
        const I difference = a > b ? a - b : b - a;
        b = a < b ? a : b;
        a = difference >> trailing_zeros(difference);
    }
    return a << shift;
}

// The 32-bit operations without a switch of precision: false, with out
// untouched, exactly where I_RAT_add, I_RAT_sub and I_RAT_mul overflow. They
// are inline, for the elimination's inner loops.
inline bool rat_out_of_range(int64_t x) { return x > MAXINT || x < -MAXINT; }

// |x| of a 32-bit value, whose magnitude is at most MAXINT.
inline uint32_t rat_magnitude(int64_t x) { return static_cast<uint32_t>(x < 0 ? -x : x); }

// Shared body of addition and subtraction: sign is +1 or -1 for b. False
// (out untouched) when the result or an intermediate leaves 32 bits. Every
// division is one of magnitudes below 2^31, made in 32 bits.
inline bool rat_add_sub(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out, int sign) {
    int64_t s, d;
    int64_t bn = sign * static_cast<int64_t>(b0);
    if (a1 == b1) {
        s = a0 + bn;
        if (rat_out_of_range(s)) return false;
        d = a1;
    } else {
        // lcm = (a1 / g) b1 = a1 (b1 / g)
        const uint32_t g = gcd<uint32_t>(static_cast<uint32_t>(a1), static_cast<uint32_t>(b1));
        const int64_t f = static_cast<uint32_t>(a1) / g, h = static_cast<uint32_t>(b1) / g;
        int64_t lcm = f * b1;
        if (rat_out_of_range(lcm)) return false;
        int64_t pa = h * a0;
        if (rat_out_of_range(pa)) return false;
        int64_t pb = f * bn;
        if (rat_out_of_range(pb)) return false;
        s = pa + pb;
        if (rat_out_of_range(s)) return false;
        d = lcm;
    }
    if (s == 0) {
        out->num = 0;
        out->den = 1;
        return true;
    }
    const uint32_t m = rat_magnitude(s), g = gcd<uint32_t>(m, static_cast<uint32_t>(d));
    if (g > 1) {
        s = s < 0 ? -static_cast<int64_t>(m / g) : m / g;
        d = static_cast<uint32_t>(d) / g;
    }
    out->num = static_cast<int32_t>(s);
    out->den = static_cast<int32_t>(d);
    return true;
}

inline bool I_RAT_add_within(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out) {
    return rat_add_sub(a0, a1, b0, b1, out, 1);
}

inline bool I_RAT_sub_within(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out) {
    return rat_add_sub(a0, a1, b0, b1, out, -1);
}

inline bool I_RAT_mul_within(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out) {
    // The cross gcds first, on magnitudes in 32 bits; the sign apart.
    uint32_t an = rat_magnitude(a0), ad = static_cast<uint32_t>(a1), bn = rat_magnitude(b0), bd = static_cast<uint32_t>(b1);
    const bool negative = (a0 < 0) != (b0 < 0);
    const uint32_t g1 = an == 0 ? bd : gcd<uint32_t>(an, bd);
    if (g1 > 1) {
        an /= g1;
        bd /= g1;
    }
    const uint32_t g2 = bn == 0 ? ad : gcd<uint32_t>(bn, ad);
    if (g2 > 1) {
        bn /= g2;
        ad /= g2;
    }
    int64_t pn = 0;
    if (an != 0) {
        pn = static_cast<int64_t>(an) * bn;
        if (rat_out_of_range(pn)) return false;
    }
    int64_t pd = static_cast<int64_t>(ad) * bd;
    if (rat_out_of_range(pd)) return false;
    out->num = static_cast<int32_t>(negative ? -pn : pn);
    out->den = static_cast<int32_t>(pd);
    return true;
}

// gcd of two 32-bit integers (positive; igcd(0, b) = b, igcd(a, 0) = |a|).
int igcd(int a, int b);
// gcd of list[0..m], positive values in strictly descending order; destroys the list.
int gcdrow(int *list, int m);

// Row operations through the table.
void row_add(const RAT *a, const RAT *b, RAT *out, int n);
void row_sub(const RAT *a, const RAT *b, RAT *out, int n);
void scal_mul(const RAT *s, const RAT *v, RAT *out, int n);
void vecpr(const RAT *a, const RAT *b, RAT *out, int n);
// Evaluates row (n coefficients, then the right-hand side) at point: kind 0 is
// an equation (1 if it holds, else 0); otherwise an inequality (1 strict, 2 tight, 0 violated).
int eqie_satisfied(const RAT *row, const RAT *point, int n, int kind);

// x := num / den (lowest terms, small values) in the active precision.
void rat_set(RAT *x, int32_t num, int32_t den);
// The value of x when it is an integer in -5 .. 5, else 0, in the active
// precision.
int small_integer(const RAT &x);
// Sign of x in either precision: its numerator slot carries it.
inline int rat_sign(const RAT &x) { return x.num < 0 ? -1 : (x.num > 0 ? 1 : 0); }
// x := -x in the active precision (in long form the value changes with its
// header).
void rat_negate(RAT *x);

// Convenience wrappers around the table: out = a op b.
inline void rat_add(const RAT &a, const RAT &b, RAT *out) { RAT_add(a.num, a.den, b.num, b.den, out); }
inline void rat_sub(const RAT &a, const RAT &b, RAT *out) { RAT_sub(a.num, a.den, b.num, b.den, out); }
inline void rat_mul(const RAT &a, const RAT &b, RAT *out) { RAT_mul(a.num, a.den, b.num, b.den, out); }

}  // namespace tuvex
