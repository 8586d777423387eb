// A team of threads for the parts of one elimination step that split into
// independent pieces (the pair tests, the rows' values, the packing of the
// index sets, the rest of the 32-bit row arithmetic). The calling thread
// works as one of the team; the helpers write only their own rows or their
// own part of the elimination's scratch, and never touch the log, the
// output sink or the host (the interrupt check stays on the calling thread).
#pragma once

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tuvex {

// Threads the elimination may use, set by the host before a call (the
// command-line tool's --threads, the R option rTuvex.threads); 1 runs
// every step on the calling thread. A setting of the host for the calls
// that follow, so process-wide.
extern int elimination_threads;

// The available cores, at most 8: more rarely pays for the steps' sizes.
int default_threads();

class Workers {
public:
    // A team of `threads` threads: the caller and threads - 1 helpers.
    explicit Workers(int threads);
    ~Workers();
    Workers(const Workers &) = delete;
    Workers &operator=(const Workers &) = delete;

    int size() const { return static_cast<int>(helpers_.size()) + 1; }
    // Runs job(0) .. job(parts - 1) on the team, each part once, and returns
    // when all have run; the first exception of a part is rethrown here.
    // A round has at most 65535 parts.
    void run(int parts, const std::function<void(int)> &job);

private:
    void serve();
    // Takes parts of the given round until none is left.
    void work(uint32_t round);

    std::vector<std::thread> helpers_;
    // The sleepers' lock: threads that found no round to join wait on start_,
    // the caller on done_ when the last parts outlast its spinning.
    std::mutex mutex_;
    std::condition_variable start_, done_;
    const std::function<void(int)> *job_ = nullptr;
    // The round, its number of parts and the next part to take, in one word:
    // a thread claims a part by a compare-and-swap that also checks the
    // round, so a thread late from the last round can neither take a part
    // of the next one nor read its count before the round began.
    std::atomic<uint64_t> claim_{0};
    std::atomic<int> unfinished_{0};
    uint32_t rounds_ = 0;  // of the caller
    bool stop_ = false;    // under the lock
    std::exception_ptr failure_;  // under the lock
};

}  // namespace tuvex
