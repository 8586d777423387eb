/*
 * Checks the storage of rationals and of the row list: allocation, growth, release, the memory
 * limit, and the operations that reorder or move rows. Bytes held are counted in the global
 * total_size and capped by the global memory_limit, so the tests compare against a starting value
 * and put the limit back before they end. A request over the limit throws failure. List elements
 * point into a separate array of rationals, so the tests follow both the pointers and the values
 * behind them.
 */
#include <testthat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/rowstore.h"
#include "base/log.h"
#include "entry/state.h"

using namespace tuvex;

context("row store") {
    test_that("RATallo allocates, grows, keeps and releases") {
        initialize();
        // The counter is shared, so sizes are checked as differences from this starting value.
        long base = total_size;
        {
            Work_arrays call;  // its end releases what the call left behind
            RAT *p = RATallo(nullptr, 0, 3);
            bool all01 = true;
            for (int i = 0; i < 3; i++) all01 = all01 && p[i].num == 0 && p[i].den == 1;
            CATCH_CHECK(all01);
            // A RAT takes 8 bytes: 3 of them make 24, and 5 make 40 after the growth below.
            CATCH_CHECK(total_size == base + 24);
            p[0] = {5, 7};
            CATCH_CHECK(RATallo(p, 3, 3) == p);
            CATCH_CHECK(total_size == base + 24);
            p = RATallo(p, 3, 5);
            CATCH_CHECK((p[0].num == 5 && p[0].den == 7));
            CATCH_CHECK((p[3].num == 0 && p[3].den == 1 && p[4].num == 0 && p[4].den == 1));
            CATCH_CHECK(total_size == base + 40);
            // A new count of 0 releases the array and returns null.
            CATCH_CHECK(RATallo(p, 5, 0) == nullptr);
            CATCH_CHECK(total_size == base);
            RAT *q = RATallo(nullptr, 2, 4);  // first old_count slots are left with both words 0
            CATCH_CHECK((q[0].num == 0 && q[0].den == 0 && q[2].den == 1));
        }
        CATCH_CHECK(total_size == base);
    }

    test_that("requests beyond the memory limit fail like refused ones and change nothing") {
        initialize();
        long base = total_size;
        size_t saved = memory_limit;
        {
            Work_arrays call;
            memory_limit = 1000;
            RAT *p = RATallo(nullptr, 0, 100);  // 800 bytes
            // Growing to 200 needs 1600 bytes. The next two requests would bring the total to 800
            // + 400 and 800 + 201, since allo counts in bytes; both exceed 1000.
            CATCH_CHECK_THROWS_AS(RATallo(p, 100, 200), failure);
            CATCH_CHECK_THROWS_AS(RATallo(nullptr, 0, 50), failure);
            CATCH_CHECK_THROWS_AS(allo(nullptr, 0, 201), failure);
            CATCH_CHECK(total_size == base + 800);
            CATCH_CHECK(static_cast<int *>(allo(nullptr, 0, 200)) != nullptr);  // exactly up to the limit
            p = RATallo(p, 100, 10);  // shrinking is always possible
            // 80 + 200 bytes are held now, so another 640 fit.
            CATCH_CHECK(RATallo(nullptr, 0, 80) != nullptr);
            memory_limit = saved;
        }
        CATCH_CHECK(total_size == base);
        std::string said;
        memory_limit = 0;
        try {
            RATallo(nullptr, 0, 1);
        } catch (const failure &e) {
            said = e.what();
        }
        memory_limit = saved;
        CATCH_CHECK(said == "allocation of new space failed");
    }

    test_that("the row list counts against the memory limit") {
        Engine_state cs;
        initialize();
        release_list(cs);
        size_t saved = memory_limit;
        memory_limit = static_cast<size_t>(total_size) + 100000;
        std::string said;
        int made = 0;
        try {
            // made ends as the index of the element that was refused. Its bound stops the loop
            // should no failure come.
            for (uint32_t *m; made < 1000000; made++) allo_list(cs, made, &m, 4);
        } catch (const failure &e) {
            said = e.what();
        }
        memory_limit = saved;
        release_list(cs);
        CATCH_CHECK(said == "allocation of new space failed");
        // 5000 elements would take 80000 bytes for their 4 mark words alone, with the elements and
        // the list on top, so 100000 run out earlier.
        CATCH_CHECK(made < 5000);
        allo_list(cs, 0, nullptr, 0);  // a released list is charged afresh
        CATCH_CHECK(cs.maxlist == 5000);
    }

    test_that("allo_list grows in steps of 5000 and keeps mark words") {
        Call_state cs;
        initialize();
        release_list(cs);
        // Index 5000 lies just past the first step and brings the second. Entry 5001 then exists
        // but has no element yet.
        for (int i = 0; i <= 5000; i++) allo_list(cs, i, nullptr, 0);
        CATCH_CHECK(cs.maxlist == 10000);
        CATCH_CHECK(cs.tuvex_list[5001] == nullptr);
        uint32_t *m1 = nullptr, *m2 = nullptr;
        allo_list(cs, 3, &m1, 2);
        m1[1] = 0xabc;
        allo_list(cs, 3, &m2, 2);
        CATCH_CHECK((m1 == m2 && m2[1] == 0xabc));
        allo_list(cs, 3, &m2, 4);  // a larger request keeps the old words and clears the new ones
        CATCH_CHECK((m2[1] == 0xabc && m2[2] == 0 && m2[3] == 0));
        // The sets of many elements, over many blocks of mark words, keep
        // their own words.
        bool cleared = true, kept = true;
        // Element 3 is exempt from the zero check because it already holds 0xabc. Storing i and
        // its complement makes the contents distinct, and they are read back after all the writes,
        // when an overlap between blocks would show.
        for (int i = 0; i < 30000; i++) {
            uint32_t *m;
            allo_list(cs, i, &m, 3);
            cleared = cleared && (i == 3 || (m[0] == 0 && m[1] == 0 && m[2] == 0));
            m[0] = static_cast<uint32_t>(i), m[2] = ~static_cast<uint32_t>(i);
        }
        CATCH_CHECK(cleared);
        for (int i = 0; i < 30000; i++) {
            const uint32_t *m = cs.tuvex_list[i]->mark;
            kept = kept && m[0] == static_cast<uint32_t>(i) && m[2] == ~static_cast<uint32_t>(i);
        }
        CATCH_CHECK(kept);
        release_list(cs);
        CATCH_CHECK(cs.maxlist == 0);
    }

    test_that("listptoar, rmlistel and domark") {
        Call_state cs;
        initialize();
        RAT *rows = RATallo(nullptr, 0, 8);
        for (int i = 0; i < 8; i++) rows[i] = {i, 1};
        listptoar(cs, rows, 4, 2, 0);
        list_el *e1 = cs.tuvex_list[1], *e2 = cs.tuvex_list[2], *e3 = cs.tuvex_list[3];
        rmlistel(cs, 0, 1, 3, 0, 2);  // pointer mode: the removed element goes to the end
        CATCH_CHECK((cs.tuvex_list[1] == e2 && cs.tuvex_list[2] == e3 && cs.tuvex_list[3] == e1));

        listptoar(cs, rows, 4, 2, 0);
        rmlistel(cs, 0, 1, 3, 1, 2);  // copy mode: rows 2 and 3 move down, the last keeps its values
        // Row r starts with 2r, so rows 2 and 3 bring 4 and 6 to positions 1 and 2, while position
        // 3 still has its 6.
        CATCH_CHECK((rows[2].num == 4 && rows[4].num == 6 && rows[6].num == 6));
        rmlistel(cs, 0, 3, 3, 1, 2);  // last element: nothing is copied
        CATCH_CHECK(rows[6].num == 6);

        uint32_t words[2] = {0, 0};
        // 37 = 32 + 5, so bit 5 of word 1 is set.
        domark(words, 37);
        CATCH_CHECK((words[0] == 0 && words[1] == (1u << 5)));
    }

    test_that("place_list puts the rows in their new order into the elements in memory order") {
        Call_state cs;
        initialize();
        RAT *rows = RATallo(nullptr, 0, 12);
        for (int i = 0; i < 12; i++) {
            uint32_t *m;
            allo_list(cs, i, &m, 2);
            // Mark word, row and count all carry i, so contents can be told apart from the element
            // that holds them.
            m[1] = 100u + static_cast<uint32_t>(i);
            cs.tuvex_list[i]->row = rows + i;
            cs.tuvex_list[i]->count = i;
        }
        // Positions and memory apart: positions 0 .. 9 hold elements 1 .. 9, 11.
        rmlistel(cs, 0, 0, 11, 0, 1);
        // After the first removal position 9 holds element 10; sending it to position 10 brings
        // element 11 down to 9.
        rmlistel(cs, 0, 9, 10, 0, 1);
        list_el *const untouched = cs.tuvex_list[10], *const last = cs.tuvex_list[11];
        std::vector<list_el *> order;
        for (int q : {9, 3, 0, 8, 1, 2, 7, 4, 6, 5}) order.push_back(cs.tuvex_list[q]);
        // Copied before the call, because place_list moves contents between elements and the
        // pointers in order may then show other rows.
        std::vector<int> counts;
        for (const list_el *el : order) counts.push_back(el->count);
        place_list(cs, order.data(), 10);
        bool moved = true, in_memory_order = true;
        for (int q = 0; q < 10; q++) {
            const list_el *el = cs.tuvex_list[q];
            moved = moved && el->count == counts[q] && el->row == rows + counts[q] && el->mark[1] == 100u + counts[q];
            if (q > 0) in_memory_order = in_memory_order && cs.tuvex_list[q - 1] < el;
        }
        CATCH_CHECK(moved);
        CATCH_CHECK(in_memory_order);
        CATCH_CHECK((cs.tuvex_list[10] == untouched && cs.tuvex_list[11] == last));
        std::vector<list_el *> all(cs.tuvex_list, cs.tuvex_list + 12);
        // Sorted addresses without equal neighbours prove that no element is listed twice in place
        // of a lost one.
        std::sort(all.begin(), all.end());
        CATCH_CHECK(std::adjacent_find(all.begin(), all.end()) == all.end());
        RATallo(rows, 12, 0);
    }

    test_that("reallocate keeps rows, parents and the write position") {
        Call_state cs;
        initialize();
        cs.nel_ar3 = 10;
        cs.ar3 = RATallo(nullptr, 0, cs.nel_ar3);
        cs.ar3[4] = {9, 1};
        listptoar(cs, cs.ar3, 3, 3, 0);
        cs.tuvex_list[0]->aux = nullptr;
        cs.tuvex_list[1]->aux = cs.ar3 + 6;
        RAT *wp = cs.ar3 + 9;
        // The array grows by 100000 entries and may move, so row, a non-null aux and the write
        // position must keep their offsets: 3, 6 and 9 here.
        reallocate(cs, 3, &wp);
        CATCH_CHECK(cs.nel_ar3 == 100010);
        CATCH_CHECK((cs.tuvex_list[0]->aux == nullptr && cs.tuvex_list[1]->aux == cs.ar3 + 6));
        CATCH_CHECK((cs.tuvex_list[1]->row == cs.ar3 + 3 && cs.tuvex_list[1]->row[1].num == 9));
        CATCH_CHECK(wp == cs.ar3 + 9);
        CATCH_CHECK((cs.ar3[100009].num == 0 && cs.ar3[100009].den == 1));
    }
}
