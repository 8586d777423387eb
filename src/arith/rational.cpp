/*
 * Holds the process-wide arithmetic table, its 32-bit entries and the row operations built on
 * them. A 32-bit operation tries its range-checked form first; on overflow it passes its operands
 * to arith_overflow_func, which either ends the call or converts the live set, repoints the table
 * and finishes the operation in long form. A row loop may thus start in 32 bits and end in long
 * numbers, so it rereads slots and table for each element and keeps products in var, which the
 * switch converts too.
 */
#include "arith/rational.h"

#include <cstdlib>
#include <vector>

#include "arith/precision.h"

namespace tuvex {

rat_binop RAT_add = I_RAT_add;
rat_binop RAT_sub = I_RAT_sub;
rat_binop RAT_mul = I_RAT_mul;
rat_assign_fn RAT_assign = I_RAT_assign;
rat_row_prim_fn RAT_row_prim = I_RAT_row_prim;
writeline_fn writeline = nullptr;

namespace {
// The row printers of the two families (owned by the printing module).
writeline_fn short_printer = nullptr, long_printer = nullptr;
}  // namespace

void register_row_printers(writeline_fn short_rows, writeline_fn long_rows) {
    short_printer = short_rows;
    long_printer = long_rows;
    // Fills the entry only while it is unset, so a later registration leaves the printer in use
    // alone.
    if (writeline == nullptr) writeline = short_rows;
}

writeline_fn long_row_printer() { return long_printer; }

RAT RAT_const[2] = {{0, 1}, {1, 1}};
RAT var[4] = {{0, 1}, {0, 1}, {0, 1}, {0, 1}};

void set_I_functions() {
    RAT_add = I_RAT_add;
    RAT_sub = I_RAT_sub;
    RAT_mul = I_RAT_mul;
    RAT_assign = I_RAT_assign;
    RAT_row_prim = I_RAT_row_prim;
    writeline = short_printer;
}

void reset_constants() {
    RAT_const[0] = {0, 1};
    RAT_const[1] = {1, 1};
    for (RAT &v : var) v = {0, 1};
}

void I_RAT_add(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out) {
    // The operands are copies and a failed attempt leaves out untouched, so out may be an
    // operand's slot and the long retry still gets the original values.
    if (!I_RAT_add_within(a0, a1, b0, b1, out)) arith_overflow_func(1, I_RAT_add, a0, a1, b0, b1, out);
}

void I_RAT_sub(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out) {
    if (!I_RAT_sub_within(a0, a1, b0, b1, out)) arith_overflow_func(1, I_RAT_sub, a0, a1, b0, b1, out);
}

void I_RAT_mul(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out) {
    if (!I_RAT_mul_within(a0, a1, b0, b1, out)) arith_overflow_func(1, I_RAT_mul, a0, a1, b0, b1, out);
}

void I_RAT_assign(RAT *dst, const RAT *src) { *dst = *src; }

int igcd(int a, int b) { return static_cast<int>(gcd<uint32_t>(rat_magnitude(a), rat_magnitude(b))); }

// Euclid's algorithm on the whole list: the largest value is replaced by its remainder modulo the
// second largest. m is the last index, not the count. For 12, 8, 6 the list becomes 8, 6, 4, then
// 6, 4, 2, then 4, 2, and finally 2.
int gcdrow(int *list, int m) {
    while (m > 0) {
        int r = list[0] % list[1];
        if (r == 0) {
            // The largest is a multiple of the next value and adds nothing to the gcd, so it is
            // dropped.
            for (int i = 0; i < m; i++) list[i] = list[i + 1];
            m--;
            continue;
        }
        if (r == 1) return 1;
        // list[0] takes list[1]'s value; r goes into the tail list[1..m] in
        // descending order, unless it is already there.
        list[0] = list[1];
        int pos = 1;
        while (pos < m && list[pos + 1] > r) {
            list[pos] = list[pos + 1];
            pos++;
        }
        if (pos < m && list[pos + 1] == r) {
            // drop the duplicate: close the gap left at pos
            for (int i = pos; i < m; i++) list[i] = list[i + 1];
            m--;
        } else {
            list[pos] = r;
        }
    }
    return list[0];
}

namespace {

// Inserts v into the descending, duplicate-free list[0..*count-1].
inline void insert_descending(std::vector<int> &list, int *count, int v) {
    int i = 0;
    while (i < *count && list[i] > v) i++;
    // Duplicates are skipped because gcdrow needs strictly descending values.
    if (i < *count && list[i] == v) return;
    for (int j = *count; j > i; j--) list[j] = list[j - 1];
    list[i] = v;
    (*count)++;
}

}  // namespace

// With a non-zero factor, divides the row by |factor|; otherwise divides numerators and
// denominators by their own gcds. Both multipliers are positive, so signs stay.
void I_RAT_row_prim(RAT *in, RAT *out, RAT *factor, int n) {
    if (factor->num != 0) {
        int32_t fn = factor->num, fd = factor->den;
        // The reciprocal sits in var[0] so that a switch in mid-row converts it. factor was read
        // beforehand and may itself be var[0].
        var[0].num = fd;
        var[0].den = fn < 0 ? -fn : fn;
        for (int i = 0; i < n; i++) RAT_mul(in[i].num, in[i].den, var[0].num, var[0].den, &out[i]);
        return;
    }
    // Scratch of the two gcd passes, reused across calls so that the hot
    // loops of the eliminations do not allocate per row; process-wide with
    // the table, whose operations take no call state. Nothing in it is read
    // before it is written.
    static std::vector<int> scratch;
    if (static_cast<int>(scratch.size()) < n + 1) scratch.resize(n + 1);
    int count = 0, gn = 0, gd = 0;
    bool one = false;
    for (int i = 0; i < n && !one; i++) {
        int v = in[i].num < 0 ? -in[i].num : in[i].num;
        if (v == 0) continue;
        if (v == 1) one = true;
        else insert_descending(scratch, &count, v);
    }
    if (one) gn = 1;
    else if (count == 0) gn = 0;
    else gn = gcdrow(scratch.data(), count - 1);
    count = 0;
    one = false;
    for (int i = 0; i < n && !one; i++) {
        // A zero's denominator 1 would wrongly force the gcd to 1.
        if (in[i].num == 0) continue;
        if (in[i].den == 1) one = true;
        else insert_descending(scratch, &count, in[i].den);
    }
    if (one) gd = 1;
    else if (count == 0) gd = 0;
    else gd = gcdrow(scratch.data(), count - 1);
    // Leaves the extracted factor for the caller: 4/3, 10/9 gives 2/3 here and the row 2/1, 5/3. A
    // row of zeros leaves 0/0.
    var[0].num = gn;
    var[0].den = gd;
    if (gn > 1 || gd > 1) {
        for (int i = 0; i < n; i++) {
            int32_t p = in[i].num;
            out[i].num = gn > 1 ? p / gn : p;
            out[i].den = p == 0 ? 1 : (gd > 1 ? in[i].den / gd : in[i].den);
        }
    } else if (in != out) {
        for (int i = 0; i < n; i++) out[i] = in[i];
    }
}

void row_add(const RAT *a, const RAT *b, RAT *out, int n) {
    for (int i = 0; i < n; i++) RAT_add(a[i].num, a[i].den, b[i].num, b[i].den, &out[i]);
}

void row_sub(const RAT *a, const RAT *b, RAT *out, int n) {
    for (int i = 0; i < n; i++) RAT_sub(a[i].num, a[i].den, b[i].num, b[i].den, &out[i]);
}

// s is reread for each element, so it must not be a slot of out that is written before the loop
// ends.
void scal_mul(const RAT *s, const RAT *v, RAT *out, int n) {
    for (int i = 0; i < n; i++) RAT_mul(s->num, s->den, v[i].num, v[i].den, &out[i]);
}

// out is the running sum and is cleared first, so it must not be a slot of a or b.
void vecpr(const RAT *a, const RAT *b, RAT *out, int n) {
    RAT_assign(&var[0], &RAT_const[0]);
    RAT_assign(out, &RAT_const[0]);
    for (int i = 0; i < n; i++) {
        RAT_mul(a[i].num, a[i].den, b[i].num, b[i].den, &var[0]);
        RAT_add(var[0].num, var[0].den, out->num, out->den, out);
    }
}

int eqie_satisfied(const RAT *row, const RAT *point, int n, int kind) {
    RAT_assign(&var[0], &RAT_const[0]);
    RAT_assign(&var[1], &RAT_const[0]);
    for (int i = 0; i < n; i++) {
        RAT_mul(row[i].num, row[i].den, point[i].num, point[i].den, &var[0]);
        RAT_add(var[0].num, var[0].den, var[1].num, var[1].den, &var[1]);
    }
    // Right-hand side minus the sum: for the row 1, 2 with right-hand side 5, the point (1, 2)
    // gives 0, tight, and (1, 1) gives 2, strict.
    RAT_sub(row[n].num, row[n].den, var[1].num, var[1].den, &var[1]);
    if (kind == 0) return var[1].num == 0 ? 1 : 0;
    if (var[1].num > 0) return 1;
    return var[1].num == 0 ? 2 : 0;
}

}  // namespace tuvex
