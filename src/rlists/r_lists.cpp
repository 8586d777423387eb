#include "rlists/r_lists.h"

namespace tuvex {

SEXP to_sexp(const Value &v) {
    switch (v.kind) {
    case Value::Kind::null:
        return R_NilValue;
    case Value::Kind::integers:
    case Value::Kind::logicals: {
        SEXPTYPE type = v.kind == Value::Kind::integers ? INTSXP : LGLSXP;
        SEXP x = v.matrix ? Rf_allocMatrix(type, v.nrow, v.ncol)
                          : Rf_allocVector(type, static_cast<R_xlen_t>(v.ints.size()));
        int *data = type == INTSXP ? INTEGER(x) : LOGICAL(x);
        for (size_t i = 0; i < v.ints.size(); i++) data[i] = v.ints[i];
        return x;
    }
    case Value::Kind::strings: {
        SEXP x = v.matrix ? Rf_allocMatrix(STRSXP, v.nrow, v.ncol)
                          : Rf_allocVector(STRSXP, static_cast<R_xlen_t>(v.strs.size()));
        Rf_protect(x);
        for (size_t i = 0; i < v.strs.size(); i++)
            SET_STRING_ELT(x, static_cast<R_xlen_t>(i), Rf_mkChar(v.strs[i].c_str()));
        Rf_unprotect(1);
        return x;
    }
    case Value::Kind::list: {
        SEXP x = Rf_protect(Rf_allocVector(VECSXP, static_cast<R_xlen_t>(v.items.size())));
        for (size_t i = 0; i < v.items.size(); i++)
            SET_VECTOR_ELT(x, static_cast<R_xlen_t>(i), to_sexp(v.items[i]));
        Rf_unprotect(1);
        return x;
    }
    }
    return R_NilValue;
}

SEXP result_sexp() {
    SEXP x = to_sexp(IEQPOI);
    IEQPOI = Value::null();
    return x;
}

}  // namespace tuvex
