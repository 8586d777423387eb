// The .Call doors of the exact linear programs: a relative-interior point of
// a system, and the irredundant form of a system or of a point set. Character
// matrices of rationals ("p" or "p/q") in, plain lists out; the R objects are
// read before any C++ object exists and built after the C++ work is done.
#include <string>

#include "engine/lp.h"
#include "entry/r_entry.h"
#include "rlists/r_lists.h"
#include "rlists/value.h"

namespace tuvex {

namespace {

// The rows of a matrix of rationals with the given number of columns.
Q_rows q_rows(const Text_matrix &a, int cols) {
    if (!a.ok || a.cols != cols)
        throw failure(std::string(a.name) + " must be a character matrix of rationals with " +
                      std::to_string(cols) + " columns");
    Q_rows out(static_cast<size_t>(a.rows), std::vector<Q>(static_cast<size_t>(cols)));
    for (int i = 0; i < a.rows; i++)
        for (int j = 0; j < cols; j++) {
            SEXP s = a.cells[static_cast<size_t>(j) * a.rows + i];
            Q &q = out[i][j];
            if (s == NA_STRING || q.set_str(R_CHAR(s), 10) != 0 || sgn(q.get_den()) == 0)
                throw failure(std::string(a.name) + ": cell [" + std::to_string(i + 1) + ", " +
                              std::to_string(j + 1) + "] is not a rational");
            q.canonicalize();
        }
    return out;
}

// The columns of a system (its inequalities decide, when they have any).
int system_columns(const Text_matrix &eq, const Text_matrix &ie) {
    return ie.ok && (ie.rows > 0 || !eq.ok) ? ie.cols : (eq.ok ? eq.cols : 0);
}

Value logical_vector(const std::vector<bool> &b) {
    Value v = Value::integer_vector(std::vector<int>(b.begin(), b.end()));
    v.kind = Value::Kind::logicals;
    return v;
}

Value one_based(std::vector<int> v) {
    for (int &x : v) x++;
    return Value::integer_vector(std::move(v));
}

}  // namespace

}  // namespace tuvex

using tuvex::failed_call;
using tuvex::IEQPOI;
using tuvex::Value;

// list(feasible, point: the coordinates as texts or NULL, implicit: per inequality)
extern "C" SEXP rTuvexInterior(SEXP equations, SEXP inequalities) {
    tuvex::Text_matrix eq = tuvex::text_matrix(equations, "equations");
    tuvex::Text_matrix ie = tuvex::text_matrix(inequalities, "inequalities");
    if (failed_call([&] {
            const int w = tuvex::system_columns(eq, ie);
            tuvex::Interior r = tuvex::relative_interior(w - 1, tuvex::q_rows(eq, w), tuvex::q_rows(ie, w));
            IEQPOI = Value::list(3);
            IEQPOI.items[0] = tuvex::logical_vector({r.feasible});
            if (r.feasible) {
                IEQPOI.items[1].kind = Value::Kind::strings;
                for (const tuvex::Q &x : r.point) IEQPOI.items[1].strs.push_back(x.get_str());
            }
            IEQPOI.items[2] = tuvex::logical_vector(r.implicit);
        }))
        tuvex::raise_failure();
    return tuvex::result_sexp();
}

// list(feasible, equations: 1-based over the equation rows then the
// inequality rows, inequalities: 1-based indices of the facets)
extern "C" SEXP rTuvexIrredundant(SEXP equations, SEXP inequalities) {
    tuvex::Text_matrix eq = tuvex::text_matrix(equations, "equations");
    tuvex::Text_matrix ie = tuvex::text_matrix(inequalities, "inequalities");
    if (failed_call([&] {
            const int w = tuvex::system_columns(eq, ie);
            tuvex::Irredundant r = tuvex::irredundant_system(w - 1, tuvex::q_rows(eq, w), tuvex::q_rows(ie, w));
            IEQPOI = Value::list(3);
            IEQPOI.items[0] = tuvex::logical_vector({r.feasible});
            IEQPOI.items[1] = tuvex::one_based(r.equations);
            IEQPOI.items[2] = tuvex::one_based(r.inequalities);
        }))
        tuvex::raise_failure();
    return tuvex::result_sexp();
}

// list(conv, cone): 1-based indices of the points kept
extern "C" SEXP rTuvexExtreme(SEXP conv, SEXP cone) {
    tuvex::Text_matrix cv = tuvex::text_matrix(conv, "conv");
    tuvex::Text_matrix cn = tuvex::text_matrix(cone, "cone");
    if (failed_call([&] {
            const int n = cv.ok ? cv.cols : cn.cols;
            std::vector<int> kept_conv, kept_cone;
            tuvex::irredundant_points(n, tuvex::q_rows(cv, n), tuvex::q_rows(cn, n), &kept_conv, &kept_cone);
            IEQPOI = Value::list(2);
            IEQPOI.items[0] = tuvex::one_based(kept_conv);
            IEQPOI.items[1] = tuvex::one_based(kept_cone);
        }))
        tuvex::raise_failure();
    return tuvex::result_sexp();
}
