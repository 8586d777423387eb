#include "engine/lp.h"

#include <algorithm>
#include <cstddef>

#include "base/output.h"

namespace tuvex {

namespace {

using Q_row = std::vector<Q>;

// What the simplex method found for max c.y subject to A y <= b.
struct Lp_outcome {
    enum Status { optimal, unbounded, above } status = optimal;
    Q value;         // c.y at the final point
    Q_row y;         // the final point
    Q_row dual;      // at the optimum: multipliers >= 0 of the rows with c = sum dual_i a_i
};

// The simplex method in dictionary form on max c.y subject to A y <= b,
// with b >= 0 so that the origin is a feasible start and y free. Every
// variable basic in a row is an affine function of the nonbasic ones:
// v = t[r][n] + sum_k t[r][k] x_k, the objective likewise in d. Variables
// are numbered y_0 .. y_(n-1), then the slacks of the rows. The free y enter
// the basis first and never leave; then Bland's rule (smallest index
// entering, smallest index among the tied leaving rows) makes every run end.
class Simplex {
public:
    // Rows of n coefficients, then the right-hand side in slot n.
    Simplex(int n, const std::vector<const Q_row *> &rows, const Q_row &c)
        : n_(n), m_(static_cast<int>(rows.size())), t_(rows.size(), Q_row(static_cast<size_t>(n) + 1)),
          d_(static_cast<size_t>(n) + 1), basic_(rows.size()), nonbasic_(static_cast<size_t>(n)),
          free_row_(rows.size(), false) {
        for (int i = 0; i < m_; i++) {
            const Q_row &a = *rows[static_cast<size_t>(i)];
            for (int k = 0; k < n_; k++) t_[i][k] = -a[static_cast<size_t>(k)];
            t_[i][n_] = a[static_cast<size_t>(n_)];
            basic_[i] = n_ + i;
        }
        for (int k = 0; k < n_; k++) {
            d_[k] = c[static_cast<size_t>(k)];
            nonbasic_[k] = k;
        }
    }

    // Runs to the optimum, to an unbounded direction, or until the objective
    // passes *stop (when stop is given).
    Lp_outcome run(const Q *stop) {
        Lp_outcome out;
        out.status = solve(stop);
        out.value = d_[n_];
        out.y.assign(static_cast<size_t>(n_), Q(0));
        for (int i = 0; i < m_; i++)
            if (basic_[i] < n_) out.y[basic_[i]] = t_[i][n_];
        if (out.status == Lp_outcome::optimal) {
            out.dual.assign(static_cast<size_t>(m_), Q(0));
            for (int k = 0; k < n_; k++)
                if (nonbasic_[k] >= n_) out.dual[nonbasic_[k] - n_] = -d_[k];
        }
        return out;
    }

private:
    int n_, m_;
    std::vector<Q_row> t_;
    Q_row d_;
    std::vector<int> basic_, nonbasic_;
    std::vector<bool> free_row_;

    Lp_outcome::Status solve(const Q *stop) {
        // The free variables enter, each in the direction that improves the
        // objective (either direction when it does not change it); a
        // variable no row bounds in either direction and that the objective
        // ignores stays nonbasic at 0.
        for (int k = 0; k < n_; k++) {
            check_interrupt();
            int s = sgn(d_[k]);
            if (s == 0) s = leaving_row(k, 1) >= 0 ? 1 : (leaving_row(k, -1) >= 0 ? -1 : 0);
            if (s == 0) continue;
            int r = leaving_row(k, s);
            if (r < 0) return Lp_outcome::unbounded;
            pivot(r, k);
            free_row_[r] = true;
            if (stop != nullptr && d_[n_] > *stop) return Lp_outcome::above;
        }
        for (;;) {
            check_interrupt();
            if (stop != nullptr && d_[n_] > *stop) return Lp_outcome::above;
            int k = -1;
            for (int j = 0; j < n_; j++)
                if (nonbasic_[j] >= n_ && sgn(d_[j]) > 0 && (k < 0 || nonbasic_[j] < nonbasic_[k])) k = j;
            if (k < 0) return Lp_outcome::optimal;
            int r = leaving_row(k, 1);
            if (r < 0) return Lp_outcome::unbounded;
            pivot(r, k);
        }
    }

    // The row that first limits nonbasic column k moving in direction s
    // (+1 or -1), the smallest basic variable among ties; -1 when none does.
    int leaving_row(int k, int s) {
        int best = -1;
        Q ratio, q;
        for (int i = 0; i < m_; i++) {
            if (free_row_[i] || s * sgn(t_[i][k]) >= 0) continue;
            q = t_[i][n_] / t_[i][k];
            if (q < 0) q = -q;
            if (best < 0 || q < ratio || (q == ratio && basic_[i] < basic_[best])) {
                best = i;
                ratio = q;
            }
        }
        return best;
    }

    // Exchanges the basic variable of row r with the nonbasic one of column k.
    void pivot(int r, int k) {
        Q_row &p = t_[r];
        const Q inv = 1 / p[k];
        for (int j = 0; j <= n_; j++)
            if (j != k) p[j] = -p[j] * inv;
        p[k] = inv;
        for (int i = 0; i < m_; i++)
            if (i != r) eliminate(t_[i], p, k, inv);
        eliminate(d_, p, k, inv);
        std::swap(basic_[r], nonbasic_[k]);
    }

    // Substitutes the new expression p of the entering variable into row v.
    void eliminate(Q_row &v, const Q_row &p, int k, const Q &inv) {
        if (sgn(v[k]) == 0) return;
        const Q f = v[k];
        for (int j = 0; j <= n_; j++)
            if (j != k && sgn(p[j]) != 0) v[j] += f * p[j];
        v[k] = f * inv;
    }
};

mpz_class floor_q(const Q &x) {
    mpz_class f;
    mpz_fdiv_q(f.get_mpz_t(), x.get_num_mpz_t(), x.get_den_mpz_t());
    return f;
}

// The simplest rational strictly between *lo and *hi (null: no bound): the
// integer of least magnitude when there is one, otherwise the first
// continued-fraction convergent inside.
Q simplest_between(const Q *lo, const Q *hi) {
    if ((lo == nullptr || *lo < 0) && (hi == nullptr || *hi > 0)) return 0;
    // the largest integer below hi, or the smallest above lo
    if (lo == nullptr) return -Q(floor_q(-*hi) + 1);
    if (hi == nullptr) return Q(floor_q(*lo) + 1);
    if (*lo >= 0) {
        Q k(floor_q(*lo) + 1);
        if (k < *hi) return k;
    } else {
        Q k = simplest_between(nullptr, hi);
        if (k > *lo) return k;
    }
    // lo and hi lie in [f, f + 1]: x = f + 1/y with y between 1/(hi - f) and 1/(lo - f).
    const Q f(floor_q(*lo));
    const Q a = 1 / (*hi - f);
    if (*lo == f) return f + 1 / simplest_between(&a, nullptr);
    const Q b = 1 / (*lo - f);
    return f + 1 / simplest_between(&a, &b);
}

// The solutions of a set of equations as x_F = z (the free columns F) and
// x_p = rhs - sum_F coefficient z for each pivot column p: the reduced row
// echelon form, built one equation at a time.
class Affine_hull {
public:
    explicit Affine_hull(int n) : n_(n), is_pivot_(static_cast<size_t>(n), false) {}

    // Adds an equation (n coefficients, right-hand side); false when it
    // depends on the earlier ones (or contradicts them: consistent() says).
    bool add(const Q_row &row) {
        Q_row r(row.begin(), row.begin() + n_ + 1);
        for (size_t e = 0; e < rows_.size(); e++) subtract(r, rows_[e], pivot_[e]);
        int p = 0;
        while (p < n_ && sgn(r[p]) == 0) p++;
        if (p == n_) {
            if (sgn(r[n_]) != 0) consistent_ = false;
            return false;
        }
        const Q lead = r[p];
        for (Q &x : r) x /= lead;
        for (size_t e = 0; e < rows_.size(); e++) subtract(rows_[e], r, p);
        rows_.push_back(r);
        pivot_.push_back(p);
        is_pivot_[p] = true;
        return true;
    }

    bool consistent() const { return consistent_; }

    // The free columns, in increasing order.
    std::vector<int> free_columns() const {
        std::vector<int> f;
        for (int j = 0; j < n_; j++)
            if (!is_pivot_[j]) f.push_back(j);
        return f;
    }

    // An inequality a.x <= b in the free variables: (a N, b - a.x0).
    Q_row reduce(const Q_row &row, const std::vector<int> &free) const {
        Q_row out(free.size() + 1);
        for (size_t j = 0; j < free.size(); j++) out[j] = row[free[j]];
        out[free.size()] = row[n_];
        for (size_t e = 0; e < rows_.size(); e++) {
            const Q &ap = row[pivot_[e]];
            if (sgn(ap) == 0) continue;
            for (size_t j = 0; j < free.size(); j++) out[j] -= ap * rows_[e][free[j]];
            out[free.size()] -= ap * rows_[e][n_];
        }
        return out;
    }

    // The point with free coordinates z.
    Q_row point(const Q_row &z, const std::vector<int> &free) const {
        Q_row x(static_cast<size_t>(n_));
        for (size_t j = 0; j < free.size(); j++) x[free[j]] = z[j];
        for (size_t e = 0; e < rows_.size(); e++) {
            Q &v = x[pivot_[e]];
            v = rows_[e][n_];
            for (size_t j = 0; j < free.size(); j++) v -= rows_[e][free[j]] * z[j];
        }
        return x;
    }

private:
    int n_;
    std::vector<Q_row> rows_;
    std::vector<int> pivot_;
    std::vector<bool> is_pivot_;
    bool consistent_ = true;

    // r -= r[p] * e, where e has 1 in column p.
    void subtract(Q_row &r, const Q_row &e, int p) const {
        if (sgn(r[p]) == 0) return;
        const Q f = r[p];
        for (int j = 0; j <= n_; j++)
            if (sgn(e[j]) != 0) r[j] -= f * e[j];
    }
};

// The affine hull of the equations and of the inequalities flagged in as_equation.
Affine_hull hull_of(int n, const Q_rows &equations, const Q_rows &inequalities, const std::vector<bool> &as_equation,
                    std::vector<int> *independent) {
    Affine_hull hull(n);
    for (size_t e = 0; e < equations.size(); e++)
        if (hull.add(equations[e]) && independent != nullptr) independent->push_back(static_cast<int>(e));
    for (size_t i = 0; i < inequalities.size(); i++)
        if (as_equation[i] && hull.add(inequalities[i]) && independent != nullptr)
            independent->push_back(static_cast<int>(equations.size() + i));
    return hull;
}

// Moves z to a point with small denominators, one coordinate at a time, so
// that every row a.z <= b still holds strictly (it does at the start).
void simplify(Q_row &z, const Q_rows &rows) {
    const size_t nf = z.size();
    Q_row slack(rows.size());
    for (size_t i = 0; i < rows.size(); i++) {
        slack[i] = rows[i][nf];
        for (size_t j = 0; j < nf; j++) slack[i] -= rows[i][j] * z[j];
    }
    for (size_t j = 0; j < nf; j++) {
        // a (z_j + delta) < ... : delta < slack / a for a > 0, > slack / a for a < 0
        Q lo, hi, q;
        bool has_lo = false, has_hi = false;
        for (size_t i = 0; i < rows.size(); i++) {
            const Q &a = rows[i][j];
            if (sgn(a) == 0) continue;
            q = z[j] + slack[i] / a;
            if (sgn(a) > 0 && (!has_hi || q < hi)) hi = q, has_hi = true;
            if (sgn(a) < 0 && (!has_lo || q > lo)) lo = q, has_lo = true;
        }
        const Q v = simplest_between(has_lo ? &lo : nullptr, has_hi ? &hi : nullptr);
        const Q delta = v - z[j];
        z[j] = v;
        for (size_t i = 0; i < rows.size(); i++) slack[i] -= rows[i][j] * delta;
    }
}

// What the redundancy tests have decided about a row or a point.
enum Verdict { unknown, kept, redundant };

// Every row but the first of each group of equal rows is redundant.
std::vector<Verdict> first_of_equal(const Q_rows &rows) {
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < rows.size(); i++) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rows[a] < rows[b]; });
    std::vector<Verdict> verdict(rows.size(), unknown);
    for (size_t k = 1; k < order.size(); k++)
        if (rows[order[k]] == rows[order[k - 1]]) verdict[order[k]] = redundant;
    return verdict;
}

}  // namespace

Interior relative_interior(int n, const Q_rows &equations, const Q_rows &inequalities) {
    Interior out;
    const size_t m = inequalities.size();
    out.implicit.assign(m, false);
    // Each round maximises the least slack t of the inequalities not yet
    // known to be implicit: t > 0 gives the point, t < 0 shows there is none,
    // and at t = 0 the rows with a positive multiplier are implicit.
    for (;;) {
        Affine_hull hull = hull_of(n, equations, inequalities, out.implicit, nullptr);
        if (!hull.consistent()) return out;
        const std::vector<int> free = hull.free_columns();
        const size_t nf = free.size();
        std::vector<size_t> open;
        Q_rows reduced;
        for (size_t i = 0; i < m; i++) {
            if (out.implicit[i]) continue;
            open.push_back(i);
            reduced.push_back(hull.reduce(inequalities[i], free));
        }
        Q_row z(nf, Q(0));
        if (open.empty()) {
            out.feasible = true;
            out.point = hull.point(z, free);
            return out;
        }
        // Rows a.z + t <= b and t <= 1, moved by t0 so that the origin is feasible.
        Q t0 = 1;
        for (const Q_row &r : reduced)
            if (r[nf] < t0) t0 = r[nf];
        Q_rows lp(reduced.size() + 1, Q_row(nf + 2));
        for (size_t i = 0; i < reduced.size(); i++) {
            for (size_t j = 0; j < nf; j++) lp[i][j] = reduced[i][j];
            lp[i][nf] = 1;
            lp[i][nf + 1] = reduced[i][nf] - t0;
        }
        lp.back()[nf] = 1;
        lp.back()[nf + 1] = 1 - t0;
        std::vector<const Q_row *> rows;
        for (const Q_row &r : lp) rows.push_back(&r);
        Q_row c(nf + 1, Q(0));
        c[nf] = 1;
        Lp_outcome res = Simplex(static_cast<int>(nf) + 1, rows, c).run(nullptr);
        const Q t = t0 + res.value;
        if (t < 0) return out;
        if (t > 0) {
            for (size_t j = 0; j < nf; j++) z[j] = res.y[j];
            simplify(z, reduced);
            out.feasible = true;
            out.point = hull.point(z, free);
            return out;
        }
        for (size_t i = 0; i < open.size(); i++)
            if (sgn(res.dual[i]) > 0) out.implicit[open[i]] = true;
    }
}

Irredundant irredundant_system(int n, const Q_rows &equations, const Q_rows &inequalities) {
    Irredundant out;
    const Interior inside = relative_interior(n, equations, inequalities);
    if (!inside.feasible) return out;
    out.feasible = true;
    Affine_hull hull = hull_of(n, equations, inequalities, inside.implicit, &out.equations);
    const std::vector<int> free = hull.free_columns();
    const size_t nf = free.size();
    // The inequalities in the free variables, moved so that the interior
    // point is the origin: every right-hand side is positive.
    std::vector<int> open;
    Q_rows reduced;
    for (size_t i = 0; i < inequalities.size(); i++) {
        if (inside.implicit[i]) continue;
        Q_row r = hull.reduce(inequalities[i], free);
        for (size_t j = 0; j < nf; j++) r[nf] -= r[j] * inside.point[free[j]];
        open.push_back(static_cast<int>(i));
        reduced.push_back(r);
    }
    // Every row as n.z <= 1; of equal rows the first one stays.
    const size_t m = reduced.size();
    for (Q_row &r : reduced) {
        const Q b = r[nf];
        for (Q &x : r) x /= b;
    }
    std::vector<Verdict> verdict = first_of_equal(reduced);
    // Clarkson's method: row i is redundant when the facets found so far
    // keep n_i.z at most 1. Otherwise the linear program stops at a point z
    // of theirs beyond row i; the first hyperplane on the ray from the
    // interior point (the origin) to z is a facet, the lexicographically
    // largest n among rows hit at once (the first hit for z moved by
    // infinitesimal steps along the unit vectors), and the test repeats.
    // Each linear program has only the facets as rows.
    std::vector<const Q_row *> facets;
    const Q one(1);
    Q relaxed_rhs(2), t, best;
    for (size_t i = 0; i < m; i++) {
        while (verdict[i] == unknown) {
            Q_row relaxed = reduced[i];
            relaxed[nf] = relaxed_rhs;
            std::vector<const Q_row *> rows = facets;
            rows.push_back(&relaxed);
            Q_row c(reduced[i].begin(), reduced[i].begin() + static_cast<std::ptrdiff_t>(nf));
            Lp_outcome res = Simplex(static_cast<int>(nf), rows, c).run(&one);
            if (res.status == Lp_outcome::optimal) {
                verdict[i] = redundant;
                break;
            }
            size_t hit = m;
            for (size_t j = 0; j < m; j++) {
                check_interrupt();
                if (verdict[j] == redundant) continue;
                t = 0;
                for (size_t l = 0; l < nf; l++) t += reduced[j][l] * res.y[l];
                if (hit == m || t > best || (t == best && reduced[j] > reduced[hit])) {
                    hit = j;
                    best = t;
                }
            }
            verdict[hit] = kept;
            facets.push_back(&reduced[hit]);
        }
    }
    for (size_t i = 0; i < m; i++)
        if (verdict[i] == kept) out.inequalities.push_back(open[i]);
    return out;
}

void irredundant_points(int n, const Q_rows &conv, const Q_rows &cone, std::vector<int> *kept_conv,
                        std::vector<int> *kept_cone) {
    // Every point as a generator of a cone in one more dimension: (p, 1) for
    // a conv-point, (r, 0) for a cone-point. A generator is kept when some a
    // has a.g <= 0 on the others and a.g > 0 on it; the row a.g <= 1 bounds
    // the objective. Generators are rows of n + 1 values and a right-hand
    // side 0.
    const int d = n + 1;
    Q_rows gen;
    for (const Q_rows *part : {&conv, &cone})
        for (const Q_row &p : *part) {
            Q_row g(static_cast<size_t>(d) + 1, Q(0));
            for (int j = 0; j < n; j++) g[j] = p[j];
            g[n] = part == &conv ? 1 : 0;
            gen.push_back(g);
        }
    const size_t m = gen.size();
    // Divided by a linear function w that is positive on every generator,
    // the generators lie in one hyperplane, and the kept ones are the
    // vertices there: w is the last coordinate without cone-points, else a
    // point inside {w : g.w >= 0 for every g}. There is none when the cone
    // holds a line (or a zero direction); then every program has all the
    // generators still kept instead of Clarkson's method below.
    bool shoot = true;
    if (!cone.empty()) {
        Q_rows sides;
        for (const Q_row &g : gen) {
            Q_row r(static_cast<size_t>(d) + 1, Q(0));
            for (int j = 0; j < d; j++) r[j] = -g[j];
            sides.push_back(r);
        }
        const Interior inside = relative_interior(d, Q_rows(), sides);
        for (bool b : inside.implicit) shoot = shoot && !b;
        if (shoot)
            for (Q_row &g : gen) {
                Q s = 0;
                for (int j = 0; j < d; j++) s += g[j] * inside.point[j];
                for (int j = 0; j < d; j++) g[j] /= s;
            }
    }
    std::vector<Verdict> verdict = first_of_equal(gen);
    // Clarkson's method as for systems: the linear program has only the
    // generators found so far as rows; when it separates generator i by a,
    // the generator largest in direction a (the lexicographically largest
    // among ties) is a vertex, and the test repeats. Decided from the last to
    // the first, so that without Clarkson's method of two equal directions
    // the first one stays.
    std::vector<const Q_row *> found;
    const Q zero(0);
    Q t, best;
    for (size_t i = m; i-- > 0;) {
        while (verdict[i] == unknown) {
            std::vector<const Q_row *> others;
            if (shoot) others = found;
            else
                for (size_t j = 0; j < m; j++)
                    if (j != i && verdict[j] != redundant) others.push_back(&gen[j]);
            Q_row bound = gen[i];
            bound[d] = 1;
            others.push_back(&bound);
            Q_row c(gen[i].begin(), gen[i].begin() + d);
            Lp_outcome res = Simplex(d, others, c).run(&zero);
            if (res.status == Lp_outcome::optimal) {
                verdict[i] = redundant;
                break;
            }
            size_t hit = i;
            if (shoot) {
                hit = m;
                for (size_t j = 0; j < m; j++) {
                    check_interrupt();
                    if (verdict[j] == redundant) continue;
                    t = 0;
                    for (int l = 0; l < d; l++) t += gen[j][l] * res.y[l];
                    if (hit == m || t > best || (t == best && gen[j] > gen[hit])) {
                        hit = j;
                        best = t;
                    }
                }
            }
            verdict[hit] = kept;
            found.push_back(&gen[hit]);
        }
    }
    for (size_t i = 0; i < m; i++) {
        if (verdict[i] != kept) continue;
        if (i < conv.size()) kept_conv->push_back(static_cast<int>(i));
        else kept_cone->push_back(static_cast<int>(i - conv.size()));
    }
}

}  // namespace tuvex
