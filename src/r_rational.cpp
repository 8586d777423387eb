// The door that gives R the canonical text of exact rationals of any size:
// "p" for an integer, "p/q" in lowest terms with q > 0.
#define R_NO_REMAP
#define STRICT_R_HEADERS
#include <Rinternals.h>
#include <gmp.h>

#include <cctype>
#include <string>

namespace {

// The rational written in text ("[+-]digits[/digits]", blanks around it), or
// false when the text is none or its denominator is zero.
bool parse_rational(const char *text, mpq_ptr out) {
    const char *p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) p++;
    std::string clean;
    if (*p == '+' || *p == '-') {
        if (*p == '-') clean += '-';
        p++;
    }
    auto digits = [&]() {
        const char *start = p;
        while (std::isdigit(static_cast<unsigned char>(*p))) clean += *p++;
        return p > start;
    };
    if (!digits()) return false;
    if (*p == '/') {
        clean += *p++;
        if (!digits()) return false;
    }
    while (std::isspace(static_cast<unsigned char>(*p))) p++;
    if (*p != '\0') return false;
    if (mpq_set_str(out, clean.c_str(), 10) != 0 || mpz_sgn(mpq_denref(out)) == 0) return false;
    mpq_canonicalize(out);
    return true;
}

}  // namespace

extern "C" SEXP rTuvexRational(SEXP x) {
    if (!Rf_isString(x)) Rf_error("%s", "the values must be a character vector");
    R_xlen_t n = XLENGTH(x);
    SEXP out = PROTECT(Rf_allocVector(STRSXP, n));
    mpq_t q;
    mpq_init(q);
    std::string text;
    for (R_xlen_t i = 0; i < n; i++) {
        SEXP cell = STRING_ELT(x, i);
        if (cell == NA_STRING || !parse_rational(R_CHAR(cell), q)) {
            SET_STRING_ELT(out, i, NA_STRING);
            continue;
        }
        text.assign(mpz_sizeinbase(mpq_numref(q), 10) + mpz_sizeinbase(mpq_denref(q), 10) + 3, '\0');
        mpq_get_str(&text[0], 10, q);
        // Rf_mkChar may leave by an R error (memory): q would leak, nothing worse.
        SET_STRING_ELT(out, i, Rf_mkChar(text.c_str()));
    }
    mpq_clear(q);
    UNPROTECT(1);
    return out;
}
