// Long integers: the fixed-size working form `lorat` (20 digits in base 4096,
// on the stack, no heap) with signed addition, subtraction, multiplication,
// division with remainder, comparison and gcd, and the packing to and from
// the plain binary words in which long rationals store their magnitudes.
//
// A result that outgrows the working form ends the call with
// "Arithmetic overflow !" (through msg).
#pragma once

#include <cstdint>

namespace tuvex {

// Digits of the working form and the base they are written in.
constexpr int LORAT_DIGITS = 20;
constexpr int32_t LORAT_BASE = 4096;
// Longest product lmul accepts: with at most 9 partial products per column a
// column sum stays below 2^31 before its carry is taken.
constexpr int LORAT_MUL_DIGITS = 18;

// A signed integer: len significant digits (0 for zero; digit[len-1] != 0),
// sign 0 for non-negative and 1 for negative (a zero may carry either),
// digits least significant first; digits from index len on are undefined.
struct lorat {
    int32_t len;
    int32_t sign;
    int32_t digit[LORAT_DIGITS];
};
static_assert(sizeof(lorat) == 88, "lorat is 22 words");

// Signed operations; operands are whole values, so out may be the variable
// an operand was copied from.
void ladd(lorat a, lorat b, lorat *out);
void lsub(lorat a, lorat b, lorat *out);
void lmul(lorat a, lorat b, lorat *out);
// quot = floor(|a| / |b|), rem = |a| mod |b|, b nonzero. rem starts as a
// whole copy of a and keeps a's sign field; quot's sign field is never written.
void tuvex_ldiv(lorat a, lorat b, lorat *quot, lorat *rem);
// out = gcd(|a|, |b|); only the magnitude is meaningful (gcd(0, b) = |b|, gcd(a, 0) = |a|).
void lgcd(lorat a, lorat b, lorat *out);
// Compares two magnitudes given as digit arrays and lengths: 1, -1 or 0.
int lorder(const int32_t *da, const int32_t *db, int la, int lb);

// Unpacks k words (k <= 8, least significant first) into out, sign 0.
void expand(const uint32_t *words, int k, lorat *out);
// Packs the len digits of x into ceil(3 * len / 8) words; the sign is not stored.
void comprim(const lorat &x, uint32_t *words);
// Packed words a magnitude of len digits needs, before trimming.
inline int packed_words(int len) { return (3 * len + 7) / 8; }

// Digit-array primitives, without signs or capacity tests. dout must not
// overlap the operands.
// Sum; *lout = max(la, lb), one more when a carry leaves the top.
void ladder(const int32_t *da, const int32_t *db, int32_t *dout, int la, int lb, int *lout);
// Difference of the first minus the second (first >= second); *lout trimmed.
void lsubber(const int32_t *da, const int32_t *db, int32_t *dout, int la, int lb, int *lout);
// Product; dout needs la + lb places; *lout trimmed.
void lmuller(const int32_t *da, const int32_t *db, int32_t *dout, int la, int lb, int *lout);

// The non-negative value v (below 2^64) as a lorat.
lorat lorat_of(uint64_t v);
// True when |x| is exactly 1.
inline bool lorat_is_one(const lorat &x) { return x.len == 1 && x.digit[0] == 1; }

}  // namespace tuvex
