// Exact reference values for the arithmetic tests: GMP's own rationals
// (gmpxx), which the long family must agree with, and a seeded source of
// random operands.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <random>

#include "arith/longrat.h"
#include "arith/rational.h"

namespace exact {

using Frac = mpq_class;

inline Frac frac(int64_t num, int64_t den) {
    Frac f(mpz_class(static_cast<long>(num)), mpz_class(static_cast<long>(den)));
    f.canonicalize();
    return f;
}

// The value of a 32-bit slot and of a long slot.
inline Frac short_value(const tuvex::RAT &x) { return frac(x.num, x.den); }
inline Frac big_value(const tuvex::RAT &x) {
    if (x.num == 0) return Frac(0);
    const tuvex::Long_view v(x);
    return Frac(mpz_class(v.num()), mpz_class(v.den()));
}

// A fresh long slot holding v.
inline tuvex::RAT long_slot(const Frac &v) {
    tuvex::RAT x = {0, 1};
    tuvex::long_store(&x, v.get_mpq_t());
    return x;
}

// Bits of the larger of |numerator| and denominator.
inline size_t bits(const Frac &v) {
    size_t a = mpz_sizeinbase(v.get_num_mpz_t(), 2), b = mpz_sizeinbase(v.get_den_mpz_t(), 2);
    return a > b ? a : b;
}

// Seeded random numbers.
struct Source {
    std::mt19937_64 rng;
    explicit Source(uint64_t seed) : rng(seed) {}
    int below(int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); }
    // A random integer of up to `bits` bits, either sign.
    mpz_class integer(int max_bits) {
        int b = below(max_bits + 1);
        mpz_class z = 0;
        for (int i = 0; i < b; i += 32) z = (z << 32) + static_cast<unsigned long>(rng() & 0xffffffffu);
        if (b > 0) z = z % (mpz_class(1) << b);
        return below(2) ? mpz_class(-z) : z;
    }
    // A random rational with parts of up to `bits` bits.
    Frac rational(int max_bits) {
        mpz_class d = integer(max_bits);
        if (d < 0) d = -d;
        Frac f(integer(max_bits), d + 1);
        f.canonicalize();
        return f;
    }
};

}  // namespace exact
