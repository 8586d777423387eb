/*
 * Turns matrix cells given as doubles, integers, text or numerator/denominator pairs into reduced
 * 32-bit rationals. Each cell function checks for missing or unusable input before it builds the
 * value, and a failure message locates the cell through Cell_at. Numeric cells are scaled by
 * precision, while text and fraction cells are not.
 */
#include "cones/convert.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "base/log.h"

namespace tuvex {

// The rounded value must fit an int, as the cast is undefined otherwise; double_cell checks this
// before calling.
int loRound(double x) { return static_cast<int>(std::round(x)); }

namespace {

// A base-10 integer at *text (strtol's leading white space and sign), within
// the symmetric 32-bit range; false when there are no digits or it does not fit.
bool read_int(const char **text, int *out) {
    char *end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    long long v = std::strtoll(*text, &end, 10);
    if (end == *text) return false;
    *text = end;
    if (errno == ERANGE || v > MAXINT || v < -MAXINT) return false;
    *out = static_cast<int>(v);
    return true;
}

// A whole number given as a double, within the symmetric 32-bit range.
bool fits32(double x) { return std::isfinite(x) && std::fabs(x) <= static_cast<double>(MAXINT); }

}  // namespace

// "2 / 6x" gives 2/6, left unreduced for the caller. On failure out may already hold a new
// numerator.
int readRAT(const char *text, RAT *out) {
    if (!read_int(&text, &out->num)) return 0;
    while (*text == ' ' || *text == '\t') text++;
    if (*text != '/') {
        out->den = 1;
        return 1;
    }
    text++;
    return read_int(&text, &out->den) && out->den > 0 ? 1 : 0;
}

void I_RAT_Init(RAT *r, int num, int den) {
    r->num = num;
    r->den = den;
}

void I_RAT_Kuerzen(RAT *r) {
    // For 500/1000 the divisor is 500, giving 1/2.
    int g = igcd(r->num, r->den);
    r->num /= g;
    r->den /= g;
}

int I_RAT_Vergleich(const RAT *a, const RAT *b) {
    // Cross products avoid division and need 64 bits: 2/3 against 3/4 compares 8 with 9 and yields
    // -1.
    int64_t l = static_cast<int64_t>(a->num) * b->den, r = static_cast<int64_t>(b->num) * a->den;
    return l < r ? -1 : l > r ? 1 : 0;
}

Value SIneq(const RAT *rows, int d, int count, int which) {
    Value m = Value::integer_matrix(count, d + 1);
    for (int r = 0; r < count; r++)
        for (int t = 0; t <= d; t++) {
            const RAT &x = rows[static_cast<size_t>(r) * (d + 1) + t];
            m.at(r, t) = which != 0 ? x.num : x.den;
        }
    return m;
}

std::string Cell_at::text() const {
    return std::string(matrix) + ", row " + std::to_string(row + 1) + ", column " + std::to_string(col + 1);
}

RAT double_cell(double x, const Cell_at &at) {
    if (std::isnan(x)) msg("%s: missing value", at.text().c_str(), 0);
    double scaled = precision * x;
    // The check applies to the rounded value and also catches infinities. Digits beyond the third
    // decimal are lost: 0.1234 becomes 123/1000.
    if (!fits32(std::round(scaled)))
        msg("%s: the value times 1000 does not fit a 32-bit integer", at.text().c_str(), 0);
    RAT r;
    I_RAT_Init(&r, loRound(scaled), precision);
    I_RAT_Kuerzen(&r);
    return r;
}

RAT integer_cell(int k, const Cell_at &at) {
    if (k == INT32_MIN) msg("%s: missing value", at.text().c_str(), 0);
    // The product is formed in 64 bits and must fit before reduction, so 2147483 is the largest
    // integer accepted, although 7000/1000 ends as 7/1.
    int64_t scaled = static_cast<int64_t>(precision) * k;
    if (scaled > MAXINT || scaled < -MAXINT)
        msg("%s: the value times 1000 does not fit a 32-bit integer", at.text().c_str(), 0);
    RAT r;
    I_RAT_Init(&r, static_cast<int>(scaled), precision);
    I_RAT_Kuerzen(&r);
    return r;
}

RAT text_cell(const char *text, const Cell_at &at) {
    RAT r;
    if (!readRAT(text, &r))
        msg("%s: not a rational p or p/q with 32-bit integers p and q > 0",
            (at.text() + " (\"" + text + "\")").c_str(), 0);
    I_RAT_Kuerzen(&r);
    return r;
}

RAT fraction_cell(double num, double den, const Cell_at &at) {
    if (std::isnan(num) || std::isnan(den)) msg("%s: missing value", at.text().c_str(), 0);
    // Fractional parts are dropped, so 2.9 counts as 2, and a denominator of 0.5 becomes 0 and is
    // refused below.
    if (!fits32(std::trunc(num)) || !fits32(std::trunc(den)))
        msg("%s: numerator or denominator does not fit a 32-bit integer", at.text().c_str(), 0);
    RAT r;
    I_RAT_Init(&r, static_cast<int>(std::trunc(num)), static_cast<int>(std::trunc(den)));
    if (r.den <= 0) msg("%s: the denominator must be positive", at.text().c_str(), 0);
    I_RAT_Kuerzen(&r);
    return r;
}

}  // namespace tuvex
