// Long rationals in the 8-byte RAT slot, and the long family of the
// arithmetic table.
//
// Small or big is decided per value (the way FLINT's fmpz does it). A long
// slot (L_RAT) reads
//   num == 0: the value zero (den means nothing and is never read);
//   den == 0: an integer of 32-bit size, num itself (handle 0: no value
//        of the pool), so that small values read as in the 32-bit form;
//   |num| >= 2^30: an integer below 2^62 with a non-zero low word, kept in
//        the slot: bits 32 .. 61 of the magnitude are |num| - 2^30, bits
//        0 .. 31 are den;
//   otherwise: den is a 32-bit handle to a value owned by this module (an
//        integer, or a fraction when bit 31 of the handle is set: two
//        machine words when bit 30 is set too, else GMP's) and |num| is its
//        bit size (the larger of numerator and denominator, capped at
//        2^30 - 1).
// The sign of num is the sign of the value in every case, so that sign and
// zero tests read the first word in either precision. The form is canonical:
// an integer that has an inline form is always inline, a fraction never has
// denominator 1, and one whose parts fit a machine word each is held in
// two. The values have no size limit but memory: GMP's allocations are
// counted with the engine's other memory and a request beyond the limit ends
// the call with "allocation of new space failed".
#pragma once

#include <gmp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "arith/rational.h"

namespace tuvex {

// Handle of a long slot's value (meaningful for values that are not inline).
inline uint32_t lrat_handle(const RAT &x) { return static_cast<uint32_t>(x.den); }

// The flags of the slot forms: |num| at or above LONG_MEDIUM_FLAG (den != 0)
// marks an inline integer, LONG_FRACTION_HANDLE in a handle a fraction's.
constexpr int32_t LONG_MEDIUM_FLAG = 1 << 30;
constexpr uint32_t LONG_FRACTION_HANDLE = 1u << 31;

// Whether a long slot holds a fraction. It reads the slot alone, so the
// threads of a team may ask it.
inline bool long_is_fraction(const RAT &x) {
    const uint32_t m = x.num < 0 ? 0u - static_cast<uint32_t>(x.num) : static_cast<uint32_t>(x.num);
    return x.num != 0 && x.den != 0 && m < static_cast<uint32_t>(LONG_MEDIUM_FLAG) &&
           (static_cast<uint32_t>(x.den) & LONG_FRACTION_HANDLE) != 0;
}

// A long slot's value as GMP numerator and denominator (1 for integers),
// read-only; valid while the slot is unchanged. It does not allocate.
class Long_view {
public:
    explicit Long_view(const RAT &x);
    Long_view(const Long_view &) = delete;
    Long_view &operator=(const Long_view &) = delete;
    mpz_srcptr num() const { return num_; }
    mpz_srcptr den() const { return den_; }

private:
    mp_limb_t limb_, den_limb_;
    __mpz_struct small_, den_small_;
    mpz_srcptr num_, den_;
};

// The long family: same contracts as the 32-bit family (rational.h); out's
// old value is reused, out may be an operand's slot.
void L_RAT_add(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out);
void L_RAT_sub(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out);
void L_RAT_mul(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out);
// Deep copy.
void L_RAT_assign(RAT *dst, const RAT *src);
// Moves n long values from src to dst (the same rows, rows apart, or dst
// before src): dst takes src's values and src values of dst, so no value is
// copied and each stays owned by one slot.
void L_RAT_row_move(RAT *src, RAT *dst, int n);
void L_RAT_row_prim(RAT *in, RAT *out, RAT *factor, int n);

// *out = the sum of a[p] * b[p] over the n positions p = pos[0 .. n-1],
// formed over one common denominator, so only one reduction is made.
void L_RAT_dot(const RAT *a, const RAT *b, const int *pos, int n, RAT *out);

// A column prepared for the inner products of many rows with it (the rows'
// values in one elimination step): its integral entries of at most two limbs
// are read once, so that a row whose multipliers are inline integers takes
// neither the pools nor GMP. Other rows, and other columns, go to L_RAT_dot;
// the results are the same. The column must stay unchanged while in use.
class Long_column {
public:
    // The n entries of col at pos[0 .. n-1].
    void prepare(const RAT *col, const int *pos, int n);
    // *out = the sum of col[pos[k]] * y[pos[k]].
    void dot(const RAT *y, RAT *out) const;

private:
    struct Entry {
        int pos;
        bool negative;
        uint64_t low, high;  // the magnitude
        int64_t small;       // the value when of 32-bit size, else 0
    };
    const RAT *col_ = nullptr;
    std::vector<Entry> entries_;
    std::vector<int> pos_;
    bool limbs_ = false;  // every entry fits two limbs
};

// The row combination of a fraction-free elimination step: out[i] = |vn| *
// p[i] + vp * n[i] over R integral entries (vp > 0 and vn < 0 the values of
// the two parent rows), made primitive by the gcd of its entries. out must
// not overlap p or n.
void L_RAT_row_combine(const RAT &vp, const RAT *p, const RAT &vn, const RAT *n, RAT *out, int R);
// Multiplies a long row by the least common multiple of its denominators;
// false (nothing done) when the row is integral already.
bool L_RAT_row_times_lcm(RAT *row, int n);
// Gives each pooled integer of a long row limbs for its size alone, where
// arithmetic in place left it more (a result row divided by its gcd keeps
// the limbs of its undivided values): for rows that stay to the end.
void L_RAT_fit_row(RAT *row, int n);
// Makes a long row integral and primitive (a positive multiple of itself)
// when some entry has a denominator other than 1; integral rows are left
// as they are.
void L_RAT_row_integral(RAT *row, int n);

// Scales the R rows of a system of L columns (column c in slots c * R ..
// c * R + R - 1) each by the least common multiple of its denominators,
// which makes every entry integral, when that adds fewer bits to the
// entries than making each column integral by a factor of its own would;
// true when it did. After Gaussian elimination the entries of a row share
// their denominator, which then is all a row's entries gain.
bool L_RAT_scale_system_rows(RAT *columns, int R, int L);

// Stores the GMP value v (canonical) into the long slot out, releasing
// out's value when v is zero.
void long_store(RAT *out, mpq_srcptr v);
// Stores num / den (lowest terms, den >= 1) into the long slot out.
void long_store_int(RAT *out, int64_t num, int64_t den);
// Releases the value of a long slot and makes it zero (0 / 1 in both forms).
void long_release(RAT *x);

// Whether a long slot's numerator and denominator fit 32 bits, and its
// 32-bit value when they do.
bool long_fits_int(const RAT &x);
RAT long_as_int(const RAT &x);

// Releases every long value (start and end of a call: no long value
// survives a call).
void reset_long_values();

// The lanes in which long values are taken and given back. Each thread works
// in one lane at a time, lane 0 unless a Long_lane says otherwise, and the
// threads of a team work in different lanes. A lane takes its values in the
// order its own operations ask for them: work split into the same lanes
// makes the same requests to the pools, and to the memory counts, whichever
// threads run the lanes and in whatever order.
constexpr int LONG_LANES = 16;
// The calling thread's lane.
int long_lane();
// Makes `lane` (0 .. LONG_LANES - 1) the calling thread's while it lives.
class Long_lane {
public:
    explicit Long_lane(int lane);
    ~Long_lane();
    Long_lane(const Long_lane &) = delete;
    Long_lane &operator=(const Long_lane &) = delete;

private:
    int previous_;
};

// Installs GMP's counting allocators for the duration of a call (the
// previous ones are restored by restore_gmp_allocators); nested use is
// allowed. Other users of GMP in the same process (R packages) keep theirs.
void install_gmp_allocators();
void restore_gmp_allocators();

// Decimal text of the numerator (signed) or denominator of x, in whatever
// precision is active.
std::string rat_decimal(const RAT &x, bool numerator);
// Appends the canonical text of x (of -x with negate): "0", "-7", "2/3".
void append_rat(std::string &out, const RAT &x, bool negate = false);
// True when x, in the active precision, has numerator and denominator within
// 32-bit range.
bool rat_fits_int(const RAT &x);
// The 32-bit value of x, which must pass rat_fits_int.
RAT rat_as_int(const RAT &x);
// Bits of the larger of |numerator| and denominator of x (0 for zero), in
// the active precision.
int rat_bits(const RAT &x);
// Sign of a - b, in the active precision.
int rat_compare(const RAT &a, const RAT &b);
// For integers in the active precision, a divisor 0 counting as 1: the sign
// of x / |p| - y / |q|, and x / |h| when that is an integer in -5 .. 5 (else
// 0). The comparison allocates only for products beyond 64 limbs.
int quotient_compare(const RAT &x, const RAT &p, const RAT &y, const RAT &q);
int small_quotient(const RAT &x, const RAT &h);
// x as a double, in the active precision: within one unit in the last place
// (relative error below 2^-52) while it lies in the range of doubles.
double rat_to_double(const RAT &x);

}  // namespace tuvex
