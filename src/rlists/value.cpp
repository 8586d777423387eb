/*
 * Stores integers of arbitrary size compactly and writes them, or quotients of them, as decimal
 * text. Long_cells keeps one 64-bit word per cell, which is either the value itself or a coded
 * reference to limbs in shared blocks; readers test which it is before using it. The Value cell
 * methods hide whether a matrix holds plain ints or Long_cells, and append_rational builds on
 * them. join_rationals then pairs up whole matrices in a finished tree.
 */
#include "rlists/value.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "arith/rational.h"

namespace tuvex {


namespace {

// Values with magnitude below 2^62 sit in their cell's word. A larger value's
// cell holds long_mark - code with code = 2 * (its place among the limbs)
// + (1 when negative), so every such word lies below long_mark; a place is
// the block's number above place_bits and the offset in the block below.
constexpr int64_t small_limit = int64_t{1} << 62;
constexpr int64_t long_mark = -small_limit - 1;
constexpr int place_bits = 40;
constexpr size_t first_block = 1024;  // limbs

bool is_long(int64_t w) { return w <= long_mark; }
// Undoes the coding done in set: the first long value stored has place 0, so its word is long_mark
// when positive (code 0) and long_mark - 1 when negative (code 1).
uint64_t long_code(int64_t w) { return static_cast<uint64_t>(long_mark - w); }

void append_word(std::string &out, int64_t v) {
    char buf[24];
    char *end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
}

}  // namespace

void Long_cells::set(size_t k, mpz_srcptr v, bool negate) {
    const bool negative = (mpz_sgn(v) < 0) != negate;
    const size_t n = mpz_size(v);
    // At most 62 bits means a magnitude below 2^62, so neither m nor -m can reach long_mark. Zero
    // has no limbs and gives 0.
    if (mpz_sizeinbase(v, 2) < 63) {
        uint64_t magnitude = 0;
        for (size_t i = 0; i < n; i++) magnitude |= static_cast<uint64_t>(mpz_getlimbn(v, i)) << (i * GMP_NUMB_BITS);
        int64_t m = static_cast<int64_t>(magnitude);
        words_[k] = negative ? -m : m;
        return;
    }
    // The value needs n limbs plus one for their count, all in one block. Checking the spare
    // capacity first keeps the insertion below from reallocating. A new block takes an eighth of
    // what is reserved so far, but at least 1024 limbs: after 16384 limbs the next gets 2048.
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < n + 1) {
        blocks_.emplace_back();
        blocks_.back().reserve(std::max(n + 1, std::max(first_block, reserved_ / 8)));
        reserved_ += blocks_.back().capacity();
    }
    std::vector<mp_limb_t> &block = blocks_.back();
    const uint64_t place = (static_cast<uint64_t>(blocks_.size() - 1) << place_bits) | block.size();
    block.push_back(static_cast<mp_limb_t>(n));
    block.insert(block.end(), mpz_limbs_read(v), mpz_limbs_read(v) + n);
    words_[k] = long_mark - static_cast<int64_t>(2 * place + (negative ? 1 : 0));
}

// Halving the code drops the sign bit and leaves the place. The view borrows the block's limbs
// without copying, so it must not be cleared or written to, and it is usable only while the block
// lives.
mpz_srcptr Long_cells::magnitude(uint64_t code, mpz_ptr view) const {
    const uint64_t place = code / 2;
    const mp_limb_t *limbs = &blocks_[place >> place_bits][place & ((uint64_t{1} << place_bits) - 1)];
    return mpz_roinit_n(view, limbs + 1, static_cast<mp_size_t>(limbs[0]));
}

int Long_cells::sign(size_t k) const {
    int64_t w = words_[k];
    if (is_long(w)) return (long_code(w) & 1) != 0 ? -1 : 1;
    return (w > 0) - (w < 0);
}

void Long_cells::append_decimal(std::string &out, size_t k, bool magnitude) const {
    int64_t w = words_[k];
    if (!is_long(w)) {
        append_word(out, magnitude && w < 0 ? -w : w);
        return;
    }
    const uint64_t code = long_code(w);
    if (!magnitude && (code & 1) != 0) out += '-';
    mpz_t view;
    mpz_srcptr z = this->magnitude(code, view);
    const size_t start = out.size();
    // mpz_sizeinbase may overestimate by one digit, and mpz_get_str adds a terminating null, so
    // the string is cut to its real length afterwards.
    out.resize(start + mpz_sizeinbase(z, 10) + 1);
    mpz_get_str(&out[start], 10, z);
    out.resize(start + std::strlen(&out[start]));
}

// When this returns false, *v holds the coded reference, not a number, and must not be used as
// one.
bool Long_cells::word(size_t k, int64_t *v) const {
    *v = words_[k];
    return !is_long(*v);
}

void Long_cells::get(size_t k, mpz_ptr z) const {
    int64_t w;
    if (word(k, &w)) {
        mpz_set_si(z, w);
        return;
    }
    const uint64_t code = long_code(w);
    mpz_t view;
    if ((code & 1) != 0) mpz_neg(z, magnitude(code, view));
    else mpz_set(z, magnitude(code, view));
}

bool Value::cell_word(size_t k, int64_t *v) const {
    if (kind == Kind::long_integers) return longs.word(k, v);
    *v = ints[k];
    return true;
}

void Value::cell_value(size_t k, mpz_ptr z) const {
    if (kind == Kind::long_integers) longs.get(k, z);
    else mpz_set_si(z, ints[k]);
}

void append_rational(std::string &out, const Value &num, const Value &den, size_t k) {
    int64_t p, q;
    // Only when both parts sit in words is the GMP path avoided; 6 and -4 become -6 and 4, are
    // divided by 2 and print as "-3/2".
    if (num.cell_word(k, &p) && den.cell_word(k, &q)) {
        // Magnitudes below 2^62: the negations cannot overflow.
        if (q < 0) {
            p = -p;
            q = -q;
        }
        const uint64_t g = gcd<uint64_t>(static_cast<uint64_t>(p < 0 ? -p : p), static_cast<uint64_t>(q));
        if (g > 1) {
            p /= static_cast<int64_t>(g);
            q /= static_cast<int64_t>(g);
        }
        append_word(out, p);
        if (q != 1) {
            out += '/';
            append_word(out, q);
        }
        return;
    }
    mpq_t x;
    mpq_init(x);
    num.cell_value(k, mpq_numref(x));
    den.cell_value(k, mpq_denref(x));
    mpq_canonicalize(x);
    const size_t start = out.size();
    // The 3 extra characters are for a minus sign, the slash and the terminating null.
    out.resize(start + mpz_sizeinbase(mpq_numref(x), 10) + mpz_sizeinbase(mpq_denref(x), 10) + 3);
    mpq_get_str(&out[start], 10, x);
    out.resize(start + std::strlen(&out[start]));
    mpq_clear(x);
}

int Value::cell_sign(size_t k) const {
    if (kind == Kind::long_integers) return longs.sign(k);
    return (ints[k] > 0) - (ints[k] < 0);
}

void Value::append_cell(std::string &out, size_t k, bool magnitude) const {
    if (kind == Kind::long_integers) {
        longs.append_decimal(out, k, magnitude);
        return;
    }
    int v = ints[k];
    // Widening before negating keeps the smallest int valid: -2147483648 gives 2147483648.
    append_word(out, magnitude && v < 0 ? -static_cast<int64_t>(v) : v);
}

// A flagged element at k takes the element before it as its numerators; with a flag at 2, element
// 1 becomes the joined value and 2 becomes null, so later positions do not shift. Run it once per
// tree: the joined value keeps its flagged denominators in items[1], and a second pass would join
// them again.
void join_rationals(Value &v) {
    for (size_t k = 0; k < v.items.size(); k++) {
        Value &item = v.items[k];
        if (!item.denominators || k == 0) {
            join_rationals(item);
            continue;
        }
        Value joined;
        joined.kind = Value::Kind::rationals;
        joined.matrix = true;
        joined.nrow = item.nrow;
        joined.ncol = item.ncol;
        joined.items.push_back(std::move(v.items[k - 1]));
        joined.items.push_back(std::move(item));
        v.items[k - 1] = std::move(joined);
        v.items[k] = Value::null();
    }
}

}  // namespace tuvex
