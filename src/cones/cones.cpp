/*
 * Decides which query points lie in a union of cones built from labelled generator points.
 * coneReduction drives the work: it splits the generators by label, forms one block of rays per
 * apex, has testTuvex turn each block into inequality rows, and only then tests the queries. A row
 * holds d + 1 values with the right-hand side last and describes its cone with the apex at the
 * origin, so a query has to be shifted by the apex before it is tested. The conversion changes
 * shared arithmetic state and resets it afterwards; the point tests work on GMP rationals and do
 * not depend on it.
 */
#include "cones/cones.h"

#include <gmpxx.h>

#include <algorithm>

#include "arith/precision.h"
#include "cones/convert.h"
#include "cones/strings.h"
#include "engine/fourier.h"
#include "engine/gauss.h"
#include "engine/rowstore.h"
#include "engine/sort.h"
#include "engine/tableau.h"
#include "base/log.h"
#include "base/output.h"
#include "entry/state.h"

namespace tuvex {

namespace {

// The point tests are exact without bound in GMP rationals (the engine's
// long numbers), apart from the engine's precision state.
using Exact = mpq_class;

// The denominator must be positive, since a negative one would become a huge unsigned value. GMP's
// rational arithmetic and comparisons expect lowest terms, hence canonicalize: 6/4 becomes 3/2.
Exact exact(const RAT &x) {
    Exact v(x.num, static_cast<unsigned long>(x.den));
    v.canonicalize();
    return v;
}

// y - a for two 32-bit rationals.
Exact difference(const RAT &y, const RAT &a) { return Exact(exact(y) - exact(a)); }

// 1 when row (a, beta) holds at z: a.z <= beta.
int row_holds(const RAT *row, const Exact *z, int d) {
    Exact s = 0;
    for (int j = 0; j < d; j++)
        if (row[j].num != 0) s += exact(row[j]) * z[j];
    // The comparison is not strict, so a point on the boundary counts as inside.
    return s <= exact(row[d]) ? 1 : 0;
}

// 1 when z satisfies all count rows.
int rows_hold(const RAT *rows, const Exact *z, int count, int d) {
    for (int r = 0; r < count; r++)
        if (!row_holds(rows + static_cast<size_t>(r) * (d + 1), z, d)) return 0;
    return 1;
}

std::vector<Exact> point(const RAT *y, int d) {
    std::vector<Exact> z(static_cast<size_t>(d));
    for (int j = 0; j < d; j++) z[j] = exact(y[j]);
    return z;
}

}  // namespace

int testPointInHyperPlane(const RAT *row, const RAT *y, int d) { return row_holds(row, point(y, d).data(), d); }

int testPointInPolyCone(const RAT *rows, const RAT *y, int count, int d) {
    return rows_hold(rows, point(y, d).data(), count, d);
}

int testPointInUnionOfPolyCones(const RAT *const *ineqs, const RAT *apex, const int *counts, int k,
                                const RAT *y, int d, int *cone) {
    std::vector<Exact> z(static_cast<size_t>(d));
    for (int c = 0; c < k; c++) {
        const RAT *a = apex + static_cast<size_t>(c) * d;
        // The rows of cone c assume its apex at the origin, so the point is moved there first: y =
        // (3, 2) with apex (1, 1) is tested as (2, 1).
        for (int j = 0; j < d; j++) z[j] = difference(y[j], a[j]);
        // Returning at the first hit gives a point shared by several cones the lowest index.
        // Without a hit *cone keeps the value the caller put there.
        if (rows_hold(ineqs[c], z.data(), counts[c], d)) {
            *cone = c;
            return 1;
        }
    }
    return 0;
}

// labels needs one entry for each of the n rows. Either output may end up empty, with *k or *b
// equal to 0.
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
                Exact r = difference(apex[static_cast<size_t>(c) * d + t], base[static_cast<size_t>(j) * d + t]);
                // Two 32-bit rationals can have a difference that is not one: 1/50000 - 1/49999 is
                // -1/2499950000, whose denominator is too large. The test has to precede the casts
                // below, which would silently cut the value.
                if (!r.get_num().fits_sint_p() || abs(r.get_num()) > MAXINT || r.get_den() > MAXINT)
                    msg("%s: the ray from the base point to the apex point does not fit 32-bit rationals",
                        ("apex point " + std::to_string(c + 1) + ", base point " + std::to_string(j + 1)).c_str(),
                        0);
                rays[(static_cast<size_t>(c) * b + j) * d + t] = {static_cast<int32_t>(r.get_num().get_si()),
                                                                  static_cast<int32_t>(r.get_den().get_si())};
            }
}

namespace {

// The inequalities of a cone without rays, its apex alone: z_i <= 0 and -z_i <= 0.
void apex_rows(int d, std::vector<RAT> &rows) {
    // For d = 2 the rows are (1, 0, 0), (-1, 0, 0), (0, 1, 0) and (0, -1, 0); the fill already
    // supplies the zero right-hand sides.
    rows.assign(static_cast<size_t>(2) * d * (d + 1), RAT{0, 1});
    for (int i = 0; i < d; i++) {
        rows[static_cast<size_t>(2 * i) * (d + 1) + i] = {1, 1};
        rows[static_cast<size_t>(2 * i + 1) * (d + 1) + i] = {-1, 1};
    }
}

// Leaves the arithmetic as a conversion found it: no long values, 32 bits.
void release_engine() {
    initialize();
    total_size = 0;
}

// The conversion of testTuvex on the engine state cs of the cone.
bool cone_rows(Engine_state &cs, const RAT *rays, int n, int d, std::vector<RAT> &rows) {
    // The rays as cone-points: d coordinates, then the marker 0/1.
    std::vector<RAT> pts(static_cast<size_t>(n) * (d + 1), RAT{0, 1});
    // Only the coordinates are copied; the last value of each row keeps the zero it was filled
    // with, which is the marker.
    for (int j = 0; j < n; j++)
        std::copy(rays + static_cast<size_t>(j) * d, rays + static_cast<size_t>(j + 1) * d,
                  pts.begin() + static_cast<ptrdiff_t>(j) * (d + 1));
    cs.points = n;
    cs.dim = d;
    cs.ineq = cs.equa = 0;
    int width = 0;
    int *idx = nullptr;
    gentableau(cs, pts.data(), 1, &width, &idx);

    // The first d tableau rows (the marker row would read 0 = 1) are the
    // equations; everything from here on runs in long arithmetic.
    cs.ineq = d;
    int nrows = d, e = 0;
    switch_to_long();
    // Sets e to the number of independent equations that hold on the whole cone. Four rays
    // spanning a plane in d = 3 give e = 1, so two coordinates remain and K is 3.
    gauss(cs, 1, d + n + 1, d + 1, d, cs.ineq, &nrows, &e, idx);
    int first = 0;
    while (idx[first] < 0) first++;
    const int *vars = idx + first;  // variable of each result column, then those of the equations
    int K = d - e + 1;              // result row: the d - e remaining coordinates and the right-hand side
    // When e equals d all rays are zero, as when every base point coincides with the apex. No
    // coordinate is left to bound, so the elimination is skipped and the equations alone describe
    // the origin.
    if (d - e > 0) fourier_motzkin(cs, "TestIT", d - e, n + 1, n - d + e, 1, idx + first, nullptr, Long_results::primitive);
    else cs.ineq = 0;

    // mp_state still being 1 after this call means that some value did not fit. The return then
    // comes before rows is filled, so the caller gets it empty.
    if (mp_state == 1) results_to_32_bits(cs, K);
    if (mp_state == 1) return false;
    if (cs.ineq > 0) sort(cs, integer_rows(cs, K, 0, cs.ineq), K, 0, cs.ineq);

    int facets = cs.ineq;
    rows.assign(static_cast<size_t>(facets + 2 * e) * (d + 1), RAT{0, 1});
    for (int i = 0; i < facets; i++) {
        const RAT *row = cs.tuvex_list[i]->row;
        RAT *full = &rows[static_cast<size_t>(i) * (d + 1)];
        // A facet row covers only the remaining coordinates and is spread over the full width, the
        // others staying zero. With d = 3 and vars starting 0, 2, the row (a, b, beta) becomes (a,
        // 0, b, beta).
        for (int c = 0; c + 1 < K; c++) full[vars[c]] = row[c];
        full[d] = row[K - 1];
    }
    if (e > 0) {
        // The equations are read through the same leading tuvex_list entries as the facets were,
        // so the facets must already have been copied into rows.
        listptoar(cs, cs.ar4, e, d + 1, 0);
        sort(cs, integer_rows(cs, d + 1, 0, e), d + 1, 0, e);
        for (int i = 0; i < e; i++) {
            const RAT *row = cs.tuvex_list[i]->row;
            RAT *plus = &rows[static_cast<size_t>(facets + 2 * i) * (d + 1)];
            RAT *minus = plus + (d + 1);
            for (int t = 0; t <= d; t++) {
                plus[t] = row[t];
                // The right-hand side changes sign too: a.z = beta is stored as a.z <= beta and
                // -a.z <= -beta.
                minus[t] = {-row[t].num, row[t].den};
            }
        }
    }
    return true;
}

}  // namespace

bool testTuvex(const RAT *rays, int n, int d, std::vector<RAT> &rows) {
    rows.clear();
    // Without rays the engine is not started. With d = 0 the result has no rows, which a point
    // test accepts as satisfied.
    if (n == 0 || d == 0) {
        apex_rows(d, rows);
        return true;
    }
    init_total_time();
    initialize();
    bool fits;
    {
        // Each cone is converted on an engine state of its own, released with it.
        Engine_state cs;
        fits = cone_rows(cs, rays, n, d, rows);
    }
    // Runs after the block above has destroyed cs, so that destruction still sees the arithmetic
    // and the byte count the conversion left.
    release_engine();
    return fits;
}

void coneReduction(const RAT *generators, const int genShape[2], const RAT *queries, const int queryShape[2],
                   const int *labels, Cone_reduction &out) {
    int d = genShape[1], m = queryShape[0];
    // Queries are read below in steps of d values, so another width would mix up their rows.
    if (queryShape[1] != d)
        msg("the query matrix must have as many columns as the generator matrix (%i)", "", d);
    std::vector<RAT> apex, base, rays;
    int k = 0, b = 0;
    classifyPoints(generators, genShape, labels, apex, base, &k, &b);
    int baseShape[2] = {b, d}, apexShape[2] = {k, d};
    constructPolyCones(base.data(), baseShape, apex.data(), apexShape, rays);

    std::vector<std::vector<RAT>> ineqs(static_cast<size_t>(k));
    std::vector<int> counts(static_cast<size_t>(k));
    for (int c = 0; c < k; c++) {
        // Block c starts c * b * d values into rays. With no base point b is 0, and each cone
        // shrinks to its apex.
        if (!testTuvex(rays.data() + static_cast<size_t>(c) * b * d, b, d, ineqs[c]))
            msg("the inequalities of cone %i do not fit 32-bit integers", "", c + 1);
        counts[c] = static_cast<int>(ineqs[c].size() / (d + 1));
    }

    // These pointers stay valid because ineqs is not changed after this point.
    std::vector<const RAT *> rows(static_cast<size_t>(k));
    for (int c = 0; c < k; c++) rows[c] = ineqs[c].data();
    out = Cone_reduction();
    for (int q = 0; q < m; q++) {
        check_interrupt();
        const RAT *y = queries + static_cast<size_t>(q) * d;
        // With k = 0 no cone is tried and every query is recorded as outside.
        int cone = -1;
        bool inside = testPointInUnionOfPolyCones(rows.data(), apex.data(), counts.data(), k, y, d, &cone);
        (inside ? out.in_index : out.out_index).push_back(q);
        if (inside) out.in_cone.push_back(cone);
        for (int t = 0; t < d; t++) {
            (inside ? out.in_num : out.out_num).push_back(y[t].num);
            (inside ? out.in_den : out.out_den).push_back(y[t].den);
        }
    }
    out.counts[0] = static_cast<int>(out.out_index.size());
    out.counts[1] = static_cast<int>(out.in_index.size());
    out.counts[2] = k;
    out.num_list = Value::list(k);
    out.den_list = Value::list(k);
    for (int c = 0; c < k; c++) {
        out.num_list.items[c] = SIneq(ineqs[c].data(), d, counts[c], 1);
        out.den_list.items[c] = SIneq(ineqs[c].data(), d, counts[c], 0);
        out.texts.push_back(stringIneq(ineqs[c].data(), d, counts[c]));
    }
}

}  // namespace tuvex
