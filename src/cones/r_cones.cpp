// The .Call doors of the cone reduction: R matrices in, the classification
// list out. R objects are read through plain pointers taken before any C++
// object exists, and built only after the C++ work is done.
#include "entry/r_entry.h"

#include <string>
#include <vector>

#include "cones/cones.h"
#include "cones/convert.h"
#include "rlists/r_lists.h"

namespace tuvex {

namespace {

// Kinds of cells, tested in this order.
enum Cell_kind { NOT_CELLS, DOUBLES, INTEGERS, TEXTS };

// What the C++ side needs of one matrix argument.
struct Matrix_arg {
    const char *name;
    int extents;  // length of the dim attribute, 0 without one
    int rows, cols;
    Cell_kind kind;
    const double *dbl;
    const int *ints;
    const SEXP *strs;
};

// Reads the shape, the kind and the data pointer of x. Pointers to the data
// of a compact or deferred vector make R expand it, which may allocate:
// done here, while no C++ object needs its destructor.
Matrix_arg matrix_arg(SEXP x, const char *name) {
    Matrix_arg a{name, 0, 0, 0, NOT_CELLS, nullptr, nullptr, nullptr};
    SEXP dim = Rf_getAttrib(x, R_DimSymbol);
    if (TYPEOF(dim) == INTSXP) a.extents = Rf_length(dim);
    if (a.extents == 2) {
        a.rows = INTEGER(dim)[0];
        a.cols = INTEGER(dim)[1];
    }
    if (Rf_isReal(x)) {
        a.kind = DOUBLES;
        a.dbl = REAL(x);
    } else if (Rf_isInteger(x)) {
        a.kind = INTEGERS;
        a.ints = INTEGER(x);
    } else if (Rf_isString(x)) {
        a.kind = TEXTS;
        a.strs = STRING_PTR_RO(x);
    }
    return a;
}

// The label vector.
struct Label_arg {
    int length;
    const double *dbl;
    const int *ints;
};

Label_arg label_arg(SEXP x) {
    Label_arg a{Rf_length(x), nullptr, nullptr};
    if (Rf_isReal(x)) a.dbl = REAL(x);
    else if (Rf_isInteger(x)) a.ints = INTEGER(x);
    return a;
}

void require_matrix(const Matrix_arg &a, bool numbers_only) {
    if (a.extents == 0) msg("%s must be a matrix (it has no dim attribute)", a.name, 0);
    if (a.extents != 2) msg("%s must be a matrix (its dim attribute has %i extents)", a.name, a.extents);
    if (a.kind == NOT_CELLS || (numbers_only && a.kind == TEXTS))
        msg(numbers_only ? "%s must be a double or integer matrix" : "%s must be a double, integer or character matrix",
            a.name, 0);
}

// The cells of a as a row-major array of reduced rationals.
std::vector<RAT> rationals(const Matrix_arg &a) {
    require_matrix(a, false);
    std::vector<RAT> out(static_cast<size_t>(a.rows) * a.cols);
    for (int i = 0; i < a.rows; i++)
        for (int j = 0; j < a.cols; j++) {
            size_t k = static_cast<size_t>(j) * a.rows + i;
            Cell_at at{a.name, i, j};
            RAT &r = out[static_cast<size_t>(i) * a.cols + j];
            if (a.kind == DOUBLES) r = double_cell(a.dbl[k], at);
            else if (a.kind == INTEGERS) r = integer_cell(a.ints[k], at);
            else r = text_cell(R_CHAR(a.strs[k]), at);
        }
    return out;
}

// Cell k of a double or integer matrix as a double (NA stays NA).
double number(const Matrix_arg &a, size_t k) {
    if (a.kind == DOUBLES) return a.dbl[k];
    return a.ints[k] == NA_INTEGER ? NA_REAL : a.ints[k];
}

// The cells of a numerator and a denominator matrix of the same shape.
std::vector<RAT> fractions(const Matrix_arg &num, const Matrix_arg &den) {
    require_matrix(num, true);
    require_matrix(den, true);
    if (num.rows != den.rows || num.cols != den.cols)
        msg("%s must have the shape of its denominator matrix", num.name, 0);
    std::vector<RAT> out(static_cast<size_t>(den.rows) * den.cols);
    for (int i = 0; i < den.rows; i++)
        for (int j = 0; j < den.cols; j++) {
            size_t k = static_cast<size_t>(j) * den.rows + i;
            out[static_cast<size_t>(i) * den.cols + j] = fraction_cell(number(num, k), number(den, k), {den.name, i, j});
        }
    return out;
}

// The first n labels (at least n are required), 0 or 1 for zero or nonzero.
std::vector<int> labels(const Label_arg &a, int n) {
    if (a.dbl == nullptr && a.ints == nullptr) msg("the labels must be an integer or numeric vector", "", 0);
    if (a.length < n) msg("the labels must have at least %i elements, one per generator row", "", n);
    std::vector<int> out(static_cast<size_t>(a.length));
    for (int i = 0; i < a.length; i++) {
        bool missing = a.dbl != nullptr ? ISNAN(a.dbl[i]) : a.ints[i] == NA_INTEGER;
        if (missing && i < n) msg("label %i is missing", "", i + 1);
        out[i] = (a.dbl != nullptr ? a.dbl[i] != 0 : a.ints[i] != 0) ? 1 : 0;
    }
    return out;
}

std::vector<int> plus_one(std::vector<int> v) {
    for (int &x : v) x++;
    return v;
}

// Classifies and puts the result list in cs.IEQPOI: the 1-based query rows in no
// cone, the 1-based first cone of every other row, the numerator and the
// denominator matrices of every cone's inequalities.
void reduce_cones(Result_state &cs, const std::vector<RAT> &gen, int n1, int d, const std::vector<RAT> &qry, int m, int dq,
                  const std::vector<int> &lab) {
    int gshape[2] = {n1, d}, qshape[2] = {m, dq};
    Cone_reduction r;
    coneReduction(gen.data(), gshape, qry.data(), qshape, lab.data(), r);
    cs.IEQPOI = Value::list(4);
    cs.IEQPOI.items[0] = Value::integer_vector(plus_one(r.out_index));
    cs.IEQPOI.items[1] = Value::integer_vector(plus_one(r.in_cone));
    cs.IEQPOI.items[2] = std::move(r.num_list);
    cs.IEQPOI.items[3] = std::move(r.den_list);
}

}  // namespace

}  // namespace tuvex


extern "C" SEXP rConeReduction(SEXP generators, SEXP queries, SEXP labels) {
    tuvex::Matrix_arg g = tuvex::matrix_arg(generators, "generators");
    tuvex::Matrix_arg q = tuvex::matrix_arg(queries, "queries");
    tuvex::Label_arg l = tuvex::label_arg(labels);
    tuvex::Call_outcome done = tuvex::run_call([&](tuvex::Call_state &cs) {
        std::vector<tuvex::RAT> gen = tuvex::rationals(g), qry = tuvex::rationals(q);
        tuvex::reduce_cones(cs, gen, g.rows, g.cols, qry, q.rows, q.cols, tuvex::labels(l, g.rows));
    });
    if (done.failed) tuvex::raise_failure();
    return tuvex::to_sexp(done.result);
}

extern "C" SEXP rConeReductionINT(SEXP generatorNum, SEXP generatorDen, SEXP queryNum, SEXP queryDen,
                                  SEXP labels) {
    tuvex::Matrix_arg gn = tuvex::matrix_arg(generatorNum, "generator numerators");
    tuvex::Matrix_arg gd = tuvex::matrix_arg(generatorDen, "generator denominators");
    tuvex::Matrix_arg qn = tuvex::matrix_arg(queryNum, "query numerators");
    tuvex::Matrix_arg qd = tuvex::matrix_arg(queryDen, "query denominators");
    tuvex::Label_arg l = tuvex::label_arg(labels);
    tuvex::Call_outcome done = tuvex::run_call([&](tuvex::Call_state &cs) {
        std::vector<tuvex::RAT> gen = tuvex::fractions(gn, gd), qry = tuvex::fractions(qn, qd);
        tuvex::reduce_cones(cs, gen, gd.rows, gd.cols, qry, qd.rows, qd.cols, tuvex::labels(l, gd.rows));
    });
    if (done.failed) tuvex::raise_failure();
    return tuvex::to_sexp(done.result);
}

extern "C" SEXP getMaxINT() { return Rf_ScalarInteger(static_cast<int>(tuvex::MAXINT)); }
