// Precision switching between 32-bit and long rationals.
//
// The live set, the only rationals a switch converts in place: the spans
// registered with register_live_span (the row store's work arrays ar1 ..
// ar6, in that order, and what a reader fills for a moment), RAT_const and
// var. While an operation of the table may run, every value used afterwards
// and every slot a table operation writes must lie in it.
#pragma once

#include "arith/rational.h"

namespace tuvex {

// Registers the span of *count slots at *slots (both read at the moment of
// a switch) with the live set; spans are converted in the order of their
// registration, a block registered twice once. The owner unregisters a span
// before it goes away.
void register_live_span(RAT *const *slots, const int *count);
void unregister_live_span(RAT *const *slots);

// A span registered for the life of a scope.
struct Live_span {
    RAT *const *slots;
    Live_span(RAT *const *s, const int *count) : slots(s) { register_live_span(s, count); }
    ~Live_span() { unregister_live_span(slots); }
    Live_span(const Live_span &) = delete;
    Live_span &operator=(const Live_span &) = delete;
};

// -1: 32-bit, an overflow ends the call; 0: 32-bit, an overflow switches to
// long arithmetic; 1: long arithmetic is active.
extern int mp_state;

// The two questions code outside this module asks of the state: whether
// long arithmetic is active (the log's 'y'/'n' column, the steps that run in
// 32 bits only), and whether an overflow may switch to it rather than end
// the call.
inline bool long_numbers_active() { return mp_state == 1; }
inline bool long_numbers_allowed() { return mp_state != -1; }

// Overflow handler of the 32-bit family (flag 1, fn the failing operation and
// its operands as passed, out its result slot): in state 0 it converts the
// live set, repoints the table at the long family and leaves the exact result
// in *out. With flag 0 (other arguments 0) it is the request to switch now.
void arith_overflow_func(int flag, rat_binop fn, int32_t a0, int32_t a1, int32_t b0, int32_t b1,
                         RAT *out);

// Long numbers from here on, whatever the state (option l, the cone
// reduction): the immediate switch unless long arithmetic is active already.
void switch_to_long();

// Back to 32-bit arithmetic when every value of ar1 .. ar6 fits: 1 then (the
// table points at the 32-bit family, mp_state is 0), 0 with nothing changed
// otherwise. Outside long arithmetic it returns 1 and changes nothing.
int return_from_mp();
// In-place conversion of n slots from 32-bit to long form, and back (the
// latter without a fit test; zero becomes 0/1).
void RAT_to_L_RAT(RAT *slots, int n);
void L_RAT_to_RAT(RAT *slots, int n);
// 1 when all n long slots fit 32 bits (one word each, below 2^31), else 0.
int vals_lt_MAXINT(const RAT *slots, int n);

}  // namespace tuvex
