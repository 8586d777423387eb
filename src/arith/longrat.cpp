#include "arith/longrat.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "arith/precision.h"
#include "arith/workarrays.h"
#include "base/memory.h"

namespace tuvex {

// Inline magnitudes (below 2^62) take one limb.
static_assert(GMP_NUMB_BITS == 64 && GMP_NAIL_BITS == 0, "long slots assume 64-bit limbs");

namespace {

using u128 = unsigned __int128;
using i128 = __int128;

// --- the slot forms -------------------------------------------------------

constexpr uint64_t INLINE_LIMIT = uint64_t(1) << 62;  // inline magnitudes are below
constexpr int32_t MAX_HEADER_BITS = LONG_MEDIUM_FLAG - 1;  // bit sizes of the header are capped here

inline uint32_t magnitude32(int32_t v) { return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v); }

inline bool is_inline(const RAT &x) { return x.num != 0 && (x.den == 0 || magnitude32(x.num) >= LONG_MEDIUM_FLAG); }
inline bool is_pooled(const RAT &x) { return x.num != 0 && x.den != 0 && magnitude32(x.num) < LONG_MEDIUM_FLAG; }
// Zero, inline or a pooled integer.
inline bool is_integer(const RAT &x) { return !long_is_fraction(x); }

inline uint64_t inline_magnitude(const RAT &x) {
    if (x.den == 0) return magnitude32(x.num);
    return (static_cast<uint64_t>(magnitude32(x.num) - LONG_MEDIUM_FLAG) << 32) | static_cast<uint32_t>(x.den);
}
inline int64_t inline_value(const RAT &x) {
    int64_t m = static_cast<int64_t>(inline_magnitude(x));
    return x.num < 0 ? -m : m;
}
// Whether a non-zero magnitude has an inline form: small, or medium with a
// non-zero low word (den 0 marks the small form).
inline bool inline_form(uint64_t m) {
    return m <= static_cast<uint64_t>(MAXINT) || (m < INLINE_LIMIT && static_cast<uint32_t>(m) != 0);
}
// Inline form of a magnitude m that has one, with the given sign.
inline void put_inline(RAT *x, uint64_t m, bool negative) {
    if (m <= static_cast<uint64_t>(MAXINT)) {
        int32_t v = static_cast<int32_t>(m);
        *x = {negative ? -v : v, 0};
        return;
    }
    int32_t head = LONG_MEDIUM_FLAG + static_cast<int32_t>(m >> 32);
    x->num = negative ? -head : head;
    x->den = static_cast<int32_t>(static_cast<uint32_t>(m));
}

inline u128 magnitude128(i128 v) { return v < 0 ? 0 - static_cast<u128>(v) : static_cast<u128>(v); }
inline uint64_t magnitude64(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

inline int bits64(uint64_t m) { return m == 0 ? 0 : 64 - __builtin_clzll(m); }

// Bits of |z|, read off the limbs.
inline int mpz_bits(mpz_srcptr z) {
    int n = z->_mp_size < 0 ? -z->_mp_size : z->_mp_size;
    if (n == 0) return 0;
    long long b = static_cast<long long>(n) * GMP_NUMB_BITS - __builtin_clzll(z->_mp_d[n - 1]);
    return b > MAX_HEADER_BITS ? MAX_HEADER_BITS : static_cast<int>(b);
}

// Whether z is a non-zero integer that belongs inline, and its magnitude.
inline bool fits_inline(mpz_srcptr z, uint64_t *m) {
    if (z->_mp_size != 1 && z->_mp_size != -1) return false;
    *m = z->_mp_d[0];
    return inline_form(*m);
}

inline bool is_one(mpz_srcptr z) { return z->_mp_size == 1 && z->_mp_d[0] == 1; }

// --- the pools --------------------------------------------------------------

// GMP values (integers or fractions) in fixed-size pages that never move,
// handles numbered from 1, released handles reused first. A released value
// keeps its limbs, so a slot that is written again and again does not
// allocate.
//
// Values are taken and given back in lanes (see Long_lane): each lane has
// its own released handles and its own page to take new ones from, and the
// threads of a team work in different lanes at the same time. Pages are
// taken under a lock, into a page table of fixed size, so that a value's
// address never changes.
constexpr uint32_t PAGE_VALUES = 1u << 10;
// With LONG_FRACTION_HANDLE in a handle: a fraction of two machine words.
constexpr uint32_t SMALL_FRACTION_HANDLE = 1u << 30;
constexpr uint32_t MAX_PAGES = SMALL_FRACTION_HANDLE / PAGE_VALUES;

// The calling thread's lane.
thread_local int lane_now = 0;
std::mutex allocation_lock;
// The magnitudes of such a fraction in lowest terms (den >= 2); the sign is the slot's.
struct Small_fraction {
    uint64_t num, den;
};

bool may_take(size_t more);
void add_to_total(long n);

template <class Value>
struct Pool {
    static constexpr size_t PAGE_BYTES = sizeof(Value) * PAGE_VALUES;
    struct Lane {
        std::vector<uint32_t> free_handles;
        uint32_t next = 0, end = 0;  // the handles of its page not handed out yet
    };
    // MAX_PAGES entries from the first page on (calloc: the entries never
    // used are never touched); written under the allocation lock, each
    // entry before any handle of its page is handed out.
    Value **pages = nullptr;
    uint32_t page_count = 0;
    Lane lanes[LONG_LANES];

    Value *at(uint32_t h) { return &pages[h / PAGE_VALUES][h % PAGE_VALUES]; }
    template <class Init>
    uint32_t acquire(Init init) {
        Lane &l = lanes[lane_now];
        if (!l.free_handles.empty()) {
            uint32_t h = l.free_handles.back();
            l.free_handles.pop_back();
            return h;
        }
        if (l.next == l.end) take_page(l);
        init(at(l.next));  // values are initialised on first use
        return l.next++;
    }
    void release(uint32_t h) { lanes[lane_now].free_handles.push_back(h); }
    // A new page for lane l, counted like GMP's own blocks.
    void take_page(Lane &l) {
        std::lock_guard<std::mutex> hold(allocation_lock);
        if (page_count + 1 >= MAX_PAGES || !may_take(PAGE_BYTES)) throw std::bad_alloc();
        if (pages == nullptr && (pages = static_cast<Value **>(std::calloc(MAX_PAGES, sizeof(Value *)))) == nullptr)
            throw std::bad_alloc();
        auto *page = static_cast<Value *>(std::malloc(PAGE_BYTES));
        if (page == nullptr) throw std::bad_alloc();
        add_to_total(static_cast<long>(PAGE_BYTES));
        const uint32_t k = page_count++;
        pages[k] = page;
        l.next = k == 0 ? 1 : k * PAGE_VALUES;  // handle 0 names no value
        l.end = (k + 1) * PAGE_VALUES;
    }
    template <class Clear>
    void reset(Clear clear) {
        for (uint32_t k = 0; k < page_count; k++) {
            // A page is initialised up to the next handle of the lane it is the page of.
            uint32_t last = (k + 1) * PAGE_VALUES;
            for (const Lane &l : lanes)
                if (l.end == last) last = l.next;
            for (uint32_t h = k == 0 ? 1 : k * PAGE_VALUES; h < last; h++) clear(at(h));
            std::free(pages[k]);
            pages[k] = nullptr;
            add_to_total(-static_cast<long>(PAGE_BYTES));
        }
        page_count = 0;
        for (Lane &l : lanes) l = Lane();
    }
};

// A sum of signed products of integers, kept as two sums of magnitudes
// (the positive terms and the negative ones) in limb buffers that persist:
// mpn arithmetic with no allocation and no sign handling per term.
struct Product_sum {
    std::vector<mp_limb_t> sums[2], product;
    mp_size_t sizes[2] = {0, 0};
    // Terms below 2^256 (the products of operands of at most two limbs) are
    // first summed per sign in five limbs, without a call into GMP; finish()
    // adds them to the sums.
    mp_limb_t wide[2][5];
    bool wide_used = false;
    // The terms of an inner product with a pooled factor, each factor a
    // pool entry or (entry null) an inline magnitude.
    struct Term {
        mpz_srcptr zx, zy;
        mp_limb_t mx, my;
        bool negative;
    };
    std::vector<Term> pooled;

    void clear() {
        sizes[0] = sizes[1] = 0, wide_used = false;
        pooled.clear();
    }
    // Adds the 4 limbs at p to the wide sum of its sign.
    void add_wide(const mp_limb_t *p, bool negative) {
        if (!wide_used) std::memset(wide, 0, sizeof wide), wide_used = true;
        mp_limb_t *w = wide[negative ? 1 : 0];
        mp_limb_t carry = 0;
        auto limb = [&](int i) {
            mp_limb_t s;
            const bool over = __builtin_add_overflow(w[i], p[i], &s);
            carry = static_cast<mp_limb_t>(over) + static_cast<mp_limb_t>(__builtin_add_overflow(s, carry, &w[i]));
        };
        limb(0), limb(1), limb(2), limb(3);
        w[4] += carry;
    }
    // The wide sums added to the sums; sign, width and result read these.
    void finish() {
        if (!wide_used) return;
        wide_used = false;
        for (int s = 0; s < 2; s++) {
            mp_size_t n = 5;
            while (n > 0 && wide[s][n - 1] == 0) n--;
            if (n == 0) continue;
            if (sizes[s] != 0) {
                add(wide[s], n, s == 1);
                continue;
            }
            if (sums[s].size() < 6) sums[s].resize(6);
            std::copy_n(wide[s], n, sums[s].data());
            sizes[s] = n;
        }
    }
    // Adds the n limbs (n >= 1, the top one non-zero) at p.
    void add(const mp_limb_t *p, mp_size_t n, bool negative) {
        std::vector<mp_limb_t> &sum = sums[negative ? 1 : 0];
        mp_size_t &size = sizes[negative ? 1 : 0];
        const mp_size_t m = std::max(size, n);
        if (sum.size() < static_cast<size_t>(m) + 1) sum.resize(static_cast<size_t>(m) + 1);
        std::fill(sum.data() + size, sum.data() + m, mp_limb_t(0));
        const mp_limb_t carry = mpn_add(sum.data(), sum.data(), m, p, n);
        sum[static_cast<size_t>(m)] = carry;
        size = m + (carry != 0 ? 1 : 0);
    }
    // Adds x * y for magnitudes of xn and yn limbs (both at least 1).
    void add_product(const mp_limb_t *x, mp_size_t xn, const mp_limb_t *y, mp_size_t yn, bool negative) {
        if (xn <= 2 && yn <= 2) {
            const mp_limb_t x0 = x[0], x1 = xn == 2 ? x[1] : 0, y0 = y[0], y1 = yn == 2 ? y[1] : 0;
            const u128 a = static_cast<u128>(x0) * y0, b = static_cast<u128>(x0) * y1;
            const u128 c = static_cast<u128>(x1) * y0, d = static_cast<u128>(x1) * y1;
            const u128 mid = (a >> 64) + static_cast<mp_limb_t>(b) + static_cast<mp_limb_t>(c);
            const u128 high = (mid >> 64) + (b >> 64) + (c >> 64) + static_cast<mp_limb_t>(d);
            const mp_limb_t p[4] = {static_cast<mp_limb_t>(a), static_cast<mp_limb_t>(mid),
                                    static_cast<mp_limb_t>(high), static_cast<mp_limb_t>((high >> 64) + (d >> 64))};
            return add_wide(p, negative);
        }
        if (xn < yn) std::swap(x, y), std::swap(xn, yn);
        if (product.size() < static_cast<size_t>(xn + yn)) product.resize(static_cast<size_t>(xn + yn));
        mpn_mul(product.data(), x, xn, y, yn);
        add(product.data(), xn + yn - (product[static_cast<size_t>(xn + yn - 1)] == 0 ? 1 : 0), negative);
    }
    void add(i128 v) {
        if (v == 0) return;
        const u128 m = magnitude128(v);
        const mp_limb_t d[4] = {static_cast<mp_limb_t>(m), static_cast<mp_limb_t>(m >> 64), 0, 0};
        add_wide(d, v < 0);
    }
    // Sign of the positive terms minus the negative ones.
    int sign() const {
        return sizes[0] != sizes[1] ? (sizes[0] > sizes[1] ? 1 : -1) : mpn_cmp(sums[0].data(), sums[1].data(), sizes[0]);
    }
    // Limbs the value may take.
    mp_size_t width() const { return std::max(sizes[0], sizes[1]); }
    // Writes the value (of sign c, not 0) into d, which has room for width()
    // limbs; returns its signed limb count.
    mp_size_t result(int c, mp_limb_t *d) const {
        const int hi = c > 0 ? 0 : 1;
        const mp_size_t bn = sizes[hi], sn = sizes[1 - hi];
        if (sn == 0) std::copy_n(sums[hi].data(), bn, d);
        else mpn_sub(d, sums[hi].data(), bn, sums[1 - hi].data(), sn);
        mp_size_t n = bn;
        while (n > 0 && d[n - 1] == 0) n--;
        return c > 0 ? n : -n;
    }
    // z = the positive terms minus the negative ones.
    void result(mpz_ptr z) const {
        const int c = sign();
        if (c == 0) return mpz_set_ui(z, 0);
        mpz_limbs_finish(z, result(c, mpz_limbs_write(z, sizes[c > 0 ? 0 : 1])));
    }
};

// The scratch values of the operations in one lane, created on first use in a call.
struct Lane_scratch {
    mpz_t sum, term, gcd, lcm, dot_sum, weight_p, weight_n;
    mpq_t quotient, factor, dot_quotient;
    bool ready = false;
    // The entries of a row combination beyond machine size, before the
    // division by their gcd, and their positions.
    std::vector<__mpz_struct> terms;
    std::vector<int> term_positions;
    Product_sum products;  // of the inner product
    mpz_ptr term_space(int n) {
        while (terms.size() < static_cast<size_t>(n)) {
            terms.emplace_back();
            mpz_init(&terms.back());
        }
        return terms.data();
    }
    void clear() {
        if (ready) {
            mpz_clears(sum, term, gcd, lcm, dot_sum, weight_p, weight_n, nullptr);
            mpq_clears(quotient, factor, dot_quotient, nullptr);
            ready = false;
        }
        for (__mpz_struct &z : terms) mpz_clear(&z);
        terms.clear();
    }
};

struct Value_pools {
    Pool<__mpz_struct> integers;
    Pool<__mpq_struct> fractions;
    Pool<Small_fraction> small_fractions;
    Lane_scratch scratch[LONG_LANES];
};

// Created when the library loads, never destroyed: values may be released
// while the process ends. A plain pointer, so that reaching a value takes no
// guard of a function's static.
Value_pools *const the_pools = new Value_pools();
inline Value_pools &pools() { return *the_pools; }

// The scratch values of the calling thread's lane, ready.
Lane_scratch &scratch() {
    Lane_scratch &p = pools().scratch[lane_now];
    if (!p.ready) {
        mpz_inits(p.sum, p.term, p.gcd, p.lcm, p.dot_sum, p.weight_p, p.weight_n, nullptr);
        mpq_inits(p.quotient, p.factor, p.dot_quotient, nullptr);
        p.ready = true;
    }
    return p;
}

inline bool is_small_fraction(const RAT &x) {
    return long_is_fraction(x) && (static_cast<uint32_t>(x.den) & SMALL_FRACTION_HANDLE) != 0;
}
inline bool is_gmp_fraction(const RAT &x) { return long_is_fraction(x) && !is_small_fraction(x); }
inline uint32_t pool_handle(const RAT &x) {
    return static_cast<uint32_t>(x.den) & ~(LONG_FRACTION_HANDLE | SMALL_FRACTION_HANDLE);
}
inline mpz_ptr integer_entry(const RAT &x) { return pools().integers.at(static_cast<uint32_t>(x.den)); }
// A GMP fraction's entry.
inline mpq_ptr fraction_entry(const RAT &x) { return pools().fractions.at(pool_handle(x)); }
inline Small_fraction *small_entry(const RAT &x) { return pools().small_fractions.at(pool_handle(x)); }

// Gives a pooled value back (nothing for zero and inline values).
inline void drop_value(const RAT &x) {
    if (!is_pooled(x)) return;
    if (is_small_fraction(x)) pools().small_fractions.release(pool_handle(x));
    else if (long_is_fraction(x)) pools().fractions.release(pool_handle(x));
    else pools().integers.release(static_cast<uint32_t>(x.den));
}

inline void make_zero(RAT *x) {
    drop_value(*x);
    x->num = 0;
    x->den = 1;
}

// The slot's own integer entry, taken from the pool when the slot holds no
// pooled integer; its header is left to the caller.
mpz_ptr own_integer(RAT *out) {
    if (is_pooled(*out) && !long_is_fraction(*out)) return integer_entry(*out);
    drop_value(*out);
    out->den = static_cast<int32_t>(pools().integers.acquire([](mpz_ptr z) { mpz_init(z); }));
    out->num = 1;
    return integer_entry(*out);
}

mpq_ptr own_fraction(RAT *out) {
    if (is_gmp_fraction(*out)) return fraction_entry(*out);
    drop_value(*out);
    uint32_t h = pools().fractions.acquire([](mpq_ptr q) { mpq_init(q); });
    out->den = static_cast<int32_t>(h | LONG_FRACTION_HANDLE);
    out->num = 1;
    return fraction_entry(*out);
}

// The header of a slot whose own integer entry holds its value: zero and
// values with an inline form leave the pool.
void settle_integer(RAT *out) {
    mpz_srcptr z = integer_entry(*out);
    int s = mpz_sgn(z);
    uint64_t m;
    if (s == 0) return make_zero(out);
    if (fits_inline(z, &m)) {
        drop_value(*out);
        return put_inline(out, m, s < 0);
    }
    int b = mpz_bits(z);
    out->num = s < 0 ? -b : b;
}

// Stores the fraction of magnitudes num / den (lowest terms, den >= 2) in two words.
void store_small_fraction(RAT *out, uint64_t num, uint64_t den, bool negative) {
    if (!is_small_fraction(*out)) {
        drop_value(*out);
        const uint32_t h = pools().small_fractions.acquire([](Small_fraction *) {});
        out->den = static_cast<int32_t>(h | LONG_FRACTION_HANDLE | SMALL_FRACTION_HANDLE);
    }
    *small_entry(*out) = {num, den};
    const int b = std::max(bits64(num), bits64(den));
    out->num = negative ? -b : b;
}

void settle_fraction(RAT *out) {
    mpq_srcptr q = fraction_entry(*out);
    int b = std::max(mpz_bits(mpq_numref(q)), mpz_bits(mpq_denref(q)));
    out->num = mpq_sgn(q) < 0 ? -b : b;
}

// Stores a value given as sign and magnitude (any size up to 128 bits).
void store_u128(RAT *out, u128 m, bool negative) {
    if (m == 0) return make_zero(out);
    if ((m >> 64) == 0 && inline_form(static_cast<uint64_t>(m))) {
        drop_value(*out);
        return put_inline(out, static_cast<uint64_t>(m), negative);
    }
    mpz_ptr z = own_integer(out);
    int n = (m >> 64) != 0 ? 2 : 1;
    mp_limb_t *d = mpz_limbs_write(z, n);
    d[0] = static_cast<mp_limb_t>(m);
    if (n == 2) d[1] = static_cast<mp_limb_t>(m >> 64);
    mpz_limbs_finish(z, negative ? -n : n);
    int b = mpz_bits(z);
    out->num = negative ? -b : b;
}

inline void store_i128(RAT *out, i128 v) { store_u128(out, magnitude128(v), v < 0); }

// Stores the integer in z (a scratch value) into out. The value is copied
// rather than swapped in: a scratch value's limbs are sized for the largest
// result it has held, a slot's for its own.
void take_integer(RAT *out, mpz_srcptr z) {
    uint64_t m;
    int s = mpz_sgn(z);
    if (s == 0) return make_zero(out);
    if (fits_inline(z, &m)) {
        drop_value(*out);
        return put_inline(out, m, s < 0);
    }
    mpz_set(own_integer(out), z);
    int b = mpz_bits(z);
    out->num = s < 0 ? -b : b;
}

// Stores the canonical rational in q (a scratch value) into out.
void take_fraction(RAT *out, mpq_srcptr q) {
    mpz_srcptr n = mpq_numref(q), d = mpq_denref(q);
    if (is_one(d)) return take_integer(out, n);
    if (mpz_size(n) == 1 && mpz_size(d) == 1) return store_small_fraction(out, mpz_getlimbn(n, 0), mpz_getlimbn(d, 0), mpz_sgn(n) < 0);
    mpq_set(own_fraction(out), q);
    settle_fraction(out);
}

// --- read-only views --------------------------------------------------------

mp_limb_t one_limb = 1;  // never written
const mpz_t one_value = MPZ_ROINIT_N(&one_limb, 1);

// An integer view of a zero, inline or pooled integer slot; limb is the
// space of an inline value.
inline mpz_srcptr integer_view(const RAT &x, __mpz_struct *space, mp_limb_t *limb) {
    if (is_pooled(x)) return integer_entry(x);
    if (x.num == 0) return mpz_roinit_n(space, limb, 0);
    *limb = inline_magnitude(x);
    return mpz_roinit_n(space, limb, x.num < 0 ? -1 : 1);
}

// A rational view (shallow, read-only) of a long slot.
struct Fraction_view {
    Long_view parts;
    __mpq_struct q;
    explicit Fraction_view(const RAT &x) : parts(x) {
        q._mp_num = *parts.num();
        q._mp_den = *parts.den();
    }
    mpq_srcptr get() const { return &q; }
};

// Whether a long slot's value fits 32 bits.
inline bool part_fits(mpz_srcptr z) { return mpz_cmpabs_ui(z, static_cast<unsigned long>(MAXINT)) <= 0; }

// --- GMP's allocators while a call runs ---------------------------------------

// Counted with the engine's memory and refused beyond its limit, so that
// running out of memory is an error of the call and never ends the process.
//
// GMP gives a destination new limbs by freeing the old block first and then
// allocating; a refused allocation would leave the destination pointing at
// freed memory (freed again when the value is cleared). So a freed block is
// released only at the allocator's next call, and a refusal keeps the block
// freed just before it: the destination keeps its old, valid limbs, and the
// block counts again when GMP resizes or frees it. (A block freed for good
// just before a refusal stays kept: one block per refused request.)
//
// The threads of a team take GMP's blocks at the same time: the counts
// change atomically (total_size, read by the limit, too), each thread keeps
// its own freed block, and a lock guards the blocks kept after a refusal.
std::atomic<size_t> gmp_bytes{0};

void *(*saved_alloc)(size_t) = nullptr;
void *(*saved_realloc)(void *, size_t, size_t) = nullptr;
void (*saved_free)(void *, size_t) = nullptr;
int installed = 0;

struct Block {
    void *p;
    size_t n;
};
// Freed by GMP on this thread, released at its next call (or when the
// thread ends).
struct Pending_block {
    Block block = {nullptr, 0};
    ~Pending_block() { std::free(block.p); }
};
thread_local Pending_block pending_block;
std::vector<Block> &kept() {
    static auto *k = new std::vector<Block>();  // never destroyed, like the pools
    return *k;
}
std::atomic<bool> any_kept{false};

void add_to_total(long n) { __atomic_fetch_add(&total_size, n, __ATOMIC_RELAXED); }

void count(size_t n) {
    gmp_bytes.fetch_add(n, std::memory_order_relaxed);
    add_to_total(static_cast<long>(n));
}

// Takes n bytes off the counts; a block allocated before the counting
// began is not in them.
void uncount(size_t n) {
    size_t have = gmp_bytes.load(std::memory_order_relaxed), k;
    do k = n < have ? n : have;
    while (!gmp_bytes.compare_exchange_weak(have, have - k, std::memory_order_relaxed));
    add_to_total(-static_cast<long>(k));
}

void release_pending() {
    std::free(pending_block.block.p);
    pending_block.block = {nullptr, 0};
}

// A kept block that GMP uses again is counted again.
void reclaim(void *p) {
    if (!any_kept.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> hold(allocation_lock);
    std::vector<Block> &k = kept();
    for (size_t i = 0; i < k.size(); i++)
        if (k[i].p == p) {
            count(k[i].n);
            k.erase(k.begin() + static_cast<ptrdiff_t>(i));
            break;
        }
    any_kept.store(!k.empty(), std::memory_order_release);
}

void refuse() {
    std::lock_guard<std::mutex> hold(allocation_lock);
    if (pending_block.block.p != nullptr) {
        kept().push_back(pending_block.block);
        any_kept.store(true, std::memory_order_release);
    }
    pending_block.block = {nullptr, 0};
    throw std::bad_alloc();
}

// Outside a call's accounting anything may be taken.
bool may_take(size_t more) { return installed == 0 || within_memory_limit(more); }

void *counted_alloc(size_t n) {
    if (!may_take(n)) refuse();
    release_pending();
    void *p = std::malloc(n);
    if (p == nullptr) refuse();
    count(n);
    return p;
}

void *counted_realloc(void *old, size_t old_n, size_t n) {
    reclaim(old);
    if (n > old_n && !may_take(n - old_n)) refuse();
    release_pending();
    void *p = std::realloc(old, n);
    if (p == nullptr) refuse();
    uncount(old_n);
    count(n);
    return p;
}

void counted_free(void *p, size_t n) {
    reclaim(p);
    release_pending();
    pending_block.block = {p, n};
    uncount(n);
}

// --- gcd of a row ---------------------------------------------------------------

// The gcd of the magnitudes of the integers added so far: a machine word
// while some entry was inline or the gcd fits one, else the scratch integer.
struct Row_gcd {
    mpz_ptr big;
    uint64_t small = 0;  // 0: no entry yet (or the gcd is big)
    bool is_big = false;
    explicit Row_gcd(mpz_ptr scratch) : big(scratch) {}
    bool is_one() const { return !is_big && small == 1; }
    void add(const RAT &x) {
        if (x.num == 0 || is_one()) return;
        if (!is_inline(x)) return add(integer_entry(x));
        uint64_t m = inline_magnitude(x);
        if (is_big) small = gcd<uint64_t>(m, mpz_fdiv_ui(big, m)), is_big = false;
        else small = gcd<uint64_t>(small, m);
    }
    // A non-zero integer.
    void add(mpz_srcptr z) {
        if (is_one()) return;
        if (is_big) {
            if (!mpz_divisible_p(z, big)) mpz_gcd(big, big, z);
            if (mpz_size(big) == 1) small = mpz_getlimbn(big, 0), is_big = false;
        } else if (small != 0) {
            small = mpz_gcd_ui(nullptr, z, small);
        } else {
            mpz_abs(big, z);
            is_big = true;
        }
    }
};

// dst = src / g for an integer slot src that g divides (src may be dst).
void divide_integer(const Row_gcd &g, const RAT &src, RAT *dst) {
    if (src.num == 0) return make_zero(dst);
    if (is_inline(src)) return store_u128(dst, inline_magnitude(src) / g.small, src.num < 0);
    mpz_srcptr z = integer_entry(src);
    mpz_ptr out = &src == dst ? integer_entry(*dst) : own_integer(dst);
    if (g.is_big) mpz_divexact(out, z, g.big);
    else mpz_divexact_ui(out, z, g.small);
    settle_integer(dst);
}

// out = a + b (negate_b: a - b) for two integer slots.
void add_integers(const RAT &a, const RAT &b, bool negate_b, RAT *out) {
    if (is_inline(a) && is_inline(b)) {
        int64_t v = negate_b ? inline_value(a) - inline_value(b) : inline_value(a) + inline_value(b);
        return store_i128(out, v);
    }
    Lane_scratch &p = scratch();
    __mpz_struct sa, sb;
    mp_limb_t la, lb;
    mpz_srcptr za = integer_view(a, &sa, &la), zb = integer_view(b, &sb, &lb);
    if (negate_b) mpz_sub(p.sum, za, zb);
    else mpz_add(p.sum, za, zb);
    take_integer(out, p.sum);
}

void add_values(const RAT &a, const RAT &b, bool negate_b, RAT *out) {
    if (is_integer(a) && is_integer(b)) return add_integers(a, b, negate_b, out);
    Lane_scratch &p = scratch();
    Fraction_view qa(a), qb(b);
    if (negate_b) mpq_sub(p.quotient, qa.get(), qb.get());
    else mpq_add(p.quotient, qa.get(), qb.get());
    take_fraction(out, p.quotient);
}

// Where integral_dot leaves the inner product.
enum class Dot { fraction, small, big };

// The inner product of the slots a and b over pos when all its terms are
// integral: small, in *acc, or big, in sum (which ends at the value);
// fraction when some term is not integral. Reads the pools and writes
// neither them nor GMP's allocations (but for mpn's temporary space on
// operands of thousands of limbs).
Dot integral_dot(const RAT *a, const RAT *b, const int *pos, int n, Product_sum &sum, i128 *acc) {
    // Products of inline values are summed in 128 bits while the sum fits,
    // the rest, and any overflow, in limbs. The values of the pool are far
    // apart in memory: their entries, then their limbs, are fetched for all
    // such terms before any is used.
    sum.clear();
    bool big = false;
    *acc = 0;
    // Products of two values of 32-bit size (the commonest terms) are below
    // 2^62: summed apart, they need no overflow test.
    i128 narrow = 0;
    for (int k = 0; k < n; k++) {
        const RAT &x = a[pos[k]], &y = b[pos[k]];
        if ((x.den | y.den) == 0) {
            narrow += static_cast<int64_t>(x.num) * y.num;
            continue;
        }
        if (x.num == 0 || y.num == 0) continue;
        if (long_is_fraction(x) || long_is_fraction(y)) return Dot::fraction;
        const bool negative = (x.num < 0) != (y.num < 0);
        if (is_inline(x) && is_inline(y)) {
            i128 t = static_cast<i128>(static_cast<u128>(inline_magnitude(x)) * inline_magnitude(y));
            if (negative) t = -t;
            i128 next;
            if (!__builtin_add_overflow(*acc, t, &next)) {
                *acc = next;
                continue;
            }
            big = true;
            sum.add(*acc);
            *acc = t;
            continue;
        }
        Product_sum::Term term{nullptr, nullptr, 0, 0, negative};
        if (is_inline(x)) term.mx = inline_magnitude(x);
        else __builtin_prefetch(term.zx = integer_entry(x));
        if (is_inline(y)) term.my = inline_magnitude(y);
        else __builtin_prefetch(term.zy = integer_entry(y));
        sum.pooled.push_back(term);
    }
    for (const Product_sum::Term &t : sum.pooled) {
        if (t.zx != nullptr) __builtin_prefetch(t.zx->_mp_d);
        if (t.zy != nullptr) __builtin_prefetch(t.zy->_mp_d);
    }
    i128 next;
    if (!__builtin_add_overflow(*acc, narrow, &next)) {
        *acc = next;
    } else {
        big = true;
        sum.add(*acc);
        *acc = narrow;
    }
    for (const Product_sum::Term &t : sum.pooled) {
        big = true;
        sum.add_product(t.zx != nullptr ? t.zx->_mp_d : &t.mx, t.zx != nullptr ? std::abs(t.zx->_mp_size) : 1,
                        t.zy != nullptr ? t.zy->_mp_d : &t.my, t.zy != nullptr ? std::abs(t.zy->_mp_size) : 1, t.negative);
    }
    if (!big) return Dot::small;
    sum.add(*acc);
    sum.finish();
    return Dot::big;
}

}  // namespace

Long_view::Long_view(const RAT &x) {
    den_ = one_value;
    if (is_small_fraction(x)) {
        const Small_fraction &f = *small_entry(x);
        limb_ = f.num, den_limb_ = f.den;
        num_ = mpz_roinit_n(&small_, &limb_, x.num < 0 ? -1 : 1);
        den_ = mpz_roinit_n(&den_small_, &den_limb_, 1);
        return;
    }
    if (long_is_fraction(x)) {
        mpq_srcptr q = fraction_entry(x);
        num_ = mpq_numref(q);
        den_ = mpq_denref(q);
        return;
    }
    num_ = integer_view(x, &small_, &limb_);
}

void long_release(RAT *x) { make_zero(x); }

void reset_long_values() {
    Value_pools &p = pools();
    p.integers.reset([](mpz_ptr z) { mpz_clear(z); });
    p.fractions.reset([](mpq_ptr q) { mpq_clear(q); });
    p.small_fractions.reset([](Small_fraction *) {});
    for (Lane_scratch &lane : p.scratch) lane.clear();
}

int long_lane() { return lane_now; }

Long_lane::Long_lane(int lane) : previous_(lane_now) { lane_now = lane; }
Long_lane::~Long_lane() { lane_now = previous_; }

void install_gmp_allocators() {
    if (installed++ > 0) return;
    mp_get_memory_functions(&saved_alloc, &saved_realloc, &saved_free);
    mp_set_memory_functions(counted_alloc, counted_realloc, counted_free);
}

void restore_gmp_allocators() {
    if (installed == 0 || --installed > 0) return;
    release_pending();
    mp_set_memory_functions(saved_alloc, saved_realloc, saved_free);
}

void long_store(RAT *out, mpq_srcptr v) { take_fraction(out, v); }

void long_store_int(RAT *out, int64_t num, int64_t den) {
    if (den == 1) return store_u128(out, magnitude64(num), num < 0);
    if (num == 0) return make_zero(out);
    store_small_fraction(out, magnitude64(num), static_cast<uint64_t>(den), num < 0);
}

// The operands arrive as the words of their slots; a zero operand has no
// value (its second word means nothing). Results are formed in scratch
// values, so out may be the slot of either operand.
void L_RAT_add(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out) {
    const RAT a{a0, a1}, b{b0, b1};
    if (b0 == 0) return L_RAT_assign(out, &a);
    if (a0 == 0) return L_RAT_assign(out, &b);
    add_values(a, b, false, out);
}

void L_RAT_sub(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out) {
    const RAT a{a0, a1}, b{b0, b1};
    if (b0 == 0) return L_RAT_assign(out, &a);
    if (a0 == 0) {
        L_RAT_assign(out, &b);
        return rat_negate(out);
    }
    add_values(a, b, true, out);
}

void L_RAT_mul(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out) {
    const RAT a{a0, a1}, b{b0, b1};
    if (a0 == 0 || b0 == 0) return make_zero(out);
    if (is_inline(a) && is_inline(b))
        return store_u128(out, static_cast<u128>(inline_magnitude(a)) * inline_magnitude(b), (a0 < 0) != (b0 < 0));
    Lane_scratch &p = scratch();
    if (is_integer(a) && is_integer(b)) {
        if (is_inline(a) || is_inline(b)) {
            const RAT &small = is_inline(a) ? a : b, &large = is_inline(a) ? b : a;
            mpz_mul_ui(p.sum, integer_entry(large), inline_magnitude(small));
            if (small.num < 0) mpz_neg(p.sum, p.sum);
        } else {
            mpz_mul(p.sum, integer_entry(a), integer_entry(b));
        }
        return take_integer(out, p.sum);
    }
    Fraction_view qa(a), qb(b);
    mpq_mul(p.quotient, qa.get(), qb.get());
    take_fraction(out, p.quotient);
}

// A slot and a copy of its words name the same value: nothing to copy then.
void L_RAT_assign(RAT *dst, const RAT *src) {
    if (dst == src || (is_pooled(*src) && is_pooled(*dst) && dst->den == src->den)) return;
    if (!is_pooled(*src)) {
        drop_value(*dst);
        *dst = src->num == 0 ? RAT{0, 1} : *src;
        return;
    }
    if (is_small_fraction(*src)) {
        const Small_fraction f = *small_entry(*src);
        return store_small_fraction(dst, f.num, f.den, src->num < 0);
    }
    if (long_is_fraction(*src)) mpq_set(own_fraction(dst), fraction_entry(*src));
    else mpz_set(own_integer(dst), integer_entry(*src));
    dst->num = src->num;
}

void L_RAT_row_move(RAT *src, RAT *dst, int n) {
    if (src == dst) return;
    for (int i = 0; i < n; i++) std::swap(dst[i], src[i]);  // in this order when the rows overlap
}

void L_RAT_row_prim(RAT *in, RAT *out, RAT *factor, int n) {
    Lane_scratch &p = scratch();
    if (factor->num != 0) {
        // Divide by |factor|, read before the row changes (it is usually one
        // of its entries).
        const RAT f = *factor;
        const bool small_factor = is_inline(f);
        const uint64_t fm = small_factor ? inline_magnitude(f) : 0;
        {
            Fraction_view qf(f);
            mpq_abs(p.factor, qf.get());
        }
        for (int i = 0; i < n; i++) {
            const RAT x = in[i];
            if (x.num == 0) {
                make_zero(&out[i]);
                continue;
            }
            if (small_factor && is_inline(x)) {
                uint64_t m = inline_magnitude(x), g = gcd<uint64_t>(m, fm);
                int64_t num = static_cast<int64_t>(m / g);
                long_store_int(&out[i], x.num < 0 ? -num : num, static_cast<int64_t>(fm / g));
                continue;
            }
            Fraction_view qx(x);
            mpq_div(p.quotient, qx.get(), p.factor);
            take_fraction(&out[i], p.quotient);
        }
        return;
    }
    bool integral = true;
    for (int i = 0; i < n && integral; i++) integral = is_integer(in[i]);
    if (integral) {
        Row_gcd g(p.gcd);
        for (int i = 0; i < n && !g.is_one(); i++) g.add(in[i]);
        const bool divide = g.is_big || g.small > 1;
        for (int i = 0; i < n; i++) {
            if (divide) divide_integer(g, in[i], &out[i]);
            else if (&in[i] != &out[i]) L_RAT_assign(&out[i], &in[i]);
        }
        return;
    }
    // Make the row primitive: multiply by gd / gn, the gcds of the
    // denominators and numerators. Every entry divides exactly, so each
    // entry stays in lowest terms.
    mpz_ptr gn = p.gcd, gd = p.lcm;
    bool any = false;
    for (int i = 0; i < n; i++) {
        if (in[i].num == 0) continue;
        Long_view x(in[i]);
        if (!any) {
            mpz_abs(gn, x.num());
            mpz_set(gd, x.den());
            any = true;
            continue;
        }
        if (!is_one(gn)) mpz_gcd(gn, gn, x.num());
        if (!is_one(gd)) mpz_gcd(gd, gd, x.den());
    }
    const bool divide_num = any && !is_one(gn), divide_den = any && !is_one(gd);
    for (int i = 0; i < n; i++) {
        if (in[i].num == 0) {
            if (&in[i] != &out[i]) make_zero(&out[i]);
            continue;
        }
        Fraction_view x(in[i]);
        mpq_set(p.quotient, x.get());
        if (divide_num) mpz_divexact(mpq_numref(p.quotient), mpq_numref(p.quotient), gn);
        if (divide_den) mpz_divexact(mpq_denref(p.quotient), mpq_denref(p.quotient), gd);
        take_fraction(&out[i], p.quotient);
    }
}

void L_RAT_row_combine(const RAT &vp, const RAT *p, const RAT &vn, const RAT *n, RAT *out, int R) {
    Lane_scratch &pl = scratch();
    // The weight of p is |vn|, that of n is vp, both divided by their gcd:
    // the primitive row is the same, its terms and their gcd smaller.
    bool small_weights = is_inline(vp) && is_inline(vn);
    uint64_t wp = 0, wn = 0;
    __mpz_struct swp, swn;
    mp_limb_t lwp, lwn;
    mpz_srcptr zwp = pl.weight_p, zwn = pl.weight_n;
    if (small_weights) {
        wp = inline_magnitude(vn);
        wn = inline_magnitude(vp);
        const uint64_t c = gcd<uint64_t>(wp, wn);
        lwp = wp /= c;
        lwn = wn /= c;
        zwp = mpz_roinit_n(&swp, &lwp, 1);
        zwn = mpz_roinit_n(&swn, &lwn, 1);
    } else {
        mpz_srcptr zvn = integer_view(vn, &swp, &lwp), zvp = integer_view(vp, &swn, &lwn);
        mpz_gcd(pl.gcd, zvn, zvp);
        mpz_divexact(pl.weight_p, zvn, pl.gcd);
        mpz_neg(pl.weight_p, pl.weight_p);
        mpz_divexact(pl.weight_n, zvp, pl.gcd);
        small_weights = mpz_size(zwp) == 1 && mpz_size(zwn) == 1 && mpz_getlimbn(zwp, 0) < INLINE_LIMIT &&
                        mpz_getlimbn(zwn, 0) < INLINE_LIMIT;
        if (small_weights) wp = mpz_getlimbn(zwp, 0), wn = mpz_getlimbn(zwn, 0);
    }
    mpz_ptr term = pl.term, terms = pl.term_space(R);
    std::vector<int> &beyond = pl.term_positions;  // entries formed in terms
    beyond.clear();
    Row_gcd g(pl.gcd);
    for (int i = 0; i < R; i++) {
        const RAT &a = p[i], &b = n[i];
        if (a.num == 0 && b.num == 0) {
            make_zero(&out[i]);
            continue;
        }
        if (small_weights && !is_pooled(a) && !is_pooled(b)) {
            i128 v = 0;
            if (a.num != 0) v += static_cast<i128>(static_cast<u128>(wp) * inline_magnitude(a)) * (a.num < 0 ? -1 : 1);
            if (b.num != 0) v += static_cast<i128>(static_cast<u128>(wn) * inline_magnitude(b)) * (b.num < 0 ? -1 : 1);
            store_i128(&out[i], v);
        } else {
            // |vn| * a + vp * b, formed in a scratch integer: out takes its
            // value divided by the gcd, on limbs of the size of that.
            mpz_ptr t = &terms[i];
            __mpz_struct sa, sb;
            mp_limb_t la, lb;
            if (a.num == 0) mpz_set_ui(t, 0);
            else mpz_mul(t, integer_view(a, &sa, &la), zwp);
            if (b.num != 0) {
                if (is_inline(b) && small_weights) {
                    u128 m = static_cast<u128>(wn) * inline_magnitude(b);
                    if ((m >> 64) == 0) {
                        if (b.num < 0) mpz_sub_ui(t, t, static_cast<unsigned long>(m));
                        else mpz_add_ui(t, t, static_cast<unsigned long>(m));
                    } else {
                        mpz_mul(term, integer_view(b, &sb, &lb), zwn);
                        mpz_add(t, t, term);
                    }
                } else {
                    mpz_addmul(t, integer_view(b, &sb, &lb), zwn);
                }
            }
            if (mpz_sgn(t) == 0) {
                make_zero(&out[i]);
                continue;
            }
            beyond.push_back(i);
            g.add(t);
            continue;
        }
        g.add(out[i]);
    }
    const bool divide = g.is_big || g.small > 1;
    beyond.push_back(R);  // a sentinel
    for (int i = 0, next = 0; i < R; i++) {
        if (i < beyond[static_cast<size_t>(next)]) {
            if (divide) divide_integer(g, out[i], &out[i]);
            continue;
        }
        next++;
        mpz_ptr z = own_integer(&out[i]);
        if (!divide) mpz_set(z, &terms[i]);
        else if (g.is_big) mpz_divexact(z, &terms[i], g.big);
        else mpz_divexact_ui(z, &terms[i], g.small);
        settle_integer(&out[i]);
    }
}

void L_RAT_fit_row(RAT *row, int n) {
    for (int i = 0; i < n; i++) {
        if (!is_pooled(row[i]) || long_is_fraction(row[i])) continue;
        mpz_ptr z = integer_entry(row[i]);
        const int size = std::abs(z->_mp_size);
        if (z->_mp_alloc <= size) continue;
        // A new block and a copy: shrinking in place (mpz_realloc2) leaves the
        // allocator's chunk as large as it was for these small sizes.
        mpz_t fitted;
        mpz_init2(fitted, static_cast<mp_bitcnt_t>(size) * GMP_NUMB_BITS);
        mpz_set(fitted, z);
        mpz_swap(fitted, z);
        mpz_clear(fitted);
    }
}

bool L_RAT_row_times_lcm(RAT *row, int n) {
    bool integral = true;
    for (int i = 0; i < n && integral; i++) integral = is_integer(row[i]);
    if (integral) return false;
    Lane_scratch &p = scratch();
    mpz_ptr lcm = p.lcm;
    mpz_set_ui(lcm, 1);
    for (int i = 0; i < n; i++)
        if (long_is_fraction(row[i])) {
            Long_view x(row[i]);
            mpz_lcm(lcm, lcm, x.den());
        }
    for (int i = 0; i < n; i++) {
        if (row[i].num == 0) continue;
        Long_view x(row[i]);
        mpz_divexact(p.term, lcm, x.den());
        mpz_mul(p.sum, x.num(), p.term);
        take_integer(&row[i], p.sum);
    }
    return true;
}

void L_RAT_row_integral(RAT *row, int n) {
    if (!L_RAT_row_times_lcm(row, n)) return;
    Row_gcd g(scratch().gcd);
    for (int i = 0; i < n && !g.is_one(); i++) g.add(row[i]);
    if (g.is_big || g.small > 1)
        for (int i = 0; i < n; i++) divide_integer(g, row[i], &row[i]);
}

bool L_RAT_scale_system_rows(RAT *columns, int R, int L) {
    auto slot = [&](int c, int j) -> RAT & { return columns[static_cast<ptrdiff_t>(c) * R + j]; };
    std::vector<__mpz_struct> factor(static_cast<size_t>(R));
    for (__mpz_struct &f : factor) mpz_init_set_ui(&f, 1);
    // Bits the integral entries gain over their numerators: the factor's
    // size, less the entry's denominator, per entry; the denominators count
    // alike for both ways, so only the factors are summed.
    Lane_scratch &p = scratch();
    long long column_bits = 0, row_bits = 0;
    for (int c = 0; c < L; c++) {
        mpz_set_ui(p.lcm, 1);
        for (int j = 0; j < R; j++) {
            if (!long_is_fraction(slot(c, j))) continue;
            Long_view x(slot(c, j));
            mpz_srcptr d = x.den();
            mpz_lcm(p.lcm, p.lcm, d);
            mpz_lcm(&factor[static_cast<size_t>(j)], &factor[static_cast<size_t>(j)], d);
        }
        if (!is_one(p.lcm)) column_bits += static_cast<long long>(mpz_sizeinbase(p.lcm, 2)) * R;
    }
    for (const __mpz_struct &f : factor)
        if (!is_one(&f)) row_bits += static_cast<long long>(mpz_sizeinbase(&f, 2)) * L;
    const bool scale = row_bits < column_bits;
    if (scale)
        for (int c = 0; c < L; c++)
            for (int j = 0; j < R; j++) {
                RAT &x = slot(c, j);
                if (x.num == 0 || is_one(&factor[static_cast<size_t>(j)])) continue;
                Long_view v(x);
                mpz_divexact(p.term, &factor[static_cast<size_t>(j)], v.den());
                mpz_mul(p.sum, v.num(), p.term);
                take_integer(&x, p.sum);
            }
    for (__mpz_struct &f : factor) mpz_clear(&f);
    return scale;
}

void L_RAT_dot(const RAT *a, const RAT *b, const int *pos, int n, RAT *out) {
    Lane_scratch &p = scratch();
    i128 acc;
    switch (integral_dot(a, b, pos, n, p.products, &acc)) {
    case Dot::small: return store_i128(out, acc);
    case Dot::big: p.products.result(p.dot_sum); return take_integer(out, p.dot_sum);
    case Dot::fraction: break;
    }
    // Sum over the common denominator D: num = sum of p_k * D / d_k, where
    // p_k / d_k is the k-th product (not reduced); one canonicalisation.
    mpq_ptr q = p.dot_quotient;
    mpz_ptr num = mpq_numref(q), den = mpq_denref(q), term = p.term, tden = p.lcm, g = p.gcd;
    mpz_set_ui(num, 0);
    mpz_set_ui(den, 1);
    for (int k = 0; k < n; k++) {
        const RAT &x = a[pos[k]], &y = b[pos[k]];
        if (x.num == 0 || y.num == 0) continue;
        Long_view qx(x), qy(y);
        mpz_mul(term, qx.num(), qy.num());
        mpz_mul(tden, qx.den(), qy.den());
        if (mpz_cmp(tden, den) == 0) {
            mpz_add(num, num, term);
        } else if (is_one(tden)) {
            mpz_addmul(num, term, den);
        } else {
            // num/den + term/tden over lcm(den, tden)
            mpz_gcd(g, den, tden);
            mpz_divexact(tden, tden, g);  // tden / g
            mpz_mul(num, num, tden);
            mpz_divexact(g, den, g);  // den / g
            mpz_addmul(num, term, g);
            mpz_mul(den, den, tden);
        }
    }
    mpq_canonicalize(q);
    take_fraction(out, q);
}

void Long_column::prepare(const RAT *col, const int *pos, int n) {
    col_ = col;
    pos_.assign(pos, pos + n);
    entries_.clear();
    limbs_ = true;
    for (int k = 0; k < n && limbs_; k++) {
        const RAT &x = col[pos[k]];
        if (x.num == 0) continue;
        Entry e{pos[k], x.num < 0, 0, 0, 0};
        if (is_inline(x)) {
            e.low = inline_magnitude(x);
            if (x.den == 0) e.small = x.num;
        } else if (is_integer(x) && mpz_size(integer_entry(x)) <= 2) {
            mpz_srcptr z = integer_entry(x);
            e.low = mpz_getlimbn(z, 0);
            e.high = mpz_getlimbn(z, 1);
        } else {
            limbs_ = false;
        }
        entries_.push_back(e);
    }
}

void Long_column::dot(const RAT *y, RAT *out) const {
    if (!limbs_) return L_RAT_dot(col_, y, pos_.data(), static_cast<int>(pos_.size()), out);
    // As in integral_dot: products of two values of 32-bit size summed apart
    // without overflow tests, products below 2^127 in 128 bits while the sum
    // fits, the others, and the 128-bit sum when it would overflow, in limbs.
    Lane_scratch &p = scratch();
    Product_sum &sum = p.products;
    sum.clear();
    bool big = false;
    i128 acc = 0, narrow = 0;
    for (const Entry &e : entries_) {
        const RAT &v = y[e.pos];
        if (v.den == 0 && e.small != 0) {
            narrow += e.small * v.num;
            continue;
        }
        if (v.num == 0) continue;
        if (!is_inline(v)) return L_RAT_dot(col_, y, pos_.data(), static_cast<int>(pos_.size()), out);
        const mp_limb_t m = inline_magnitude(v);
        const bool negative = e.negative != (v.num < 0);
        if (e.high == 0 && (e.low >> 63) == 0) {
            const i128 t = static_cast<i128>(static_cast<u128>(e.low) * m);
            i128 next;
            if (!__builtin_add_overflow(acc, negative ? -t : t, &next)) {
                acc = next;
                continue;
            }
        }
        big = true;
        const mp_limb_t x[2] = {e.low, e.high};
        sum.add_product(x, e.high != 0 ? 2 : 1, &m, 1, negative);
    }
    i128 total;
    if (!big && !__builtin_add_overflow(acc, narrow, &total)) return store_i128(out, total);
    sum.add(acc);
    sum.add(narrow);
    sum.finish();
    sum.result(p.dot_sum);
    take_integer(out, p.dot_sum);
}

namespace {

// Sign of |a| |b| - |c| |d| for non-zero integers.
int compare_products(mpz_srcptr a, mpz_srcptr b, mpz_srcptr c, mpz_srcptr d) {
    constexpr size_t on_stack = 64;
    auto product = [](mpz_srcptr u, mpz_srcptr v, mp_limb_t *out) {
        mp_size_t un = static_cast<mp_size_t>(mpz_size(u)), vn = static_cast<mp_size_t>(mpz_size(v));
        const mp_limb_t *up = mpz_limbs_read(u), *vp = mpz_limbs_read(v);
        if (un < vn) std::swap(un, vn), std::swap(up, vp);
        mpn_mul(out, up, un, vp, vn);
        return out[un + vn - 1] == 0 ? un + vn - 1 : un + vn;
    };
    const size_t need = std::max(mpz_size(a) + mpz_size(b), mpz_size(c) + mpz_size(d));
    mp_limb_t space[2 * on_stack];
    std::vector<mp_limb_t> heap;
    mp_limb_t *l = space, *r = space + on_stack;
    if (need > on_stack) {
        heap.resize(2 * need);
        l = heap.data();
        r = l + need;
    }
    const mp_size_t ln = product(a, b, l), rn = product(c, d, r);
    if (ln != rn) return ln < rn ? -1 : 1;
    return mpn_cmp(l, r, ln);
}

}  // namespace

int quotient_compare(const RAT &x, const RAT &p, const RAT &y, const RAT &q) {
    const int sx = rat_sign(x), sy = rat_sign(y);
    if (sx != sy) return sx < sy ? -1 : 1;
    if (sx == 0) return 0;
    int c;
    if (mp_state != 1) {
        auto magnitude = [](const RAT &v) { return static_cast<int64_t>(v.num < 0 ? -static_cast<int64_t>(v.num) : v.num); };
        const int64_t l = magnitude(x) * (q.num == 0 ? 1 : magnitude(q)), r = magnitude(y) * (p.num == 0 ? 1 : magnitude(p));
        c = l < r ? -1 : (l > r ? 1 : 0);
    } else if (is_inline(x) && is_inline(y) && (p.num == 0 || is_inline(p)) && (q.num == 0 || is_inline(q))) {
        const u128 l = static_cast<u128>(inline_magnitude(x)) * (q.num == 0 ? 1 : inline_magnitude(q)),
                   r = static_cast<u128>(inline_magnitude(y)) * (p.num == 0 ? 1 : inline_magnitude(p));
        c = l < r ? -1 : (l > r ? 1 : 0);
    } else {
        __mpz_struct space[4];
        mp_limb_t limbs[4];
        auto view = [&](const RAT &v, int k) { return v.num == 0 ? one_value : integer_view(v, &space[k], &limbs[k]); };
        c = compare_products(view(x, 0), view(q, 1), view(y, 2), view(p, 3));
    }
    return sx > 0 ? c : -c;
}

int small_quotient(const RAT &x, const RAT &h) {
    if (h.num == 0) return small_integer(x);
    if (x.num == 0) return 0;
    int64_t v;
    if (mp_state != 1) {
        const int64_t m = h.num < 0 ? -static_cast<int64_t>(h.num) : h.num;
        if (x.num % m != 0) return 0;
        v = x.num / m;
    } else if (is_inline(x) && is_inline(h)) {
        const uint64_t m = inline_magnitude(h), a = inline_magnitude(x);
        if (a % m != 0 || a / m > 5) return 0;
        v = static_cast<int64_t>(a / m);
        if (x.num < 0) v = -v;
    } else {
        __mpz_struct sx, sh;
        mp_limb_t lx, lh;
        mpz_srcptr zx = integer_view(x, &sx, &lx), zh = integer_view(h, &sh, &lh);
        if (mpz_cmpabs(zx, zh) < 0) return 0;  // a non-zero value below 1 in magnitude
        Lane_scratch &s = scratch();
        mpz_tdiv_qr(s.gcd, s.lcm, zx, zh);
        if (mpz_sgn(s.lcm) != 0 || mpz_cmpabs_ui(s.gcd, 5) > 0) return 0;
        v = static_cast<int64_t>(mpz_get_ui(s.gcd));
        if (x.num < 0) v = -v;
    }
    return v >= -5 && v <= 5 ? static_cast<int>(v) : 0;
}

int small_integer(const RAT &x) {
    if (x.num == 0) return 0;
    if (mp_state != 1) return x.den == 1 && x.num >= -5 && x.num <= 5 ? x.num : 0;
    if (!is_inline(x)) return 0;
    int64_t v = inline_value(x);
    return v >= -5 && v <= 5 ? static_cast<int>(v) : 0;
}

void rat_set(RAT *x, int32_t num, int32_t den) {
    if (mp_state == 1) long_store_int(x, num, den);
    else *x = {num, den};
}

void rat_negate(RAT *x) {
    if (mp_state == 1 && is_pooled(*x)) {
        if (is_gmp_fraction(*x)) mpq_neg(fraction_entry(*x), fraction_entry(*x));
        else if (!long_is_fraction(*x)) mpz_neg(integer_entry(*x), integer_entry(*x));
    }
    x->num = -x->num;
}

namespace {

void append_magnitude(std::string &out, uint64_t m) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, m).ptr);
}

void append_magnitude(std::string &out, mpz_srcptr z) {
    const size_t start = out.size();
    out.resize(start + mpz_sizeinbase(z, 10) + 2);
    mpz_get_str(&out[start], 10, z);
    out.resize(start + std::strlen(&out[start]));
}

}  // namespace

void append_rat(std::string &out, const RAT &x, bool negate) {
    if (x.num == 0) {
        out += '0';
        return;
    }
    if ((x.num < 0) != negate) out += '-';
    if (mp_state != 1) {
        append_magnitude(out, magnitude32(x.num));
        if (x.den != 1) {
            out += '/';
            append_magnitude(out, static_cast<uint64_t>(x.den));
        }
        return;
    }
    if (is_inline(x)) return append_magnitude(out, inline_magnitude(x));
    if (is_small_fraction(x)) {
        const Small_fraction f = *small_entry(x);
        append_magnitude(out, f.num);
        out += '/';
        return append_magnitude(out, f.den);
    }
    Long_view v(x);
    __mpz_struct magnitude = *v.num();  // a read-only view of |numerator|
    magnitude._mp_size = std::abs(magnitude._mp_size);
    append_magnitude(out, &magnitude);
    if (is_integer(x)) return;
    out += '/';
    append_magnitude(out, v.den());
}

std::string rat_decimal(const RAT &x, bool numerator) {
    if (mp_state != 1) return std::to_string(numerator ? x.num : x.den);
    if (x.num == 0) return numerator ? "0" : "1";
    Long_view v(x);
    mpz_srcptr part = numerator ? v.num() : v.den();
    std::string text(mpz_sizeinbase(part, 10) + 2, '\0');
    mpz_get_str(&text[0], 10, part);
    text.resize(std::strlen(text.c_str()));
    return text;
}

bool long_fits_int(const RAT &x) {
    if (x.num == 0) return true;
    if (is_inline(x)) return inline_magnitude(x) <= static_cast<uint64_t>(MAXINT);
    if (!long_is_fraction(x)) return false;  // a pooled integer is at least 2^62
    Long_view q(x);
    return part_fits(q.num()) && part_fits(q.den());
}

RAT long_as_int(const RAT &x) {
    if (x.num == 0) return {0, 1};
    if (is_inline(x)) return {static_cast<int32_t>(inline_value(x)), 1};
    Long_view v(x);
    return {static_cast<int32_t>(mpz_get_si(v.num())), static_cast<int32_t>(mpz_get_si(v.den()))};
}

bool rat_fits_int(const RAT &x) { return mp_state != 1 || long_fits_int(x); }

RAT rat_as_int(const RAT &x) { return mp_state != 1 ? x : long_as_int(x); }

int rat_bits(const RAT &x) {
    if (x.num == 0) return 0;
    if (mp_state != 1) {
        uint32_t m = std::max(magnitude32(x.num), static_cast<uint32_t>(x.den));
        return 32 - __builtin_clz(m);
    }
    if (is_inline(x)) return bits64(inline_magnitude(x));
    int b = static_cast<int>(magnitude32(x.num));
    if (b < MAX_HEADER_BITS) return b;
    Long_view v(x);  // beyond the header's range
    size_t n = mpz_sizeinbase(v.num(), 2), d = mpz_sizeinbase(v.den(), 2);
    return static_cast<int>(n > d ? n : d);
}

double rat_to_double(const RAT &x) {
    if (x.num == 0) return 0.0;
    if (mp_state != 1) return static_cast<double>(x.num) / x.den;
    if (is_inline(x)) return static_cast<double>(inline_value(x));
    if (long_is_fraction(x)) {
        Fraction_view q(x);
        return mpq_get_d(q.get());
    }
    return mpz_get_d(integer_entry(x));
}

int rat_compare(const RAT &a, const RAT &b) {
    if (mp_state != 1) {
        int64_t l = static_cast<int64_t>(a.num) * b.den, r = static_cast<int64_t>(b.num) * a.den;
        return l < r ? -1 : (l > r ? 1 : 0);
    }
    const int sa = rat_sign(a), sb = rat_sign(b);
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    int c;
    if (is_inline(a) && is_inline(b)) {
        int64_t x = inline_value(a), y = inline_value(b);
        c = x < y ? -1 : (x > y ? 1 : 0);
    } else if (is_integer(a) && is_integer(b)) {
        __mpz_struct sa, sb;
        mp_limb_t la, lb;
        c = mpz_cmp(integer_view(a, &sa, &la), integer_view(b, &sb, &lb));
    } else {
        // Of one sign: the cross products of the magnitudes decide, in 128
        // bits while every part fits a limb (the sorted vertices beyond 32 bits).
        Long_view va(a), vb(b);
        auto limb = [](mpz_srcptr z) { return mpz_size(z) == 1 ? mpz_getlimbn(z, 0) : 0; };
        const mp_limb_t an = limb(va.num()), ad = limb(va.den()), bn = limb(vb.num()), bd = limb(vb.den());
        if ((an != 0) & (ad != 0) & (bn != 0) & (bd != 0)) {
            const u128 l = static_cast<u128>(an) * bd, r = static_cast<u128>(bn) * ad;
            c = l < r ? -sa : (l > r ? sa : 0);
        } else {
            Fraction_view qa(a), qb(b);
            c = mpq_cmp(qa.get(), qb.get());
        }
    }
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace tuvex
