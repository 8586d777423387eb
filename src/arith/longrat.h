// Long rationals in the 8-byte RAT slot, and the long family of the
// arithmetic table.
//
// A long rational (L_RAT) uses the two words of a slot as
//   num: the header, 0 for the value zero, otherwise
//        +-(nw * 2^20 + dw * 2^10 + (nw + dw)), negative exactly for negative values;
//   den: a 32-bit handle into the word arena (arith/arena.h) of the slot's
//        own block of nw + dw words: the numerator magnitude, then the
//        denominator magnitude, each least significant word first, top word nonzero.
// Values are in lowest terms with a positive denominator. A zero owns no block
// and its second word means nothing (it is never read).
#pragma once

#include <cstdint>
#include <string>

#include "arith/longint.h"
#include "arith/rational.h"

namespace tuvex {

// Header of a value with nw numerator and dw denominator words.
inline int32_t lrat_header(int nw, int dw, bool negative) {
    int32_t h = (nw << 20) | (dw << 10) | (nw + dw);
    return negative ? -h : h;
}
// Header of a one-word numerator over a one-word denominator.
constexpr int32_t LRAT_ONE_WORD = 0x100402;
inline uint32_t lrat_magnitude(int32_t header) {
    return header < 0 ? 0u - static_cast<uint32_t>(header) : static_cast<uint32_t>(header);
}
inline int lrat_num_words(int32_t header) { return static_cast<int>((lrat_magnitude(header) >> 20) & 0x3ff); }
inline int lrat_den_words(int32_t header) { return static_cast<int>((lrat_magnitude(header) >> 10) & 0x3ff); }
// Words of the block of a slot with this header (0 for zero).
inline int lrat_words(int32_t header) { return static_cast<int>(lrat_magnitude(header) & 0x3ff); }
// Arena handle of a long slot.
inline uint32_t lrat_handle(const RAT &x) { return static_cast<uint32_t>(x.den); }

// The long family: same contracts as the 32-bit family (rational.h); out's
// old block is reused, out may be an operand's slot.
void L_RAT_add(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out);
void L_RAT_sub(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out);
void L_RAT_mul(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out);
// Deep copy.
void L_RAT_assign(RAT *dst, const RAT *src);
void L_RAT_row_prim(RAT *in, RAT *out, RAT *factor, int n);

// *out = the sum of a[p] * b[p] over the n positions p = pos[0 .. n-1], out
// zero before the first term: the same as RAT_assign(out, zero) followed,
// term by term, by RAT_mul(a[p], b[p], scratch) and RAT_add(scratch, out,
// out) in long arithmetic, which it is, down to the last product left in
// *scratch and an overflow at the same term; the terms are only kept in
// machine words in between when they fit.
void L_RAT_dot(const RAT *a, const RAT *b, const int *pos, int n, RAT *out, RAT *scratch);

// The same operations on unpacked operands (numerator, denominator pairs in
// lowest terms); used by the long family and to finish an interrupted
// 32-bit operation.
void long_add(const lorat *a, const lorat *b, RAT *out);
void long_sub(const lorat *a, const lorat *b, RAT *out);
void long_mul(const lorat *a, const lorat *b, RAT *out);

// Unpacks a long value into pair[0] (numerator, signed) and pair[1]
// (denominator; 1 for zero).
void L_RAT_to_lorat(int32_t header, uint32_t words, lorat *pair);
// Packs num / den (den positive) into out, resizing out's block.
void lorat_to_L_RAT(const lorat &num, const lorat &den, RAT *out);
// Reduces num / den in place by their gcd.
void L_RAT_kue(lorat *num, lorat *den);
// gcd of the m + 1 positive magnitudes list[0 .. m] in strictly descending
// order, into *result; destroys the list.
void lgcdrow(lorat *result, lorat *list, int m);

// Decimal text of the numerator (signed) or denominator of x, in whatever
// precision is active.
std::string rat_decimal(const RAT &x, bool numerator);
// True when x, in the active precision, has numerator and denominator within
// 32-bit range.
bool rat_fits_int(const RAT &x);
// The 32-bit value of x, which must pass rat_fits_int.
RAT rat_as_int(const RAT &x);

}  // namespace tuvex
