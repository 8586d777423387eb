#include "engine/hullfilter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include "arith/longrat.h"
#include "base/output.h"

namespace tuvex {

namespace {

__extension__ typedef __int128 wide;

// A value left the 128-bit range: the filter gives up and drops nothing.
struct Overflow {};

template <class I>
inline I mul(I a, I b) {
    I r;
    if (__builtin_mul_overflow(a, b, &r)) throw Overflow();
    return r;
}
template <class I>
inline I add(I a, I b) {
    I r;
    if (__builtin_add_overflow(a, b, &r)) throw Overflow();
    return r;
}
template <class I>
inline I sub(I a, I b) {
    I r;
    if (__builtin_sub_overflow(a, b, &r)) throw Overflow();
    return r;
}

// Divides the n entries of v by their gcd.
template <class I>
void make_primitive(I *v, int n) {
    I g = 0;
    for (int i = 0; i < n && g != 1; i++)
        if (v[i] != 0) g = gcd<I>(g, v[i] < 0 ? sub<I>(0, v[i]) : v[i]);
    if (g > 1)
        for (int i = 0; i < n; i++) v[i] /= g;
}

// Point row as integers (X_1 .. X_dim, q), q > 0, standing for the point
// X / q; false when a value does not fit.
bool homogeneous(const RAT *row, int dim, int64_t *out) {
    int64_t q = 1;
    for (int i = 0; i < dim; i++) {
        if (!rat_fits_int(row[i])) return false;
        int64_t den = rat_as_int(row[i]).den;
        if (__builtin_mul_overflow(q / gcd<int64_t>(q, den), den, &q)) return false;
    }
    for (int i = 0; i < dim; i++) {
        RAT v = rat_as_int(row[i]);
        if (__builtin_mul_overflow(static_cast<int64_t>(v.num), q / v.den, &out[i])) return false;
    }
    out[dim] = q;
    return true;
}

// Reduces v by the fraction-free echelon basis (vector b has a non-zero
// entry at pivots[b], where the later vectors are 0) and makes it primitive.
void reduce(const std::vector<std::vector<wide>> &basis, const std::vector<int> &pivots, std::vector<wide> &v) {
    const size_t n = v.size();
    for (size_t b = 0; b < basis.size(); b++) {
        wide a = v[pivots[b]];
        if (a == 0) continue;
        wide c = basis[b][pivots[b]];
        for (size_t i = 0; i < n; i++) v[i] = sub<wide>(mul<wide>(v[i], c), mul<wide>(basis[b][i], a));
        make_primitive<wide>(v.data(), static_cast<int>(n));
    }
}

// Determinant of the n x n matrix a (row-major, destroyed), by fraction-free
// elimination: every division is exact.
template <class I>
I determinant(I *a, int n) {
    I previous = 1;
    bool negate = false;
    for (int c = 0; c < n; c++) {
        int p = c;
        while (p < n && a[p * n + c] == 0) p++;
        if (p == n) return 0;
        if (p != c) {
            for (int j = 0; j < n; j++) std::swap(a[p * n + j], a[c * n + j]);
            negate = !negate;
        }
        for (int r = c + 1; r < n; r++) {
            for (int j = c + 1; j < n; j++)
                a[r * n + j] = sub<I>(mul<I>(a[r * n + j], a[c * n + c]), mul<I>(a[r * n + c], a[c * n + j])) / previous;
            a[r * n + c] = 0;
        }
        previous = a[c * n + c];
    }
    return negate ? sub<I>(0, previous) : previous;
}

// The hull of points given by m = k + 1 integers each (k coordinates, then
// the positive denominator q), full-dimensional in k dimensions. Its boundary
// is kept as simplices of k vertices ("facets"), each with its hyperplane h
// (h . point <= 0 for the hull), its neighbours across its ridges and the
// points still outside it. Points beyond no facet lie in the hull.
class Hull {
  public:
    Hull(int k, const std::vector<int64_t> &w) : k_(k), m_(k + 1), w_(w) {}

    // Builds the hull of the points 0 .. n-1 from the simplex `start` (k + 1
    // affinely independent points); on return inside[p] is true for every
    // point that lies in the hull and is none of its vertices. Stops early,
    // leaving the points outside the current hull marked false, when the
    // boundary would grow beyond what pays.
    void build(const std::vector<int> &start, std::vector<char> *inside) {
        const int n = static_cast<int>(w_.size()) / m_;
        inside->assign(static_cast<size_t>(n), 1);
        centre_.assign(static_cast<size_t>(m_), 0);
        for (int p : start)
            for (int i = 0; i < m_; i++) centre_[i] = add<wide>(centre_[i], w_[static_cast<size_t>(p) * m_ + i]);
        // The facet omitting vertex j of the simplex; its neighbour across
        // the ridge omitting vertex s is the facet omitting s.
        std::vector<int> verts;
        for (int j = 0; j <= k_; j++) {
            verts.clear();
            for (int s = 0; s <= k_; s++)
                if (s != j) verts.push_back(start[s]);
            int f = new_facet(verts);
            for (int s = 0, slot = 0; s <= k_; s++)
                if (s != j) nb_[static_cast<size_t>(f) * k_ + slot++] = s;  // facet s is the s-th created
        }
        std::vector<char> in_start(static_cast<size_t>(n), 0);
        for (int p : start) in_start[p] = 1;
        std::vector<int> all_new;
        for (int f = 0; f <= k_; f++) all_new.push_back(f);
        for (int p = 0; p < n; p++)
            if (!in_start[p]) assign(p, all_new);
        for (int f = 0; f <= k_; f++)
            if (!out_[f].empty()) pending_.push_back(f);

        while (!pending_.empty()) {
            int f = pending_.back();
            pending_.pop_back();
            if (!alive_[f] || out_[f].empty()) continue;
            if (live_ > max_live || created_ > max_created || created_ > facets_per_point * n + 2000) break;
            check_interrupt();
            add_point(f);
        }
        // Points still outside stay, and so do the vertices of the boundary
        // that are vertices of the hull: those that the hyperplanes of their
        // facets fix, which k of them with independent normals do. The others
        // lie inside a face of the hull, between its vertices.
        std::vector<std::vector<int>> around(static_cast<size_t>(n));
        for (size_t f = 0; f < alive_.size(); f++) {
            if (!alive_[f]) continue;
            for (int s = 0; s < k_; s++) around[verts_[f * k_ + s]].push_back(static_cast<int>(f));
            for (int p : out_[f]) (*inside)[p] = 0;
        }
        for (int p = 0; p < n; p++)
            if (!around[p].empty() && fixed_by(around[p])) (*inside)[p] = 0;
    }

  private:
    // Beyond these sizes of the boundary the hull costs more than the
    // points it could still drop save.
    static constexpr int max_live = 200000;
    static constexpr long long max_created = 4000000;
    // A hull that needs many more facets than it has points has few points
    // inside (most are vertices, as on a sphere or a moment curve): it stops
    // there, before it costs more than the elimination could save.
    static constexpr long long facets_per_point = 16;

    int k_, m_;
    const std::vector<int64_t> &w_;
    std::vector<wide> centre_;  // a point strictly inside the start simplex
    std::vector<int> verts_, nb_;
    std::vector<wide> h_;
    std::vector<int64_t> h64_;  // h_ again where every entry fits 64 bits (short_)
    std::vector<char> short_;
    std::vector<wide> minor_;   // scratch of new_facet
    bool wide_only_ = false;    // a facet's minors passed 64 bits: hyperplanes in 128 bits from then on
    std::vector<int64_t> minor64_;
    std::vector<double> norm_;
    std::vector<char> alive_, visible_;
    std::vector<unsigned> seen_;
    std::vector<std::vector<int>> out_;
    std::vector<int> far_;
    std::vector<double> far_dist_;
    std::vector<int> free_, pending_;
    unsigned stamp_ = 0;
    int live_ = 0;
    long long created_ = 0;

    const int64_t *point(int p) const { return w_.data() + static_cast<size_t>(p) * m_; }

    // True when the normals of the facets have rank k.
    bool fixed_by(const std::vector<int> &facets) const {
        std::vector<std::vector<wide>> basis;
        std::vector<int> pivots;
        std::vector<wide> v(static_cast<size_t>(k_));
        for (int f : facets) {
            std::copy_n(h_.begin() + static_cast<ptrdiff_t>(f) * m_, k_, v.begin());
            reduce(basis, pivots, v);
            int pivot = 0;
            while (pivot < k_ && v[pivot] == 0) pivot++;
            if (pivot == k_) continue;
            basis.push_back(v);
            pivots.push_back(pivot);
            if (static_cast<int>(basis.size()) == k_) return true;
        }
        return false;
    }

    // h . point of facet f; in 64 bits while the terms fit.
    wide value(int f, int p) const {
        const int64_t *x = point(p);
        if (short_[f]) {
            const int64_t *h = h64_.data() + static_cast<size_t>(f) * m_;
            int64_t s = 0, t;
            bool fits = true;
            for (int i = 0; i < m_ && fits; i++)
                fits = !__builtin_mul_overflow(h[i], x[i], &t) && !__builtin_add_overflow(s, t, &s);
            if (fits) return s;
        }
        const wide *h = h_.data() + static_cast<size_t>(f) * m_;
        wide s = 0;
        for (int i = 0; i < m_; i++) s = add<wide>(s, mul<wide>(h[i], x[i]));
        return s;
    }

    // h_j = (-1)^j times the minor of the k x m matrix of the points verts
    // without column j: h . x = 0 for each of them; primitive.
    template <class I>
    void hyperplane(const std::vector<int> &verts, I *h, std::vector<I> &minor) const {
        minor.resize(static_cast<size_t>(k_) * k_);
        for (int j = 0; j < m_; j++) {
            for (int r = 0; r < k_; r++)
                for (int c = 0, o = 0; c < m_; c++)
                    if (c != j) minor[static_cast<size_t>(r) * k_ + o++] = point(verts[r])[c];
            I d = determinant<I>(minor.data(), k_);
            h[j] = j % 2 == 0 ? d : sub<I>(0, d);
        }
        make_primitive<I>(h, m_);
    }

    // A facet through the k points verts, its hyperplane oriented so that
    // the centre lies strictly below it; the neighbours are left to the caller.
    int new_facet(const std::vector<int> &verts) {
        int f;
        if (!free_.empty()) {
            f = free_.back();
            free_.pop_back();
        } else {
            f = static_cast<int>(alive_.size());
            verts_.resize(verts_.size() + k_);
            nb_.resize(nb_.size() + k_);
            h_.resize(h_.size() + m_);
            h64_.resize(h64_.size() + m_);
            short_.push_back(0);
            norm_.push_back(0);
            alive_.push_back(0);
            visible_.push_back(0);
            seen_.push_back(0);
            out_.emplace_back();
            far_.push_back(-1);
            far_dist_.push_back(0);
        }
        std::copy(verts.begin(), verts.end(), verts_.begin() + static_cast<ptrdiff_t>(f) * k_);
        wide *h = h_.data() + static_cast<size_t>(f) * m_;
        if (!wide_only_) {
            try {  // in 64 bits while the minors fit
                int64_t *h64 = h64_.data() + static_cast<size_t>(f) * m_;
                hyperplane<int64_t>(verts, h64, minor64_);
                std::copy(h64, h64 + m_, h);
            } catch (const Overflow &) {
                wide_only_ = true;  // the later facets' minors are as large: no second try
            }
        }
        if (wide_only_) hyperplane<wide>(verts, h, minor_);
        wide side = 0;
        for (int i = 0; i < m_; i++) side = add<wide>(side, mul<wide>(h[i], centre_[i]));
        if (side == 0) throw Overflow();  // cannot happen for a hull facet; give up rather than guess
        if (side > 0)
            for (int i = 0; i < m_; i++) h[i] = -h[i];
        short_[f] = 1;
        for (int i = 0; i < m_; i++) {
            short_[f] = short_[f] && h[i] >= INT64_MIN && h[i] <= INT64_MAX;
            h64_[static_cast<size_t>(f) * m_ + i] = static_cast<int64_t>(h[i]);
        }
        double norm = 0;
        for (int i = 0; i < k_; i++) norm += static_cast<double>(h[i]) * static_cast<double>(h[i]);
        norm_[f] = std::sqrt(norm);
        alive_[f] = 1;
        out_[f].clear();
        far_[f] = -1;
        live_++;
        created_++;
        return f;
    }

    // Gives point p to the first of the facets it lies beyond; a point beyond
    // none of them lies in the hull.
    void assign(int p, const std::vector<int> &facets) {
        for (int f : facets) {
            wide v = value(f, p);
            if (v <= 0) continue;
            // Distance from the hyperplane, only to choose the next point.
            double d = static_cast<double>(v) / (norm_[f] * static_cast<double>(point(p)[k_]));
            out_[f].push_back(p);
            if (far_[f] < 0 || d > far_dist_[f]) far_[f] = p, far_dist_[f] = d;
            return;
        }
    }

    // Adds the point farthest beyond facet f: the facets it sees go, the
    // ridges between them and the others are joined to it, and the points
    // outside the facets gone are given to the new facets.
    void add_point(int f) {
        const int x = far_[f];
        std::vector<int> gone{f};
        std::vector<std::pair<int, int>> horizon;  // visible facet, slot of the ridge
        stamp_++;
        seen_[f] = stamp_;
        visible_[f] = 1;
        for (size_t i = 0; i < gone.size(); i++) {
            int g = gone[i];
            for (int s = 0; s < k_; s++) {
                int e = nb_[static_cast<size_t>(g) * k_ + s];
                if (seen_[e] != stamp_) {
                    seen_[e] = stamp_;
                    visible_[e] = value(e, x) > 0;
                    if (visible_[e]) {
                        gone.push_back(e);
                        continue;
                    }
                }
                if (!visible_[e]) horizon.emplace_back(g, s);
            }
        }
        std::vector<int> fresh, verts(static_cast<size_t>(k_));
        // Ridges through x of the new facets, for joining them to each other.
        std::map<std::vector<int>, std::pair<int, int>> ridges;
        std::vector<int> key;
        for (auto [g, s] : horizon) {
            std::copy_n(verts_.begin() + static_cast<ptrdiff_t>(g) * k_, k_, verts.begin());
            verts[s] = x;
            int other = nb_[static_cast<size_t>(g) * k_ + s];
            int nf = new_facet(verts);
            fresh.push_back(nf);
            nb_[static_cast<size_t>(nf) * k_ + s] = other;
            for (int t = 0; t < k_; t++)
                if (nb_[static_cast<size_t>(other) * k_ + t] == g) nb_[static_cast<size_t>(other) * k_ + t] = nf;
            for (int t = 0; t < k_; t++) {
                if (t == s) continue;
                key.clear();
                for (int u = 0; u < k_; u++)
                    if (u != t) key.push_back(verts[u]);
                std::sort(key.begin(), key.end());
                auto it = ridges.find(key);
                if (it == ridges.end()) {
                    ridges.emplace(key, std::make_pair(nf, t));
                } else {
                    nb_[static_cast<size_t>(nf) * k_ + t] = it->second.first;
                    nb_[static_cast<size_t>(it->second.first) * k_ + it->second.second] = nf;
                    ridges.erase(it);
                }
            }
        }
        std::vector<int> orphans;
        for (int g : gone) {
            for (int p : out_[g])
                if (p != x) orphans.push_back(p);
            out_[g].clear();
            out_[g].shrink_to_fit();
            alive_[g] = 0;
            live_--;
            free_.push_back(g);
        }
        for (int p : orphans) assign(p, fresh);
        for (int nf : fresh)
            if (!out_[nf].empty()) pending_.push_back(nf);
    }
};

// Points (indices into w, m integers each) whose homogeneous vectors are
// linearly independent, as many as there are, starting with the extreme
// points along the coordinate axes; *chart receives the coordinates whose
// projection is one-to-one on their affine hull (k = chart size). The last
// integer of each vector is its denominator.
std::vector<int> independent_points(const std::vector<int64_t> &w, int m, std::vector<int> *chart) {
    const int n = static_cast<int>(w.size()) / m;
    std::vector<int> candidates;
    for (int i = 0; i + 1 < m; i++) {
        int lo = 0, hi = 0;
        for (int p = 1; p < n; p++) {
            auto at = [&](int q) { return static_cast<double>(w[q * m + i]) / static_cast<double>(w[q * m + m - 1]); };
            if (at(p) < at(lo)) lo = p;
            if (at(p) > at(hi)) hi = p;
        }
        candidates.push_back(lo);
        candidates.push_back(hi);
    }
    for (int p = 0; p < n; p++) candidates.push_back(p);
    // Fraction-free echelon basis; the denominator column is searched first,
    // so that the first vector's pivot is it and the others' are coordinates.
    std::vector<std::vector<wide>> basis;
    std::vector<int> pivots, chosen;
    std::vector<wide> v(static_cast<size_t>(m));
    for (int p : candidates) {
        if (static_cast<int>(basis.size()) == m) break;
        for (int i = 0; i < m; i++) v[i] = w[static_cast<size_t>(p) * m + i];
        reduce(basis, pivots, v);
        int pivot = v[m - 1] != 0 ? m - 1 : -1;
        for (int i = 0; i + 1 < m && pivot < 0; i++)
            if (v[i] != 0) pivot = i;
        if (pivot < 0) continue;
        basis.push_back(v);
        pivots.push_back(pivot);
        chosen.push_back(p);
    }
    chart->assign(pivots.begin() + 1, pivots.end());
    return chosen;
}

}  // namespace

// The largest affine dimension in which the filter pays.
constexpr int max_filter_dimension = 6;

int find_inner_points(const RAT *pts, int n, int dim, std::vector<char> *keep) {
    keep->assign(static_cast<size_t>(n), 1);
    const int m = dim + 1;
    std::vector<int64_t> w;  // the conv-points that fit, as integers
    std::vector<int> index;  // their rows in pts
    std::vector<int64_t> x(static_cast<size_t>(m));
    for (int j = 0; j < n; j++) {
        const RAT *row = pts + static_cast<ptrdiff_t>(j) * m;
        if (row[dim].num == 0 || !homogeneous(row, dim, x.data())) continue;
        w.insert(w.end(), x.begin(), x.end());
        index.push_back(j);
    }
    if (index.empty()) return 0;
    std::vector<char> inside;
    try {
        std::vector<int> chart;
        std::vector<int> start = independent_points(w, m, &chart);
        const int k = static_cast<int>(chart.size());
        // Beyond a few dimensions the hull's boundary grows like a power of
        // the points (a point set of 0/1 or product points in dimension 10 and
        // more costs seconds), while few points lie inside the others' hull.
        if (k > max_filter_dimension) return 0;
        if (k == 0) {
            // One point, perhaps repeated.
            inside.assign(index.size(), 1);
            inside[start[0]] = 0;
        } else {
            // The points in the chart coordinates, then the denominator.
            std::vector<int64_t> cw;
            cw.reserve(index.size() * (k + 1));
            for (size_t p = 0; p < index.size(); p++) {
                for (int c : chart) cw.push_back(w[p * m + c]);
                cw.push_back(w[p * m + dim]);
            }
            w.clear();
            w.shrink_to_fit();
            Hull(k, cw).build(start, &inside);
        }
    } catch (const Overflow &) {
        return 0;
    }
    int dropped = 0;
    for (size_t p = 0; p < index.size(); p++)
        if (inside[p]) {
            (*keep)[index[p]] = 0;
            dropped++;
        }
    return dropped;
}

}  // namespace tuvex
