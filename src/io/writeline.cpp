/*
 * Prints rows of rationals to a C stream, with one printer for 32-bit rows and one for long rows,
 * both registered during static initialization. For aligned 32-bit columns, max_vals is run over
 * the rows to gather maxima, width_line then turns them into widths in the same array, and
 * I_RAT_writeline takes that array. Gathering must therefore be complete before the conversion,
 * and both steps must agree with the printer on n and flag.
 */
#include "io/writeline.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "arith/longrat.h"
#include "arith/precision.h"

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

// The table's writeline entry prints through the two printers of this file.
[[maybe_unused]] const bool printers_registered = (register_row_printers(I_RAT_writeline, L_RAT_writeline), true);

inline int variable_number(const int *map, int i) { return map != nullptr ? map[i] + 1 : i + 1; }

// A count of zero or less prints nothing, which the width sums below rely on.
inline void blanks(FILE *f, int k) {
    for (; k > 0; k--) std::fputc(' ', f);
}

// A long magnitude: "0", a value below 4096 in decimal, or "(hex)" and its
// base-4096 digits from the most significant, three hexadecimal characters each.
void print_long(FILE *f, mpz_srcptr x, bool negative) {
    if (mpz_sgn(x) == 0) {
        std::fputc('0', f);
        return;
    }
    if (negative) std::fputc('-', f);
    if (mpz_cmpabs_ui(x, 4096) < 0) {
        std::fprintf(f, "%lu", mpz_get_ui(x));
        return;
    }
    // mpz_get_str may need room for a sign and the terminating zero beyond the digits. The sign is
    // dropped afterwards because it has already been printed.
    std::string hex(mpz_sizeinbase(x, 16) + 2, '\0');
    mpz_get_str(&hex[0], 16, x);
    hex.resize(std::strlen(hex.c_str()));
    if (hex[0] == '-') hex.erase(0, 1);
    std::fputs("(hex)", f);
    // Zeros in front complete the leading group of three: 4096 is 1000 in hex and prints as
    // "(hex)001000".
    for (size_t pad = (3 - hex.size() % 3) % 3; pad > 0; pad--) std::fputc('0', f);
    std::fputs(hex.c_str(), f);
}

}  // namespace

void max_vals(int *max, const RAT *row, int n) {
    for (int i = 0; i < n; i++) {
        int32_t p = row[i].num, q = row[i].den;
        int32_t a = max[2 * i];
        int32_t mag = a < 0 ? -a : a;
        int32_t pm = p < 0 ? -p : p;
        if (pm > mag) mag = pm;
        // The sign is only a flag that some entry was negative, and it sticks: entries 3, -12, 40
        // leave 3, -12, -40.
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
            // Width 0 for a coefficient column, where a 1 is not printed; with wd = -1 the sum wn
            // + wd + 1 is then 0.
            wn = flag == 0 && !last ? 0 : (a < 0 ? 2 : 1);
        } else {
            if (flag == 0 && a == 0) {
                // Pushes wn + wd below -3 for an all-zero integer column, which tells
                // I_RAT_writeline to leave out its padding.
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
            // Blanks stand in for the slash and denominator: with widths 2 and 1, 5 takes four
            // characters, as " 2/3" does.
            if (q == 1 && wd >= 0) blanks(f, wd + 1);
            std::fprintf(f, "%*ld", wn, p);
            if (q != 1) std::fprintf(f, "/%*d", wd, q);
            std::fputc(' ', f);
        } else if (i < n - 1) {
            int a = variable_number(map, i);
            // A zero coefficient is padded to a full term: sign, wn + wd + 1 for the value, 'x'
            // and the variable number. Widths 2 and 1 with x12 make 8 characters.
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
        // Comes before the zero test, so a zero right-hand side still gets its relation.
        if (equation && last) std::fprintf(f, " %c= ", relation);
        // The sign and the zero test come from num alone; the long value is viewed only for
        // nonzero entries.
        int32_t h = row[i].num;
        if (h == 0) {
            if (!equation) std::fputs("0 ", f);
            else if (last) std::fputc('0', f);
            continue;
        }
        const bool negative = h < 0;
        const Long_view q(row[i]);
        if (equation && !negative) std::fputc('+', f);
        if (long_fits_int(row[i])) {  // a value of 32-bit size prints in decimal
            if (negative) std::fputc('-', f);
            std::fprintf(f, "%lu", mpz_get_ui(q.num()));
            if (mpz_cmp_ui(q.den(), 1) > 0) std::fprintf(f, "/%lu", mpz_get_ui(q.den()));
        } else {
            print_long(f, q.num(), negative);
            if (mpz_cmp_ui(q.den(), 1) > 0) {
                std::fputc('/', f);
                print_long(f, q.den(), false);
            }
        }
        // Unlike the 32-bit printer, a coefficient of 1 is written out, as in "+1x1", and zero
        // terms leave no gap.
        if (!equation) std::fputc(' ', f);
        else if (!last) std::fprintf(f, "x%i", variable_number(map, i));
    }
    std::fputc('\n', f);
}

}  // namespace tuvex
