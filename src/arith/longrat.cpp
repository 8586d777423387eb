#include "arith/longrat.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "arith/arena.h"
#include "arith/precision.h"

namespace tuvex {

namespace {

// Makes out the value zero, releasing its block.
inline void set_zero(RAT *out) {
    int old = lrat_words(out->num);
    if (old > 0) arena_resize(lrat_handle(*out), old, 0);
    out->num = 0;
    out->den = 0;
}

// out := the long value (header, handle), a deep copy.
void assign_words(RAT *out, int32_t header, uint32_t handle) {
    if (header == 0) return set_zero(out);
    int old = lrat_words(out->num);
    int words = lrat_words(header);
    uint32_t own = lrat_handle(*out);
    if (old > 0 && own == handle) {  // the slot itself (blocks are never shared)
        out->num = header;
        return;
    }
    uint32_t h = arena_resize(old > 0 ? own : 0, old, words);
    const uint32_t *src = arena_words(handle);
    std::copy(src, src + words, arena_words(h));
    out->num = header;
    out->den = static_cast<int32_t>(h);
}

// |numerator| of a nonzero long slot.
inline void unpack_numerator(const RAT &x, lorat *out) {
    expand(arena_words(lrat_handle(x)), lrat_num_words(x.num), out);
}

inline void unpack_denominator(const RAT &x, lorat *out) {
    expand(arena_words(lrat_handle(x)) + lrat_num_words(x.num), lrat_den_words(x.num), out);
}

// Inserts v into the strictly descending list[0 .. *count-1], unless present.
void insert_descending(std::vector<lorat> &list, int *count, const lorat &v) {
    int i = 0, c = 1;
    while (i < *count && (c = lorder(list[i].digit, v.digit, list[i].len, v.len)) > 0) i++;
    if (i < *count && c == 0) return;
    for (int j = *count; j > i; j--) list[j] = list[j - 1];
    list[i] = v;
    (*count)++;
}

// gcd of the magnitudes collected from the nonzero entries of a row by
// `part` (numerators or denominators): 1 as soon as a magnitude is 1, zero
// when nothing was collected.
template <class Part>
lorat row_gcd(const RAT *in, int n, std::vector<lorat> &scratch, Part part) {
    int count = 0;
    lorat x;
    for (int i = 0; i < n; i++) {
        if (in[i].num == 0) continue;
        part(in[i], &x);
        if (lorat_is_one(x)) return x;
        insert_descending(scratch, &count, x);
    }
    lorat g;
    g.len = 0;
    g.sign = 0;
    if (count > 0) lgcdrow(&g, scratch.data(), count - 1);
    return g;
}

// x / 10000 in place, returning the remainder.
inline uint32_t divide_by_10000(lorat *x) {
    uint32_t r = 0;
    for (int i = x->len - 1; i >= 0; i--) {
        uint32_t t = (r << 12) | static_cast<uint32_t>(x->digit[i]);
        x->digit[i] = static_cast<int32_t>(t / 10000);
        r = t % 10000;
    }
    while (x->len > 0 && x->digit[x->len - 1] == 0) x->len--;
    return r;
}

std::string decimal_of(lorat x) {
    if (x.len == 0) return "0";
    std::string out;
    while (x.len > 0) {
        uint32_t r = divide_by_10000(&x);
        for (int k = 0; k < 4 && (x.len > 0 || r != 0); k++) {
            out += static_cast<char>('0' + r % 10);
            r /= 10;
        }
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// Machine-word paths. Most long values of an elimination stay far below the
// capacity of the working form, and for them the exact result is computed
// with 64-, 128- and 256-bit integers instead:
//   - "small": every numerator and denominator below 2^63;
//   - "wide": every numerator and denominator of at most four words, when
//     the working form would not overflow on the operation (its rules count
//     base-4096 digits of the operands, see digits()).
// Results in lowest terms are unique and the arena receives the same
// requests, so every path gives the same slots; any other case, an
// overflow included, takes the working form.

// 128-bit integers (a GNU extension, which __extension__ declares without
// a pedantic warning).
__extension__ typedef unsigned __int128 u128;
__extension__ typedef __int128 i128;

inline uint64_t gcd_u64(uint64_t a, uint64_t b) {
    if (a == 0) return b;
    if (b == 0) return a;
    if (a == 1 || b == 1) return 1;
    int shift = __builtin_ctzll(a | b);
    a >>= __builtin_ctzll(a);
    do {
        b >>= __builtin_ctzll(b);
        uint64_t low = a < b ? a : b;  // branch-free: min and difference
        b = (a < b ? b : a) - low;
        a = low;
    } while (b != 0);
    return a << shift;
}

inline int ctz128(u128 x) {
    uint64_t low = static_cast<uint64_t>(x);
    return low != 0 ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<uint64_t>(x >> 64));
}

inline u128 gcd_u128(u128 a, u128 b) {
    if (a == 0) return b;
    if (b == 0) return a;
    bool a_short = (a >> 64) == 0, b_short = (b >> 64) == 0;
    if (a_short && b_short) return gcd_u64(static_cast<uint64_t>(a), static_cast<uint64_t>(b));
    if (a_short) return gcd_u64(static_cast<uint64_t>(a), static_cast<uint64_t>(b % a));
    if (b_short) return gcd_u64(static_cast<uint64_t>(b), static_cast<uint64_t>(a % b));
    // Binary steps in 128 bits until both fit 64 bits, then the 64-bit loop.
    int shift = ctz128(a | b);
    a >>= ctz128(a);
    for (;;) {
        b >>= ctz128(b);
        if (((a | b) >> 64) == 0)
            return static_cast<u128>(gcd_u64(static_cast<uint64_t>(a), static_cast<uint64_t>(b))) << shift;
        u128 low = a < b ? a : b;
        b = (a < b ? b : a) - low;
        a = low;
        if (b == 0) return a << shift;
    }
}

// A 256-bit magnitude.
struct U256 {
    u128 lo = 0, hi = 0;
};

inline bool is_zero(const U256 &x) { return x.lo == 0 && x.hi == 0; }

inline U256 product(u128 a, u128 b) {
    const u128 mask = ~static_cast<uint64_t>(0);
    u128 a0 = a & mask, a1 = a >> 64, b0 = b & mask, b1 = b >> 64;
    u128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    u128 mid = (p00 >> 64) + (p01 & mask) + (p10 & mask);
    U256 r;
    r.lo = (p00 & mask) | (mid << 64);
    r.hi = p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
    return r;
}

inline int compare(const U256 &a, const U256 &b) {
    if (a.hi != b.hi) return a.hi > b.hi ? 1 : -1;
    if (a.lo != b.lo) return a.lo > b.lo ? 1 : -1;
    return 0;
}

// a + b; false when the sum needs more than 256 bits.
inline bool sum(const U256 &a, const U256 &b, U256 *out) {
    u128 lo = a.lo + b.lo;
    u128 carry = lo < a.lo ? 1 : 0;
    u128 hi = a.hi + b.hi;
    if (hi < a.hi) return false;
    u128 top = hi + carry;
    if (top < hi) return false;
    out->lo = lo;
    out->hi = top;
    return true;
}

// a - b for a >= b.
inline U256 difference(const U256 &a, const U256 &b) {
    U256 r;
    r.lo = a.lo - b.lo;
    r.hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
    return r;
}

inline uint64_t limb(const U256 &x, int i) {
    return static_cast<uint64_t>(i < 2 ? x.lo >> (64 * i) : x.hi >> (64 * (i - 2)));
}

// x mod d and x / d for a divisor below 2^64.
inline uint64_t remainder(const U256 &x, uint64_t d) {
    u128 r = 0;
    for (int i = 3; i >= 0; i--) r = ((r << 64) | limb(x, i)) % d;
    return static_cast<uint64_t>(r);
}

inline U256 quotient(const U256 &x, uint64_t d) {
    u128 r = 0;
    uint64_t q[4];
    for (int i = 3; i >= 0; i--) {
        u128 cur = (r << 64) | limb(x, i);
        q[i] = static_cast<uint64_t>(cur / d);
        r = cur % d;
    }
    U256 out;
    out.lo = static_cast<u128>(q[1]) << 64 | q[0];
    out.hi = static_cast<u128>(q[3]) << 64 | q[2];
    return out;
}

inline int bit_length(u128 x) {
    uint64_t hi = static_cast<uint64_t>(x >> 64);
    if (hi != 0) return 128 - __builtin_clzll(hi);
    uint64_t lo = static_cast<uint64_t>(x);
    return lo != 0 ? 64 - __builtin_clzll(lo) : 0;
}

// 32-bit words of a nonzero magnitude.
inline int word_count(const U256 &x) { return x.hi != 0 ? 4 + (bit_length(x.hi) + 31) / 32 : (bit_length(x.lo) + 31) / 32; }

// Writes the n lowest words of x, least significant first.
inline void put_words(const U256 &x, int n, uint32_t *w) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(w, &x, sizeof(uint32_t) * static_cast<size_t>(n));  // lo then hi: the words in order
#else
    for (int k = 0; k < n; k++) w[k] = static_cast<uint32_t>(k < 4 ? x.lo >> (32 * k) : x.hi >> (32 * (k - 4)));
#endif
}

// Packs num / den (lowest terms, both nonzero) into out, as lorat_to_L_RAT does.
void store(const U256 &num, const U256 &den, bool neg, RAT *out) {
    int nw = word_count(num), dw = word_count(den);
    int old = lrat_words(out->num);
    uint32_t h = old == nw + dw ? lrat_handle(*out) : arena_resize(old > 0 ? lrat_handle(*out) : 0, old, nw + dw);
    uint32_t *w = arena_words(h);
    put_words(num, nw, w);
    put_words(den, dw, w + nw);
    out->num = lrat_header(nw, dw, neg);
    out->den = static_cast<int32_t>(h);
}

inline U256 wide(u128 x) {
    U256 r;
    r.lo = x;
    return r;
}

// A nonzero long value with numerator and denominator of at most four words.
struct Wide {
    u128 num, den;
    bool neg;
};

// Reads a nonzero long slot whose magnitudes have at most four words each.
inline bool read_wide(int32_t header, uint32_t handle, Wide *x) {
    int nw = lrat_num_words(header), dw = lrat_den_words(header);
    if (nw > 4 || dw > 4) return false;
    const uint32_t *w = arena_words(handle);
    u128 n = 0, d = 0;
    for (int i = nw - 1; i >= 0; i--) n = n << 32 | w[i];
    for (int i = dw - 1; i >= 0; i--) d = d << 32 | w[nw + i];
    x->num = n;
    x->den = d;
    x->neg = header < 0;
    return true;
}

// An exact value of the machine-word paths in lowest terms; zero when num is.
struct Exact {
    U256 num, den;
    bool neg = false;
};

// Stores an exact value into a long slot.
inline void put(const Exact &x, RAT *out) {
    if (is_zero(x.num)) set_zero(out);
    else store(x.num, x.den, x.neg, out);
}

// The exact value as an operand when its magnitudes fit four words.
inline bool as_wide(const Exact &x, Wide *w) {
    if (x.num.hi != 0 || x.den.hi != 0) return false;
    *w = {x.num.lo, x.den.lo, x.neg};
    return true;
}

// Below 2^63 (two words, the top one below 2^31).
inline bool is_small(const Wide &x) { return ((x.num | x.den) >> 63) == 0; }

// Base-4096 digits of a magnitude, as the working form counts them.
inline int digits(u128 x) { return (bit_length(x) + 11) / 12; }

// Whether the working form's product of magnitudes of these digit counts
// would overflow (lmul).
inline bool product_overflows(u128 a, u128 b) { return digits(a) + digits(b) > LORAT_MUL_DIGITS; }

// a * b; false when the working form would overflow.
bool wide_mul(const Wide &a, const Wide &b, Exact *out) {
    if (is_small(a) && is_small(b)) {  // 64-bit gcds, one 128-bit product each
        const uint64_t an = static_cast<uint64_t>(a.num), ad = static_cast<uint64_t>(a.den);
        const uint64_t bn = static_cast<uint64_t>(b.num), bd = static_cast<uint64_t>(b.den);
        uint64_t g1 = gcd_u64(an, bd), g2 = gcd_u64(bn, ad);
        *out = {wide(static_cast<u128>(an / g1) * (bn / g2)), wide(static_cast<u128>(ad / g2) * (bd / g1)), a.neg != b.neg};
        return true;
    }
    if (product_overflows(a.num, b.num) || product_overflows(a.den, b.den)) return false;
    u128 g1 = gcd_u128(a.num, b.den), g2 = gcd_u128(b.num, a.den);
    *out = {product(a.num / g1, b.num / g2), product(a.den / g2, b.den / g1), a.neg != b.neg};
    return true;
}

// a + b, or a - b when subtract is set; false when the working form would
// overflow or the sum leaves the ranges handled here.
bool wide_add(const Wide &a, Wide b, bool subtract, Exact *out) {
    if (subtract) b.neg = !b.neg;
    if (is_small(a) && is_small(b)) {  // the same steps in 64- and 128-bit integers
        const uint64_t an = static_cast<uint64_t>(a.num), bn = static_cast<uint64_t>(b.num);
        const uint64_t ad = static_cast<uint64_t>(a.den), bd = static_cast<uint64_t>(b.den);
        const uint64_t g = ad == bd ? ad : gcd_u64(ad, bd);
        const uint64_t fa = bd / g, fb = ad / g;  // 1 and 1 for equal denominators
        i128 pa = static_cast<i128>(static_cast<u128>(an) * fa), pb = static_cast<i128>(static_cast<u128>(bn) * fb);
        i128 t = (a.neg ? -pa : pa) + (b.neg ? -pb : pb);
        if (t == 0) {
            *out = Exact();
            return true;
        }
        u128 m = static_cast<u128>(t < 0 ? -t : t);
        const bool short_sum = (m >> 64) == 0;  // 64-bit divisions where they suffice
        uint64_t g2 = 1;
        if (g != 1) g2 = gcd_u64(short_sum ? static_cast<uint64_t>(m) % g : static_cast<uint64_t>(m % g), g);
        u128 q = g2 == 1 ? m : short_sum ? static_cast<uint64_t>(m) / g2 : m / g2;
        *out = {wide(q), wide(static_cast<u128>(fb) * (bd / g2)), t < 0};
        return true;
    }
    if (a.den == b.den) {
        // The working form's magnitude sum needs a 20-digit operand to
        // overflow, which four words never reach.
        u128 m;
        bool neg = a.neg;
        if (a.neg == b.neg) {
            m = a.num + b.num;
            if (m < a.num) return false;
        } else if (a.num >= b.num) {
            m = a.num - b.num;
        } else {
            m = b.num - a.num;
            neg = b.neg;
        }
        if (m == 0) {
            *out = Exact();
            return true;
        }
        u128 g = gcd_u128(m, a.den);
        *out = {wide(m / g), wide(a.den / g), neg};
        return true;
    }
    if (product_overflows(a.den, b.num) || product_overflows(a.num, b.den) || product_overflows(a.den, b.den))
        return false;
    // Knuth's addition: with g the gcd of the denominators, the sum is
    // t / (a.den / g * b.den), whose common factors all divide g.
    u128 g = gcd_u128(a.den, b.den);
    if ((g >> 64) != 0) return false;
    const uint64_t g64 = static_cast<uint64_t>(g);
    u128 ad = a.den / g, bd = b.den / g;
    U256 pa = product(a.num, bd), pb = product(b.num, ad), t;
    bool neg = a.neg;
    if (a.neg == b.neg) {
        if (!sum(pa, pb, &t)) return false;
    } else {
        int c = compare(pa, pb);
        if (c == 0) {
            *out = Exact();
            return true;
        }
        t = c > 0 ? difference(pa, pb) : difference(pb, pa);
        if (c < 0) neg = b.neg;
    }
    uint64_t g2 = g64 == 1 ? 1 : gcd_u64(remainder(t, g64), g64);
    *out = {g2 == 1 ? t : quotient(t, g2), product(ad, b.den / g2), neg};
    return true;
}

// Makes a row primitive when every nonzero entry has magnitudes of at most
// four words; returns false, with nothing changed, otherwise.
bool wide_row_prim(RAT *in, RAT *out, int n) {
    u128 gn = 0, gd = 0;
    Wide x{};
    for (int i = 0; i < n; i++) {
        if (in[i].num == 0) continue;
        if (!read_wide(in[i].num, lrat_handle(in[i]), &x)) return false;
        if (gn != 1) gn = gcd_u128(gn, x.num);
        if (gd != 1) gd = gcd_u128(gd, x.den);
    }
    if (gn > 1 || gd > 1) {
        if (gn == 0) gn = 1;
        if (gd == 0) gd = 1;
        for (int i = 0; i < n; i++) {
            if (in[i].num == 0) {
                set_zero(&out[i]);
                continue;
            }
            read_wide(in[i].num, lrat_handle(in[i]), &x);
            store(wide(gn == 1 ? x.num : x.num / gn), wide(gd == 1 ? x.den : x.den / gd), x.neg, &out[i]);
        }
    } else if (in != out) {
        for (int i = 0; i < n; i++) L_RAT_assign(&out[i], &in[i]);
    }
    return true;
}

// The operands of a binary operation when both have at most four words.
inline bool read_operands(int32_t a0, int32_t a1, int32_t b0, int32_t b1, Wide *a, Wide *b) {
    return read_wide(a0, static_cast<uint32_t>(a1), a) && read_wide(b0, static_cast<uint32_t>(b1), b);
}

}  // namespace

void L_RAT_to_lorat(int32_t header, uint32_t words, lorat *pair) {
    int nw = lrat_num_words(header);
    if (nw == 0) {
        pair[0].len = 0;
        pair[0].sign = 0;
        pair[1] = lorat_of(1);
        return;
    }
    const uint32_t *w = arena_words(words);
    expand(w, nw, &pair[0]);
    pair[0].sign = header < 0 ? 1 : 0;
    expand(w + nw, lrat_den_words(header), &pair[1]);
}

void lorat_to_L_RAT(const lorat &num, const lorat &den, RAT *out) {
    if (num.len == 0) return set_zero(out);
    uint32_t nbuf[8], dbuf[8];
    comprim(num, nbuf);
    comprim(den, dbuf);
    // ceil(3 len / 8) words may exceed the need by one; the top word is kept nonzero.
    int nw = packed_words(num.len), dw = packed_words(den.len);
    if (nbuf[nw - 1] == 0) nw--;
    if (dbuf[dw - 1] == 0) dw--;
    int old = lrat_words(out->num);
    uint32_t h = arena_resize(old > 0 ? lrat_handle(*out) : 0, old, nw + dw);
    uint32_t *w = arena_words(h);
    std::copy(nbuf, nbuf + nw, w);
    std::copy(dbuf, dbuf + dw, w + nw);
    out->num = lrat_header(nw, dw, num.sign == 1);
    out->den = static_cast<int32_t>(h);
}

void L_RAT_kue(lorat *num, lorat *den) {
    lorat g, r;
    lgcd(*num, *den, &g);
    if (lorat_is_one(g)) return;
    tuvex_ldiv(*num, g, num, &r);
    tuvex_ldiv(*den, g, den, &r);
}

void lgcdrow(lorat *result, lorat *list, int m) {
    lorat q, r;
    while (m > 0) {
        tuvex_ldiv(list[0], list[1], &q, &r);
        if (r.len == 0) {
            for (int i = 0; i < m; i++) list[i] = list[i + 1];
            m--;
            continue;
        }
        if (lorat_is_one(r)) {
            *result = r;
            return;
        }
        // list[0] takes list[1]'s value; r goes into the tail list[1 .. m] in
        // descending order, unless it is already there.
        list[0] = list[1];
        int pos = 1, c = 1;
        while (pos < m && (c = lorder(list[pos + 1].digit, r.digit, list[pos + 1].len, r.len)) > 0) {
            list[pos] = list[pos + 1];
            pos++;
        }
        if (pos < m && c == 0) {
            for (int i = pos; i < m; i++) list[i] = list[i + 1];
            m--;
        } else {
            list[pos] = r;
        }
    }
    *result = list[0];
}

void long_mul(const lorat *a, const lorat *b, RAT *out) {
    if (a[0].len == 0 || b[0].len == 0) return set_zero(out);
    lorat n, d;
    lmul(a[0], b[0], &n);
    lmul(a[1], b[1], &d);
    L_RAT_kue(&n, &d);
    lorat_to_L_RAT(n, d, out);
}

void long_add(const lorat *a, const lorat *b, RAT *out) {
    if (a[0].len == 0) return lorat_to_L_RAT(b[0], b[1], out);
    if (b[0].len == 0) return lorat_to_L_RAT(a[0], a[1], out);
    lorat s, d;
    if (lorder(a[1].digit, b[1].digit, a[1].len, b[1].len) == 0) {
        ladd(a[0], b[0], &s);
        d = a[1];
    } else {
        // The common denominator is the plain product; the reduction removes common factors.
        lorat p, q;
        lmul(a[1], b[0], &p);
        lmul(a[0], b[1], &q);
        ladd(p, q, &s);
        lmul(a[1], b[1], &d);
    }
    if (s.len == 0) return set_zero(out);
    L_RAT_kue(&s, &d);
    lorat_to_L_RAT(s, d, out);
}

void long_sub(const lorat *a, const lorat *b, RAT *out) {
    if (a[0].len == 0) {
        lorat minus = b[0];
        minus.sign ^= 1;
        return lorat_to_L_RAT(minus, b[1], out);
    }
    if (b[0].len == 0) return lorat_to_L_RAT(a[0], a[1], out);
    lorat s, d;
    if (lorder(a[1].digit, b[1].digit, a[1].len, b[1].len) == 0) {
        lsub(a[0], b[0], &s);
        d = a[1];
    } else {
        lorat p, q;
        lmul(a[0], b[1], &p);
        lmul(b[0], a[1], &q);
        lsub(p, q, &s);
        lmul(a[1], b[1], &d);
    }
    if (s.len == 0) return set_zero(out);
    L_RAT_kue(&s, &d);
    lorat_to_L_RAT(s, d, out);
}

void L_RAT_add(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out) {
    if (a0 == 0) return assign_words(out, b0, static_cast<uint32_t>(b1));
    if (b0 == 0) return assign_words(out, a0, static_cast<uint32_t>(a1));
    Wide wa, wb;
    Exact r;
    if (read_operands(a0, a1, b0, b1, &wa, &wb) && wide_add(wa, wb, false, &r)) return put(r, out);
    lorat a[2], b[2];
    L_RAT_to_lorat(a0, static_cast<uint32_t>(a1), a);
    L_RAT_to_lorat(b0, static_cast<uint32_t>(b1), b);
    long_add(a, b, out);
}

void L_RAT_sub(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out) {
    if (a0 == 0) return assign_words(out, -b0, static_cast<uint32_t>(b1));
    if (b0 == 0) return assign_words(out, a0, static_cast<uint32_t>(a1));
    Wide wa, wb;
    Exact r;
    if (read_operands(a0, a1, b0, b1, &wa, &wb) && wide_add(wa, wb, true, &r)) return put(r, out);
    lorat a[2], b[2];
    L_RAT_to_lorat(a0, static_cast<uint32_t>(a1), a);
    L_RAT_to_lorat(b0, static_cast<uint32_t>(b1), b);
    long_sub(a, b, out);
}

void L_RAT_mul(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out) {
    if (a0 == 0 || b0 == 0) return set_zero(out);
    Wide wa, wb;
    Exact r;
    if (read_operands(a0, a1, b0, b1, &wa, &wb) && wide_mul(wa, wb, &r)) return put(r, out);
    lorat a[2], b[2];
    L_RAT_to_lorat(a0, static_cast<uint32_t>(a1), a);
    L_RAT_to_lorat(b0, static_cast<uint32_t>(b1), b);
    long_mul(a, b, out);
}

void L_RAT_assign(RAT *dst, const RAT *src) { assign_words(dst, src->num, lrat_handle(*src)); }

void L_RAT_row_prim(RAT *in, RAT *out, RAT *factor, int n) {
    lorat x[2];
    if (factor->num != 0) {
        // Multiply by den / |num| of the factor, read before the row changes
        // (the factor is usually one of its entries).
        lorat f[2];
        L_RAT_to_lorat(factor->num, lrat_handle(*factor), f);
        lorat v[2] = {f[1], f[0]};
        v[1].sign = 0;
        Wide wf{}, wx{};
        bool wide_factor = read_wide(factor->num, lrat_handle(*factor), &wf);
        const Wide wv = {wf.den, wf.num, false};
        for (int i = 0; i < n; i++) {
            if (in[i].num == 0) {
                set_zero(&out[i]);
                continue;
            }
            Exact r;
            if (wide_factor && read_wide(in[i].num, lrat_handle(in[i]), &wx) && wide_mul(wx, wv, &r)) {
                put(r, &out[i]);
                continue;
            }
            L_RAT_to_lorat(in[i].num, lrat_handle(in[i]), x);
            long_mul(x, v, &out[i]);
        }
        return;
    }
    if (wide_row_prim(in, out, n)) return;
    // Make the row primitive: multiply by gd / gn, the gcds of the
    // denominators and numerators. Every entry divides exactly, so the
    // division is done directly and each entry stays in lowest terms.
    static std::vector<lorat> scratch;
    if (static_cast<int>(scratch.size()) < n) scratch.resize(static_cast<size_t>(n));
    lorat gn = row_gcd(in, n, scratch, unpack_numerator);
    lorat gd = row_gcd(in, n, scratch, unpack_denominator);
    bool divide_num = gn.len > 0 && !lorat_is_one(gn);
    bool divide_den = gd.len > 0 && !lorat_is_one(gd);
    if (divide_num || divide_den) {
        lorat r;
        for (int i = 0; i < n; i++) {
            if (in[i].num == 0) {
                set_zero(&out[i]);
                continue;
            }
            L_RAT_to_lorat(in[i].num, lrat_handle(in[i]), x);
            if (divide_num) tuvex_ldiv(x[0], gn, &x[0], &r);
            if (divide_den) tuvex_ldiv(x[1], gd, &x[1], &r);
            lorat_to_L_RAT(x[0], x[1], &out[i]);
        }
    } else if (in != out) {
        for (int i = 0; i < n; i++) L_RAT_assign(&out[i], &in[i]);
    }
}

void L_RAT_dot(const RAT *a, const RAT *b, const int *pos, int n, RAT *out, RAT *scratch) {
    set_zero(out);
    Exact sum, last;  // the running sum and the last product, while in machine words
    bool have_last = false, stored = false;
    int k = 0;
    for (; k < n; k++) {
        const RAT &x = a[pos[k]], &y = b[pos[k]];
        Exact p;  // zero when an operand is
        Wide wx, wy;
        if (x.num != 0 && y.num != 0 &&
            (!read_operands(x.num, x.den, y.num, y.den, &wx, &wy) || !wide_mul(wx, wy, &p)))
            break;  // this term the table's way
        if (!is_zero(p.num)) {
            Wide wp, ws;
            Exact next;
            if (is_zero(sum.num)) {
                next = p;
            } else if (!as_wide(p, &wp) || !as_wide(sum, &ws) || !wide_add(wp, ws, false, &next)) {
                // this term's sum the table's way
                put(sum, out);
                put(p, scratch);
                L_RAT_add(scratch->num, scratch->den, out->num, out->den, out);
                stored = true;
                k++;
                break;
            }
            sum = next;
        }
        last = p;
        have_last = true;
    }
    if (!stored) {
        put(sum, out);
        if (have_last) put(last, scratch);
    }
    for (; k < n; k++) {
        const RAT &x = a[pos[k]], &y = b[pos[k]];
        L_RAT_mul(x.num, x.den, y.num, y.den, scratch);
        L_RAT_add(scratch->num, scratch->den, out->num, out->den, out);
    }
}

std::string rat_decimal(const RAT &x, bool numerator) {
    if (mp_state != 1) return std::to_string(numerator ? x.num : x.den);
    lorat pair[2];
    L_RAT_to_lorat(x.num, lrat_handle(x), pair);
    const lorat &part = pair[numerator ? 0 : 1];
    std::string digits = decimal_of(part);
    return numerator && part.sign == 1 && part.len > 0 ? "-" + digits : digits;
}

bool rat_fits_int(const RAT &x) { return mp_state != 1 || vals_lt_MAXINT(&x, 1) == 1; }

RAT rat_as_int(const RAT &x) {
    if (mp_state != 1) return x;
    if (x.num == 0) return {0, 1};
    const uint32_t *w = arena_words(lrat_handle(x));
    return {static_cast<int32_t>(x.num < 0 ? 0u - w[0] : w[0]), static_cast<int32_t>(w[1])};
}

}  // namespace tuvex
