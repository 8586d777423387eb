#include "engine/sort.h"

#include <gmp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "arith/longrat.h"
#include "arith/precision.h"
#include "arith/rowops.h"
#include "engine/rowstore.h"
#include "engine/workers.h"
#include "base/log.h"

namespace tuvex {

namespace {

// A key of the sort: a slot of the rows (compared by `order`) or a count
// key (-5 .. 5: how often the row holds that value). A key of its own per
// run, so that the runs of a team's threads may sort by different keys.
struct Key;
using Order = int (*)(const Key &, const list_el *, const list_el *);
struct Key {
    const Engine_state *cs;
    int comp;
    bool column;
    Order order;
};

// The slot orders: numerators (values in long numbers), values, and the
// values of homogeneous rows, each divided by |its last entry|; and the
// order of the count keys.
int integer_order(const Key &k, const list_el *a, const list_el *b) {
    return compare_integers(a->row[k.comp], b->row[k.comp]);
}
// Sign of a - b in whatever precision is active; the comparison allocates
// nothing, so it cannot fail inside a sort.
int value_order(const Key &k, const list_el *a, const list_el *b) { return rat_compare(a->row[k.comp], b->row[k.comp]); }
int quotient_order(const Key &k, const list_el *a, const list_el *b) {
    const int h = k.cs->rowlen - 1;
    return quotient_compare(a->row[k.comp], a->row[h], b->row[k.comp], b->row[h]);
}
// The counts of a row, at its element's aux: a byte each where no count can
// pass 255 (rows of at most 256 values, nearly all), an int each beyond.
inline bool narrow_counts(int rowlen) { return rowlen <= 256; }
inline int count_of(const Key &k, const list_el *el) {
    return narrow_counts(k.cs->rowlen) ? static_cast<const uint8_t *>(el->aux)[k.comp]
                                       : static_cast<const int *>(el->aux)[k.comp];
}
int count_order(const Key &k, const list_el *a, const list_el *b) {
    const int x = count_of(k, a), y = count_of(k, b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Whether two rows are equal in the key: a run of rows for the next key is
// one of equal values, also where numerators sort the rows.
bool same(const Key &k, const list_el *a, const list_el *b) {
    if (!k.column) return count_order(k, a, b) == 0;
    return (k.cs->homogeneous_rows ? quotient_order(k, a, b) : value_order(k, a, b)) == 0;
}

// The fewest elements per thread of a range that a team sorts.
constexpr int team_sort_rows = 1 << 14;

// The key of a row as a whole number, where the order is that of whole
// numbers: a count, a 32-bit numerator (compared alone by integer_order),
// a 32-bit integer; false for any other key.
bool whole_key(const Key &k, const list_el *el, int64_t *v) {
    if (!k.column) {
        *v = count_of(k, el);
        return true;
    }
    if (long_numbers_active() || (k.order != integer_order && k.order != value_order)) return false;
    const RAT &x = el->row[k.comp];
    *v = x.num;
    return k.order == integer_order || x.den == 1;
}

// Sorts first .. last-1 stably by counting when every key is a whole number
// and their range is no wider than the range of elements (0/1 points,
// counts, small coefficients); false, with nothing changed, otherwise.
bool sort_by_counting(list_el **first, list_el **last, const Key &key) {
    const size_t n = static_cast<size_t>(last - first);
    std::vector<int64_t> keys(n);
    int64_t lo = INT64_MAX, hi = INT64_MIN;
    for (size_t i = 0; i < n; i++) {
        if (!whole_key(key, first[i], &keys[i])) return false;
        lo = std::min(lo, keys[i]);
        hi = std::max(hi, keys[i]);
    }
    if (n == 0 || static_cast<uint64_t>(hi - lo) >= std::max<size_t>(n, 64)) return false;
    std::vector<size_t> start(static_cast<size_t>(hi - lo) + 2, 0);
    for (int64_t v : keys) start[static_cast<size_t>(v - lo) + 1]++;
    for (size_t b = 1; b < start.size(); b++) start[b] += start[b - 1];
    std::vector<list_el *> sorted(n);
    for (size_t i = 0; i < n; i++) sorted[start[static_cast<size_t>(keys[i] - lo)]++] = first[i];
    std::copy(sorted.begin(), sorted.end(), first);
    return true;
}

// Sorts elements first .. last-1 of the list by the key, keeping equal
// elements in their order. A team sorts a long range in parts, then merges
// them pairwise: a merge takes the earlier part's element of two equal
// ones, so the order is that of one stable sort.
void stable_sort_list(list_el **first, list_el **last, const Key &key, Workers *team) {
    auto less = [&key](list_el *const &a, list_el *const &b) { return key.order(key, a, b) < 0; };
    // Often the whole range is equal in the key (the counts of values a
    // row does not hold), or ordered by the keys before it.
    if (std::is_sorted(first, last, less) || sort_by_counting(first, last, key)) return;
    const int n = static_cast<int>(last - first);
    const int parts = team != nullptr ? std::min(team->size(), n / team_sort_rows) : 1;
    if (parts <= 1) {
        std::stable_sort(first, last, less);
        return;
    }
    auto at = [&](int i) { return static_cast<int>(static_cast<long long>(n) * std::min(parts, i) / parts); };
    team->run(parts, [&](int i) { std::stable_sort(first + at(i), first + at(i + 1), less); });
    std::vector<list_el *> other(static_cast<size_t>(n));
    list_el **from = first, **to = other.data();
    for (int width = 1; width < parts; width *= 2) {
        team->run((parts + 2 * width - 1) / (2 * width), [&](int j) {
            const int lo = at(2 * j * width), mid = at((2 * j + 1) * width), hi = at((2 * j + 2) * width);
            std::merge(from + lo, from + mid, from + mid, from + hi, to + lo, less);
        });
        std::swap(from, to);
    }
    if (from != first) std::copy_n(from, n, first);
}

// Distinct values of the ascending array d[0..n-1] multiplied; 0 when the
// product leaves 32 bits.
int64_t product_of_distinct(const int *d, int n, std::vector<int> &distinct) {
    distinct.clear();
    int64_t p = 1;
    for (int i = 0; i < n; i++) {
        if (i > 0 && d[i] == d[i - 1]) continue;
        distinct.push_back(d[i]);
        p *= d[i];
        if (p > MAXINT) return 0;
    }
    return p;
}

}  // namespace

int no_denom(Engine_state &cs, int len, int lo, int hi, int log) {
    if (log) tuvex_log("transformation to integer values ");
    std::vector<int> &dens = cs.dens, &distinct = cs.distinct, &cofactors = cs.cofactors;
    std::vector<int64_t> &products = cs.products;
    if (static_cast<int>(dens.size()) < len) dens.resize(static_cast<size_t>(len));
    int all = 1;
    for (int r = lo; r < hi; r++) {
        RAT *row = cs.tuvex_list[r]->row;
        bool fits = !long_numbers_active();
        if (fits) {
            for (int i = 0; i < len; i++) dens[static_cast<size_t>(i)] = row[i].den;
            std::sort(dens.begin(), dens.begin() + len);
            int64_t p = product_of_distinct(dens.data(), len, distinct);
            fits = p != 0;
            if (fits) {
                // lcm = P / gcd of the cofactors P / q, which descend as q ascends.
                cofactors.clear();
                for (int q : distinct) cofactors.push_back(static_cast<int>(p / q));
                int64_t lcm = p / gcdrow(cofactors.data(), static_cast<int>(cofactors.size()) - 1);
                // Every product is checked before the row is touched, so that a
                // row whose integer form leaves 32 bits is not changed.
                products.resize(static_cast<size_t>(len));
                for (int i = 0; i < len && fits; i++) {
                    int64_t v = static_cast<int64_t>(row[i].num) * (lcm / row[i].den);
                    fits = v <= MAXINT && v >= -MAXINT;
                    products[static_cast<size_t>(i)] = v;
                }
            }
            if (fits) {
                for (int i = 0; i < len; i++) row[i] = {static_cast<int32_t>(products[static_cast<size_t>(i)]), 1};
                continue;
            }
            // Beyond 32 bits the row stays rational, unless long numbers
            // may be used: then the rest of the range is made integral in them.
            if (!long_numbers_allowed()) {
                all = 0;
                continue;
            }
            arith_overflow_func(0, nullptr, 0, 0, 0, 0, nullptr);
        }
        L_RAT_row_times_lcm(row, len);
    }
    if (log) tuvex_log("\n");
    return all;
}

int integer_rows(Engine_state &cs, int len, int lo, int hi) { return no_denom(cs, len, lo, hi, 1); }

namespace {

// The key of a recursion depth: the last slot, the counts of -5 .. -1 and
// 1 .. 5 (counts 0 .. 9), then the slots from the first; slots compare by `order`.
Key key_of(const Engine_state &cs, int depth, Order order) {
    const bool column = depth == 0 || depth >= 11;
    const int comp = depth == 0 ? cs.rowlen - 1 : depth <= 10 ? depth - 1 : depth - 11;
    return {&cs, comp, column, column ? order : count_order};
}

// Sorts the inclusive range lo .. hi of the list by the keys from depth on,
// each run of rows equal in one key by the next. A work list instead of
// nested calls: rows equal in many keys would nest as deep as a row is long
// and overflow the stack. The runs are disjoint, so their order does not
// matter: with a team, a run too short for it to sort is left in `runs`
// for its threads to sort whole, one run per thread at a time.
void sort_runs(const Engine_state &cs, int lo, int hi, int depth, Order order,
               Workers *team, std::vector<std::array<int, 3>> *runs) {
    std::vector<std::array<int, 3>> todo{{lo, hi, depth}};
    while (!todo.empty()) {
        const auto [l, h, d] = todo.back();
        todo.pop_back();
        if (h <= l) continue;
        if (runs != nullptr && h + 1 - l < 2 * team_sort_rows) {
            runs->push_back({l, h, d});
            continue;
        }
        const Key key = key_of(cs, d, order);
        stable_sort_list(&cs.tuvex_list[l], &cs.tuvex_list[h + 1], key, team);
        if (key.column && d > cs.rowlen + 9) continue;
        // Runs of rows equal in this key are sorted by the next key.
        int start = l;
        for (int i = l + 1; i <= h + 1; i++) {
            if (i <= h && same(key, cs.tuvex_list[start], cs.tuvex_list[i])) continue;
            if (i - 1 > start) todo.push_back({start, i - 1, d + 1});
            start = i;
        }
    }
}

}  // namespace

void sort(Engine_state &cs, int intflag, int len, int lo, int hi) {
    tuvex_log("sorting system ");
    cs.rowlen = len;
    auto order = cs.homogeneous_rows ? quotient_order : intflag ? integer_order : value_order;
    int n = hi > lo ? hi - lo : 0;
    const bool narrow = narrow_counts(len);
    const size_t per_row = 10 * (narrow ? sizeof(uint8_t) : sizeof(int));
    size_t bytes = static_cast<size_t>(n + 1) * per_row;
    auto *keys = static_cast<char *>(allo(nullptr, 0, bytes));
    for (int r = 0; r < n; r++) {
        char *counts = keys + static_cast<size_t>(r) * per_row;
        const RAT *row = cs.tuvex_list[lo + r]->row;
        for (int i = 0; i < len - 1; i++) {
            const int v = cs.homogeneous_rows ? small_quotient(row[i], row[len - 1]) : small_integer(row[i]);
            if (v == 0) continue;
            const int c = v < 0 ? v + 5 : v + 4;  // -5 .. -1, 1 .. 5 as 0 .. 9
            if (narrow) reinterpret_cast<uint8_t *>(counts)[c]++;
            else reinterpret_cast<int *>(counts)[c]++;
        }
        cs.tuvex_list[lo + r]->aux = counts;
    }
    // A team of the elimination's threads for the long ranges.
    std::unique_ptr<Workers> team;
    if (elimination_threads > 1 && n >= 2 * team_sort_rows)
        team.reset(new Workers(std::min(elimination_threads, n / team_sort_rows)));
    std::vector<std::array<int, 3>> runs;
    sort_runs(cs, lo, hi - 1, 0, order, team.get(), team ? &runs : nullptr);
    // The longest runs first, so that the threads end together.
    std::sort(runs.begin(), runs.end(), [](const auto &a, const auto &b) { return a[1] - a[0] > b[1] - b[0]; });
    if (!runs.empty())
        team->run(static_cast<int>(runs.size()), [&](int i) {
            sort_runs(cs, runs[static_cast<size_t>(i)][0], runs[static_cast<size_t>(i)][1], runs[static_cast<size_t>(i)][2], order,
                      nullptr, nullptr);
        });
    allo(keys, bytes, 0);
    for (int r = lo; r < hi; r++) cs.tuvex_list[r]->aux = nullptr;
    return_from_mp();
    tuvex_log("\n");
}

void sort_eqie_cvce(RAT *rows, int n, int width, int *first, int *second) {
    // The rows move whole (a long slot moves with its value).
    const size_t w = static_cast<size_t>(width);
    std::vector<RAT> moved(static_cast<size_t>(n) * w);
    size_t at = 0;
    int zeros = 0;
    for (int pass = 0; pass < 2; pass++)
        for (int i = 0; i < n; i++) {
            const RAT *row = rows + static_cast<size_t>(i) * w;
            if ((row[w - 1].num == 0) != (pass == 0)) continue;
            std::copy(row, row + w, moved.begin() + static_cast<ptrdiff_t>(at));
            at += w;
            zeros += pass == 0;
        }
    std::copy(moved.begin(), moved.end(), rows);
    *first = zeros;
    *second = n - zeros;
}

}  // namespace tuvex
