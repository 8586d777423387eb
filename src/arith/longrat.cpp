#include "arith/longrat.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "arith/precision.h"
#include "arith/workarrays.h"
#include "base/memory.h"

namespace tuvex {

namespace {

// The values of the long slots: fixed-size pages of GMP rationals that never
// move, handles numbered from 1, released handles reused first. A released
// value keeps its limbs, so a slot that is written again and again does not
// allocate.
constexpr uint32_t PAGE_VALUES = 1u << 12;
constexpr size_t PAGE_BYTES = sizeof(mpq_t) * PAGE_VALUES;

void charge(size_t more);

struct Value_pool {
    std::vector<mpq_t *> pages;
    std::vector<uint32_t> free_handles;
    uint32_t next = 1;  // first handle never handed out
    // Scratch integers of L_RAT_dot, created on first use in a call.
    mpz_t num, den, term, tden, g;
    bool scratch_ready = false;
};

Value_pool &pool() {
    static auto *p = new Value_pool();  // never destroyed: values may be released while the process ends
    return *p;
}

// The pool with its scratch integers ready.
Value_pool &scratch_pool() {
    Value_pool &p = pool();
    if (!p.scratch_ready) {
        mpz_inits(p.num, p.den, p.term, p.tden, p.g, nullptr);
        p.scratch_ready = true;
    }
    return p;
}

uint32_t acquire_handle() {
    Value_pool &p = pool();
    if (!p.free_handles.empty()) {
        uint32_t h = p.free_handles.back();
        p.free_handles.pop_back();
        return h;
    }
    uint32_t h = p.next;
    if (h / PAGE_VALUES >= p.pages.size()) {
        if (h >= UINT32_MAX - PAGE_VALUES) throw std::bad_alloc();
        // Counted like GMP's own blocks; values are initialised on first use.
        charge(PAGE_BYTES);
        auto *page = static_cast<mpq_t *>(std::malloc(PAGE_BYTES));
        if (page == nullptr) throw std::bad_alloc();
        total_size += static_cast<long>(PAGE_BYTES);
        p.pages.push_back(page);
    }
    mpq_init(p.pages[h / PAGE_VALUES][h % PAGE_VALUES]);
    p.next = h + 1;
    return h;
}

// A slot's value, created when the slot held none.
mpq_ptr own_value(RAT *out) {
    if (out->num == 0) {
        out->den = static_cast<int32_t>(acquire_handle());
    }
    return long_value(*out);
}

// z == 1, read off the limbs (the denominators of integers are tested often).
inline bool is_one(mpz_srcptr z) { return z->_mp_size == 1 && z->_mp_d[0] == 1; }

// Sets the header of a long slot from its value, releasing a zero.
inline void settle(RAT *out) {
    int s = mpq_sgn(long_value(*out));
    if (s == 0) long_release(out);
    else out->num = s;
}

// GMP's allocators while a call runs: counted with the engine's memory and
// refused beyond its limit, so that running out of memory is an error of the
// call and never ends the process.
size_t gmp_bytes = 0;

void *(*saved_alloc)(size_t) = nullptr;
void *(*saved_realloc)(void *, size_t, size_t) = nullptr;
void (*saved_free)(void *, size_t) = nullptr;
int installed = 0;

void charge(size_t more) {
    if (installed == 0) return;  // outside a call's accounting
    if (!within_memory_limit(more)) throw std::bad_alloc();
}

void *counted_alloc(size_t n) {
    charge(n);
    void *p = std::malloc(n);
    if (p == nullptr) throw std::bad_alloc();
    gmp_bytes += n;
    total_size += static_cast<long>(n);
    return p;
}

// Takes n bytes off the counts; a block allocated before the counting
// began is not in them.
void uncount(size_t n) {
    size_t k = n < gmp_bytes ? n : gmp_bytes;
    gmp_bytes -= k;
    total_size -= static_cast<long>(k);
}

void *counted_realloc(void *old, size_t old_n, size_t n) {
    if (n > old_n) charge(n - old_n);
    void *p = std::realloc(old, n);
    if (p == nullptr) throw std::bad_alloc();
    uncount(old_n);
    gmp_bytes += n;
    total_size += static_cast<long>(n);
    return p;
}

void counted_free(void *p, size_t n) {
    std::free(p);
    uncount(n);
}

}  // namespace

mpq_ptr long_value(uint32_t handle) { return pool().pages[handle / PAGE_VALUES][handle % PAGE_VALUES]; }

void long_release(RAT *x) {
    if (x->num != 0) {
        uint32_t h = lrat_handle(*x);
        mpq_set_ui(long_value(h), 0, 1);
        pool().free_handles.push_back(h);
    }
    x->num = 0;
    x->den = 1;
}

void reset_long_values() {
    Value_pool &p = pool();
    for (uint32_t h = 1; h < p.next; h++) mpq_clear(p.pages[h / PAGE_VALUES][h % PAGE_VALUES]);
    for (mpq_t *page : p.pages) {
        std::free(page);
        total_size -= static_cast<long>(PAGE_BYTES);
    }
    if (p.scratch_ready) {
        mpz_clears(p.num, p.den, p.term, p.tden, p.g, nullptr);
        p.scratch_ready = false;
    }
    p.pages.clear();
    p.free_handles.clear();
    p.next = 1;
}

void install_gmp_allocators() {
    if (installed++ > 0) return;
    mp_get_memory_functions(&saved_alloc, &saved_realloc, &saved_free);
    mp_set_memory_functions(counted_alloc, counted_realloc, counted_free);
}

void restore_gmp_allocators() {
    if (installed == 0 || --installed > 0) return;
    mp_set_memory_functions(saved_alloc, saved_realloc, saved_free);
}

void long_store(RAT *out, mpq_srcptr v) {
    if (mpq_sgn(v) == 0) return long_release(out);
    mpq_ptr q = own_value(out);
    if (q != v) mpq_set(q, v);
    out->num = mpq_sgn(v);
}

void long_store_int(RAT *out, int64_t num, int64_t den) {
    if (num == 0) return long_release(out);
    mpq_ptr q = own_value(out);
    mpz_set_si(mpq_numref(q), num);
    mpz_set_si(mpq_denref(q), den);
    out->num = num < 0 ? -1 : 1;
}

// The operands arrive as the words of their slots; a zero operand has no
// value (its second word means nothing). GMP allows the result to be an
// operand, so out may be the slot of either.
void L_RAT_add(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out) {
    if (a0 == 0 && b0 == 0) return long_release(out);
    if (a0 == 0) return long_store(out, long_value(static_cast<uint32_t>(b1)));
    if (b0 == 0) return long_store(out, long_value(static_cast<uint32_t>(a1)));
    mpq_srcptr a = long_value(static_cast<uint32_t>(a1)), b = long_value(static_cast<uint32_t>(b1));
    mpq_add(own_value(out), a, b);
    settle(out);
}

void L_RAT_sub(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out) {
    if (b0 == 0) {
        if (a0 == 0) return long_release(out);
        return long_store(out, long_value(static_cast<uint32_t>(a1)));
    }
    mpq_srcptr b = long_value(static_cast<uint32_t>(b1));
    if (a0 == 0) {
        mpq_neg(own_value(out), b);
        out->num = -b0;
        return;
    }
    mpq_sub(own_value(out), long_value(static_cast<uint32_t>(a1)), b);
    settle(out);
}

void L_RAT_mul(int32_t a0, int32_t a1, int32_t b0, int32_t b1, RAT *out) {
    if (a0 == 0 || b0 == 0) return long_release(out);
    mpq_mul(own_value(out), long_value(static_cast<uint32_t>(a1)), long_value(static_cast<uint32_t>(b1)));
    out->num = a0 * b0;
}

void L_RAT_assign(RAT *dst, const RAT *src) {
    if (dst == src) return;
    if (src->num == 0) return long_release(dst);
    long_store(dst, long_value(*src));
}

void L_RAT_row_prim(RAT *in, RAT *out, RAT *factor, int n) {
    mpz_t gn, gd;
    mpz_init(gn);
    mpz_init(gd);
    struct Clear {
        mpz_ptr a, b;
        ~Clear() {
            mpz_clear(a);
            mpz_clear(b);
        }
    } clear{gn, gd};
    if (factor->num != 0) {
        // Divide by |factor|: numerators times its denominator, denominators
        // times its numerator, then reduced. The factor is read before the
        // row changes (it is usually one of its entries).
        mpq_srcptr f = long_value(*factor);
        mpz_abs(gn, mpq_numref(f));
        mpz_set(gd, mpq_denref(f));
        for (int i = 0; i < n; i++) {
            if (in[i].num == 0) {
                long_release(&out[i]);
                continue;
            }
            if (&in[i] != &out[i]) L_RAT_assign(&out[i], &in[i]);
            mpq_ptr x = long_value(out[i]);
            mpz_mul(mpq_numref(x), mpq_numref(x), gd);
            mpz_mul(mpq_denref(x), mpq_denref(x), gn);
            mpq_canonicalize(x);
        }
        return;
    }
    // Make the row primitive: multiply by gd / gn, the gcds of the
    // denominators and numerators. Every entry divides exactly, so each
    // entry stays in lowest terms.
    bool any = false;
    for (int i = 0; i < n; i++) {
        if (in[i].num == 0) continue;
        mpq_srcptr x = long_value(in[i]);
        if (!any) {
            mpz_abs(gn, mpq_numref(x));
            mpz_set(gd, mpq_denref(x));
            any = true;
            continue;
        }
        if (mpz_cmp_ui(gn, 1) != 0) mpz_gcd(gn, gn, mpq_numref(x));
        if (mpz_cmp_ui(gd, 1) != 0) mpz_gcd(gd, gd, mpq_denref(x));
    }
    bool divide_num = any && mpz_cmp_ui(gn, 1) != 0, divide_den = any && mpz_cmp_ui(gd, 1) != 0;
    for (int i = 0; i < n; i++) {
        if (in[i].num == 0) {
            if (&in[i] != &out[i]) long_release(&out[i]);
            continue;
        }
        if (&in[i] != &out[i]) L_RAT_assign(&out[i], &in[i]);
        mpq_ptr x = long_value(out[i]);
        if (divide_num) mpz_divexact(mpq_numref(x), mpq_numref(x), gn);
        if (divide_den) mpz_divexact(mpq_denref(x), mpq_denref(x), gd);
    }
}

void L_RAT_row_combine(const RAT &vp, const RAT *p, const RAT &vn, const RAT *n, RAT *out, int R) {
    Value_pool &pl = scratch_pool();
    mpz_ptr wp = pl.term, wn = pl.tden, g = pl.g;
    mpz_abs(wp, mpq_numref(long_value(vn)));  // the weight of p is |vn|, that of n is vp
    mpz_set(wn, mpq_numref(long_value(vp)));
    mpz_set_ui(g, 0);
    for (int i = 0; i < R; i++) {
        if (p[i].num == 0 && n[i].num == 0) {
            long_release(&out[i]);
            continue;
        }
        mpq_ptr o = own_value(&out[i]);
        mpz_ptr t = mpq_numref(o);
        if (p[i].num == 0) mpz_mul(t, mpq_numref(long_value(n[i])), wn);
        else if (n[i].num == 0) mpz_mul(t, mpq_numref(long_value(p[i])), wp);
        else {
            mpz_mul(t, mpq_numref(long_value(p[i])), wp);
            mpz_addmul(t, mpq_numref(long_value(n[i])), wn);
        }
        mpz_set_ui(mpq_denref(o), 1);
        if (mpz_sgn(t) == 0) {
            long_release(&out[i]);
            continue;
        }
        out[i].num = mpz_sgn(t);
        if (mpz_cmp_ui(g, 1) != 0) mpz_gcd(g, g, t);
    }
    if (mpz_cmp_ui(g, 1) <= 0) return;
    for (int i = 0; i < R; i++)
        if (out[i].num != 0) mpz_divexact(mpq_numref(long_value(out[i])), mpq_numref(long_value(out[i])), g);
}

bool L_RAT_row_times_lcm(RAT *row, int n) {
    bool integral = true;
    for (int i = 0; i < n && integral; i++) integral = row[i].num == 0 || is_one(mpq_denref(long_value(row[i])));
    if (integral) return false;
    mpz_t lcm;
    mpz_init_set_ui(lcm, 1);
    for (int i = 0; i < n; i++)
        if (row[i].num != 0) mpz_lcm(lcm, lcm, mpq_denref(long_value(row[i])));
    for (int i = 0; i < n; i++) {
        if (row[i].num == 0) continue;
        mpq_ptr x = long_value(row[i]);
        mpz_divexact(mpq_denref(x), lcm, mpq_denref(x));
        mpz_mul(mpq_numref(x), mpq_numref(x), mpq_denref(x));
        mpz_set_ui(mpq_denref(x), 1);
    }
    mpz_clear(lcm);
    return true;
}

void L_RAT_row_integral(RAT *row, int n) {
    if (!L_RAT_row_times_lcm(row, n)) return;
    mpz_t g;
    mpz_init_set_ui(g, 0);
    for (int i = 0; i < n && mpz_cmp_ui(g, 1) != 0; i++)
        if (row[i].num != 0) mpz_gcd(g, g, mpq_numref(long_value(row[i])));
    if (mpz_cmp_ui(g, 1) > 0)
        for (int i = 0; i < n; i++)
            if (row[i].num != 0) mpz_divexact(mpq_numref(long_value(row[i])), mpq_numref(long_value(row[i])), g);
    mpz_clear(g);
}

void L_RAT_dot(const RAT *a, const RAT *b, const int *pos, int n, RAT *out, RAT *scratch) {
    // Sum over the common denominator D: num = sum of p_k * D / d_k, where
    // p_k / d_k is the k-th product (not reduced); one canonicalisation.
    Value_pool &p = scratch_pool();
    mpz_ptr num = p.num, den = p.den, term = p.term, tden = p.tden, g = p.g;
    mpz_set_ui(num, 0);
    mpz_set_ui(den, 1);
    int last = -1;
    for (int k = 0; k < n; k++) {
        const RAT &x = a[pos[k]], &y = b[pos[k]];
        if (x.num == 0 || y.num == 0) {
            last = k;
            continue;
        }
        mpq_srcptr qx = long_value(x), qy = long_value(y);
        last = k;
        if (is_one(den) && is_one(mpq_denref(qx)) && is_one(mpq_denref(qy))) {
            mpz_addmul(num, mpq_numref(qx), mpq_numref(qy));  // integers: no denominator to form
            continue;
        }
        mpz_mul(term, mpq_numref(qx), mpq_numref(qy));
        mpz_mul(tden, mpq_denref(qx), mpq_denref(qy));
        last = k;
        if (mpz_cmp(tden, den) == 0) {
            mpz_add(num, num, term);
        } else if (mpz_cmp_ui(tden, 1) == 0) {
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
    if (last >= 0) {
        const RAT &x = a[pos[last]], &y = b[pos[last]];
        L_RAT_mul(x.num, x.den, y.num, y.den, scratch);
    }
    if (mpz_sgn(num) == 0) return long_release(out);
    mpq_ptr q = own_value(out);
    mpz_swap(mpq_numref(q), num);
    mpz_swap(mpq_denref(q), den);
    mpq_canonicalize(q);
    out->num = mpq_sgn(q);
}

int small_integer(const RAT &x) {
    if (x.num == 0) return 0;
    if (mp_state != 1) return x.den == 1 && x.num >= -5 && x.num <= 5 ? x.num : 0;
    mpq_srcptr q = long_value(x);
    if (mpz_cmp_ui(mpq_denref(q), 1) != 0 || mpz_cmpabs_ui(mpq_numref(q), 5) > 0) return 0;
    return static_cast<int>(mpz_get_si(mpq_numref(q)));
}

void rat_set(RAT *x, int32_t num, int32_t den) {
    if (mp_state == 1) long_store_int(x, num, den);
    else *x = {num, den};
}

void rat_negate(RAT *x) {
    if (mp_state == 1 && x->num != 0) mpq_neg(long_value(*x), long_value(*x));
    x->num = -x->num;
}

std::string rat_decimal(const RAT &x, bool numerator) {
    if (mp_state != 1) return std::to_string(numerator ? x.num : x.den);
    if (x.num == 0) return numerator ? "0" : "1";
    mpz_srcptr part = numerator ? mpq_numref(long_value(x)) : mpq_denref(long_value(x));
    std::string text(mpz_sizeinbase(part, 10) + 2, '\0');
    mpz_get_str(&text[0], 10, part);
    text.resize(std::strlen(text.c_str()));
    return text;
}

namespace {
inline bool fits_word(mpz_srcptr z) { return mpz_cmpabs_ui(z, static_cast<unsigned long>(MAXINT)) <= 0; }
}  // namespace

bool long_fits_int(const RAT &x) {
    if (x.num == 0) return true;
    mpq_srcptr q = long_value(x);
    return fits_word(mpq_numref(q)) && fits_word(mpq_denref(q));
}

RAT long_as_int(const RAT &x) {
    if (x.num == 0) return {0, 1};
    mpq_srcptr q = long_value(x);
    return {static_cast<int32_t>(mpz_get_si(mpq_numref(q))), static_cast<int32_t>(mpz_get_si(mpq_denref(q)))};
}

bool rat_fits_int(const RAT &x) { return mp_state != 1 || long_fits_int(x); }

RAT rat_as_int(const RAT &x) { return mp_state != 1 ? x : long_as_int(x); }

int rat_bits(const RAT &x) {
    if (x.num == 0) return 0;
    if (mp_state != 1) {
        uint32_t n = x.num < 0 ? 0u - static_cast<uint32_t>(x.num) : static_cast<uint32_t>(x.num);
        uint32_t d = static_cast<uint32_t>(x.den);
        uint32_t m = n > d ? n : d;
        return 32 - __builtin_clz(m);
    }
    mpq_srcptr q = long_value(x);
    size_t a = mpz_sizeinbase(mpq_numref(q), 2), b = mpz_sizeinbase(mpq_denref(q), 2);
    return static_cast<int>(a > b ? a : b);
}

double rat_to_double(const RAT &x) {
    if (x.num == 0) return 0.0;
    if (mp_state != 1) return static_cast<double>(x.num) / x.den;
    return mpq_get_d(long_value(x));
}

int rat_compare(const RAT &a, const RAT &b) {
    if (mp_state != 1) {
        int64_t l = static_cast<int64_t>(a.num) * b.den, r = static_cast<int64_t>(b.num) * a.den;
        return l < r ? -1 : (l > r ? 1 : 0);
    }
    if (a.num == 0 || b.num == 0) {
        int s = a.num != 0 ? a.num : -b.num;
        return s < 0 ? -1 : (s > 0 ? 1 : 0);
    }
    int c = mpq_cmp(long_value(a), long_value(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace tuvex
