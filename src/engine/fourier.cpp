#include "engine/fourier.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "arith/precision.h"
#include "engine/gauss.h"
#include "engine/rowstore.h"
#include "engine/sort.h"
#include "entry/log.h"
#include "entry/state.h"

namespace tuvex {

int totalineq = 0;

namespace {

// Index sets live in the mark words of a row's list element: word 0 holds
// the cardinality, words 1 .. nbw the bits (element s in bit s % 32 of word
// s / 32 + 1). The bit words are processed 64 bits at a time.

inline uint64_t load64(const uint32_t *p) {
    uint64_t x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

inline void store64(uint32_t *p, uint64_t x) { std::memcpy(p, &x, sizeof x); }

// u = a | b over the bit words; returns |u|, or some count above limit as
// soon as the partial count passes it (u is then incomplete).
inline int unite(const uint32_t *a, const uint32_t *b, uint32_t *u, int nbw, int limit) {
    int count = 0, i = 1;
    for (; i < nbw; i += 2) {
        uint64_t x = load64(a + i) | load64(b + i);
        store64(u + i, x);
        count += __builtin_popcountll(x);
        if (count > limit) return count;
    }
    if (i == nbw) {
        uint32_t x = a[i] | b[i];
        u[i] = x;
        count += __builtin_popcount(x);
    }
    return count;
}

// |a | b|, or some count above limit as soon as the partial count passes it.
inline int union_count(const uint32_t *a, const uint32_t *b, int nbw, int limit) {
    int count = 0, i = 1;
    for (; i < nbw; i += 2) {
        count += __builtin_popcountll(load64(a + i) | load64(b + i));
        if (count > limit) return count;
    }
    if (i == nbw) count += __builtin_popcount(a[i] | b[i]);
    return count;
}

// a is a subset of b; stops at the first word that shows otherwise.
inline bool subset(const uint32_t *a, const uint32_t *b, int nbw) {
    int i = 1;
    for (; i < nbw; i += 2)
        if ((load64(a + i) & ~load64(b + i)) != 0) return false;
    return i != nbw || (a[i] & ~b[i]) == 0;
}

// Calls f(i) for every input row i < R of the index set s. A row's
// multipliers are non-zero exactly at these positions: every row is a
// positive combination of the rows whose sets were united into its own.
template <class F>
inline void for_support(const uint32_t *s, int R, F f) {
    const int words = (R + 31) / 32;
    for (int w = 0; w < words; w++) {
        uint32_t bits = s[w + 1];
        if (w == words - 1 && R % 32 != 0) bits &= (1u << (R % 32)) - 1;
        while (bits != 0) {
            f(w * 32 + __builtin_ctz(bits));
            bits &= bits - 1;
        }
    }
}

// Slot writes that need no arithmetic: raw in 32 bits, through the table in
// long arithmetic (which owns the slots' word blocks).
inline void copy_slot(RAT *dst, const RAT *src) {
    if (mp_state == 1) RAT_assign(dst, src);
    else *dst = *src;
}

// *out = column col (R values) times the multipliers y of a row with index set s.
void inner(const RAT *col, const RAT *y, const uint32_t *s, int R, RAT *out) {
    RAT_assign(out, &RAT_const[0]);
    for_support(s, R, [&](int i) {
        if (col[i].num == 0) return;
        RAT_mul(col[i].num, col[i].den, y[i].num, y[i].den, &var[0]);
        RAT_add(var[0].num, var[0].den, out->num, out->den, out);
    });
}

// Scales a working row (value in slot 0, multipliers after it) so that its
// value becomes +1 or -1: RAT_row_prim by slot 0, over the non-zero slots only.
void scale_by_value(RAT *row, const uint32_t *s, int R) {
    if (mp_state == 1) {
        RAT_row_prim(row, row, &row[0], R + 1);
        return;
    }
    if (row[0].den == 1 && (row[0].num == 1 || row[0].num == -1)) return;
    var[0].num = row[0].den;
    var[0].den = row[0].num < 0 ? -row[0].num : row[0].num;
    RAT_mul(row[0].num, row[0].den, var[0].num, var[0].den, &row[0]);
    RAT *y = row + 1;
    for_support(s, R, [&](int i) { RAT_mul(y[i].num, y[i].den, var[0].num, var[0].den, &y[i]); });
}

// out = a + b over R multipliers; a sum with a zero term is a copy.
void add_rows(const RAT *a, const RAT *b, RAT *out, int R) {
    for (int i = 0; i < R; i++) {
        if (a[i].num == 0) copy_slot(&out[i], &b[i]);
        else if (b[i].num == 0) copy_slot(&out[i], &a[i]);
        else RAT_add(a[i].num, a[i].den, b[i].num, b[i].den, &out[i]);
    }
}

// Copies the multipliers of a row to dst (at or before src).
void move_row(const RAT *src, RAT *dst, int R) {
    if (src == dst) return;
    if (mp_state != 1) {
        std::memmove(dst + 1, src + 1, sizeof(RAT) * static_cast<size_t>(R));
        return;
    }
    for (int i = 1; i <= R; i++) RAT_assign(&dst[i], &src[i]);
}

inline int sign(const RAT &x) { return x.num < 0 ? -1 : (x.num > 0 ? 1 : 0); }

// Scratch of the iterations, kept across calls so that no iteration allocates.
std::vector<list_el *> order_buf;
std::vector<const uint32_t *> zero_marks;
std::vector<int> pair_buf;

// The column choice and finite-inequality count of option o, at the start
// of iteration t. Returns the choice flag; *pairs receives the pair count
// of the chosen column, *stored the finite count.
bool choose_column(int t, int T, int R, int K, int k, int nbw, const char *fname, int store, const int *idx,
                   int *stored, long long *pairs) {
    for (int r = 0; r < ineq; r++) tuvex_list[r]->count = 0;
    uint32_t *scratch_marks;
    allo_list(ineq, &scratch_marks, blocks);

    // Pairs (i, j > i) whose united index sets pass the next Chernikov bound,
    // each i's list ended by a 0.
    size_t cap = 100000, used = 0;
    try {
        if (pair_buf.size() < cap) pair_buf.resize(cap);
        for (int i = 0; i < ineq; i++) {
            const uint32_t *mi = tuvex_list[i]->mark;
            for (int j = i + 1; j <= ineq; j++) {
                if (j < ineq && union_count(mi, tuvex_list[j]->mark, nbw, k + 1) > k + 1) continue;
                pair_buf[used++] = j < ineq ? j : 0;
                if (cap - used <= 3) {
                    if (cap > 4900000) return false;
                    cap += 100000;
                    if (pair_buf.size() < cap) pair_buf.resize(cap);
                }
            }
        }
    } catch (const std::bad_alloc &) {
        return false;
    }

    long long best = static_cast<long long>(used);
    int chosen = t;
    for (int c = t; c < T; c++) {
        const RAT *col = ar2 + static_cast<ptrdiff_t>(c) * R;
        for (int r = 0; r < ineq; r++) {
            list_el *el = tuvex_list[r];
            inner(col, el->row + 1, el->mark, R, &el->row[0]);
            if (el->row[0].num < 0) el->count++;
        }
        long long y = 0;
        for (size_t e = 0, i = 0; e < used && y < best; e++) {
            int j = pair_buf[e];
            if (j == 0) {
                i++;
                continue;
            }
            if (sign(tuvex_list[i]->row[0]) * sign(tuvex_list[j]->row[0]) < 0) y++;
        }
        if (y < best) best = y, chosen = c;
    }
    if (ineq > 0 && chosen != t) {
        RAT *a = ar2 + static_cast<ptrdiff_t>(t) * R, *b = ar2 + static_cast<ptrdiff_t>(chosen) * R;
        for (int i = 0; i < R; i++) std::swap(a[i], b[i]);
    }

    int finite = 0;
    for (int r = 0; r < ineq; r++) finite += tuvex_list[r]->count == 0;
    if (finite > *stored) {
        FILE *f = store ? std::fopen(fname, "a") : nullptr;
        if (f != nullptr) {
            // The newest finite rows are the last ones in the list.
            for (int r = ineq - 1, left = finite - *stored; r >= 0 && left > 0; r--) {
                list_el *el = tuvex_list[r];
                if (el->count != 0) continue;
                for (int c = 0; c < K; c++)
                    inner(ar2 + static_cast<ptrdiff_t>(T + c) * R, el->row + 1, el->mark, R, &ar3[c]);
                RAT_row_prim(ar3, ar3, &ar3[K - 1], K);
                tuvex_list[ineq]->row = ar3;
                if (mp_state != 1) no_denom(K, ineq, ineq + 1, 0);
                writeline(f, K, ar3, 0, nullptr, '<', idx);
                std::fflush(f);
                left--;
            }
            std::fclose(f);
        }
        *stored = finite;
    }
    *pairs = best;
    return ineq > 0 || *stored > 0;
}

}  // namespace

void fourier_motzkin(const char *fname, int R, int L, int T, int store, const int *idx, const int *ord) {
    const bool nonneg = ord == nullptr;
    const bool all_pairs = (option & OPT_c) != 0;
    const bool choice = (option & OPT_o) != 0;

    tuvex_log("\nFOURIER - MOTZKIN - ELIMINATION:\n");
    std::strcpy(hest1, " upper");
    std::strcpy(hest2, " bound");
    std::strcpy(hest3, "# ineq");
    if (choice && mp_state != 1) {
        std::strcpy(oestr1, "   #    |");
        std::strcpy(oestr2, " facets |");
        std::strcpy(oestr3, "        |");
        std::strcpy(oestr4, "--------|");
        if (store) tuvex_log("\nstoring finite inequalities in file %s\n\n", fname);
    } else {
        oestr1[0] = oestr2[0] = oestr3[0] = oestr4[0] = '\0';
    }
    print_table_header();

    // The input as its transpose: row c of ar2 holds column c of all rows.
    const int rl = R * L;
    ar2 = RATallo(ar2, nel_ar2, 2 * rl);
    nel_ar2 = 2 * rl;
    for (int i = 0; i < R; i++)
        for (int c = 0; c < L; c++)
            RAT_assign(&ar2[rl + static_cast<ptrdiff_t>(c) * R + i], &ar2[static_cast<ptrdiff_t>(i) * L + c]);
    for (int j = 0; j < rl; j++) RAT_assign(&ar2[j], &ar2[rl + j]);
    if (mp_state == 1)  // release the word blocks of the upper half
        for (int j = rl; j < 2 * rl; j++) RAT_assign(&ar2[j], &RAT_const[0]);
    ar2 = RATallo(ar2, 2 * rl, rl);
    nel_ar2 = rl;

    const int K = L - T;
    if (K > 50000) msg("rowl too big or FIRST_SYS_EL too small", "", 0);

    // Working rows: slot 0 the value in the current column, then R multipliers.
    const int stride = R + 1;
    long long slots = static_cast<long long>(R + 1) * R + 50000;
    if (slots > INT_MAX - 200000) msg("allocation of new space failed", "", 0);
    ar3 = RATallo(ar3, nel_ar3, 0);
    nel_ar3 = static_cast<int>(slots);
    ar3 = RATallo(nullptr, 0, nel_ar3);
    ineq = R;
    const int nbits = nonneg ? (points > R + T ? points : R + T) : R;
    blocks = nbits / 32 + 2;
    const int nbw = blocks - 1;
    for (int i = 0; i < R; i++) {
        uint32_t *m;
        allo_list(i, &m, blocks);
        list_el *el = tuvex_list[i];
        el->row = ar3 + K + static_cast<ptrdiff_t>(i) * stride;
        el->aux = nullptr;
        RAT_assign(&el->row[1 + i], &RAT_const[1]);
        std::memset(m, 0, sizeof(uint32_t) * static_cast<size_t>(blocks));
        m[0] = 1;
        domark(m + 1, i);
    }

    int k = 1, most = 0, stored = 0;
    totalineq = 0;
    for (itr = T; itr > 0; itr--) {
        const int t = T - itr;
        long long pairs = 0;
        bool chose = choice && nonneg && mp_state != 1 &&
                     choose_column(t, T, R, K, k, nbw, fname, store, idx, &stored, &pairs);
        const int c = nonneg ? t : ord[t];
        const RAT *col = ar2 + static_cast<ptrdiff_t>(c) * R;
        for (int r = 0; r < ineq; r++) {
            list_el *el = tuvex_list[r];
            inner(col, el->row + 1, el->mark, R, &el->row[0]);
        }
        RAT *wp = ineq > 0 ? tuvex_list[ineq - 1]->row + stride : ar3 + K;

        // Stable partition of the list: positives, zeros, negatives.
        if (order_buf.size() < static_cast<size_t>(ineq) + 1) order_buf.resize(static_cast<size_t>(ineq) + 1);
        int np = 0, nz = 0, nm = 0;
        for (int r = 0; r < ineq; r++) {
            int s = sign(tuvex_list[r]->row[0]);
            np += s > 0, nz += s == 0;
        }
        nm = ineq - np - nz;
        for (int r = 0, ip = 0, iz = np, im = np + nz; r < ineq; r++) {
            list_el *el = tuvex_list[r];
            int s = sign(el->row[0]);
            order_buf[static_cast<size_t>(s > 0 ? ip++ : (s == 0 ? iz++ : im++))] = el;
        }
        std::memcpy(tuvex_list, order_buf.data(), sizeof(list_el *) * static_cast<size_t>(ineq));

        if (np > 0 && (nonneg || nm > 0)) k++;
        long long h = chose ? ineq + pairs
                            : (nonneg ? np : 0) + nz + static_cast<long long>(np) * nm;
        tuvex_log("|%6i |%11lld ", itr, h);

        for (int r = 0; r < ineq; r++)
            if (r < np || r >= np + nz) scale_by_value(tuvex_list[r]->row, tuvex_list[r]->mark, R);

        // Pairs of a positive and a negative row; the index-set tests keep
        // only combinations whose sets are minimal.
        zero_marks.resize(static_cast<size_t>(nz));
        for (int z = 0; z < nz; z++) zero_marks[static_cast<size_t>(z)] = tuvex_list[np + z]->mark;
        int fresh = 0;  // new rows: list elements ineq .. ineq + fresh - 1
        uint32_t *u;
        allo_list(ineq, &u, blocks);
        for (int p = 0; p < np; p++) {
            list_el *ep = tuvex_list[p];
            for (int n = np + nz; n < ineq; n++) {
                list_el *en = tuvex_list[n];
                int cnt = unite(ep->mark, en->mark, u, nbw, all_pairs ? INT_MAX : k);
                if (!all_pairs) {
                    if (cnt > k) continue;
                    bool rejected = false;
                    for (int z = 0; z < nz && !rejected; z++) {
                        const uint32_t *zm = zero_marks[static_cast<size_t>(z)];
                        rejected = static_cast<int>(zm[0]) <= cnt && subset(zm, u, nbw);
                    }
                    for (int e = 0; e < fresh && !rejected;) {
                        list_el *ee = tuvex_list[ineq + e];
                        const uint32_t *em = ee->mark;
                        if (static_cast<int>(em[0]) <= cnt) {
                            rejected = subset(em, u, nbw);
                        } else if (subset(u, em, nbw)) {
                            // e is superseded: the last new row takes its place, the
                            // scratch element moves down, e becomes the spare after it.
                            list_el *scratch = tuvex_list[ineq + fresh];
                            tuvex_list[ineq + e] = tuvex_list[ineq + fresh - 1];
                            tuvex_list[ineq + fresh - 1] = scratch;
                            tuvex_list[ineq + fresh] = ee;
                            fresh--;
                            continue;
                        }
                        e++;
                    }
                    if (rejected) continue;
                }
                u[0] = static_cast<uint32_t>(cnt);
                list_el *accepted = tuvex_list[ineq + fresh];
                accepted->row = ep->row;
                accepted->aux = en->row;
                fresh++;
                allo_list(ineq + fresh, &u, blocks);
            }
        }

        // The new rows: sums of their parents' multipliers, after the last row.
        for (int e = 0; e < fresh; e++) {
            list_el *el = tuvex_list[ineq + e];
            while (ar3 + nel_ar3 - wp < stride + 1) reallocate(ineq + fresh, &wp);
            add_rows(el->row + 1, static_cast<RAT *>(el->aux) + 1, wp + 1, R);
            el->row = wp;
            el->aux = nullptr;
            wp += stride;
        }

        // Compaction to the start of the row area; list order becomes storage order.
        const int sign_element = points - itr;
        const bool mark_positives = nonneg && np > 0 && nm > 0;
        RAT *dst = ar3 + K;
        size_t placed = 0;
        auto keep = [&](list_el *el, bool positive) {
            move_row(el->row, dst, R);
            el->row = dst;
            el->aux = nullptr;
            dst += stride;
            if (positive && mark_positives) domark(el->mark + 1, sign_element);
            order_buf[placed++] = el;
        };
        if (order_buf.size() < static_cast<size_t>(ineq + fresh) + 1)
            order_buf.resize(static_cast<size_t>(ineq + fresh) + 1);
        if (nonneg) {
            int p = 0, z = np;
            while (p < np || z < np + nz) {
                bool take_p = z == np + nz || (p < np && tuvex_list[p]->row < tuvex_list[z]->row);
                if (take_p) keep(tuvex_list[p++], true);
                else keep(tuvex_list[z++], false);
            }
        } else {
            for (int z = np; z < np + nz; z++) keep(tuvex_list[z], false);
        }
        const int survivors = static_cast<int>(placed);
        for (int e = 0; e < fresh; e++) {
            list_el *el = tuvex_list[ineq + e];
            RAT_row_prim(el->row + 1, dst + 1, &RAT_const[0], R);
            el->row = dst;
            dst += stride;
            order_buf[placed++] = el;
        }
        // The dropped rows and the scratch element follow; nothing relies on them.
        if (!nonneg)
            for (int r = 0; r < np; r++) order_buf[placed++] = tuvex_list[r];
        for (int r = np + nz; r < ineq; r++) order_buf[placed++] = tuvex_list[r];
        order_buf[placed++] = tuvex_list[ineq + fresh];
        std::memcpy(tuvex_list, order_buf.data(), sizeof(list_el *) * placed);
        ineq = survivors + fresh;

        int nonzeros = 0, maxbits = 0;
        for (int r = 0; r < ineq; r++) {
            const RAT *y = tuvex_list[r]->row + 1;
            for_support(tuvex_list[r]->mark, R, [&](int i) { size_info(&y[i], &nonzeros, &maxbits); });
        }
        double ratio = ineq > 0 ? static_cast<double>(nonzeros) / (static_cast<double>(stride) * ineq) : 0.0;
        tuvex_log("|%9i |%5i |%4c |%7.2f |%8i |%10.2f |", ineq, maxbits, mp_state == 1 ? 'y' : 'n', ratio,
                  static_cast<int>(total_size / 1000), static_cast<double>(total_time()));
        if (choice && mp_state != 1) tuvex_log("%7i |\n", stored);
        else tuvex_log("\n");
        if (ineq > most) most = ineq;
        totalineq += ineq;
    }
    tuvex_log("\n");

    // Result rows: block i of K slots holds row i's values in the result
    // columns. When a block is wider than a working row, the rows first move
    // to a fresh array one block further on, so no block overwrites a row
    // still to be read.
    if (R + 1 < K) {
        const int n = (ineq + 1) * K;
        RAT *moved = RATallo(nullptr, 0, n);
        for (int i = ineq - 1; i >= 0; i--) {
            RAT *src = tuvex_list[i]->row, *to = moved + static_cast<ptrdiff_t>(i + 1) * K;
            for (int s = 0; s < stride; s++) copy_slot(&to[s], &src[s]);
            tuvex_list[i]->row = to;
        }
        ar3 = RATallo(ar3, nel_ar3, 0);
        ar3 = moved;
        nel_ar3 = n;
    }
    for (int i = 0; i < ineq; i++) {
        list_el *el = tuvex_list[i];
        RAT *out = ar3 + static_cast<ptrdiff_t>(i) * K;
        for (int c = 0; c < K; c++) {
            int column = nonneg ? T + c : ord[T + c];
            inner(ar2 + static_cast<ptrdiff_t>(column) * R, el->row + 1, el->mark, R, &out[c]);
        }
        el->row = out;
        RAT_row_prim(out, out, &out[K - 1], K);
    }

    // Trivial rows 0 <= b: dropped, or the system is inconsistent.
    for (int i = 0; i < ineq;) {
        const RAT *row = tuvex_list[i]->row;
        bool trivial = true;
        for (int s = 0; s < K - 1 && trivial; s++) trivial = row[s].num == 0;
        if (!trivial) {
            i++;
            continue;
        }
        if (row[K - 1].num < 0) msg("Inconsistent system", "", 0);
        rmlistel(blocks, i, ineq - 1, 1, K);
        ineq--;
    }

    tuvex_log("sum of inequalities over all iterations : %6i\n", totalineq);
    tuvex_log("maximal number of inequalities          : %6i\n\n", most);

    for (int j = 0; j < equa; j++) {
        uint32_t *m;
        allo_list(ineq + j, &m, blocks);
        tuvex_list[ineq + j]->row = ar4 + static_cast<ptrdiff_t>(j) * (dim + 1);
    }
}

}  // namespace tuvex
