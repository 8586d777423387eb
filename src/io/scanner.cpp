#include "io/scanner.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>

#include <gmp.h>

#include <string>

#include "arith/longrat.h"
#include "arith/precision.h"
#include "base/log.h"

namespace tuvex {


namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool relation_char(char c) { return c == '<' || c == '=' || c == '>'; }

const char *skip_blanks(const char *p) {
    while (blank(*p)) p++;
    return p;
}

// Position after a leading "(label)" and the blanks around it, or null when
// the label is not closed before the end of the line.
const char *skip_label(const char *line) {
    const char *p = skip_blanks(line);
    if (*p != '(') return p;
    while (*p != ')') {
        if (*p == '\n' || *p == '\0') return nullptr;
        p++;
    }
    return skip_blanks(p + 1);
}

// Copies the characters from p up to the newline into text, dropping blanks
// and tabs, with a '+' before a leading 'x'. Returns the length, stopping at
// text_chars + 1 (one past the limit).
int compact(int text_chars, const char *p, char *text) {
    int len = 0;
    if (*p == 'x') text[len++] = '+';
    for (; *p != '\n' && *p != '\0' && len <= text_chars; p++)
        if (!blank(*p)) text[len++] = *p;
    text[len] = '\0';
    return len;
}

// Decimal digits at *p (no sign, no white space): their value, saturated just
// above the 32-bit range so that an out-of-range number stays detectable.
int64_t digits_value(const char **p) {
    int64_t v = 0;
    for (; digit(**p); (*p)++)
        if (v <= MAXINT) v = v * 10 + (**p - '0');
    return v;
}

// An integer read the way strtol reads one: leading white space, an optional
// sign, decimal digits. Returns false (and leaves *p) when there are no
// digits.
bool read_integer(const char **p, int64_t *value) {
    const char *q = *p;
    while (std::isspace(static_cast<unsigned char>(*q))) q++;
    int64_t sign = 1;
    if (*q == '+' || *q == '-') sign = *q++ == '-' ? -1 : 1;
    if (!digit(*q)) return false;
    *value = sign * digits_value(&q);
    *p = q;
    return true;
}

void check_range(int64_t v, const char *fname, int lineno) {
    if (v > MAXINT || v < -MAXINT) msg("%s, line %i : number out of range", fname, lineno);
}

// The decimal digits of a number as written, without sign.
struct Digits {
    const char *p = nullptr;
    size_t len = 0;
    // The value; saturated just above the 32-bit range.
    int64_t value() const {
        int64_t v = 0;
        for (size_t i = 0; i < len; i++)
            if (v <= MAXINT) v = v * 10 + (p[i] - '0');
        return v;
    }
    bool zero() const {
        for (size_t i = 0; i < len; i++)
            if (p[i] != '0') return false;
        return true;
    }
};

Digits read_digits(const char **p) {
    Digits d;
    d.p = *p;
    while (digit(**p)) (*p)++;
    d.len = static_cast<size_t>(*p - d.p);
    return d;
}

Digits one_digit() {
    static const char one[] = "1";
    Digits d;
    d.p = one;
    d.len = 1;
    return d;
}

enum Put { PUT_STORE, PUT_ADD, PUT_SUB };

// Stores, adds or subtracts the number (-)num/den into *slot, in the active
// precision. A number beyond 32 bits is refused with "number out of range"
// where long numbers are not allowed; otherwise it switches to them.
void put_number(RAT *slot, Put op, bool negative, const Digits &num, const Digits &den, const char *fname,
                int lineno) {
    int64_t n = num.value(), d = den.value();
    bool small = n <= MAXINT && d <= MAXINT;
    if (!small) {
        if (mp_state == -1) msg("%s, line %i : number out of range", fname, lineno);
        arith_overflow_func(0, nullptr, 0, 0, 0, 0, nullptr);  // long numbers from here on
    }
    if (mp_state != 1) {
        int32_t a = static_cast<int32_t>(negative ? -n : n), b = static_cast<int32_t>(d);
        if (op == PUT_STORE) *slot = {a, b};  // as written
        else if (op == PUT_ADD) RAT_add(slot->num, slot->den, a, b, slot);
        else RAT_sub(slot->num, slot->den, a, b, slot);
        return;
    }
    mpq_t v;
    mpq_init(v);
    struct Clear {
        mpq_ptr q;
        ~Clear() { mpq_clear(q); }
    } clear{v};
    std::string text(num.p, num.len);
    text += '/';
    text.append(den.p, den.len);
    mpq_set_str(v, text.c_str(), 10);
    mpq_canonicalize(v);
    if (negative) mpq_neg(v, v);
    RAT term = {0, 1};
    long_store(&term, v);
    if (op == PUT_STORE) L_RAT_assign(slot, &term);
    else if (op == PUT_ADD) L_RAT_add(slot->num, slot->den, term.num, term.den, slot);
    else L_RAT_sub(slot->num, slot->den, term.num, term.den, slot);
    long_release(&term);
}

}  // namespace

int get_line(const Line_limits &limits, FILE *fp, const char *fname, char *line, int *counter) {
    if (*counter == INT_MAX) msg("%s, line %i : invalid format", fname, *counter);  // no line number left
    ++*counter;
    int len = 0;
    bool nonblank = false;
    for (;;) {
        int c = std::getc(fp);
        if (c == EOF) {
            line[len] = '\0';
            msg("%s, line %i: invalid format", fname, *counter);
        }
        if (c == '\r') {  // CR-LF: the carriage return belongs to the line end
            int next = std::getc(fp);
            if (next == '\n') c = '\n';
            else if (next != EOF) std::ungetc(next, fp);
        }
        // A NUL byte would cut the line short for every scanner after it.
        if (c == '\0') msg("%s, line %i : invalid format", fname, *counter);
        line[len++] = static_cast<char>(c);
        if (len == limits.line_chars + 1) msg("%s, line %i : line too long ", fname, *counter);
        if (c == '\n') {
            line[len] = '\0';
            return nonblank ? 1 : 0;
        }
        if (!blank(static_cast<char>(c))) nonblank = true;
    }
}

int scan_line(const Line_limits &limits, void *target, int type, int n, int lineno, const char *fname, const char *line, char *text) {
    const char *p = skip_label(line);
    if (p == nullptr) msg("%s, line %i : unexpected end of line", fname, lineno);
    text[0] = '\0';

    if (type != SCAN_TEXT && (digit(*p) || *p == '+' || *p == '-')) {
        RAT *rats = static_cast<RAT *>(target);
        int *ints = static_cast<int *>(target);
        for (int i = 0; i < n; i++) {
            if (type == SCAN_INTEGERS) {
                int64_t num;
                if (!read_integer(&p, &num)) msg("%s, line %i : invalid format of input file ", fname, lineno);
                check_range(num, fname, lineno);
                ints[i] = static_cast<int>(num);
                continue;
            }
            // strtol's way: leading white space, a sign, digits
            while (std::isspace(static_cast<unsigned char>(*p))) p++;
            bool negative = *p == '-';
            if (*p == '+' || *p == '-') p++;
            if (!digit(*p)) msg("%s, line %i : invalid format of input file ", fname, lineno);
            Digits num = read_digits(&p), den = one_digit();
            if (num.value() > MAXINT && mp_state == -1) msg("%s, line %i : number out of range", fname, lineno);
            p = skip_blanks(p);
            if (*p == '/') {
                p++;
                while (std::isspace(static_cast<unsigned char>(*p))) p++;
                bool den_negative = *p == '-';
                if (*p == '+' || *p == '-') p++;
                if (!digit(*p)) msg("%s, line %i : invalid denominator", fname, lineno);
                den = read_digits(&p);
                if (den.value() > MAXINT && mp_state == -1) msg("%s, line %i : number out of range", fname, lineno);
                if (den_negative || den.zero()) msg("%s, line %i : invalid denominator", fname, lineno);
            }
            put_number(&rats[i], type == SCAN_STORE ? PUT_STORE : PUT_ADD, negative && !num.zero(), num, den, fname,
                       lineno);
        }
        for (; *p != '\n' && *p != '\0' && *p != '#'; p++) {
            if (digit(*p)) msg("%s, line %i : dimension error", fname, lineno);
            if (!blank(*p)) msg("%s, line %i : invalid format of input file ", fname, lineno);
        }
        return 1;
    }

    // A line starting with 'x' is neither a number line nor a keyword; in a
    // point or data section it must not pass as a number line without values.
    if (type != SCAN_TEXT && *p == 'x') msg("%s, line %i : invalid format", fname, lineno);
    if (*p == '\n' || *p == '\0') return 0;
    if (compact(limits.text_chars, p, text) > limits.text_chars) msg("%s, line %i : line too long ", fname, lineno);
    return digit(text[0]) || text[0] == '+' || text[0] == '-' ? 1 : 0;
}

void comment_text(const Line_limits &limits, const char *line, char *text) {
    const char *p = skip_label(line);
    text[0] = '\0';
    if (p != nullptr && compact(limits.text_chars, p, text) > limits.text_chars) text[0] = '\0';
}

int parse_eqie(const char *text, int n, RAT *row, const char *fname, int lineno) {
    enum Relation { NONE, EQUAL, LESS, GREATER };
    Relation relation = NONE;
    const char *p = text;
    for (;;) {
        char c = *p;
        if (c == '\0' || c == '#') break;

        int32_t sign = 1;
        if (c == '-' || c == '+') {
            sign = c == '-' ? -1 : 1;
            p++;
        } else if (p == text || (relation_char(p[-1]) && (digit(c) || c == 'x'))) {
            // first term of the line or of the right side: no sign written
        } else if (relation_char(c)) {
            if (relation != NONE) msg("%s, line %i : invalid format", fname, lineno);
            if (c == '=') {
                relation = p[1] == '<' ? LESS : p[1] == '>' ? GREATER : EQUAL;
                p += p[1] == '<' || p[1] == '>' || p[1] == '=' ? 2 : 1;
            } else {
                if (p[1] != '=') msg("%s, line %i : invalid format", fname, lineno);
                relation = c == '<' ? LESS : GREATER;
                p += 2;
            }
            continue;
        } else {
            msg("%s, line %i : invalid format", fname, lineno);
        }

        // Coefficient: digits, optionally "/digits"; none means +-1.
        bool has_digits = digit(*p);
        Digits num = one_digit(), den = one_digit();
        if (has_digits) {
            num = read_digits(&p);
            if (num.value() > MAXINT && mp_state == -1) msg("%s, line %i : number out of range", fname, lineno);
            if (*p == '/') {
                p++;
                if (!digit(*p)) msg("%s, line %i : invalid denominator", fname, lineno);
                den = read_digits(&p);
                if (den.value() > MAXINT && mp_state == -1) msg("%s, line %i : number out of range", fname, lineno);
                if (den.zero()) msg("%s, line %i : invalid denominator", fname, lineno);
            }
        }
        int column;
        if (*p == 'x') {
            p++;
            if (!digit(*p)) msg("%s, line %i : invalid format", fname, lineno);
            int64_t k = digits_value(&p);
            if (k < 1 || k > n) msg("%s, line %i : only variable names x1,...,xdim allowed", fname, lineno);
            column = static_cast<int>(k - 1);
        } else {
            char next = *p;
            bool follower_ok = next == '+' || next == '-' ||
                               (relation == NONE ? relation_char(next) : next == '\0' || next == '#');
            if (!has_digits || !follower_ok) msg("%s, line %i : invalid format", fname, lineno);
            column = n;  // a constant moves to the right-hand side
            sign = -sign;
        }
        // A term on the left is added, on the right subtracted.
        put_number(&row[column], relation == NONE ? PUT_ADD : PUT_SUB, sign < 0 && !num.zero(), num, den, fname,
                   lineno);
    }

    // A line without a relation is no equation or inequality.
    if (relation == NONE) msg("%s, line %i : invalid format", fname, lineno);
    if (relation == GREATER)
        for (int j = 0; j <= n; j++) rat_negate(&row[j]);
    return relation == EQUAL ? 0 : 1;
}

}  // namespace tuvex
