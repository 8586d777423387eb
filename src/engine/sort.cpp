#include "engine/sort.h"

#include <gmp.h>

#include <algorithm>
#include <array>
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

const list_el *element(const void *p) { return *static_cast<list_el *const *>(p); }

// Sign of a - b, in whatever precision is active; the comparison allocates
// nothing, so it cannot fail inside a sort.
inline int rat_difference_sign(const RAT *a, const RAT *b) { return rat_compare(*a, *b); }

// The fewest elements per thread of a range that a team sorts.
constexpr int team_sort_rows = 1 << 14;

// Sorts elements first .. last-1 of the list by a comparator of list element
// pointers, keeping equal elements in their order. A team sorts a long
// range in parts, then merges them pairwise: a merge takes the earlier
// part's element of two equal ones, so the order is that of one stable sort.
void stable_sort_list(const Engine_state &cs, list_el **first, list_el **last,
                      int (*compare)(const Engine_state &, const void *, const void *), Workers *team) {
    auto less = [&cs, compare](list_el *const &a, list_el *const &b) { return compare(cs, &a, &b) < 0; };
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

int int_syscompare(const Engine_state &cs, const void *a, const void *b) {
    return compare_integers(element(a)->row[cs.comp], element(b)->row[cs.comp]);
}

int rat_syscompare(const Engine_state &cs, const void *a, const void *b) {
    return rat_difference_sign(&element(a)->row[cs.comp], &element(b)->row[cs.comp]);
}

namespace {

// Values of slot comp of homogeneous rows: each divided by |its last entry|.
int quotient_syscompare(const Engine_state &cs, const void *a, const void *b) {
    const RAT *x = element(a)->row, *y = element(b)->row;
    const int h = cs.rowlen - 1;
    return quotient_compare(x[cs.comp], x[h], y[cs.comp], y[h]);
}

// Whether two rows hold the same value in slot comp: a run of rows for the
// next key is one of equal values, also where numerators sort the rows.
bool same_value(const Engine_state &cs, const void *a, const void *b) {
    if (cs.homogeneous_rows) return quotient_syscompare(cs, a, b) == 0;
    return rat_difference_sign(&element(a)->row[cs.comp], &element(b)->row[cs.comp]) == 0;
}

}  // namespace

int ptrcompare(const Engine_state &cs, const void *a, const void *b) {
    int x = static_cast<const int *>(element(a)->aux)[cs.comp];
    int y = static_cast<const int *>(element(b)->aux)[cs.comp];
    return x < y ? -1 : (x > y ? 1 : 0);
}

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

// Key of a recursion depth: sets comp and returns the comparator; *column
// tells whether the key is a column (compared by value in the run test).
int (*key_of(Engine_state &cs, int depth, bool *column))(const Engine_state &, const void *, const void *) {
    *column = depth == 0 || depth >= 11;
    if (depth == 0) cs.comp = cs.rowlen - 1;
    else if (depth <= 5) cs.comp = depth - 6;
    else if (depth <= 10) cs.comp = depth - 5;
    else cs.comp = depth - 11;
    return *column ? cs.syscompare : ptrcompare;
}

}  // namespace

void sortrekurs(Engine_state &cs, int lo, int hi, int depth, Workers *team) {
    // Runs still to sort, as {lo, hi, depth}. A work list instead of nested
    // calls: rows equal in many keys would nest as deep as a row is long and
    // overflow the stack. The runs are disjoint, so their order does not
    // matter; comp is set again before every test.
    std::vector<std::array<int, 3>> todo{{lo, hi, depth}};
    while (!todo.empty()) {
        const auto [l, h, d] = todo.back();
        todo.pop_back();
        if (h <= l) continue;
        bool column;
        stable_sort_list(cs, &cs.tuvex_list[l], &cs.tuvex_list[h + 1], key_of(cs, d, &column), team);
        if (column && d > cs.rowlen + 9) continue;
        // Runs of rows equal in this key are sorted by the next key.
        int start = l;
        for (int i = l + 1; i <= h + 1; i++) {
            if (i <= h) {
                key_of(cs, d, &column);
                list_el *const *a = &cs.tuvex_list[start], *const *b = &cs.tuvex_list[i];
                bool same = !column ? ptrcompare(cs, a, b) == 0 : same_value(cs, a, b);
                if (same) continue;
            }
            if (i - 1 > start) todo.push_back({start, i - 1, d + 1});
            start = i;
        }
    }
}

void sort(Engine_state &cs, int intflag, int len, int lo, int hi) {
    tuvex_log("sorting system ");
    cs.rowlen = len;
    cs.syscompare = cs.homogeneous_rows ? quotient_syscompare : intflag ? int_syscompare : rat_syscompare;
    int n = hi > lo ? hi - lo : 0;
    size_t bytes = static_cast<size_t>(n + 1) * 11 * sizeof(int);
    int *keys = static_cast<int *>(allo(nullptr, 0, bytes));
    for (int r = 0; r < n; r++) {
        int *middle = keys + static_cast<size_t>(r) * 11 + 5;
        const RAT *row = cs.tuvex_list[lo + r]->row;
        for (int i = 0; i < len - 1; i++) {
            int v = cs.homogeneous_rows ? small_quotient(row[i], row[len - 1]) : small_integer(row[i]);
            if (v != 0) middle[v]++;
        }
        cs.tuvex_list[lo + r]->aux = middle;
    }
    // A team of the elimination's threads for the long ranges.
    std::unique_ptr<Workers> team;
    if (elimination_threads > 1 && n >= 2 * team_sort_rows)
        team.reset(new Workers(std::min(elimination_threads, n / team_sort_rows)));
    sortrekurs(cs, lo, hi - 1, 0, team.get());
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
