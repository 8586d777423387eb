/*
 * Checks arithmetic on long RAT slots against exact GMP rationals. A slot's num and den either
 * hold a small integer directly or lead to a larger value, and num is also expected to carry the
 * value's sign. Each test switches to long arithmetic with start_long, stores its values in the
 * work array with fill, runs operations on the slots and reads them back with big_value, while
 * headers_match checks the signs. Slots are filled anew after each start_long, and none from
 * before it is read again.
 */
#include <testthat.h>

#include <string>
#include <vector>

#include "arith/longrat.h"
#include "arith/precision.h"
#include "engine/rowstore.h"
#include "entry/state.h"
#include "tests/exact.h"

using namespace tuvex;
using namespace exact;

namespace {

// Goes through the integer setup first and calls arith_overflow_func last, with null arrays and
// zero counts, so the call is given no existing rows. It has to run before fill, because fill
// stores long values.
void start_long() {
    initialize();
    set_I_functions();
    mp_state = 0;
    arith_overflow_func(0, nullptr, 0, 0, 0, 0, nullptr);
}

// n long slots of ar1 holding the values.
RAT *fill(Work_arrays &cs, const std::vector<Frac> &values) {
    int n = static_cast<int>(values.size());
    cs.ar1 = RATallo(nullptr, 0, n);
    // nel_ar1 is kept equal to the number of slots, so that cs describes the array it holds.
    cs.nel_ar1 = n;
    for (int i = 0; i < n; i++) long_store(&cs.ar1[i], values[i].get_mpq_t());
    return cs.ar1;
}

// Whether the header of every slot has the sign of its value.
bool headers_match(const RAT *x, int n) {
    for (int i = 0; i < n; i++) {
        // A num of 0 is taken as zero without reading the value. A non-zero value behind a zero
        // header therefore passes here and has to be caught by a big_value comparison.
        int s = x[i].num == 0 ? 0 : sgn(big_value(x[i]));
        if ((x[i].num > 0) - (x[i].num < 0) != s) return false;
    }
    return true;
}

// An integer of either sign within a few units of 2^bits, or any below it.
mpz_class near_power(Source &src, int bits) {
    // The power branch gives 2^bits - 2 to 2^bits + 2, so both sides of a size limit are hit. The
    // mpz_class conversions are needed because gmpxx arithmetic yields expression types, which
    // would differ between the two branches.
    mpz_class z = src.below(2) ? mpz_class(src.integer(bits)) : mpz_class(mpz_class(1) << bits) + src.below(5) - 2;
    return src.below(2) ? mpz_class(-z) : z;
}

// |vn| * p + vp * n made primitive, the reference of the row combination.
std::vector<Frac> combined(const Frac &vp, const std::vector<Frac> &p, const Frac &vn, const std::vector<Frac> &n) {
    std::vector<mpz_class> t;
    // Starting at 0 works because gcd(0, x) is |x|, so the first non-zero sum sets g and zero sums
    // leave it alone.
    mpz_class g = 0;
    for (size_t i = 0; i < p.size(); i++) {
        // The conversion to mpz_class drops any fraction, so the inputs must be integers. With vp
        // = 2, vn = -4, p = {3, 1} and n = {6, 0} the sums are 24 and 4, and dividing by their gcd
        // 4 gives {6, 1}.
        t.push_back(mpz_class(abs(vn) * p[i] + vp * n[i]));
        mpz_gcd(g.get_mpz_t(), g.get_mpz_t(), t.back().get_mpz_t());
    }
    std::vector<Frac> out;
    // g stays 0 only when every sum is 0; the test then avoids a division by zero and returns a
    // zero row.
    for (const mpz_class &x : t) out.push_back(g == 0 ? Frac(0) : Frac(mpz_class(x / g)));
    return out;
}

}  // namespace

context("long slot forms") {
    test_that("each integer takes the form of its size and keeps its value") {
        Work_arrays cs;
        struct Case {
            const char *value;
            bool in_slot;  // small: the value is num itself, with den 0
            int bits;
        };
        // -2147483648 would fit a 32-bit int but is expected outside the slot. The small form is
        // symmetric, up to 2147483647 either way, so negating a small value gives a small value
        // again.
        const Case cases[] = {
            {"1", true, 1},
            {"-1", true, 1},
            {"2147483647", true, 31},
            {"-2147483647", true, 31},
            {"2147483648", false, 32},
            {"-2147483648", false, 32},
            {"4294967296", false, 33},            // a low word of 0: in the pool
            {"4294967297", false, 33},
            {"-13835058055282163712", false, 64}, // 3 * 2^62
            {"4611686018427387903", false, 62},   // 2^62 - 1, the largest inline magnitude
            {"4611686018427387904", false, 63},   // 2^62
            {"-4611686014132420608", false, 62},  // (2^30 - 1) * 2^32: low word 0
            {"340282366920938463463374607431768211457", false, 129},
        };
        for (const Case &c : cases) {
            CATCH_INFO(c.value);
            start_long();
            const Frac v{mpz_class(c.value)};
            // stored, and reached by arithmetic: (v + 1) - 1 and v * 1
            RAT *x = fill(cs, {v, Frac(1), 0, 0});
            L_RAT_add(x[0].num, x[0].den, x[1].num, x[1].den, &x[2]);
            // The sum may have left the form of v: 2147483647 + 1 no longer fits the slot, and
            // 2^62 - 1 passes the inline limit. Subtracting 1 must bring back the smaller form,
            // not just the value. The result also overwrites its own operand.
            L_RAT_sub(x[2].num, x[2].den, x[1].num, x[1].den, &x[2]);
            L_RAT_mul(x[0].num, x[0].den, x[1].num, x[1].den, &x[3]);
            CATCH_CHECK((big_value(x[0]) == v && big_value(x[2]) == v && big_value(x[3]) == v));
            CATCH_CHECK(headers_match(x, 4));
            CATCH_CHECK(((x[0].den == 0 && x[0].num == mpz_class(c.value).get_si()) == c.in_slot));
            // den is held to 0 only for values kept in the slot. For the others it is compared
            // with itself, which leaves it open.
            CATCH_CHECK((x[2].num == x[0].num && x[2].den == (c.in_slot ? 0 : x[2].den)));
            CATCH_CHECK((rat_bits(x[0]) == c.bits && rat_bits(x[2]) == c.bits));
            CATCH_CHECK(long_fits_int(x[0]) == c.in_slot);
            CATCH_CHECK((rat_compare(x[0], x[2]) == 0 && rat_compare(x[0], x[1]) == (v > 1 ? 1 : v < 1 ? -1 : 0)));
            rat_negate(&x[2]);
            CATCH_CHECK((big_value(x[2]) == -v && headers_match(x, 4)));
        }
    }

    test_that("each fraction keeps its value in either form, across the word size of its parts") {
        // Fractions whose parts fit a machine word each are held in two words,
        // the others by GMP; arithmetic moves values between the forms.
        Work_arrays cs;
        // gmpxx does not reduce a fraction read from text, so each entry is written in lowest
        // terms with a positive denominator. The comparisons with v below depend on that.
        const char *cases[] = {
            "1/3", "-2147483647/2147483646", "-4294967297/3",
            "18446744073709551615/2", "-3/18446744073709551614",  // parts of 2^64 - 1 and 2^64 - 2
            "18446744073709551616/3", "-3/18446744073709551617",  // 2^64 and 2^64 + 1: GMP
            "340282366920938463463374607431768211457/18446744073709551615",
        };
        for (const char *c : cases) {
            CATCH_INFO(c);
            start_long();
            const Frac v{c};
            const Frac w = v * v;  // crosses the word size for most cases
            RAT *x = fill(cs, {v, Frac(1), 0, 0, 0});
            L_RAT_mul(x[0].num, x[0].den, x[0].num, x[0].den, &x[2]);
            L_RAT_add(x[2].num, x[2].den, x[1].num, x[1].den, &x[3]);
            L_RAT_sub(x[3].num, x[3].den, x[1].num, x[1].den, &x[3]);
            L_RAT_assign(&x[4], &x[0]);
            CATCH_CHECK((big_value(x[0]) == v && big_value(x[2]) == w && big_value(x[3]) == w && big_value(x[4]) == v));
            CATCH_CHECK(headers_match(x, 5));
            // The size of a fraction is that of its longer part: 1/3 has 2 bits, from the
            // denominator.
            const int bits = static_cast<int>(std::max(mpz_sizeinbase(v.get_num_mpz_t(), 2), mpz_sizeinbase(v.get_den_mpz_t(), 2)));
            CATCH_CHECK((rat_bits(x[0]) == bits && rat_bits(x[4]) == bits));
            CATCH_CHECK(long_fits_int(x[0]) == (abs(v.get_num()) <= 2147483647 && v.get_den() <= 2147483647));
            CATCH_CHECK((rat_compare(x[0], x[4]) == 0 && rat_compare(x[2], x[0]) == (w > v ? 1 : w < v ? -1 : 0)));
            // GMP's get_d truncates, so a correctly rounded result may differ in the last bit. The
            // tolerance is relative because the cases range from tiny fractions to about 2^64.
            CATCH_CHECK(std::abs(rat_to_double(x[0]) - v.get_d()) <= 1e-15 * std::abs(v.get_d()));
            // x[4] was assigned from x[0], so negating it must not reach x[0].
            rat_negate(&x[4]);
            CATCH_CHECK((big_value(x[4]) == -v && big_value(x[0]) == v && headers_match(x, 5)));
        }
    }

    test_that("the row combination is the primitive part of the weighted sum") {
        Work_arrays cs;
        Source src(1515);
        // 62 and 63 bits lie on either side of the inline limit; 100 and 300 bits need several
        // limbs.
        const int sizes[] = {8, 40, 62, 63, 100, 300};
        bool ok = true;
        for (int round = 0; round < 400 && ok; round++) {
            start_long();
            const int R = 1 + src.below(8);
            // A common factor in the weights or in every entry now and then.
            const mpz_class common = src.below(3) == 0 ? mpz_class(abs(near_power(src, sizes[src.below(6)])) + 1) : mpz_class(1);
            // The weights ask for a non-zero value, since both signs below depend on it. Row
            // entries are 0 about one time in four, and a 0 that near_power happens to return is
            // replaced by 1.
            auto entry = [&](bool nonzero) {
                if (!nonzero && src.below(4) == 0) return Frac(0);
                mpz_class z = near_power(src, sizes[src.below(6)]);
                return Frac(mpz_class((z == 0 ? mpz_class(1) : z) * common));
            };
            // One weight is positive and the other negative, so |vn| * vp + vp * vn = 0: the
            // combination cancels the column the weights come from.
            const Frac vp = abs(entry(true)), vn = -abs(entry(true));
            std::vector<Frac> values = {vp, vn}, p, n;
            for (int i = 0; i < R; i++) p.push_back(entry(false)), n.push_back(entry(false));
            values.insert(values.end(), p.begin(), p.end());
            values.insert(values.end(), n.begin(), n.end());
            for (int i = 0; i < R; i++) values.push_back(src.below(2) ? Frac(0) : src.rational(200));  // old values of out
            RAT *x = fill(cs, values);
            // The slots are vp, vn, then R entries each of p, n and the result. With R = 3, p
            // starts at 2, n at 5 and the result at 8.
            L_RAT_row_combine(x[0], x + 2, x[1], x + 2 + R, x + 2 + 2 * R, R);
            const std::vector<Frac> want = combined(vp, p, vn, n);
            for (int i = 0; i < R; i++) ok = ok && big_value(x[2 + 2 * R + i]) == want[i];
            // Both source rows must come out unchanged.
            for (int i = 0; i < R; i++) ok = ok && big_value(x[2 + i]) == p[i] && big_value(x[2 + R + i]) == n[i];
            ok = ok && headers_match(x, 2 + 3 * R);
            if (!ok) CATCH_INFO("round " << round);
        }
        CATCH_CHECK(ok);
    }

    test_that("a row move exchanges the values of two rows without copying them") {
        Work_arrays cs;
        start_long();
        const Frac big("123456789012345678901234567890"), half = frac(1, 2);
        RAT *x = fill(cs, {big, 7, half, 0, 5, Frac(-big)});
        // Taken before the move, so that the check below can tell a moved value from a copy of
        // equal content.
        const uint32_t handle = lrat_handle(x[0]);
        L_RAT_row_move(x, x + 3, 3);
        CATCH_CHECK((big_value(x[3]) == big && big_value(x[4]) == 7 && big_value(x[5]) == half));
        // The old contents of the target come back in the source row, including its zero.
        CATCH_CHECK((big_value(x[0]) == 0 && big_value(x[1]) == 5 && big_value(x[2]) == -big));
        CATCH_CHECK(lrat_handle(x[3]) == handle);
        L_RAT_assign(&x[0], &x[3]);  // the values stay owned once: a change of one leaves the other
        L_RAT_mul(x[3].num, x[3].den, x[4].num, x[4].den, &x[3]);
        CATCH_CHECK((big_value(x[0]) == big && big_value(x[3]) == big * 7 && headers_match(x, 6)));
    }
}

context("long rationals") {
    test_that("random operands of any size agree with GMP, operands aliased or not") {
        Work_arrays cs;
        Source src(4242);
        bool ok = true;
        for (int round = 0; round < 3000 && ok; round++) {
            start_long();
            // The three sizes take turns: values of 20 bits, of a few limbs, and of dozens of
            // limbs.
            int max_bits = round % 3 == 0 ? 20 : round % 3 == 1 ? 200 : 3000;
            Frac a = src.below(8) == 0 ? Frac(0) : src.rational(max_bits);
            // Using a again for b makes a - b cancel to exactly zero in some rounds.
            Frac b = src.below(8) == 0 ? Frac(0) : src.below(6) == 0 ? a : src.rational(max_bits);
            int op = src.below(3);
            rat_binop f = op == 0 ? L_RAT_add : op == 1 ? L_RAT_sub : L_RAT_mul;
            Frac want = op == 0 ? Frac(a + b) : op == 1 ? Frac(a - b) : Frac(a * b);
            RAT *x = fill(cs, {a, b, src.rational(40)});
            int target = src.below(3);  // into a, into b, or into a third slot with a value of its own
            f(x[0].num, x[0].den, x[1].num, x[1].den, &x[target]);
            ok = big_value(x[target]) == want && headers_match(x, 3);
            // An operand that is not the target must keep its value.
            if (target != 0) ok = ok && big_value(x[0]) == a;
            if (target != 1) ok = ok && big_value(x[1]) == b;
            if (!ok) CATCH_INFO("round " << round << " op " << op << " target " << target);
        }
        CATCH_CHECK(ok);
    }

    test_that("assignment copies deeply and zero releases the value") {
        Work_arrays cs;
        start_long();
        RAT *x = fill(cs, {frac(3, 4), Frac("123456789012345678901234567890/7"), Frac(0)});
        L_RAT_assign(&x[2], &x[1]);
        // The handles must differ, or the multiplication into x[1] on the next line would change
        // x[2] as well.
        CATCH_CHECK(lrat_handle(x[2]) != lrat_handle(x[1]));
        L_RAT_mul(x[1].num, x[1].den, x[0].num, x[0].den, &x[1]);
        CATCH_CHECK(big_value(x[2]) == Frac("123456789012345678901234567890/7"));
        // Both operands and the target are one slot. The result must be the header {0, 1}: zero
        // has den 1, unlike the other small integers, whose den is 0.
        L_RAT_sub(x[2].num, x[2].den, x[2].num, x[2].den, &x[2]);
        CATCH_CHECK((x[2].num == 0 && x[2].den == 1));
        L_RAT_sub(x[2].num, x[2].den, x[0].num, x[0].den, &x[2]);  // 0 - x
        CATCH_CHECK((big_value(x[2]) == frac(-3, 4) && x[2].num < 0));
    }

    test_that("row_prim scales by the factor or makes the row primitive") {
        Work_arrays cs;
        struct Case {
            const char *name;
            std::vector<Frac> row;
            int factor;  // an entry of the row, or -1 for a primitive row
            std::vector<Frac> want;
        };
        const Frac huge("170141183460469231731687303715884105727");  // 2^127 - 1, a prime
        // A primitive row here may keep fractions. The wanted rows equal the input times the gcd
        // of the denominators over the gcd of the numerators: {2/3, 4/9} times 3/2 is {1, 2/3}.
        // Scaling by an entry divides by its absolute value, so {-3, 6} gives {-1, 2} and no sign
        // flips.
        const Case cases[] = {
            {"integers", {4, -6, 0, 8}, -1, {2, -3, 0, 4}},
            {"denominators", {frac(1, 2), frac(3, 4)}, -1, {1, frac(3, 2)}},
            {"both", {frac(2, 3), frac(4, 9)}, -1, {1, frac(2, 3)}},
            {"all zero", {0, 0}, -1, {0, 0}},
            {"big common factor", {huge * 6, huge * -4, 0}, -1, {3, -2, 0}},
            {"by a negative entry", {-3, 6}, 0, {-1, 2}},
            {"by a big entry", {huge, Frac(huge * huge), frac(1, 3)}, 0, {1, huge, Frac(Frac(1, 3) / huge)}},
        };
        for (const Case &c : cases) {
            CATCH_INFO(c.name);
            start_long();
            int n = static_cast<int>(c.row.size());
            RAT *x = fill(cs, c.row);
            RAT zero = {0, 1};
            // The factor may be a slot of the very row being overwritten, so this also checks that
            // its value is not lost once that entry has become 1 or -1.
            L_RAT_row_prim(x, x, c.factor < 0 ? &zero : &x[c.factor], n);
            bool ok = headers_match(x, n);
            for (int i = 0; i < n; i++) ok = ok && big_value(x[i]) == c.want[i];
            CATCH_CHECK(ok);
        }
    }

    test_that("fit_row gives a divided row's values limbs of their own size") {
        Work_arrays cs;
        start_long();
        // Installed before the row is filled, so that total_size follows the limbs of its values
        // from the start.
        install_gmp_allocators();
        const Frac huge("170141183460469231731687303715884105727");  // 2^127 - 1
        const Frac x = huge * 5 + 2, y = -(huge * 7 + 4);               // coprime, 130 bits: 3 limbs
        const Frac g = huge * huge;                                     // 254 bits
        // g * x and g * y have about 384 bits, or 6 limbs. Dividing out g leaves 3 limbs of
        // content, but the allocations can still be as wide as before.
        RAT *row = fill(cs, {Frac(g * x), Frac(g * y), 0});
        RAT zero = {0, 1};
        L_RAT_row_prim(row, row, &zero, 3);
        const long divided = total_size;
        L_RAT_fit_row(row, 3);
        const long fitted = total_size;
        // A second fit finds nothing left to trim, so total_size must not move.
        L_RAT_fit_row(row, 3);
        const bool same = big_value(row[0]) == x && big_value(row[1]) == y && row[2].num == 0 && headers_match(row, 3);
        // The values were read and compared above, so the checks themselves run with the usual
        // allocators back in place.
        restore_gmp_allocators();
        CATCH_CHECK(same);
        CATCH_CHECK(fitted < divided);
        CATCH_CHECK(total_size == fitted);
    }

    test_that("L_RAT_dot and a prepared column give the sum of the products") {
        Work_arrays cs;
        Source src(77);
        bool ok = true;
        for (int round = 0; round < 900 && ok; round++) {
            start_long();
            int n = 1 + src.below(9);
            // Integers whose products and sums cross 64, 128 and 192 bits;
            // rationals; a column of up to two limbs against inline
            // multipliers, the prepared column's own arithmetic.
            const int kind = round % 3;
            const int sizes[] = {30, 62, 63, 100, 127, 128, 150};
            std::vector<Frac> v;
            // The first n values are the column and the next n the multipliers. Two slots then
            // take the results, and the last is a spare whose header is checked too. The result
            // slots start with old values that must be replaced.
            for (int i = 0; i < 2 * n + 3; i++) {
                if (src.below(5) == 0) v.push_back(Frac(0));
                else if (kind == 0) v.push_back(Frac(near_power(src, sizes[src.below(7)])));
                else if (kind == 1) v.push_back(src.rational(src.below(2) ? 30 : 150));
                else v.push_back(Frac(near_power(src, sizes[i < n ? src.below(6) : src.below(2)])));
            }
            RAT *x = fill(cs, v);
            std::vector<int> pos;
            Frac want = 0;
            for (int i = 0; i < n; i++)
                if (src.below(4) != 0) {
                    // About a quarter of the positions are left out, and pos can even be empty, in
                    // which case both results must be 0.
                    pos.push_back(i);
                    want += v[i] * v[n + i];
                }
            L_RAT_dot(x, x + n, pos.data(), static_cast<int>(pos.size()), &x[2 * n]);
            Long_column column;
            // prepare reads the column at the listed positions; dot is then given only the start
            // of the multipliers and must pair each with the same position.
            column.prepare(x, pos.data(), static_cast<int>(pos.size()));
            column.dot(x + n, &x[2 * n + 1]);
            ok = big_value(x[2 * n]) == want && big_value(x[2 * n + 1]) == want && headers_match(x, 2 * n + 3);
        }
        CATCH_CHECK(ok);
    }

    test_that("a system's rows take the lcm of their denominators only where that is smaller") {
        // Column c of R = 3 rows, slots c * 3 .. c * 3 + 2. Rows that share a
        // denominator (as after Gaussian elimination) are scaled by it; rows
        // whose denominators differ from column to column are not, since each
        // column's own lcm then adds fewer bits.
        struct Case {
            const char *name;
            bool shared;
        };
        for (const Case c : {Case{"shared per row", true}, Case{"different per column", false}}) {
            Work_arrays cs;
            start_long();
            Source src(5);
            const int R = 3, L = 40;
            // The shared denominators are small, one limb and just over two limbs long, so one
            // factor per row has to work at each of these sizes.
            const mpz_class row_den[R] = {mpz_class("1000000000000000003"), 7,
                                          mpz_class("340282366920938463463374607431768211507")};
            std::vector<Frac> v;
            for (int col = 0; col < L; col++)
                for (int j = 0; j < R; j++) {
                    // In the unshared case the denominators before reduction are simply 1 to 120:
                    // row 1 of column 2 sits in slot 2 * 3 + 1 = 7 and gets 8.
                    const mpz_class d = c.shared ? row_den[j] : mpz_class(1 + col * R + j);
                    Frac x(src.integer(60), d);
                    x.canonicalize();
                    v.push_back(x);
                }
            RAT *x = fill(cs, v);
            const bool scaled = L_RAT_scale_system_rows(x, R, L);
            CATCH_CHECK(scaled == c.shared);
            // Each row is a positive multiple of itself: one factor per row,
            // and every entry integral when the rows were scaled.
            bool ok = true;
            for (int j = 0; j < R; j++) {
                Frac factor = 0;
                for (int col = 0; col < L; col++) {
                    const Frac before = v[static_cast<size_t>(col * R + j)], after = big_value(x[col * R + j]);
                    if (before == 0) {
                        ok = ok && after == 0;
                        continue;
                    }
                    // The first non-zero entry of a row fixes its factor, and the later entries
                    // must agree with it. Zeros say nothing about the factor and are skipped
                    // above.
                    if (factor == 0) factor = after / before;
                    ok = ok && factor > 0 && after == factor * before && (!scaled || after.get_den() == 1);
                }
                // Without scaling the rows must be left exactly as they were, not merely
                // proportional.
                ok = ok && (scaled || factor == 1);
            }
            // Compares strings instead of a flag so that a failure prints the name of the case.
            CATCH_CHECK(std::string(ok ? "" : c.name) == "");
        }
    }

    test_that("decimal text, bit sizes, comparison and the 32-bit fit of a slot") {
        Work_arrays cs;
        start_long();
        RAT *x = fill(cs, {Frac("-98765432109876543210/3"), frac(2147483647, 2147483646), frac(2147483648LL, 1), 0});
        CATCH_CHECK(rat_decimal(x[0], true) == "-98765432109876543210");
        // true selects the numerator and false the denominator; a zero slot reads as 0 over 1.
        CATCH_CHECK(rat_decimal(x[0], false) == "3");
        CATCH_CHECK((rat_decimal(x[3], true) == "0" && rat_decimal(x[3], false) == "1"));
        CATCH_CHECK((rat_fits_int(x[1]) && !rat_fits_int(x[2]) && rat_fits_int(x[3])));
        CATCH_CHECK((rat_as_int(x[1]).num == 2147483647 && rat_as_int(x[1]).den == 2147483646));
        // 2147483648 needs 32 bits and just misses the int range, both parts of x[1] take 31 bits,
        // and zero counts as 0 bits.
        CATCH_CHECK((rat_bits(x[2]) == 32 && rat_bits(x[1]) == 31 && rat_bits(x[3]) == 0));
        CATCH_CHECK((rat_compare(x[0], x[3]) == -1 && rat_compare(x[2], x[1]) == 1 && rat_compare(x[3], x[3]) == 0));
    }

    test_that("comparison agrees with GMP's for values of one limb and beyond") {
        // Pairs of one sign whose cross products cross 64 and 128 bits, equal
        // values, and values whose cross products differ by one.
        Work_arrays cs;
        Source src(31);
        bool ok = true;
        for (int round = 0; round < 600 && ok; round++) {
            start_long();
            const int bits[] = {20, 40, 63, 64, 65, 120};
            Frac a = src.rational(bits[src.below(6)]), b = src.rational(bits[src.below(6)]);
            if (round % 5 == 0) b = a;
            if (round % 5 == 1) {
                // n / d against (n (d + 1) + 1) / (d (d + 1)): cross products one apart
                mpz_class n = src.integer(62), d = abs(src.integer(62)) + 2;
                // b exceeds a by exactly 1 / (d * (d + 1)): with n = 3 and d = 4, a is 3/4 and b
                // is 16/20 = 4/5, 1/20 apart. A comparison through rounded values would miss such
                // a gap for large d.
                a = Frac(n, d), b = Frac(n * (d + 1) + 1, d * (d + 1));
                a.canonicalize(), b.canonicalize();
            }
            // Gives b the sign of a in every other round, so that the sign alone does not settle
            // the comparison; if a is 0, b becomes non-negative.
            if (round % 2 == 0) b = abs(b) * (sgn(a) != 0 ? sgn(a) : 1);
            RAT *x = fill(cs, {a, b});
            // cmp promises only the sign of its result, while rat_compare is held to exactly -1, 0
            // or 1, and to the opposite when the operands are swapped.
            const int want = cmp(a, b) < 0 ? -1 : (cmp(a, b) > 0 ? 1 : 0);
            ok = rat_compare(x[0], x[1]) == want && rat_compare(x[1], x[0]) == -want;
        }
        CATCH_CHECK(ok);
    }

    test_that("a value beyond the memory limit ends the call, and the next call works") {
        Work_arrays cs;
        start_long();
        RAT *x = fill(cs, {Frac(mpz_class(1) << 4000), 0});
        size_t saved = memory_limit;
        memory_limit = static_cast<size_t>(total_size) + 4096;
        install_gmp_allocators();
        bool refused = false;
        try {
            // Each squaring doubles the exponent: 2^8000, 2^16000, 2^32000, 2^64000. The limbs of
            // the last take 8000 bytes against a margin of 4096, so the limit is reached well
            // within ten rounds.
            for (int i = 0; i < 10; i++) L_RAT_mul(x[0].num, x[0].den, x[0].num, x[0].den, &x[0]);
        } catch (const std::bad_alloc &) {
            refused = true;
        }
        // The allocators and the limit are put back before any check runs, so reporting a result
        // does not depend on the lowered limit.
        restore_gmp_allocators();
        memory_limit = saved;
        CATCH_CHECK(refused);
        // The slot keeps the last power of 2 it reached, on limbs of its own.
        const mpz_class last = big_value(x[0]).get_num();
        // A popcount of 1 means a power of two. The refused product must leave the slot with the
        // value from before that multiplication, neither partly written nor emptied.
        CATCH_CHECK((mpz_popcount(last.get_mpz_t()) == 1 && last >= mpz_class(1) << 4000));
        // A fresh start after the refusal must give working slots again, shown by (5/7)^2 = 25/49.
        start_long();
        x = fill(cs, {frac(5, 7)});
        L_RAT_mul(x[0].num, x[0].den, x[0].num, x[0].den, &x[0]);
        CATCH_CHECK(big_value(x[0]) == frac(25, 49));
    }
}
