#include "engine/workers.h"

#include <algorithm>
#include <chrono>

namespace tuvex {

int elimination_threads = 1;

int default_threads() {
    unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min(cores, 8u));
}

Workers::Workers(int threads) {
    for (int i = 1; i < threads; i++) helpers_.emplace_back([this] { serve(); });
}

Workers::~Workers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    start_.notify_all();
    for (std::thread &t : helpers_) t.join();
}

void Workers::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (next_ < parts_) {
        int part = next_++;
        lock.unlock();
        try {
            (*job_)(part);
        } catch (...) {
            lock.lock();
            if (!failure_) failure_ = std::current_exception();
            lock.unlock();
        }
        lock.lock();
        if (--unfinished_ == 0) done_.notify_all();
    }
}

namespace {

// How long a thread of the team looks for the next job (or the calling
// thread for the end of one) before it sleeps: the jobs of a step follow
// each other within microseconds, and waking a sleeping thread takes
// longer than the short ones (packing, row sizes) last.
inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

template <class Done>
void spin_until(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
    while (!done()) {
        for (int i = 0; i < 64; i++) relax();
        if (std::chrono::steady_clock::now() > end) return;
    }
}

}  // namespace

void Workers::serve() {
    unsigned seen = 0;
    for (;;) {
        spin_until([&] { return round_.load(std::memory_order_acquire) != seen; });
        {
            std::unique_lock<std::mutex> lock(mutex_);
            start_.wait(lock, [&] { return stop_ || round_ != seen; });
            if (stop_) return;
            seen = round_;
        }
        work();
    }
}

void Workers::run(int parts, const std::function<void(int)> &job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &job;
        parts_ = parts;
        next_ = 0;
        unfinished_ = parts;
        failure_ = nullptr;
        round_++;
    }
    start_.notify_all();
    work();
    spin_until([&] { return unfinished_.load(std::memory_order_acquire) == 0; });
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return unfinished_ == 0; });
    job_ = nullptr;
    parts_ = 0;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace tuvex
