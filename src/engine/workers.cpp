#include "engine/workers.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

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

namespace {

// The claim word: the round in the high half, the parts and the next part
// in the low half.
constexpr int part_bits = 16;
constexpr uint64_t part_mask = (uint64_t(1) << part_bits) - 1;
inline uint64_t claim_word(uint32_t round, int parts) {
    return (uint64_t(round) << 32) | (static_cast<uint64_t>(parts) << part_bits);
}
inline uint32_t claim_round(uint64_t word) { return static_cast<uint32_t>(word >> 32); }
inline int claim_parts(uint64_t word) { return static_cast<int>((word >> part_bits) & part_mask); }
inline int claim_next(uint64_t word) { return static_cast<int>(word & part_mask); }

}  // namespace

void Workers::work(uint32_t round) {
    uint64_t word = claim_.load(std::memory_order_acquire);
    for (;;) {
        if (claim_round(word) != round || claim_next(word) >= claim_parts(word)) return;
        if (!claim_.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel, std::memory_order_acquire))
            continue;
        try {
            (*job_)(claim_next(word));
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
        }
        if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            // The caller may be about to sleep: notify under the lock.
            std::lock_guard<std::mutex> lock(mutex_);
            done_.notify_all();
        }
        word = claim_.load(std::memory_order_acquire);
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
    uint32_t seen = 0;
    auto started = [&] { return claim_round(claim_.load(std::memory_order_acquire)) != seen; };
    for (;;) {
        spin_until(started);
        {
            std::unique_lock<std::mutex> lock(mutex_);
            start_.wait(lock, [&] { return stop_ || started(); });
            if (stop_) return;
        }
        seen = claim_round(claim_.load(std::memory_order_acquire));
        work(seen);
    }
}

void Workers::run(int parts, const std::function<void(int)> &job) {
    if (parts <= 0) return;
    if (parts > static_cast<int>(part_mask)) throw std::length_error("a team round of more than 65535 parts");
    job_ = &job;
    unfinished_.store(parts, std::memory_order_relaxed);
    claim_.store(claim_word(++rounds_, parts), std::memory_order_release);
    {
        // A helper between its test and its wait holds the lock: it either
        // sees the new round or is waiting when notified.
        std::lock_guard<std::mutex> lock(mutex_);
    }
    start_.notify_all();
    work(rounds_);
    spin_until([&] { return unfinished_.load(std::memory_order_acquire) == 0; });
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return unfinished_.load(std::memory_order_acquire) == 0; });
    job_ = nullptr;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace tuvex
