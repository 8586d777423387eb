#include "io/writeline.h"

#include <cstdint>
#include <vector>

#include "arith/arena.h"
#include "arith/longrat.h"
#include "arith/precision.h"
#include "engine/rowstore.h"

namespace tuvex {

namespace {

int decimal_digits(int64_t v) {
    int d = 1;
    while (v >= 10) {
        v /= 10;
        d++;
    }
    return d;
}

inline int variable_number(const int *map, int i) { return map != nullptr ? map[i] + 1 : i + 1; }

inline void blanks(FILE *f, int k) {
    for (; k > 0; k--) std::fputc(' ', f);
}

// A long magnitude: "0", its single digit in decimal, or "(hex)" and every
// digit from the most significant as three hexadecimal characters.
void print_long(FILE *f, const lorat &x, bool negative) {
    if (x.len == 0) {
        std::fputc('0', f);
        return;
    }
    if (negative) std::fputc('-', f);
    if (x.len == 1) {
        std::fprintf(f, "%u", static_cast<unsigned>(x.digit[0]));
        return;
    }
    std::fputs("(hex)", f);
    for (int i = x.len - 1; i >= 0; i--) std::fprintf(f, "%03x", static_cast<unsigned>(x.digit[i]));
}

}  // namespace

void max_vals(int *max, const RAT *row, int n) {
    for (int i = 0; i < n; i++) {
        int32_t p = row[i].num, q = row[i].den;
        int32_t a = max[2 * i];
        int32_t mag = a < 0 ? -a : a;
        int32_t pm = p < 0 ? -p : p;
        if (pm > mag) mag = pm;
        max[2 * i] = p < 0 || a < 0 ? -mag : mag;
        if (q > max[2 * i + 1]) max[2 * i + 1] = q;
    }
}

void width_line(int *max, int n, int flag) {
    for (int i = 0; i < n; i++) {
        int32_t a = max[2 * i], d = max[2 * i + 1];
        bool last = i == n - 1;
        int wn, wd;
        if ((a == 1 || a == -1) && d == 1) {  // only 0 and +-1
            wd = -1;
            wn = flag == 0 && !last ? 0 : (a < 0 ? 2 : 1);
        } else {
            if (flag == 0 && a == 0) {
                wn = -5;
            } else {
                wn = decimal_digits(a < 0 ? -static_cast<int64_t>(a) : a);
                if ((flag != 0 || last) && a <= 0) wn++;  // room for a minus sign
            }
            wd = d == 1 ? -1 : (d > 1 ? decimal_digits(d) : 0);
        }
        max[2 * i] = wn;
        max[2 * i + 1] = wd;
    }
}

void I_RAT_writeline(FILE *f, int n, const RAT *row, int flag, const int *widths, char relation,
                     const int *map) {
    if (f == nullptr) return;
    for (int i = 0; i < n; i++) {
        int wn = widths != nullptr ? widths[2 * i] : 1;
        int wd = widths != nullptr ? widths[2 * i + 1] : 1;
        long p = row[i].num;
        int q = row[i].den;
        if (flag != 0) {
            if (q == 1 && wd >= 0) blanks(f, wd + 1);
            std::fprintf(f, "%*ld", wn, p);
            if (q != 1) std::fprintf(f, "/%*d", wd, q);
            std::fputc(' ', f);
        } else if (i < n - 1) {
            int a = variable_number(map, i);
            if (p != 0) {
                std::fputc(p > 0 ? '+' : '-', f);
                long m = p < 0 ? -p : p;
                if (m == 1 && q == 1) {
                    if (widths != nullptr) blanks(f, wn + wd + 1);
                } else if (q != 1) {
                    std::fprintf(f, "%*ld/%*d", wn, m, wd, q);
                } else {
                    std::fprintf(f, "%*ld", widths != nullptr ? wn + wd + 1 : 1, m);
                }
                std::fprintf(f, "x%i", a);
            } else if (widths != nullptr && wn + wd >= -3) {
                // the width of the term that stands here in other rows
                blanks(f, wn + wd + 4 + (a >= 10 ? 1 : 0) + (a >= 100 ? 1 : 0));
            }
        } else {
            std::fprintf(f, " %c= ", relation);
            if (q == 1) std::fprintf(f, "%*ld", wn, p);
            else std::fprintf(f, "%*ld/%*d   ", wn, p, wd, q);
        }
    }
    std::fputc('\n', f);
}

void L_RAT_writeline(FILE *f, int n, const RAT *row, int flag, const int *, char relation,
                     const int *map) {
    if (f == nullptr) return;
    const bool equation = flag == 0;
    for (int i = 0; i < n; i++) {
        const bool last = i == n - 1;
        if (equation && last) std::fprintf(f, " %c= ", relation);
        int32_t h = row[i].num;
        if (h == 0) {
            if (!equation) std::fputs("0 ", f);
            else if (last) std::fputc('0', f);
            continue;
        }
        const bool negative = h < 0;
        const int nw = lrat_num_words(h), dw = lrat_den_words(h);
        const uint32_t *w = arena_words(lrat_handle(row[i]));
        const uint32_t limit = static_cast<uint32_t>(MAXINT);
        if (nw <= 1 && dw <= 1 && w[0] <= limit && (dw == 0 || w[nw] <= limit)) {
            if (negative) std::fputc('-', f);
            else if (equation) std::fputc('+', f);
            std::fprintf(f, "%u", static_cast<unsigned>(w[0]));
            uint32_t q = dw == 1 ? w[nw] : 1;
            if (q > 1) std::fprintf(f, "/%u", static_cast<unsigned>(q));
        } else {
            lorat num, den = lorat_of(1);
            expand(w, nw, &num);
            if (dw > 0) expand(w + nw, dw, &den);
            if (equation && !negative) std::fputc('+', f);
            print_long(f, num, negative);
            if (den.len > 1 || den.digit[0] > 1) {
                std::fputc('/', f);
                print_long(f, den, false);
            }
        }
        if (!equation) std::fputc(' ', f);
        else if (!last) std::fprintf(f, "x%i", variable_number(map, i));
    }
    std::fputc('\n', f);
}

void writesys(FILE *f, int first, int end, int n, int flag, const int *map, char relation, int *counter) {
    // Column widths as (numerator, denominator) int pairs; reused between calls.
    static std::vector<int> max;
    const bool aligned = mp_state != 1;
    if (aligned) {
        max.assign(2 * static_cast<size_t>(n), 0);
        for (int r = first; r < end; r++) max_vals(max.data(), tuvex_list[r]->row, n);
        width_line(max.data(), n, flag);
    }
    for (int r = first; r < end; r++) {
        (*counter)++;
        writeline(f, n, tuvex_list[r]->row, flag, aligned ? max.data() : nullptr, relation, map);
    }
}

}  // namespace tuvex
