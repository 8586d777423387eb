#include "arith/precision.h"

#include <cstdint>

#include <vector>

#include "arith/longrat.h"
#include "base/failure.h"

namespace tuvex {

int mp_state = -1;

namespace {

const char *const overflow_message =
    "Arithmetic overflow - try again with long integer arithmetic (`-l' option)";

struct Span {
    RAT *const *slots;
    const int *count;
};

// The registered spans; process-wide like the arithmetic table they serve.
std::vector<Span> &spans() {
    static auto *all = new std::vector<Span>();
    return *all;
}

// Calls f(slots, n) for the registered spans of the live set, in their
// order; a span that is the same block as an earlier one is visited once.
template <class F>
bool each_work_array(F f) {
    const std::vector<Span> &all = spans();
    for (size_t k = 0; k < all.size(); k++) {
        RAT *base = *all[k].slots;
        if (base == nullptr || *all[k].count <= 0) continue;
        bool seen = false;
        for (size_t j = 0; j < k; j++) seen = seen || *all[j].slots == base;
        if (!seen && !f(base, *all[k].count)) return false;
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

using long_op = void (*)(int32_t, int32_t, int32_t, int32_t, RAT *);

}  // namespace

void register_live_span(RAT *const *slots, const int *count) { spans().push_back({slots, count}); }

void unregister_live_span(RAT *const *slots) {
    std::vector<Span> &all = spans();
    for (size_t k = all.size(); k-- > 0;)
        if (all[k].slots == slots) {
            all.erase(all.begin() + static_cast<ptrdiff_t>(k));
            return;
        }
}

void arith_overflow_func(int flag, rat_binop fn, int32_t a0, int32_t a1, int32_t b0, int32_t b1,
                         RAT *out) {
    if (mp_state == -1) msg(overflow_message, "", 0);
    if (mp_state == 1 && flag == 0) return;  // long arithmetic is already active
    long_op finish = nullptr;
    if (flag != 0) {
        // Identified while the table still points at the 32-bit family.
        if (mp_state == 0) {
            if (fn == RAT_add) finish = L_RAT_add;
            else if (fn == RAT_sub) finish = L_RAT_sub;
            else if (fn == RAT_mul) finish = L_RAT_mul;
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
    writeline = long_row_printer();
    each_work_array([](RAT *slots, int n) {
        RAT_to_L_RAT(slots, n);
        return true;
    });
    RAT_to_L_RAT(RAT_const, 2);
    RAT_to_L_RAT(var, 4);
    if (finish != nullptr) {
        // temporary long forms of the two operands as they were passed
        RAT a = {0, 1}, b = {0, 1};
        long_store_int(&a, a0, a1);
        long_store_int(&b, b0, b1);
        finish(a.num, a.den, b.num, b.den, out);
        long_release(&a);
        long_release(&b);
    }
    mp_state = 1;
}

void switch_to_long() {
    if (mp_state == 1) return;
    mp_state = 0;
    arith_overflow_func(0, nullptr, 0, 0, 0, 0, nullptr);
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
        if (vals_lt_MAXINT(&v, 1) == 1) L_RAT_to_RAT(&v, 1);
        else long_release(&v);
    }
    set_I_functions();
    mp_state = 0;
    return 1;
}

void RAT_to_L_RAT(RAT *slots, int n) {
    for (int i = 0; i < n; i++) {
        RAT x = slots[i];
        if (x.num == 0) continue;
        slots[i] = {0, 1};
        long_store_int(&slots[i], x.num, x.den);
    }
}

void L_RAT_to_RAT(RAT *slots, int n) {
    for (int i = 0; i < n; i++) {
        RAT x = slots[i];
        if (x.num == 0) {
            slots[i].den = 1;
            continue;
        }
        RAT small = long_as_int(x);
        long_release(&slots[i]);
        slots[i] = small;
    }
}

int vals_lt_MAXINT(const RAT *slots, int n) {
    for (int i = 0; i < n; i++)
        if (!long_fits_int(slots[i])) return 0;
    return 1;
}

}  // namespace tuvex
