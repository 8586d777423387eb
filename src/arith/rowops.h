// Slot and row operations whose work depends on the precision: plain word
// copies and the 32-bit table in 32 bits; in long arithmetic, which owns the
// values the slots point at, deep copies and the fraction-free forms of the
// long family. The engine calls these and never asks for the precision
// itself. They run in the elimination's inner loops, so they are inline.
//
// A working row of the elimination is slot 0, its value in the current
// column, followed by R multipliers; `visit(f)` calls f(i) for the index i of
// every multiplier that may be non-zero (the row's index set), in ascending
// order.
#pragma once

#include <climits>
#include <cstring>
#include <vector>

#include "arith/longrat.h"
#include "arith/precision.h"

namespace tuvex {

// *dst = *src, a slot write that needs no arithmetic.
inline void copy_slot(RAT *dst, const RAT *src) {
    if (long_numbers_active()) RAT_assign(dst, src);
    else *dst = *src;
}

// dst[0 .. n-1] = src[0 .. n-1] for slots whose old values are not read
// again; the ranges may overlap when dst is at or before src. In long
// arithmetic the values move without a copy: src is left with values of dst
// (each value still owned by one slot).
inline void move_slots(RAT *dst, RAT *src, int n) {
    if (dst == src) return;
    if (!long_numbers_active()) {
        std::memmove(dst, src, sizeof(RAT) * static_cast<size_t>(n));
        return;
    }
    L_RAT_row_move(src, dst, n);
}

// Gives back the long values of n slots that are about to be dropped (32-bit
// slots own nothing).
inline void release_slots(RAT *slots, int n) {
    if (!long_numbers_active()) return;
    for (int i = 0; i < n; i++) RAT_assign(&slots[i], &RAT_const[0]);
}

// The table's add and mul for the inner loops: inline in 32 bits, through the
// table where a value leaves 32 bits (the table then switches the precision
// at this operation, as it would have anyway) and in long arithmetic.
inline void add_value(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out) {
    if (long_numbers_active() || !I_RAT_add_within(a0, a1, b0, b1, out)) RAT_add(a0, a1, b0, b1, out);
}
inline void mul_value(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out) {
    if (long_numbers_active() || !I_RAT_mul_within(a0, a1, b0, b1, out)) RAT_mul(a0, a1, b0, b1, out);
}

// out = a + b over n slots; a sum with a zero term is a copy.
inline void add_slots(const RAT *a, const RAT *b, RAT *out, int n) {
    for (int i = 0; i < n; i++) {
        if (a[i].num == 0) copy_slot(&out[i], &b[i]);
        else if (b[i].num == 0) copy_slot(&out[i], &a[i]);
        else add_value(a[i].num, a[i].den, b[i].num, b[i].den, &out[i]);
    }
}

// Scales a long row to an integral, primitive positive multiple of itself
// when it has a denominator other than 1; 32-bit rows are left as they are.
inline void make_long_row_integral(RAT *row, int n) {
    if (long_numbers_active()) L_RAT_row_integral(row, n);
}

// Scales the rows of a long system, held by columns, by positive factors
// that make it integral where that pays (L_RAT_scale_system_rows); 32-bit
// systems are left as they are.
inline void scale_long_system_rows(RAT *columns, int R, int L) {
    if (long_numbers_active()) L_RAT_scale_system_rows(columns, R, L);
}

// Sign of a - b for two integral values: their numerators in 32 bits, their
// values in long arithmetic.
inline int compare_integers(const RAT &a, const RAT &b) {
    if (long_numbers_active()) return rat_compare(a, b);
    return a.num < b.num ? -1 : (a.num > b.num ? 1 : 0);
}

// *out = the sum of col[i] * y[i] over the indices that visit passes, zero
// entries of col left out. In 32 bits term by term through the table (var[0]
// the scratch of the products); in long arithmetic the same value over one
// common denominator, kept in machine words between the terms where it fits;
// terms is the caller's scratch for the indices.
// The indices that visit passes where col is not zero, into terms.
template <class Visit>
inline void nonzero_terms(const RAT *col, Visit visit, std::vector<int> &terms) {
    terms.clear();
    visit([&](int i) {
        if (col[i].num != 0) terms.push_back(i);
    });
}

template <class Visit>
inline void dot_over(const RAT *col, const RAT *y, Visit visit, RAT *out, std::vector<int> &terms) {
    if (long_numbers_active()) {
        nonzero_terms(col, visit, terms);
        L_RAT_dot(col, y, terms.data(), static_cast<int>(terms.size()), out);
        return;
    }
    RAT_assign(out, &RAT_const[0]);
    visit([&](int i) {
        if (col[i].num == 0) return;
        mul_value(col[i].num, col[i].den, y[i].num, y[i].den, &var[0]);
        add_value(var[0].num, var[0].den, out->num, out->den, out);
    });
}

// Whether scale_working_row below changes a row: in 32 bits unless its value
// is +1 or -1, in long arithmetic when slot 0 or a visited multiplier (the
// others are 0) is a fraction. It reads the slots alone, so the threads of a
// team may ask it in either precision.
template <class Visit>
inline bool row_needs_scaling(const RAT *row, Visit visit) {
    if (!long_numbers_active()) return !(row[0].den == 1 && (row[0].num == 1 || row[0].num == -1));
    bool fraction = long_is_fraction(row[0]);
    visit([&](int i) { fraction = fraction || long_is_fraction(row[1 + i]); });
    return fraction;
}

// Scales a working row of R multipliers so that its value becomes +1 or -1:
// RAT_row_prim by slot 0, over the visited multipliers only. In long
// arithmetic the row is made integral and primitive instead (a positive
// multiple of the same row), for the fraction-free combination below.
template <class Visit>
inline void scale_working_row(RAT *row, int R, Visit visit) {
    if (!row_needs_scaling(row, visit)) return;
    if (long_numbers_active()) {
        L_RAT_row_integral(row, R + 1);
        return;
    }
    var[0].num = row[0].den;
    var[0].den = row[0].num < 0 ? -row[0].num : row[0].num;
    mul_value(row[0].num, row[0].den, var[0].num, var[0].den, &row[0]);
    RAT *y = row + 1;
    visit([&](int i) { mul_value(y[i].num, y[i].den, var[0].num, var[0].den, &y[i]); });
}

// out[0 .. R-1] = the multipliers of the positive combination of a working
// row of positive value and one of negative value in which the values cancel.
// In 32 bits the rows were scaled to the values +1 and -1, so the
// multipliers add; in long arithmetic both rows are made integral (a row
// scaled in 32 bits before a switch in this iteration is not yet) and
// combined fraction-free into a primitive row. out must not overlap either
// row. True when out is primitive already.
inline bool combine_working_rows(RAT *positive, RAT *negative, RAT *out, int R) {
    if (!long_numbers_active()) {
        add_slots(positive + 1, negative + 1, out, R);
        return false;
    }
    L_RAT_row_integral(positive, R + 1);
    L_RAT_row_integral(negative, R + 1);
    L_RAT_row_combine(positive[0], positive + 1, negative[0], negative + 1, out, R);
    return true;
}

// Clears var[0], the scratch that the 32-bit row operations above leave a
// value in, at the start of a phase of rows that a team may form. A switch
// of the precision converts the scratch with the live set, and so counts
// its memory: the value must be the one that this phase wrote itself, the
// same whether a team tried the phase first or not.
inline void clear_row_scratch() {
    if (!long_numbers_active()) var[0] = RAT_const[0];
}

// The 32-bit forms of the row operations above for the threads of a team,
// which must not switch the precision: each gives false when a value leaves
// 32 bits, and the caller then redoes the whole step on its own thread, where
// the switch happens at the same row as without a team. The values are those
// of the table's operations, term by term in the same order.
template <class Visit>
inline bool dot_within(const RAT *col, const RAT *y, Visit visit, RAT *out) {
    RAT sum = RAT_const[0], term;
    bool fits = true;
    visit([&](int i) {
        if (!fits || col[i].num == 0) return;
        fits = I_RAT_mul_within(col[i].num, col[i].den, y[i].num, y[i].den, &term) &&
               I_RAT_add_within(term.num, term.den, sum.num, sum.den, &sum);
    });
    if (fits) *out = sum;
    return fits;
}

// Multiplies the multipliers y[i] that visit passes below `end` back by
// |value|, undoing their scaling by 1 / |value|: exact, and within 32 bits,
// because the products are the row's own entries in lowest terms.
template <class Visit>
inline void multiply_back(RAT *y, const RAT &value, Visit visit, int end) {
    const RAT back = {value.num < 0 ? -value.num : value.num, value.den};
    visit([&](int i) {
        if (i < end) I_RAT_mul_within(y[i].num, y[i].den, back.num, back.den, &y[i]);
    });
}

// scale_working_row in 32 bits; on false the row is left as it was.
template <class Visit>
inline bool scale_within(RAT *row, Visit visit) {
    if (row[0].den == 1 && (row[0].num == 1 || row[0].num == -1)) return true;
    const RAT value = row[0], factor = {value.den, value.num < 0 ? -value.num : value.num};
    RAT *y = row + 1;
    int failed = -1;
    visit([&](int i) {
        if (failed < 0 && !I_RAT_mul_within(y[i].num, y[i].den, factor.num, factor.den, &y[i])) failed = i;
    });
    if (failed < 0) return I_RAT_mul_within(value.num, value.den, factor.num, factor.den, &row[0]);
    multiply_back(y, value, visit, failed);
    return false;
}

// Undoes scale_within of a row whose value before it was `value`.
template <class Visit>
inline void unscale_within(RAT *row, const RAT &value, Visit visit) {
    if (row[0].num == value.num && row[0].den == value.den) return;
    multiply_back(row + 1, value, visit, INT_MAX);
    row[0] = value;
}

// RAT_row_prim(row, row, &RAT_const[0], n) in 32 bits, without the table's
// scratch: numerators divided by their gcd, denominators by theirs.
inline void row_prim_within(RAT *row, int n) {
    uint32_t gn = 0, gd = 0;
    for (int i = 0; i < n; i++) {
        if (row[i].num == 0) continue;
        const uint32_t m = row[i].num < 0 ? 0u - static_cast<uint32_t>(row[i].num) : static_cast<uint32_t>(row[i].num);
        if (gn != 1) gn = gcd<uint32_t>(gn, m);
        if (gd != 1) gd = gcd<uint32_t>(gd, static_cast<uint32_t>(row[i].den));
    }
    if (gn > 1 || gd > 1)
        for (int i = 0; i < n; i++)
            if (row[i].num != 0) row[i] = {row[i].num / static_cast<int32_t>(gn), row[i].den / static_cast<int32_t>(gd)};
}

// RAT_row_prim(row, row, &row[n - 1], n) in 32 bits, without the table's
// scratch: the row divided by |row[n - 1]| when that is not 0, else made
// primitive. False when a value leaves 32 bits; the row is then partly
// scaled.
inline bool row_prim_by_last_within(RAT *row, int n) {
    const RAT last = row[n - 1];
    if (last.num == 0) {
        row_prim_within(row, n);
        return true;
    }
    const RAT factor = {last.den, last.num < 0 ? -last.num : last.num};
    for (int i = 0; i < n; i++)
        if (!I_RAT_mul_within(row[i].num, row[i].den, factor.num, factor.den, &row[i])) return false;
    return true;
}

// combine_working_rows in 32 bits, with out then made primitive as
// RAT_row_prim makes it.
inline bool combine_within(const RAT *positive, const RAT *negative, RAT *out, int R) {
    const RAT *a = positive + 1, *b = negative + 1;
    for (int i = 0; i < R; i++) {
        if (a[i].num == 0) out[i] = b[i];
        else if (b[i].num == 0) out[i] = a[i];
        else if (!I_RAT_add_within(a[i].num, a[i].den, b[i].num, b[i].den, &out[i])) return false;
    }
    row_prim_within(out, R);
    return true;
}

}  // namespace tuvex
