/*
 * Checks how list rows become result lists, and how the integer matrices in those lists hold,
 * widen and print rational values. Rows and mark bits are placed in the list elements of a call
 * state, write_ieq_file or write_poi_file turns them into cs.IEQPOI, and the tests compare its
 * items by shape and column-major content. Numerators and denominators sit in neighbouring items
 * until join_rationals merges them. Tests that need values beyond 32 bits switch the arithmetic
 * with arith_overflow_func and must undo that at the end, since the state is global. The last test
 * compares the text lines written by one thread and by three.
 */
#include <testthat.h>

#include <gmpxx.h>

#include <string>
#include <vector>

#include "arith/precision.h"
#include "engine/rowstore.h"
#include "engine/workers.h"
#include "entry/state.h"
#include "rlists/lists.h"
#include "tests/test_support.h"

using namespace tuvex;
using tuvex_test::q;

namespace {

// The shape and the column-major content of a matrix element.
bool matrix_is(const Value &m, int nrow, int ncol, const std::vector<int> &column_major) {
    // Only the ints are compared, not the kind, so logical matrices pass through here too and a
    // test that cares checks the kind itself.
    return m.matrix && m.nrow == nrow && m.ncol == ncol && m.ints == column_major;
}

// The decimal texts of the cells of an integer or long integer matrix, column-major.
std::vector<std::string> texts(const Value &m) {
    std::vector<std::string> out(static_cast<size_t>(m.nrow) * m.ncol);
    // Cell k lies in row k % nrow and column k / nrow; append_cell adds to a string, so each cell
    // gets an empty one of its own.
    for (size_t k = 0; k < out.size(); k++) m.append_cell(out[k], k);
    return out;
}

// Gives list element el a mark area of nwords 32-bit words and sets the listed bits in it. The
// words are cleared first because domark is only used to add bits; a bit b needs b < 32 * nwords,
// so bit 33 takes two words.
void set_mark_bits(Engine_state &cs, int el, int nwords, const std::vector<int> &bits) {
    uint32_t *mark = nullptr;
    allo_list(cs, el, &mark, nwords);
    for (int w = 0; w < nwords; w++) mark[w] = 0;
    for (int b : bits) domark(mark, b);
}

}  // namespace

context("result lists") {
    test_that("write_ieq_file spreads mapped rows, adds the valid point with T and incidence with v") {
        Call_state cs;
        initialize();
        cs.dim = 3;
        cs.ar6 = RATallo(nullptr, 0, 3);
        // ar6[1] is not assigned below, yet the valid point is expected to read 0/1 there.
        cs.nel_ar6 = 3;
        cs.ar6[0] = q(1, 2);
        cs.ar6[2] = q(-4);
        // list element 0: an equation over x2 only; 1 and 2: inequalities of full width
        tuvex_test::list_rows(cs, {{q(5), q(7), q(0), q(0)}, {q(1), q(2), q(3), q(4)}, {q(-1), q(0), q(1, 3), q(9)}}, 4);
        set_mark_bits(cs, 1, 2, {0, 33});
        set_mark_bits(cs, 2, 2, {1});
        // Column 0 of the short equation row goes to column 1 of the full row. The row (5, 7) thus
        // spreads to (0, 5, 0, 7), with the right-hand side in the last column.
        const int eq_map[] = {1};
        cs.points = 35;
        cs.option = OPT_T | OPT_v;
        tuvex_test::LogCapture log;
        write_ieq_file(cs, "out", 0, 1, 0, 2, eq_map, 2, 1, 4, nullptr);
        const Value &l = cs.IEQPOI;
        CATCH_CHECK((l.items.size() == 8 && l.items[0].ints == std::vector<int>{0}));
        CATCH_CHECK(matrix_is(l.items[1], 1, 3, {1, 0, -4}));
        CATCH_CHECK(matrix_is(l.items[2], 1, 3, {2, 1, 1}));
        CATCH_CHECK(matrix_is(l.items[3], 1, 4, {0, 5, 0, 7}));
        CATCH_CHECK(matrix_is(l.items[4], 1, 4, {1, 1, 1, 1}));
        // Read by rows this is (1, 2, 3, 4) and (-1, 0, 1, 9); the 1 in the second row is the
        // numerator of 1/3, whose 3 appears in the next matrix.
        CATCH_CHECK(matrix_is(l.items[5], 2, 4, {1, -1, 2, 0, 3, 1, 4, 9}));
        CATCH_CHECK(matrix_is(l.items[6], 2, 4, {1, 1, 1, 1, 1, 3, 1, 1}));
        // Two inequalities by 35 points, column-major, so inequality r and point p meet at index r
        // + 2 * p.
        std::vector<int> incidence(2 * 35, 0);
        incidence[0] = incidence[2 * 33] = 1;  // inequality 0: points 0 and 33
        incidence[1 + 2 * 1] = 1;              // inequality 1: point 1
        CATCH_CHECK(l.items[7].kind == Value::Kind::logicals);
        CATCH_CHECK(matrix_is(l.items[7], 2, 35, incidence));
        CATCH_CHECK(log.text() == "output written to file out.ieq\n\n");

        cs.option = 0;
        write_ieq_file(cs, "out", 0, 0, 0, 4, nullptr, 0, 0, 4, nullptr);
        CATCH_CHECK((cs.IEQPOI.items[1].is_null() && cs.IEQPOI.items[2].is_null() && cs.IEQPOI.items[7].is_null()));
        // With no rows to write, the equation and inequality matrices still exist with 0 rows and
        // 4 columns, unlike the optional items, which are null.
        CATCH_CHECK((matrix_is(cs.IEQPOI.items[3], 0, 4, {}) && matrix_is(cs.IEQPOI.items[6], 0, 4, {})));
    }

    test_that("write_poi_file gives lines as two opposite directions, then cone- and conv-points") {
        Call_state cs;
        initialize();
        // element 0 a line, 1 a cone-point, 2 and 3 conv-points; a fourth value is not taken
        tuvex_test::list_rows(cs, {{q(1), q(-2, 3), q(99)}, {q(0), q(1), q(99)}, {q(5), q(6), q(1)}, {q(7, 2), q(0), q(1)}},
                              3);
        // The line is written out a second time negated; this copy shows that the negation does
        // not reach the stored row.
        std::vector<RAT> line_before = tuvex_test::list_row(cs, 0, 3);
        set_mark_bits(cs, 0, 1, {0, 2});
        set_mark_bits(cs, 1, 1, {1, 3});  // bit 3 lies beyond points - 1 and is not reported
        cs.ineq = 2;
        cs.points = 4;
        cs.option = OPT_v;
        // After the dimension 2 the arguments come in pairs of count and first element: one line
        // from 0, one cone-point from 1, two conv-points from 2.
        write_poi_file(cs, "out", 0, 2, 1, 0, 1, 1, 2, 2);
        const Value &l = cs.IEQPOI;
        CATCH_CHECK((l.items.size() == 6 && l.items[0].ints == std::vector<int>{1}));
        // The rows are the line (1, -2/3), its opposite (-1, 2/3) and the cone-point (0, 1), with
        // the denominators in the next item.
        CATCH_CHECK(matrix_is(l.items[1], 3, 2, {1, -1, 0, -2, 2, 1}));
        CATCH_CHECK(matrix_is(l.items[2], 3, 2, {1, 1, 1, 3, 3, 1}));
        CATCH_CHECK(matrix_is(l.items[3], 2, 2, {5, 7, 6, 0}));
        CATCH_CHECK(matrix_is(l.items[4], 2, 2, {1, 2, 1, 1}));
        // Element 0 has bits 0 and 2 and gives the row 1, 0, 1; element 1 gives 0, 1, 0. The line
        // takes one row here, although it fills two rows of the matrix of directions.
        CATCH_CHECK(matrix_is(l.items[5], 2, 3, {1, 0, 0, 1, 1, 0}));
        CATCH_CHECK(tuvex_test::list_row(cs, 0, 3) == line_before);  // the list rows stay as they were

        cs.option = 0;
        write_poi_file(cs, "out", 0, 2, 0, 0, 0, 0, 1, 2);
        CATCH_CHECK((cs.IEQPOI.items[1].is_null() && cs.IEQPOI.items[2].is_null() && cs.IEQPOI.items[5].is_null()));
        CATCH_CHECK(matrix_is(cs.IEQPOI.items[3], 1, 2, {5, 6}));
    }

    test_that("the door joins each numerator/denominator pair, nested ones too, into canonical texts") {
        // a matrix of 32-bit cells, some not in lowest terms or with a
        // negative denominator; one of long cells, in their word and beyond
        Value small_num = Value::integer_matrix(1, 4), small_den = Value::integer_matrix(1, 4);
        small_num.ints = {2, -3, 0, 6};
        small_den.ints = {4, -6, 5, 3};
        // The flag marks this matrix as the denominators belonging to the item before it in the
        // list.
        small_den.denominators = true;
        Value long_num = Value::long_integer_matrix(1, 3), long_den = Value::long_integer_matrix(1, 3);
        const mpz_class big = mpz_class(1) << 70;
        long_num.longs.set(0, mpz_class(3 * big).get_mpz_t());
        long_den.longs.set(0, mpz_class(6 * big).get_mpz_t());
        // The third argument stores the value negated, so this cell holds -(2^70 + 1).
        long_num.longs.set(1, mpz_class(big + 1).get_mpz_t(), true);
        long_den.longs.set(1, 1);
        long_num.longs.set(2, int64_t{1} << 61);
        long_den.longs.set(2, int64_t{3} << 40);
        long_den.denominators = true;
        // Item 0 is left unset, so the nested pair sits at items 1 and 2. The list must be filled
        // before it is moved into the outer one.
        Value inner = Value::list(3);
        inner.items[1] = std::move(long_num);
        inner.items[2] = std::move(long_den);
        Value list = Value::list(4);
        list.items[0] = Value::integer_vector({1});
        list.items[1] = std::move(small_num);
        list.items[2] = std::move(small_den);
        list.items[3] = std::move(inner);
        // The merged matrix takes the place of the numerators and the place of the denominators
        // becomes null, so later items keep their index.
        join_rationals(list);
        auto cells = [](const Value &m) {
            std::vector<std::string> out;
            for (size_t k = 0; k < static_cast<size_t>(m.nrow) * m.ncol; k++) {
                out.emplace_back();
                append_rational(out.back(), m.items[0], m.items[1], k);
            }
            return out;
        };
        CATCH_CHECK((list.items[1].kind == Value::Kind::rationals && list.items[2].is_null()));
        CATCH_CHECK((cells(list.items[1]) == std::vector<std::string>{"1/2", "1/2", "0", "2"}));
        const Value &joined = list.items[3].items[1];
        CATCH_CHECK((joined.kind == Value::Kind::rationals && list.items[3].items[2].is_null()));
        // 3 * 2^70 over 6 * 2^70 reduces to 1/2, a denominator of 1 is not printed, and 2^61 over
        // 3 * 2^40 leaves 2^21 / 3.
        CATCH_CHECK((cells(joined) == std::vector<std::string>{"1/2", "-" + mpz_class(big + 1).get_str(), "2097152/3"}));
        CATCH_CHECK(list.items[0].kind == Value::Kind::integers);  // the kind code stays
    }

    test_that("long cells keep values of any size, in their word up to 62 bits and as limbs beyond") {
        // value, its sign; stored as itself and negated
        const struct {
            const char *text;
            int sign;
        } cases[] = {{"0", 0},
                     {"1", 1},
                     {"-2147483648", -1},
                     {"4611686018427387903", 1},   // 2^62 - 1, the largest in a word
                     {"-4611686018427387904", -1}, // -2^62, the first as limbs
                     {"-4611686018427387905", -1}, // a word would read as the place of limbs
                     {"9223372036854775808", 1},   // 2^63
                     {"-18446744073709551616", -1}, // -2^64: two limbs
                     {"123456789012345678901234567890123456789012345678901234567890", 1}};
        const size_t n = sizeof cases / sizeof cases[0];
        // Cells 0 .. n-1 take the values as they are, cells n .. 2n-1 the same values negated.
        Long_cells cells(2 * n);
        mpz_class z;
        for (size_t k = 0; k < n; k++) {
            z = cases[k].text;
            cells.set(k, z.get_mpz_t());
            cells.set(n + k, z.get_mpz_t(), true);
        }
        for (size_t k = 0; k < n; k++) {
            std::string plain, negated, magnitude;
            cells.append_decimal(plain, k);
            cells.append_decimal(negated, n + k);
            cells.append_decimal(magnitude, n + k, true);
            const std::string t = cases[k].text;
            const std::string abs = t[0] == '-' ? t.substr(1) : t;
            CATCH_CHECK(plain == t);
            // Zero must not turn into "-0"; a negative text loses its sign and a positive one
            // gains it.
            CATCH_CHECK(negated == (cases[k].sign == 0 ? "0" : t[0] == '-' ? abs : "-" + t));
            CATCH_CHECK(magnitude == abs);
            CATCH_CHECK((cells.sign(k) == cases[k].sign && cells.sign(n + k) == -cases[k].sign));
        }
        // a long cell overwritten by a small value and a small one by a long value
        cells.set(n - 1, int64_t{-7});
        z = "-99999999999999999999";
        cells.set(0, z.get_mpz_t());
        std::string a, b;
        cells.append_decimal(a, n - 1);
        cells.append_decimal(b, 0);
        // Cell 0 held zero before, so equals(0, 0) being false shows that the long value has
        // replaced it.
        CATCH_CHECK((a == "-7" && b == "-99999999999999999999" && cells.equals(n - 1, -7) && !cells.equals(0, 0)));
        CATCH_CHECK(cells.sign(0) == -1);

        // enough long values for many blocks of limbs, one larger than a first block
        const size_t many = 5000;
        Long_cells more(many);
        for (size_t k = 0; k < many; k++) {
            // The shift cycles through 64, 128 and 192 bits, which gives values of two, three and
            // four 64-bit limbs; adding k makes the low part differ from cell to cell.
            z = (mpz_class(k + 1) << (64 * (k % 3 + 1))) + k;
            if (k == many / 2) z = mpz_class(-3) << 100000;
            more.set(k, z.get_mpz_t());
        }
        bool all_read_back = true;
        // Reading starts only after every cell is stored, so a value damaged by a later store
        // would show up.
        for (size_t k = 0; k < many; k++) {
            z = (mpz_class(k + 1) << (64 * (k % 3 + 1))) + k;
            if (k == many / 2) z = mpz_class(-3) << 100000;
            std::string t;
            more.append_decimal(t, k);
            all_read_back = all_read_back && t == z.get_str();
        }
        CATCH_CHECK(all_read_back);
    }

    test_that("long values beyond 32 bits turn both matrices of a rational matrix into long integers") {
        Call_state cs;
        initialize();
        set_I_functions();
        mp_state = 0;
        // element 0 a line, element 1 a conv-point; the rows lie in ar1, so the switch converts them
        cs.ar1 = tuvex_test::list_rows(cs, {{q(3, 4), q(65536), q(0)}, {q(-5), q(2147483647, 3), q(1)}}, 3);
        // Two rows of three values and one slot more. It is set before the switch, which gets no
        // size as an argument.
        cs.nel_ar1 = 7;
        arith_overflow_func(0, nullptr, 0, 0, 0, 0, nullptr);
        write_poi_file(cs, "out", 0, 2, 1, 0, 0, 0, 1, 1);  // long values that fit: integer matrices
        CATCH_CHECK(matrix_is(cs.IEQPOI.items[1], 2, 2, {3, -3, 65536, -65536}));
        CATCH_CHECK(matrix_is(cs.IEQPOI.items[2], 2, 2, {4, 4, 1, 1}));
        CATCH_CHECK(matrix_is(cs.IEQPOI.items[3], 1, 2, {-5, 2147483647}));
        CATCH_CHECK(matrix_is(cs.IEQPOI.items[4], 1, 2, {1, 3}));

        RAT *line = cs.tuvex_list[0]->row;
        // Squares 65536 in place, which gives 4294967296, too large for a 32-bit cell.
        RAT_mul(line[1].num, line[1].den, line[1].num, line[1].den, &line[1]);  // 2^32
        write_poi_file(cs, "out", 0, 2, 1, 0, 0, 0, 1, 1);
        const Value &num = cs.IEQPOI.items[1], &den = cs.IEQPOI.items[2];
        CATCH_CHECK((num.kind == Value::Kind::long_integers && num.matrix && num.nrow == 2 && num.ncol == 2));
        CATCH_CHECK((texts(num) == std::vector<std::string>{"3", "-3", "4294967296", "-4294967296"}));
        CATCH_CHECK((den.kind == Value::Kind::long_integers && den.nrow == 2 && den.ncol == 2));
        // The denominators 4 and 1 would fit in 32 bits, but they follow their numerators so that
        // both matrices of a pair have the same kind.
        CATCH_CHECK((texts(den) == std::vector<std::string>{"4", "4", "1", "1"}));
        CATCH_CHECK(matrix_is(cs.IEQPOI.items[3], 1, 2, {-5, 2147483647}));  // the other matrix still fits

        // values stored before the first large one are converted, zeros included
        RatMatrix m(3, 1);
        m.set(0, 0, cs.tuvex_list[1]->row[0]);
        m.set(1, 0, line[2]);
        CATCH_CHECK(m.num.kind == Value::Kind::integers);
        // The first two values are stored as 32-bit integers; this third one, -2^32, forces the
        // conversion of what is already there.
        m.set(2, 0, line[1], true);
        CATCH_CHECK((texts(m.num) == std::vector<std::string>{"-5", "0", "-4294967296"}));
        CATCH_CHECK((texts(m.den) == std::vector<std::string>{"1", "1", "1"}));
        m.set(1, 0, cs.tuvex_list[1]->row[1], true);
        CATCH_CHECK((texts(m.num)[1] == "-2147483647" && texts(m.den)[1] == "3"));
        CATCH_CHECK(return_from_mp() == 0);
        // Puts the global arithmetic back to its state before the switch, so that later tests do
        // not start with long values.
        mp_state = -1;
        set_I_functions();
    }

    test_that("a long result's text formed by a team is the text of one thread") {
        // 5000 conv-points with values beyond 32 bits, read divided by their
        // last value, and their incidence notes: rows enough for the team,
        // in more than one block
        Call_state cs;
        initialize();
        set_I_functions();
        mp_state = 0;
        const int count = 5000;
        std::vector<std::vector<RAT>> rows;
        for (int i = 0; i < count; i++) rows.push_back({q(65536 + i), q(i % 2 ? -3 : 1), q(i % 7 + 2)});
        cs.ar1 = tuvex_test::list_rows(cs, rows, 3);
        cs.nel_ar1 = 3 * count + 1;
        arith_overflow_func(0, nullptr, 0, 0, 0, 0, nullptr);
        for (int i = 0; i < count; i++) {
            RAT &x = cs.tuvex_list[i]->row[0];
            // The squares start at 65536^2 = 2^32, so each first coordinate exceeds 32 bits; this
            // has to come after the switch to long values.
            RAT_mul(x.num, x.den, x.num, x.den, &x);
            set_mark_bits(cs, i, 1, {i % 5});
        }
        cs.homogeneous_rows = true;
        // One less than this is reported, as in the incidence test above, so bits 0 .. 4 all
        // appear.
        cs.points = 6;
        cs.option = OPT_v;
        std::vector<std::string> lines;
        cs.result_text = [&](const std::string &line) { lines.push_back(line); };
        // Returns a copy of the lines from one run. The shared vector is emptied first, and the
        // global thread count goes back to 1 afterwards so that other tests are not affected.
        auto text_on = [&](int threads) {
            lines.clear();
            elimination_threads = threads;
            write_poi_file(cs, "out", 0, 2, 0, 0, 0, 0, count, 0);
            elimination_threads = 1;
            return lines;
        };
        const std::vector<std::string> one = text_on(1), three = text_on(3);
        CATCH_CHECK(three == one);
        bool all_rows = one.size() == static_cast<size_t>(count) + 3;  // DIM, the section, the rows, END
        // Stops at the first mismatch and does not start when the number of lines is wrong, so the
        // index i + 2 stays in range.
        for (int i = 0; i < count && all_rows; i++) {
            const mpz_class v = mpz_class(65536 + i) * (65536 + i);
            mpq_class x(v, i % 7 + 2), y(i % 2 ? -3 : 1, i % 7 + 2);
            // GMP does not reduce a fraction built from two integers by itself. For i = 0 the
            // values 2^32 / 2 and 1 / 2 give the line "2147483648 1/2  # inequalities 1", with the
            // mark bit counted from 1.
            x.canonicalize();
            y.canonicalize();
            all_rows = one[static_cast<size_t>(i) + 2] == x.get_str() + " " + y.get_str() + "  # inequalities " +
                                                              std::to_string(i % 5 + 1);
        }
        CATCH_CHECK(all_rows);
        CATCH_CHECK(return_from_mp() == 0);
        mp_state = -1;
        set_I_functions();
    }
}
