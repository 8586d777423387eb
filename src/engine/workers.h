// A team of threads for the parts of one elimination step that split into
// independent pieces (the pair tests, the rows' values, the packing of the
// index sets, the rest of the 32-bit row arithmetic). The calling thread
// works as one of the team; the helpers write only their own rows or their
// own part of the elimination's scratch, and never touch the log, the
// output sink or the host (the interrupt check stays on the calling thread).
#pragma once

#include <atomic>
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
    void run(int parts, const std::function<void(int)> &job);

private:
    void serve();
    void work();  // takes parts until none is left

    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable start_, done_;
    const std::function<void(int)> *job_ = nullptr;
    int parts_ = 0, next_ = 0;
    // Changed under the mutex, read without it while a thread spins.
    std::atomic<int> unfinished_{0};
    std::atomic<unsigned> round_{0};
    bool stop_ = false;
    std::exception_ptr failure_;
};

}  // namespace tuvex
