#include "arith/precision.h"

#include <cstdint>

#include "arith/arena.h"
#include "arith/longrat.h"
#include "engine/rowstore.h"
#include "entry/log.h"
#include "io/writeline.h"

namespace tuvex {

int mp_state = -1;

namespace {

const char *const overflow_message =
    "Arithmetic overflow - try again with long integer arithmetic (`-l' option)";

// Calls f(slots, n) for the work arrays ar1 .. ar6 of the live set, in that
// order; an array that is the same block as an earlier one is visited once.
template <class F>
bool each_work_array(F f) {
    RAT *const arrays[6] = {ar1, ar2, ar3, ar4, ar5, ar6};
    const int counts[6] = {nel_ar1, nel_ar2, nel_ar3, nel_ar4, nel_ar5, nel_ar6};
    for (int k = 0; k < 6; k++) {
        if (arrays[k] == nullptr || counts[k] <= 0) continue;
        bool seen = false;
        for (int j = 0; j < k; j++) seen = seen || arrays[j] == arrays[k];
        if (!seen && !f(arrays[k], counts[k])) return false;
    }
    return true;
}

inline bool within(const RAT *p, const RAT *base, int n) {
    auto a = reinterpret_cast<uintptr_t>(p), b = reinterpret_cast<uintptr_t>(base);
    return base != nullptr && a >= b && a < b + static_cast<uintptr_t>(n) * sizeof(RAT);
}

// True when p is a slot of the live set, so that a switch converts it.
bool in_live_set(const RAT *p) {
    if (within(p, RAT_const, 2) || within(p, var, 4)) return true;
    return !each_work_array([p](RAT *slots, int n) { return !within(p, slots, n); });
}

// The 32-bit value num / den as an unpacked long pair.
void pair_of(int32_t num, int32_t den, lorat *pair) {
    pair[0] = lorat_of(num < 0 ? 0u - static_cast<uint32_t>(num) : static_cast<uint32_t>(num));
    pair[0].sign = num < 0 ? 1 : 0;
    pair[1] = lorat_of(static_cast<uint32_t>(den));
}

using long_op = void (*)(const lorat *, const lorat *, RAT *);

}  // namespace

void arith_overflow_func(int flag, rat_binop fn, int32_t a0, int32_t a1, int32_t b0, int32_t b1,
                         RAT *out) {
    if (mp_state == -1) msg(overflow_message, "", 0);
    if (mp_state == 1 && flag == 0) return;  // long arithmetic is already active
    long_op finish = nullptr;
    if (flag != 0) {
        // Identified while the table still points at the 32-bit family.
        if (mp_state == 0) {
            if (fn == RAT_add) finish = long_add;
            else if (fn == RAT_sub) finish = long_sub;
            else if (fn == RAT_mul) finish = long_mul;
        }
        // A 32-bit operation called directly while long arithmetic is active,
        // or one writing a slot that the switch cannot convert, cannot be
        // finished exactly: the call ends rather than leave a wrong value.
        if (finish == nullptr || !in_live_set(out)) msg("Arithmetic overflow !", "", 0);
    }
    RAT_add = L_RAT_add;
    RAT_sub = L_RAT_sub;
    RAT_mul = L_RAT_mul;
    RAT_assign = L_RAT_assign;
    RAT_row_prim = L_RAT_row_prim;
    writeline = L_RAT_writeline;
    each_work_array([](RAT *slots, int n) {
        RAT_to_L_RAT(slots, n);
        return true;
    });
    RAT_to_L_RAT(RAT_const, 2);
    RAT_to_L_RAT(var, 4);
    if (finish != nullptr) {
        lorat a[2], b[2];
        pair_of(a0, a1, a);
        pair_of(b0, b1, b);
        finish(a, b, out);
    }
    mp_state = 1;
}

int return_from_mp() {
    if (mp_state != 1) return 1;  // nothing is in long form
    if (!each_work_array([](RAT *slots, int n) { return vals_lt_MAXINT(slots, n) == 1; })) return 0;
    each_work_array([](RAT *slots, int n) {
        L_RAT_to_RAT(slots, n);
        return true;
    });
    L_RAT_to_RAT(RAT_const, 2);
    // Scratch values are not relied on across a return; one that does not
    // fit becomes 0/1 rather than a truncated value.
    for (RAT &v : var) {
        if (vals_lt_MAXINT(&v, 1) == 1) {
            L_RAT_to_RAT(&v, 1);
        } else {
            arena_resize(lrat_handle(v), lrat_words(v.num), 0);
            v = {0, 1};
        }
    }
    set_I_functions();
    mp_state = 0;
    return 1;
}

void RAT_to_L_RAT(RAT *slots, int n) {
    for (int i = 0; i < n; i++) {
        int32_t p = slots[i].num;
        if (p == 0) continue;
        uint32_t h = arena_resize(0, 0, 2);
        uint32_t *w = arena_words(h);
        w[0] = p < 0 ? 0u - static_cast<uint32_t>(p) : static_cast<uint32_t>(p);
        w[1] = static_cast<uint32_t>(slots[i].den);
        slots[i].num = p < 0 ? -LRAT_ONE_WORD : LRAT_ONE_WORD;
        slots[i].den = static_cast<int32_t>(h);
    }
}

void L_RAT_to_RAT(RAT *slots, int n) {
    for (int i = 0; i < n; i++) {
        int32_t h = slots[i].num;
        if (h == 0) {
            slots[i].den = 1;
            continue;
        }
        uint32_t handle = lrat_handle(slots[i]);
        const uint32_t *w = arena_words(handle);
        uint32_t p = w[0], q = w[1];
        arena_resize(handle, lrat_words(h), 0);
        slots[i].num = static_cast<int32_t>(h < 0 ? 0u - p : p);
        slots[i].den = static_cast<int32_t>(q);
    }
}

int vals_lt_MAXINT(const RAT *slots, int n) {
    for (int i = 0; i < n; i++) {
        int32_t h = slots[i].num;
        if (h == 0) continue;
        if (lrat_num_words(h) > 1 || lrat_den_words(h) > 1) return 0;
        const uint32_t *w = arena_words(lrat_handle(slots[i]));
        if (w[0] > static_cast<uint32_t>(MAXINT) || w[1] > static_cast<uint32_t>(MAXINT)) return 0;
    }
    return 1;
}

}  // namespace tuvex
