#include "base/memory.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>

#include "base/failure.h"

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

namespace tuvex {

long total_size = 0;

namespace {

size_t physical_memory() {
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGE_SIZE)
    long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && page > 0) return static_cast<size_t>(pages) * static_cast<size_t>(page);
#endif
    return SIZE_MAX;  // unknown: no limit of our own
}

// Bytes held by the blocks of allo (total_size also counts GMP's blocks).
size_t held_bytes = 0;

// True when growing the blocks held by `more` bytes stays within memory_limit.
bool fits_memory(size_t more) { return more <= memory_limit && held_bytes <= memory_limit - more; }

// Blocks currently held, with their sizes in bytes. Process-wide with the
// allocator's accounting; the end of a call's work arrays (their object's
// destructor) releases them. Never destroyed, so that it is there while
// other static objects are destroyed.
std::unordered_map<void *, size_t> &live_blocks() {
    static auto *blocks_held = new std::unordered_map<void *, size_t>();
    return *blocks_held;
}

void *block_resize(void *p, size_t old_bytes, size_t new_bytes) {
    if (new_bytes == 0) {
        if (p != nullptr && old_bytes > 0) {
            live_blocks().erase(p);
            std::free(p);
            total_size -= static_cast<long>(old_bytes);
            held_bytes -= old_bytes;
        }
        return old_bytes > 0 ? nullptr : p;
    }
    if (p != nullptr && old_bytes > 0) {
        if (old_bytes == new_bytes) return p;
        void *q = new_bytes < old_bytes || fits_memory(new_bytes - old_bytes) ? std::realloc(p, new_bytes) : nullptr;
        if (q == nullptr) msg("reallocation of space failed", "", 0);
        live_blocks().erase(p);
        live_blocks()[q] = new_bytes;
        total_size += static_cast<long>(new_bytes) - static_cast<long>(old_bytes);
        held_bytes += new_bytes - old_bytes;
        return q;
    }
    void *q = fits_memory(new_bytes) ? std::calloc(new_bytes, 1) : nullptr;
    if (q == nullptr) msg("allocation of new space failed", "", 0);
    live_blocks()[q] = new_bytes;
    total_size += static_cast<long>(new_bytes);
    held_bytes += new_bytes;
    return q;
}

}  // namespace

size_t memory_limit = physical_memory();

int checked_count(int64_t n) {
    if (n < 0 || n > INT_MAX) msg("allocation of new space failed", "", 0);
    return static_cast<int>(n);
}

void *allo(void *p, size_t old_bytes, size_t new_bytes) { return block_resize(p, old_bytes, new_bytes); }


void release_blocks() {
    for (auto &entry : live_blocks()) {
        std::free(entry.first);
        total_size -= static_cast<long>(entry.second);
    }
    live_blocks().clear();
    held_bytes = 0;
}

bool within_memory_limit(size_t more) {
    // The threads of a team count GMP's blocks atomically.
    const long held = __atomic_load_n(&total_size, __ATOMIC_RELAXED);
    return more <= memory_limit && static_cast<size_t>(held) + more <= memory_limit;
}


}  // namespace tuvex
