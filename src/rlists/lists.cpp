#include "rlists/lists.h"

#include <algorithm>
#include <string>
#include <vector>

#include "arith/longrat.h"
#include "arith/precision.h"
#include "engine/rowstore.h"
#include "base/log.h"
#include "base/output.h"
#include "base/call_state.h"

namespace tuvex {

RatMatrix::RatMatrix(int nrow, int ncol)
    : num(Value::integer_matrix(nrow, ncol)), den(Value::integer_matrix(nrow, ncol)) {
    std::fill(den.ints.begin(), den.ints.end(), 1);
}

namespace {

// The same integer matrix as a long integer matrix.
Value as_long(const Value &m) {
    Value t = Value::long_integer_matrix(m.nrow, m.ncol);
    for (size_t k = 0; k < m.ints.size(); k++) t.longs.set(k, m.ints[k]);
    return t;
}

// Stores the 32-bit value v in element k of an integer or long integer matrix.
void store(Value &m, size_t k, int32_t v) {
    if (m.kind == Value::Kind::long_integers) m.longs.set(k, v);
    else m.ints[k] = v;
}

}  // namespace

void RatMatrix::set(int i, int j, const RAT &x, bool negate) {
    const size_t k = static_cast<size_t>(j) * num.nrow + i;
    if (rat_fits_int(x)) {
        RAT v = rat_as_int(x);
        store(num, k, negate ? -v.num : v.num);
        store(den, k, v.den);
        return;
    }
    if (num.kind != Value::Kind::long_integers) {
        num = as_long(num);
        den = as_long(den);
    }
    const Long_view q(x);
    num.longs.set(k, q.num(), negate);
    den.longs.set(k, q.den());
}

void RatMatrix::set_integer(int i, int j, int32_t v) {
    const size_t k = static_cast<size_t>(j) * num.nrow + i;
    store(num, k, v);
    store(den, k, 1);
}

namespace {

Value kind_code(int kind) { return Value::integer_vector({kind}); }

// Puts a rational matrix into elements k and k + 1 of list.
void put(Value &list, int k, RatMatrix &m) {
    list.items[k] = std::move(m.num);
    list.items[k + 1] = std::move(m.den);
}

// Copies the first width values of row into matrix row i, value j going to
// column map[j] for j < width - 1 and the last value to column `last`;
// without a map value j goes to column j. Values that have no column in the
// matrix are left out.
void copy_list_row(RatMatrix &m, int i, const RAT *row, int width, const int *map, int last) {
    for (int j = 0; j < width; j++) {
        int col = map == nullptr ? j : j < width - 1 ? map[j] : last;
        if (col >= 0 && col < m.num.ncol) m.set(i, col, row[j]);
    }
}

// A row divided by |its entry n|, in slots of its own, which go with it.
class Scaled_row {
  public:
    explicit Scaled_row(int n) : n_(n), slots_(static_cast<size_t>(n) + 1, RAT{0, 1}) {}
    Scaled_row(const Scaled_row &) = delete;
    Scaled_row &operator=(const Scaled_row &) = delete;
    ~Scaled_row() {
        if (long_numbers_active())
            for (RAT &s : slots_) long_release(&s);
    }
    const RAT *of(RAT *row) {
        RAT_row_prim(row, slots_.data(), &row[n_], n_ + 1);
        return slots_.data();
    }

  private:
    int n_;
    std::vector<RAT> slots_;
};

// Bit p of the mark words of list element el (0 when it has none that far).
bool mark_bit(Result_state &cs, int el, int p) {
    const list_el *e = cs.tuvex_list[el];
    return p / 32 < e->nmark && ((e->mark[p / 32] >> (p % 32)) & 1u) != 0;
}

// Incidence matrix: entry (i, p) is bit p of the mark words of list element first + i.
Value incidence(Result_state &cs, int nrow, int ncol, int first) {
    Value m = Value::logical_matrix(nrow, ncol);
    for (int i = 0; i < nrow; i++)
        for (int p = 0; p < ncol; p++) m.at(i, p) = mark_bit(cs, first + i, p) ? 1 : 0;
    return m;
}

}  // namespace

void write_ieq_file(Result_state &cs, const char *fname, int, int e, int first_eq, int eq_width, const int *eq_map, int k,
                    int first_ie, int ie_width, const int *ie_map) {
    const int n = cs.dim;
    Value list = Value::list(8);
    list.items[0] = kind_code(IEQ_LIST);
    if ((cs.option & OPT_T) != 0) {
        RatMatrix valid(1, n);
        for (int j = 0; j < n && j < cs.nel_ar6; j++) valid.set(0, j, cs.ar6[j]);
        put(list, 1, valid);
    }
    RatMatrix eqs(e, n + 1), ies(k, n + 1);
    for (int i = 0; i < e; i++) copy_list_row(eqs, i, cs.tuvex_list[first_eq + i]->row, eq_width, eq_map, n);
    for (int i = 0; i < k; i++) copy_list_row(ies, i, cs.tuvex_list[first_ie + i]->row, ie_width, ie_map, n);
    put(list, 3, eqs);
    put(list, 5, ies);
    if ((cs.option & OPT_v) != 0) list.items[7] = incidence(cs, k, cs.points, first_ie);
    tuvex_log("output written to file %s.ieq\n\n", fname);
    cs.IEQPOI = std::move(list);
}

void put_point_rows(Result_state &cs, Value &list, int k, int n, int e, int first_eq, int c, int first_cone, int v,
                    int first_conv) {
    if (2 * e + c > 0) {
        RatMatrix cones(2 * e + c, n);
        for (int i = 0; i < e; i++) {
            const RAT *row = cs.tuvex_list[first_eq + i]->row;
            for (int j = 0; j < n; j++) {
                cones.set(i, j, row[j]);
                cones.set(e + i, j, row[j], true);
            }
        }
        for (int i = 0; i < c; i++) copy_list_row(cones, 2 * e + i, cs.tuvex_list[first_cone + i]->row, n, nullptr, 0);
        put(list, k, cones);
    }
    if (v > 0) {
        RatMatrix convs(v, n);
        Scaled_row scaled(n);
        for (int i = 0; i < v; i++) {
            RAT *row = cs.tuvex_list[first_conv + i]->row;
            copy_list_row(convs, i, cs.homogeneous_rows ? scaled.of(row) : row, n, nullptr, 0);
        }
        put(list, k + 2, convs);
    }
}

void write_poi_file(Result_state &cs, const char *, int, int n, int e, int first_eq, int c, int first_cone, int v,
                    int first_conv) {
    Value list = Value::list(6);
    list.items[0] = kind_code(POI_LIST);
    put_point_rows(cs, list, 1, n, e, first_eq, c, first_cone, v, first_conv);
    if ((cs.option & OPT_v) != 0) list.items[5] = incidence(cs, cs.ineq, std::max(cs.points - 1, 0), 0);
    cs.IEQPOI = std::move(list);
}

void constructIeqSexp(Result_state &cs, int n, int count, const RAT *rows, int, const RAT *valid, int, const int *) {
    const int width = n + 2;
    // The shapes follow the markers of the rows themselves.
    int e = 0, k = 0;
    for (int r = 0; r < count; r++) {
        int marker = rows[static_cast<ptrdiff_t>(r) * width + n + 1].num;
        e += marker == 0;
        k += marker == 1;
    }
    Value list = Value::list(8);
    list.items[0] = kind_code(IEQ_LIST);
    RatMatrix point(1, n), eqs(e, n + 1), ies(k, n + 1);
    for (int j = 0; j < n; j++) point.set(0, j, valid[j]);
    int ie = 0, ii = 0;
    for (int r = 0; r < count; r++) {
        const RAT *row = rows + static_cast<ptrdiff_t>(r) * width;
        int marker = row[n + 1].num;
        if (marker != 0 && marker != 1) continue;
        RatMatrix &m = marker == 0 ? eqs : ies;
        int i = marker == 0 ? ie++ : ii++;
        for (int j = 0; j <= n; j++) m.set(i, j, row[j]);
    }
    put(list, 1, point);
    put(list, 3, eqs);
    put(list, 5, ies);
    cs.IEQPOI = std::move(list);
}

void constructPoiSexp(Result_state &cs, int n, int count, const RAT *rows, int) {
    out_printf("Debug: Speicher alloziieren: \n");
    out_printf("%i Cone Points \n", cs.cone);
    out_printf("%i Conv Points \n\n", cs.conv);
    const int width = n + 1;
    int nc = 0, nv = 0;
    for (int r = 0; r < count; r++) {
        int marker = rows[static_cast<ptrdiff_t>(r) * width + n].num;
        nc += marker == 0;
        nv += marker == 1;
    }
    Value list = Value::list(6);
    list.items[0] = kind_code(POI_LIST);
    RatMatrix cones(nc, n), convs(nv, n);
    int ic = 0, iv = 0;
    for (int r = 0; r < count; r++) {
        const RAT *row = rows + static_cast<ptrdiff_t>(r) * width;
        int marker = row[n].num;
        if (marker != 0 && marker != 1) continue;
        RatMatrix &m = marker == 0 ? cones : convs;
        int i = marker == 0 ? ic++ : iv++;
        for (int j = 0; j < n; j++) m.set(i, j, row[j]);
    }
    if (nc > 0) put(list, 1, cones);
    if (nv > 0) put(list, 3, convs);
    cs.IEQPOI = std::move(list);
}

}  // namespace tuvex
