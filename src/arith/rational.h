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
// The same three operations without a switch of precision: false, with out
// untouched, exactly where the functions above would overflow.
bool I_RAT_add_within(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out);
bool I_RAT_sub_within(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out);
bool I_RAT_mul_within(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out);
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
