/*
 * Turns a result tree into R objects, walking it depth first. to_sexp has new_sexp build the
 * object for one node and then empties that node. For a list, new_sexp calls back to to_sexp for
 * the elements in order, so the C++ side shrinks while the R side grows. Long integers and
 * rationals leave as character matrices.
 */
#include "rlists/r_lists.h"

#include <string>

namespace tuvex {

namespace {

SEXP new_sexp(Value &v) {
    switch (v.kind) {
    case Value::Kind::null:
        return R_NilValue;
    case Value::Kind::integers:
    case Value::Kind::logicals: {
        SEXPTYPE type = v.kind == Value::Kind::integers ? INTSXP : LGLSXP;
        SEXP x = v.matrix ? Rf_allocMatrix(type, v.nrow, v.ncol)
                          : Rf_allocVector(type, static_cast<R_xlen_t>(v.ints.size()));
        // No R allocation follows before the return, so x needs no protection here. R matrices are
        // column-major like ints, so a flat copy keeps the layout.
        int *data = type == INTSXP ? INTEGER(x) : LOGICAL(x);
        for (size_t i = 0; i < v.ints.size(); i++) data[i] = v.ints[i];
        return x;
    }
    case Value::Kind::strings: {
        SEXP x = Rf_protect(Rf_allocVector(STRSXP, static_cast<R_xlen_t>(v.strs.size())));
        for (size_t i = 0; i < v.strs.size(); i++)
            SET_STRING_ELT(x, static_cast<R_xlen_t>(i), Rf_mkChar(v.strs[i].c_str()));
        Rf_unprotect(1);
        return x;
    }
    case Value::Kind::long_integers: {
        // The decimal texts are made one at a time, straight from the numbers.
        SEXP x = Rf_protect(Rf_allocMatrix(STRSXP, v.nrow, v.ncol));
        // One buffer serves all cells, because Rf_mkCharLen copies the bytes. That call may also
        // trigger a garbage collection, hence the protected x.
        std::string text;
        for (size_t i = 0; i < v.longs.size(); i++) {
            text.clear();
            v.longs.append_decimal(text, i);
            SET_STRING_ELT(x, static_cast<R_xlen_t>(i), Rf_mkCharLen(text.data(), static_cast<int>(text.size())));
        }
        Rf_unprotect(1);
        return x;
    }
    case Value::Kind::rationals: {
        const Value &num = v.items[0], &den = v.items[1];
        SEXP x = Rf_protect(Rf_allocMatrix(STRSXP, v.nrow, v.ncol));
        std::string text;
        for (size_t k = 0; k < static_cast<size_t>(v.nrow) * v.ncol; k++) {
            text.clear();
            append_rational(text, num, den, k);
            SET_STRING_ELT(x, static_cast<R_xlen_t>(k), Rf_mkCharLen(text.data(), static_cast<int>(text.size())));
        }
        Rf_unprotect(1);
        return x;
    }
    case Value::Kind::list: {
        SEXP x = Rf_protect(Rf_allocVector(VECSXP, static_cast<R_xlen_t>(v.items.size())));
        // Each child comes back unprotected but goes straight into the protected x, with no R
        // allocation in between.
        for (size_t i = 0; i < v.items.size(); i++)
            SET_VECTOR_ELT(x, static_cast<R_xlen_t>(i), to_sexp(v.items[i]));
        Rf_unprotect(1);
        return x;
    }
    }
    return R_NilValue;
}

}  // namespace

SEXP to_sexp(Value &v) {
    SEXP x = new_sexp(v);
    v = Value::null();
    return x;
}

}  // namespace tuvex
