#include "cones/cones.h"

#include <algorithm>

#include "entry/log.h"

namespace tuvex {

namespace {

using i128 = __int128;

// An exact rational n / d with d > 0 in 128-bit integers, not kept reduced:
// the point tests reduce only when a result would leave the range.
struct Wide {
    i128 n, d;
};

i128 abs128(i128 x) { return x < 0 ? -x : x; }

i128 gcd128(i128 a, i128 b) {
    a = abs128(a);
    b = abs128(b);
    while (b != 0) {
        i128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

void reduce(Wide &x) {
    i128 g = gcd128(x.n, x.d);
    if (g > 1) {
        x.n /= g;
        x.d /= g;
    }
}

[[noreturn]] void test_overflow() {
    msg("Arithmetic overflow in the exact point test (values beyond 127 bits)", "", 0);
}

// a + b, through the least common multiple of the denominators; false when
// the result does not fit.
bool try_add(const Wide &a, const Wide &b, Wide *out) {
    if (a.d == b.d) {
        out->d = a.d;
        return !__builtin_add_overflow(a.n, b.n, &out->n);
    }
    i128 g = gcd128(a.d, b.d), pa, pb;
    return !__builtin_mul_overflow(a.d / g, b.d, &out->d) && !__builtin_mul_overflow(a.n, b.d / g, &pa) &&
           !__builtin_mul_overflow(b.n, a.d / g, &pb) && !__builtin_add_overflow(pa, pb, &out->n);
}

// a + b exactly, reducing the operands when the plain sum would overflow.
Wide add(Wide a, Wide b) {
    Wide out;
    if (try_add(a, b, &out)) return out;
    reduce(a);
    reduce(b);
    if (!try_add(a, b, &out)) test_overflow();
    return out;
}

Wide wide(const RAT &x) { return {x.num, x.den}; }

// x * z for a 32-bit x and a z whose parts are 64-bit values (as every
// difference of two 32-bit rationals is): the product cannot overflow.
Wide mul(const RAT &x, const Wide &z) { return {x.num * z.n, x.den * z.d}; }

// y - a for two 32-bit rationals, exact.
Wide difference(const RAT &y, const RAT &a) {
    if (y.den == a.den) return {static_cast<i128>(y.num) - a.num, y.den};
    return {static_cast<i128>(y.num) * a.den - static_cast<i128>(a.num) * y.den, static_cast<i128>(y.den) * a.den};
}

// 1 when row (a, beta) holds at z: a.z <= beta.
int row_holds(const RAT *row, const Wide *z, int d) {
    Wide s{0, 1};
    for (int j = 0; j < d; j++)
        if (row[j].num != 0) s = add(s, mul(row[j], z[j]));
    Wide slack = add(wide(row[d]), {-s.n, s.d});
    return slack.n >= 0 ? 1 : 0;
}

// 1 when z satisfies all count rows.
int rows_hold(const RAT *rows, const Wide *z, int count, int d) {
    for (int r = 0; r < count; r++)
        if (!row_holds(rows + static_cast<size_t>(r) * (d + 1), z, d)) return 0;
    return 1;
}

std::vector<Wide> point(const RAT *y, int d) {
    std::vector<Wide> z(static_cast<size_t>(d));
    for (int j = 0; j < d; j++) z[j] = wide(y[j]);
    return z;
}

}  // namespace

int testPointInHyperPlane(const RAT *row, const RAT *y, int d) { return row_holds(row, point(y, d).data(), d); }

int testPointInPolyCone(const RAT *rows, const RAT *y, int count, int d) {
    return rows_hold(rows, point(y, d).data(), count, d);
}

int testPointInUnionOfPolyCones(const RAT *const *ineqs, const RAT *apex, const int *counts, int k,
                                const RAT *y, int d, int *cone) {
    std::vector<Wide> z(static_cast<size_t>(d));
    for (int c = 0; c < k; c++) {
        const RAT *a = apex + static_cast<size_t>(c) * d;
        for (int j = 0; j < d; j++) z[j] = difference(y[j], a[j]);
        if (rows_hold(ineqs[c], z.data(), counts[c], d)) {
            *cone = c;
            return 1;
        }
    }
    return 0;
}

void classifyPoints(const RAT *rows, const int shape[2], const int *labels, std::vector<RAT> &apex,
                    std::vector<RAT> &base, int *k, int *b) {
    int n = shape[0], d = shape[1];
    apex.clear();
    base.clear();
    *k = 0;
    for (int i = 0; i < n; i++) {
        std::vector<RAT> &to = labels[i] != 0 ? apex : base;
        to.insert(to.end(), rows + static_cast<size_t>(i) * d, rows + static_cast<size_t>(i + 1) * d);
        if (labels[i] != 0) ++*k;
    }
    *b = n - *k;
}

void constructPolyCones(const RAT *base, const int baseShape[2], const RAT *apex, const int apexShape[2],
                        std::vector<RAT> &rays) {
    int b = baseShape[0], k = apexShape[0], d = baseShape[1];
    rays.assign(static_cast<size_t>(k) * b * d, RAT{0, 1});
    for (int c = 0; c < k; c++)
        for (int j = 0; j < b; j++)
            for (int t = 0; t < d; t++) {
                Wide r = difference(apex[static_cast<size_t>(c) * d + t], base[static_cast<size_t>(j) * d + t]);
                reduce(r);
                if (abs128(r.n) > MAXINT || r.d > MAXINT)
                    msg("%s: the ray from the base point to the apex point does not fit 32-bit rationals",
                        ("apex point " + std::to_string(c + 1) + ", base point " + std::to_string(j + 1)).c_str(),
                        0);
                rays[(static_cast<size_t>(c) * b + j) * d + t] = {static_cast<int32_t>(r.n),
                                                                  static_cast<int32_t>(r.d)};
            }
}

}  // namespace tuvex
