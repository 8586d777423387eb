#include "engine/gauss.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "arith/longrat.h"
#include "arith/precision.h"
#include "engine/rowstore.h"
#include "base/log.h"
#include "base/memory.h"
#include "base/output.h"

namespace tuvex {

int itr = 0;
char hest1[16], hest2[16], hest3[16];
char oestr1[16], oestr2[16], oestr3[16], oestr4[16];

void print_table_header() {
    tuvex_log("| iter- | %10s |  # ineq  |   max| long|   non- |     mem |      time |%s\n", hest1, oestr1);
    tuvex_log("| ation | %10s |          |  bit-|arith|  zeros |    used |      used |%s\n", hest2, oestr2);
    tuvex_log("|       | %10s |          |length|metic|   in %c |   in kB |    in sec |%s\n", hest3, '%', oestr3);
    tuvex_log("|-------|------------|----------|------|-----|--------|---------|-----------|%s\n", oestr4);
}

void size_info(const RAT *slot, int *nonzeros, int *maxbits) {
    if (slot->num == 0) return;
    (*nonzeros)++;
    int bits = rat_bits(*slot);
    if (bits > *maxbits) *maxbits = bits;
}

void gauss_calcnewrow(RAT *piv, RAT *row, int col, RAT *out, int skip, int len) {
    RAT_row_prim(piv, piv, &piv[col], len);
    RAT_row_prim(row, row, &row[col], len);
    if (row[col].num == 0) {
        for (int i = 0, o = 0; i < len; i++) {
            if (skip && i == col) continue;
            RAT_assign(&out[o++], &row[i]);
        }
        return;
    }
    // Signs are read from the first word, which carries them in both precisions.
    bool same_sign = piv[col].num != 0 && ((row[col].num > 0) == (piv[col].num > 0));
    for (int i = 0, o = 0; i < len; i++) {
        if (skip && i == col) continue;
        if (same_sign) RAT_sub(row[i].num, row[i].den, piv[i].num, piv[i].den, &out[o++]);
        else RAT_add(row[i].num, row[i].den, piv[i].num, piv[i].den, &out[o++]);
    }
}

namespace {

// Text of the finite-equation line and of an iteration's line of the
// statistics table: nr rows, the largest bit length and the non-zeros of the
// slots of the compacted rows.
std::string finite_equation_text(int var) {
    char text[64];
    std::snprintf(text, sizeof text, " variable %d eliminated - finite equation found\n", var + 1);
    return text;
}

std::string iteration_text(int nr, int maxbits, long long nonzeros, long long slots) {
    char text[128];
    double ratio = slots > 0 ? static_cast<double>(nonzeros) / static_cast<double>(slots) : 0.0;
    std::snprintf(text, sizeof text, "|%6i |%11i |%9i |%5i |%4c |%7.2f |%8i |%10.2f |\n", itr, itr, nr - itr + 1,
                  maxbits, long_numbers_active() ? 'y' : 'n', ratio, static_cast<int>(total_size / 1000),
                  static_cast<double>(total_time()));
    return text;
}

// The pivot column: the first of the columns 0 .. r-2 (positions in the
// row, through at) whose entry is non-zero; r-1 when there is none.
template <class At>
int pivot_column(At at, int r) {
    int k = 0;
    while (k < r - 1 && at(k).num == 0) k++;
    return k;
}

// An equation without a pivot: 0 = b is inconsistent, 0 = 0 redundant.
[[noreturn]] void no_pivot(const RAT &b, int neq) {
    if (b.num != 0) msg("Inconsistent system", "", 0);
    msg("%sThe %i. equation is redundant", "", neq + 1 - itr);
}

// Row scalings of the 32-bit family without a switch of precision, false
// where RAT_row_prim would overflow: the row divided by |f| (f non-zero), and
// the row scaled by its last slot (to +-1), or made primitive when that is 0.
bool divide_within(RAT *row, int n, RAT f) {
    const int32_t times = f.den, over = f.num < 0 ? -f.num : f.num;
    for (int i = 0; i < n; i++)
        if (!I_RAT_mul_within(row[i].num, row[i].den, times, over, &row[i])) return false;
    return true;
}

bool normalise_within(RAT *row, int n) {
    if (row[n - 1].num != 0) return divide_within(row, n, row[n - 1]);
    RAT zero = {0, 1};
    I_RAT_row_prim(row, row, &zero, n);
    return true;
}

// A finite equation of result variable idx[k] from the pivot row (entries at
// positions through at): a new row of ar4, its coefficients in the columns
// of their variables, the variables eliminated earlier reading 0. False
// when scaling it overflows and `checked` (32-bit form without a switch).
template <class At>
bool store_equation(At at, int r, int eqlen, int nvar, int found, const int *idx, bool checked) {
    const int grown = checked_count(int64_t(nel_ar4) + eqlen);
    ar4 = RATallo(ar4, nel_ar4, grown);
    nel_ar4 = grown;
    RAT *e = ar4 + static_cast<ptrdiff_t>(found) * eqlen;
    int m = nvar - found, s = r - 1 - m;
    for (int i = 0; i < m; i++) RAT_assign(&e[idx[s + i]], &at(s + i));
    for (int i = m; i < nvar; i++) RAT_assign(&e[idx[s + i]], &RAT_const[0]);
    RAT_assign(&e[eqlen - 1], &at(r - 1));
    if (!checked) {
        RAT_row_prim(e, e, &e[eqlen - 1], eqlen);
        return true;
    }
    return normalise_within(e, eqlen);
}

// The index array after column k left: a result variable joins the tail.
void drop_index(int *idx, int k, int var_k, int found, int rn) {
    std::memmove(&idx[k], &idx[k + 1], sizeof(int) * static_cast<size_t>(found + rn - 1 - k));
    if (var_k >= 0) idx[found + rn - 2] = var_k;
}

}  // namespace

namespace {

// The elimination as its description has it: every row is transformed and
// compacted in every iteration.
void gauss_all_rows(int flag, int rowl, int eqlen, int nvar, int neq, int *nrows, int *equa_out, int *idx) {
    const int n0 = *nrows;
    int nr = *nrows, r = rowl;
    int &found = *equa_out;
    for (itr = neq; itr > 0; itr--) {
        check_interrupt();
        RAT *piv = tuvex_list[0]->row;
        const int k = pivot_column([&](int c) -> RAT & { return piv[c]; }, r);
        if (k == r - 1) no_pivot(piv[r - 1], neq);
        const int var_k = idx[k];
        if (var_k >= 0) {
            store_equation([&](int c) -> RAT & { return piv[c]; }, r, eqlen, nvar, found, idx, false);
            tuvex_log("%s", finite_equation_text(var_k).c_str());
        }
        const int active = nr - found;
        for (int i = 1; i < active; i++)
            gauss_calcnewrow(piv, tuvex_list[i]->row, k, tuvex_list[n0 + i - 1]->row, 1, r);
        if (var_k >= 0) {
            found++;
        } else if (flag == 0) {
            nr--;
        } else {
            // The eliminated variable is non-negative: (b - a'v') / piv[k] >= 0.
            bool negate = piv[k].num < 0;
            RAT *kept = tuvex_list[n0 + active - 1]->row;
            for (int i = 0, o = 0; i < r; i++) {
                if (i == k) continue;
                RAT_assign(&kept[o], &piv[i]);
                if (negate) rat_negate(&kept[o]);
                o++;
            }
        }
        // Compaction to the start of ar2; every destination lies before its source.
        const int a = nr - found, rn = r - 1;
        for (int i = 1; i <= a; i++) {
            RAT *src = tuvex_list[n0 + i - 1]->row, *dst = ar2 + static_cast<ptrdiff_t>(i - 1) * rn;
            RAT_row_prim(src, dst, &src[rn - 1], rn);
            tuvex_list[i - 1]->row = dst;
        }
        for (int j = a; j < 2 * n0; j++) tuvex_list[j]->row = ar2 + static_cast<ptrdiff_t>(j) * rn;
        drop_index(idx, k, var_k, found, rn);
        int nonzeros = 0, maxbits = 0;
        for (int i = 0; i < a * rn; i++) size_info(&ar2[i], &nonzeros, &maxbits);
        tuvex_log("%s", iteration_text(nr, maxbits, nonzeros, static_cast<long long>(a) * rn).c_str());
        r = rn;
    }
    *nrows = nr;
}

// The same elimination in 32 bits, touching only the rows with a non-zero
// in the pivot column. A row that compaction has scaled (right-hand side
// +-1, or primitive when it is 0) and that reads 0 in the pivot column comes
// out of an iteration as it went in, apart from the column that leaves. So
// the rows are kept at full width in a copy, where a column that leaves is
// dropped from the list of columns (and reads 0 in every row from then on),
// and they reach ar2 in the compacted layout once, at the end: an iteration
// costs the touched rows times the row length, not all rows times it, and a
// sparse system takes quadratic instead of cubic time in its size.
//
// The operations are the 32-bit family's, without a switch of precision: at
// the first one that would overflow, nothing has reached ar2, idx or the log
// (the lines wait in a text), ar4 is shrunk back, and false is returned;
// the caller then runs the elimination from the start in the form that
// switches. Also false, with nothing done, when the copy does not fit.
bool gauss_touched_rows(int flag, int rowl, int eqlen, int nvar, int neq, int *nrows, int *equa_out, int *idx) {
    const int n0 = *nrows;
    const size_t row_slots = static_cast<size_t>(rowl), bytes = sizeof(RAT) * row_slots * static_cast<size_t>(n0);
    if (!within_memory_limit(bytes)) return false;
    std::vector<RAT> rows(row_slots * static_cast<size_t>(n0));
    for (int i = 0; i < n0; i++) std::copy_n(tuvex_list[i]->row, rowl, rows.begin() + static_cast<ptrdiff_t>(i * row_slots));
    auto row = [&](int id) { return rows.data() + static_cast<size_t>(id) * row_slots; };
    std::vector<int> cols(static_cast<size_t>(rowl)), order(static_cast<size_t>(n0)), work_idx(idx, idx + rowl);
    for (int c = 0; c < rowl; c++) cols[static_cast<size_t>(c)] = c;
    for (int i = 0; i < n0; i++) order[static_cast<size_t>(i)] = i;
    order.resize(static_cast<size_t>(n0 - std::min(n0, *equa_out)));  // the rows in the list
    // Per row: compaction has scaled it; its non-zeros and largest bit length.
    std::vector<char> scaled(static_cast<size_t>(n0), 0);
    std::vector<int> nonzeros(static_cast<size_t>(n0), 0), maxbits(static_cast<size_t>(n0), 0);
    std::vector<int> changed;
    std::string text;
    const int ar4_start = nel_ar4;
    int nr = n0, r = rowl, found = *equa_out;
    auto undo = [&] {
        ar4 = RATallo(ar4, nel_ar4, ar4_start);
        nel_ar4 = ar4_start;
        return false;
    };
    RAT zero = {0, 1};
    for (itr = neq; itr > 0; itr--) {
        check_interrupt();
        const int pivot = order[0];
        RAT *piv = row(pivot);
        auto at = [&](int c) -> RAT & { return piv[cols[static_cast<size_t>(c)]]; };
        const int k = pivot_column(at, r);
        if (k == r - 1) {
            tuvex_log("%s", text.c_str());
            no_pivot(at(r - 1), neq);
        }
        const int var_k = work_idx[static_cast<size_t>(k)], ck = cols[static_cast<size_t>(k)];
        if (var_k >= 0) {
            if (!store_equation(at, r, eqlen, nvar, found, work_idx.data(), true)) return undo();
            text += finite_equation_text(var_k);
        }
        const int active = nr - found;
        changed.clear();
        if (active >= 2 && !divide_within(piv, rowl, piv[ck])) return undo();
        for (int i = 1; i < active; i++) {
            const int id = order[static_cast<size_t>(i)];
            RAT *x = row(id);
            if (x[ck].num == 0) {
                if (scaled[static_cast<size_t>(id)]) continue;
                I_RAT_row_prim(x, x, &zero, rowl);
            } else {
                if (!divide_within(x, rowl, x[ck])) return undo();
                const bool same_sign = (x[ck].num > 0) == (piv[ck].num > 0);
                for (int c : cols) {
                    if (c == ck) continue;
                    bool ok = same_sign ? I_RAT_sub_within(x[c].num, x[c].den, piv[c].num, piv[c].den, &x[c])
                                        : I_RAT_add_within(x[c].num, x[c].den, piv[c].num, piv[c].den, &x[c]);
                    if (!ok) return undo();
                }
                x[ck] = zero;
            }
            changed.push_back(id);
        }
        order.erase(order.begin());
        if (var_k >= 0) {
            found++;
        } else if (flag == 0) {
            nr--;
        } else {
            // The eliminated variable is non-negative: (b - a'v') / piv[k] >= 0.
            if (piv[ck].num < 0)
                for (int c : cols) rat_negate(&piv[c]);
            piv[ck] = zero;
            order.push_back(pivot);
            changed.push_back(pivot);
        }
        // The compaction's scaling, and the statistics of the rows it changed.
        for (int id : changed) {
            RAT *x = row(id);
            if (!normalise_within(x, rowl)) return undo();
            scaled[static_cast<size_t>(id)] = 1;
            int nz = 0, bits = 0;
            for (int c : cols) size_info(&x[c], &nz, &bits);
            nonzeros[static_cast<size_t>(id)] = nz;
            maxbits[static_cast<size_t>(id)] = bits;
        }
        const int a = nr - found, rn = r - 1;
        cols.erase(cols.begin() + k);
        drop_index(work_idx.data(), k, var_k, found, rn);
        long long nz = 0;
        int bits = 0;
        for (int id : order) {
            nz += nonzeros[static_cast<size_t>(id)];
            bits = std::max(bits, maxbits[static_cast<size_t>(id)]);
        }
        text += iteration_text(nr, bits, nz, static_cast<long long>(a) * rn);
        r = rn;
    }
    // The remaining system in the compacted layout, then the spare rows.
    const int a = nr - found;
    for (int i = 0; i < a; i++) {
        RAT *dst = ar2 + static_cast<ptrdiff_t>(i) * r, *x = row(order[static_cast<size_t>(i)]);
        for (int p = 0; p < r; p++) dst[p] = x[cols[static_cast<size_t>(p)]];
        tuvex_list[i]->row = dst;
    }
    for (int j = a; j < 2 * n0; j++) tuvex_list[j]->row = ar2 + static_cast<ptrdiff_t>(j) * r;
    std::copy(work_idx.begin(), work_idx.end(), idx);
    tuvex_log("%s", text.c_str());
    *nrows = nr;
    *equa_out = found;
    return true;
}

}  // namespace

void gauss(int flag, int rowl, int eqlen, int nvar, int neq, int *nrows, int *equa_out, int *idx) {
    tuvex_log("GAUSS - ELIMINATION:\n");
    oestr1[0] = oestr2[0] = oestr3[0] = oestr4[0] = '\0';
    std::strcpy(hest1, "# equa");
    std::strcpy(hest2, "      ");
    std::strcpy(hest3, "      ");
    print_table_header();
    if (neq > 0 && !long_numbers_active() && gauss_touched_rows(flag, rowl, eqlen, nvar, neq, nrows, equa_out, idx)) return;
    gauss_all_rows(flag, rowl, eqlen, nvar, neq, nrows, equa_out, idx);
}

}  // namespace tuvex
