/*
 * Exercises the elimination of equations from a system of linear rows, along with the row
 * combination and the size count it comes with. Each system goes through load_system, which copies
 * it into cs.ar2 and hooks the list elements to it; gauss then works on those rows. The equations
 * come first, the inequalities follow, and the last column is the right-hand side. Results are
 * read back from the list rows, from cs.ar4 for finite equations, and from the row count, the
 * found count and the reordered index array. initialize() has to run before a system is loaded.
 */
#include <testthat.h>

#include <cstring>

#include "arith/precision.h"
#include "engine/gauss.h"
#include "entry/state.h"
#include "test_support.h"

using namespace tuvex;
using tuvex_test::list_row;
using tuvex_test::LogCapture;
using tuvex_test::q;
using Row = std::vector<RAT>;

namespace {

// Puts the rows (rowl slots each) at the start of ar2, with room for as many
// output rows, and points list elements 0 .. 2n-1 at them.
void load_system(Call_state &cs, const std::vector<Row> &rows, int rowl) {
    int n = static_cast<int>(rows.size());
    cs.nel_ar2 = 2 * n * rowl;
    cs.ar2 = RATallo(nullptr, 0, cs.nel_ar2);
    // Only the first half of ar2 is filled; elements n .. 2n-1 point at the free second half.
    for (int i = 0; i < n; i++)
        for (int j = 0; j < rowl; j++) cs.ar2[i * rowl + j] = rows[i][j];
    listptoar(cs, cs.ar2, 2 * n, rowl, 0);
}

const char *header =
    "GAUSS - ELIMINATION:\n"
    "| iter- |     # equa |  # ineq  |   max| long|   non- |     mem |      time |\n"
    "| ation |            |          |  bit-|arith|  zeros |    used |      used |\n"
    "|       |            |          |length|metic|   in % |   in kB |    in sec |\n"
    "|-------|------------|----------|------|-----|--------|---------|-----------|\n";

}  // namespace

context("gaussian elimination") {
    test_that("a pivot on an auxiliary column drops the equation (flag 0)") {
        Call_state cs;
        initialize();
        // mp_state is global; -1 is also the value that tests switching to long values put back
        // when they finish.
        mp_state = -1;
        load_system(cs, {{q(1), q(1), q(1)}, {q(1), q(0), q(1)}}, 3);  // x1 + x2 = 1, x1 <= 1
        // The complement ~0 marks the first column as auxiliary, while plain indices stand for
        // result variables.
        int idx[] = {~0, 1, 99}, nrows = 2, found = 0;
        gauss(cs, 0, 3, 3, 1, 1, &nrows, &found, idx);
        CATCH_CHECK((nrows == 1 && found == 0 && idx[0] == 1));
        // Substituting x1 = 1 - x2 into x1 <= 1 leaves -x2 <= 0, hence the row (-1, 0).
        CATCH_CHECK(list_row(cs, 0, 2) == (Row{q(-1), q(0)}));
        CATCH_CHECK(cs.nel_ar4 == 0);
    }

    test_that("a pivot on a result variable stores a finite equation") {
        Call_state cs;
        initialize();
        LogCapture log;
        load_system(cs, {{q(1), q(1), q(1)}, {q(1), q(0), q(1)}}, 3);
        int idx[] = {0, 1, 99}, nrows = 2, found = 0;
        gauss(cs, 1, 3, 3, 2, 1, &nrows, &found, idx);
        // The eliminated variable's index moves behind the remaining one, so {0, 1} becomes {1,
        // 0}; the finite equation still counts in nrows.
        CATCH_CHECK((nrows == 2 && found == 1 && idx[0] == 1 && idx[1] == 0));
        CATCH_CHECK((Row(cs.ar4, cs.ar4 + 3) == Row{q(1), q(1), q(1)}));
        CATCH_CHECK(list_row(cs, 0, 2) == (Row{q(-1), q(0)}));
        std::string text = log.text();
        std::string line = " variable 1 eliminated - finite equation found\n";
        CATCH_CHECK(text.compare(0, std::strlen(header), header) == 0);
        CATCH_CHECK(text.compare(std::strlen(header), line.size(), line) == 0);
        // iteration, # equa, # ineq, bits, arithmetic, non-zeros (1 of 2 slots)
        std::string stats = "|     1 |          1 |        2 |    1 |   n |   0.50 |";
        // The comparison stops after the non-zeros column because memory use and time differ from
        // run to run.
        CATCH_CHECK(text.compare(std::strlen(header) + line.size(), stats.size(), stats) == 0);
    }

    test_that("finite equations keep the columns of their variables") {
        Call_state cs;
        initialize();
        // x1 - x2 = 0 and x2 + 2 x3 = 4 in three result variables
        load_system(cs, {{q(1), q(-1), q(0), q(0)}, {q(0), q(1), q(2), q(4)}, {q(1), q(1), q(1), q(5)}}, 4);
        int idx[] = {0, 1, 2, 99}, nrows = 3, found = 0;
        gauss(cs, 1, 4, 4, 3, 2, &nrows, &found, idx);
        CATCH_CHECK((found == 2 && idx[0] == 2 && idx[1] == 0 && idx[2] == 1));
        CATCH_CHECK((Row(cs.ar4, cs.ar4 + 4) == Row{q(1), q(-1), q(0), q(0)}));
        // The second equation is stored divided by its right-hand side 4: (0, 1, 2, 4) becomes (0,
        // 1/4, 1/2, 1).
        CATCH_CHECK((Row(cs.ar4 + 4, cs.ar4 + 8) == Row{q(0), q(1, 4), q(1, 2), q(1)}));
        // x1 + x2 + x3 <= 5 with x1 = x2 = 4 - 2 x3: -3 x3 <= -3, scaled to -x3 <= -1
        CATCH_CHECK(list_row(cs, 0, 2) == (Row{q(-1), q(-1)}));
    }

    test_that("with flag 1 a negative pivot keeps the row negated") {
        Call_state cs;
        initialize();
        load_system(cs, {{q(-2), q(1), q(3), q(4)}}, 4);
        int idx[] = {~0, 0, 1, 99}, nrows = 1, found = 0;
        gauss(cs, 1, 4, 3, 2, 1, &nrows, &found, idx);
        CATCH_CHECK((nrows == 1 && found == 0));
        // Without its pivot column the row is (1, 3, 4); division by 4 and negation give (-1/4,
        // -3/4, -1). That is the condition for the auxiliary value (x + 3y - 4) / 2 to be
        // non-negative.
        CATCH_CHECK(list_row(cs, 0, 3) == (Row{q(-1, 4), q(-3, 4), q(-1)}));
    }

    test_that("inconsistent and redundant equations end the call") {
        Call_state cs;
        initialize();
        load_system(cs, {{q(0), q(0), q(3)}}, 3);
        int idx[] = {0, 1, 99}, nrows = 1, found = 0;
        CATCH_CHECK_THROWS_WITH(gauss(cs, 1, 3, 3, 2, 1, &nrows, &found, idx), "Inconsistent system");
        initialize();
        load_system(cs, {{q(1), q(1), q(1)}, {q(2), q(2), q(2)}, {q(1), q(-1), q(0)}}, 3);
        // A fresh index array is needed because gauss reorders the one it is given.
        int idx2[] = {0, 1, 99};
        nrows = 3, found = 0;
        CATCH_CHECK_THROWS_WITH(gauss(cs, 1, 3, 3, 2, 3, &nrows, &found, idx2), "The 2. equation is redundant");
    }

    test_that("no equations: the header only") {
        Call_state cs;
        initialize();
        LogCapture log;
        load_system(cs, {{q(1), q(2)}}, 2);
        int idx[] = {0, 99}, nrows = 1, found = 0;
        gauss(cs, 1, 2, 2, 1, 0, &nrows, &found, idx);
        CATCH_CHECK((nrows == 1 && found == 0));
        CATCH_CHECK(list_row(cs, 0, 2) == (Row{q(1), q(2)}));
        CATCH_CHECK(log.text() == header);
    }

    test_that("gauss_calcnewrow combines or copies a row") {
        initialize();
        RAT piv[] = {q(2), q(4), q(6)}, row[] = {q(-3), q(0), q(3)}, out[3];
        gauss_calcnewrow(piv, row, 0, out, 1, 3);  // signs differ: row + piv after scaling
        // Dividing each row by the size of its pivot entry gives (1, 2, 3) and (-1, 0, 1), whose
        // sum is (0, 2, 4). Output starts from column 1, so the cancelled zero is not written.
        CATCH_CHECK((Row(out, out + 2) == Row{q(2), q(4)}));
        RAT row0[] = {q(0), q(4), q(-6)}, out0[3];
        gauss_calcnewrow(piv, row0, 0, out0, 0, 3);  // zero in the pivot column: primitive copy
        CATCH_CHECK((Row(out0, out0 + 3) == Row{q(0), q(2), q(-3)}));
    }

    test_that("size_info counts non-zeros and the widest 32-bit part") {
        int nz = 0, bits = 0;
        RAT a = q(-5, 64), b = q(0), c = q(2147483647);
        size_info(&a, &nz, &bits);
        size_info(&b, &nz, &bits);
        // 64 needs 7 bits and outweighs the 3 bits of 5; the zero adds nothing to the count.
        CATCH_CHECK((nz == 1 && bits == 7));
        size_info(&c, &nz, &bits);
        CATCH_CHECK((nz == 2 && bits == 31));
    }
}
