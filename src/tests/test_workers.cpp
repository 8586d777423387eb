#include <testthat.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "engine/workers.h"

using namespace tuvex;

context("team of threads") {
    test_that("each part of every round runs once, rounds following each other at once") {
        // Rounds of 1 to 40 parts back to back, most of them shorter than the
        // helpers' spinning: a helper late from one round that took a part of
        // the next, or ran a part twice, shows in the counts.
        for (int threads : {2, 3, 4}) {
            Workers team(threads);
            std::vector<std::atomic<int>> runs(40);
            bool exact = true;
            for (int round = 0; round < 3000; round++) {
                const int parts = 1 + round % 40;
                for (auto &r : runs) r.store(0);
                team.run(parts, [&](int part) {
                    if (round % 7 == 0)
                        for (volatile int spin = 0; spin < 2000; spin = spin + 1) {
                        }
                    runs[static_cast<size_t>(part)]++;
                });
                for (int part = 0; part < 40; part++) exact = exact && runs[static_cast<size_t>(part)] == (part < parts);
            }
            expect_true(exact);
        }
    }

    test_that("a part's exception reaches the caller after the round, and the team goes on") {
        Workers team(3);
        std::atomic<int> ran{0};
        bool thrown = false;
        try {
            team.run(12, [&](int part) {
                ran++;
                if (part == 5) throw std::runtime_error("part 5");
            });
        } catch (const std::runtime_error &e) {
            thrown = std::string(e.what()) == "part 5";
        }
        expect_true(thrown);
        expect_true(ran.load() == 12);
        ran = 0;
        team.run(8, [&](int) { ran++; });
        expect_true(ran.load() == 8);
    }
}
