#include "rlists/lists.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "arith/longrat.h"
#include "arith/precision.h"
#include "engine/rowstore.h"
#include "engine/workers.h"
#include "base/log.h"
#include "base/output.h"
#include "base/call_state.h"

namespace tuvex {

RatMatrix::RatMatrix(int nrow, int ncol)
    : num(Value::integer_matrix(nrow, ncol)), den(Value::integer_matrix(nrow, ncol)) {
    std::fill(den.ints.begin(), den.ints.end(), 1);
    den.denominators = true;
}

namespace {

// The same integer matrix as a long integer matrix.
Value as_long(const Value &m) {
    Value t = Value::long_integer_matrix(m.nrow, m.ncol);
    for (size_t k = 0; k < m.ints.size(); k++) t.longs.set(k, m.ints[k]);
    t.denominators = m.denominators;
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
void put(Value &list, int k, RatMatrix m) {
    list.items[k] = std::move(m.num);
    list.items[k + 1] = std::move(m.den);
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

// A result matrix as it stands in the list rows, read in place: the result
// tree copies it, the command-line tool prints it without a copy. Row i is
// a list element, negated for the second direction of a line; its value j
// goes to column map[j] for j < width - 1 and the last value to column
// `last` (without a map value j to column j), a column without a value
// reading 0. Homogeneous point rows are read divided by |their value n|,
// each lane's row in the lane's own slots.
class List_matrix : public Rational_cells {
  public:
    List_matrix(Result_state &cs, int ncol, int width, const int *map, int last, bool divide = false)
        : cs_(cs), value_of_(static_cast<size_t>(ncol), -1), divide_(divide) {
        if (divide)
            for (int lane = 0; lane < LONG_LANES; lane++) scaled_.push_back(std::make_unique<Scaled>(width));
        for (int j = 0; j < width; j++) {
            int col = map == nullptr ? j : j < width - 1 ? map[j] : last;
            if (col >= 0 && col < ncol) value_of_[static_cast<size_t>(col)] = j;
        }
    }
    // Appends list elements first .. first + count - 1 as rows; a note of
    // their incidence is read from the marks of the noted ones.
    void add(int first, int count, bool negate = false, bool noted = true) {
        for (int i = 0; i < count; i++) rows_.push_back({first + i, negate, noted});
    }
    int rows() const override { return static_cast<int>(rows_.size()); }
    int cols() const override { return static_cast<int>(value_of_.size()); }
    void append(std::string &out, int i, int col) const override {
        const RAT *x = cell(i, col);
        if (x == nullptr) out += '0';
        else append_rat(out, *x, rows_[static_cast<size_t>(i)].negate);
    }
    RatMatrix matrix() const {
        RatMatrix m(rows(), cols());
        for (int i = 0; i < rows(); i++)
            for (int col = 0; col < cols(); col++)
                if (const RAT *x = cell(i, col)) m.set(i, col, *x, rows_[static_cast<size_t>(i)].negate);
        return m;
    }
    // Per row, "what" and the numbers of the first `marks` mark bits it has
    // set ("what none" for none); "" for rows without a note or no bits.
    std::vector<std::string> notes(const char *what, int marks) const {
        std::vector<std::string> out;
        for (const Row &r : rows_) {
            std::string note;
            if (r.noted && marks > 0) {
                note = what;
                bool none = true;
                for (int p = 0; p < marks; p++) {
                    if (!mark_bit(cs_, r.el, p)) continue;
                    note += ' ' + std::to_string(p + 1);
                    none = false;
                }
                if (none) note += " none";
            }
            out.push_back(std::move(note));
        }
        return out;
    }

  private:
    struct Row {
        int el;
        bool negate, noted;
    };
    const RAT *cell(int i, int col) const {
        const int j = value_of_[static_cast<size_t>(col)];
        if (j < 0) return nullptr;
        const int el = rows_[static_cast<size_t>(i)].el;
        RAT *row = cs_.tuvex_list[el]->row;
        if (!divide_) return &row[j];
        Scaled &s = *scaled_[static_cast<size_t>(long_lane())];
        if (s.el != el) {
            s.values = s.row.of(row);
            s.el = el;
        }
        return &s.values[j];
    }

    // A lane's last scaled row.
    struct Scaled {
        explicit Scaled(int width) : row(width) {}
        Scaled_row row;
        const RAT *values = nullptr;
        int el = -1;  // the element `values` holds
    };

    Result_state &cs_;
    std::vector<int> value_of_;  // per column, the row value it holds (-1: none)
    std::vector<Row> rows_;
    std::vector<std::unique_ptr<Scaled>> scaled_;  // per lane
    bool divide_;
};

// The two parts of a point result: the lines as pairs of opposite
// directions, then the rays (the cone-points); the conv-points.
struct Point_matrices {
    List_matrix cones, convs;
    Point_matrices(Result_state &cs, int n, int e, int first_eq, int c, int first_cone, int v, int first_conv)
        : cones(cs, n, n, nullptr, 0), convs(cs, n, n, nullptr, 0, cs.homogeneous_rows) {
        cones.add(first_eq, e, false, false);
        cones.add(first_eq, e, true, false);
        cones.add(first_cone, c);
        convs.add(first_conv, v);
    }
};

// A team that forms the text of a result of `rows` rows, when it pays; the
// runner of its parts (none without a team).
std::unique_ptr<Workers> text_team(int rows) {
    return elimination_threads > 1 && rows >= 4096 ? std::make_unique<Workers>(elimination_threads) : nullptr;
}
Parts_runner parts_of(Workers *team) {
    if (team == nullptr) return nullptr;
    return [team](int parts, const std::function<void(int)> &job) { team->run(parts, job); };
}

}  // namespace

void write_ieq_file(Result_state &cs, const char *fname, int, int e, int first_eq, int eq_width, const int *eq_map, int k,
                    int first_ie, int ie_width, const int *ie_map) {
    const int n = cs.dim;
    const bool with_valid = (cs.option & OPT_T) != 0, with_incidence = (cs.option & OPT_v) != 0;
    std::vector<RAT> point(static_cast<size_t>(n), RAT{0, 1});  // the valid point, 0 past its values
    for (int j = 0; j < n && j < cs.nel_ar6; j++) point[static_cast<size_t>(j)] = cs.ar6[j];
    List_matrix eqs(cs, n + 1, eq_width, eq_map, n), ies(cs, n + 1, ie_width, ie_map, n);
    eqs.add(first_eq, e);
    ies.add(first_ie, k);
    if (cs.result_text) {
        Ieq_text file;
        file.dim = n;
        Rat_row_cells valid(point.data(), n);
        if (with_valid) file.valid = &valid;
        file.equations = &eqs;
        file.inequalities = &ies;
        if (with_incidence) file.inequality_notes = ies.notes("points", cs.points);
        const std::unique_ptr<Workers> team = text_team(e + k);
        file.parts = parts_of(team.get());
        write_ieq_text(file, cs.result_text);
    } else {
        Value list = Value::list(8);
        list.items[0] = kind_code(IEQ_LIST);
        if (with_valid) {
            RatMatrix valid(1, n);
            for (int j = 0; j < n; j++) valid.set(0, j, point[static_cast<size_t>(j)]);
            put(list, 1, std::move(valid));
        }
        put(list, 3, eqs.matrix());
        put(list, 5, ies.matrix());
        if (with_incidence) list.items[7] = incidence(cs, k, cs.points, first_ie);
        cs.IEQPOI = std::move(list);
    }
    tuvex_log("output written to file %s.ieq\n\n", fname);
}

void put_point_rows(Result_state &cs, Value &list, int k, int n, int e, int first_eq, int c, int first_cone, int v,
                    int first_conv) {
    const Point_matrices parts(cs, n, e, first_eq, c, first_cone, v, first_conv);
    if (parts.cones.rows() > 0) put(list, k, parts.cones.matrix());
    if (parts.convs.rows() > 0) put(list, k + 2, parts.convs.matrix());
}

void write_poi_file(Result_state &cs, const char *, int, int n, int e, int first_eq, int c, int first_cone, int v,
                    int first_conv) {
    // The incidence has a column per input inequality but the last, the
    // one the polar adds.
    const int marks = std::max(cs.points - 1, 0);
    if (cs.result_text) {
        const Point_matrices parts(cs, n, e, first_eq, c, first_cone, v, first_conv);
        Poi_text file;
        file.dim = n;
        file.cone_first = true;
        file.cone = &parts.cones;
        file.conv = &parts.convs;
        if ((cs.option & OPT_v) != 0) {
            file.cone_notes = parts.cones.notes("inequalities", marks);
            file.conv_notes = parts.convs.notes("inequalities", marks);
        }
        const std::unique_ptr<Workers> team = text_team(parts.cones.rows() + parts.convs.rows());
        file.parts = parts_of(team.get());
        write_poi_text(file, cs.result_text);
        return;
    }
    Value list = Value::list(6);
    list.items[0] = kind_code(POI_LIST);
    put_point_rows(cs, list, 1, n, e, first_eq, c, first_cone, v, first_conv);
    if ((cs.option & OPT_v) != 0) list.items[5] = incidence(cs, cs.ineq, marks, 0);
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
