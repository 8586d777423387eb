// The memory of a call: byte blocks counted against a limit, released
// together when the call's state ends (arith/workarrays.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tuvex {

// Bytes currently held by the library: allo's blocks and GMP's. Process-wide:
// GMP's allocation callbacks, which take no context, count into it.
extern long total_size;

// Bytes the library may hold at once: the machine's physical memory. Its
// blocks are written as soon as they are obtained, so more than that could
// only end in swapping or in the kernel killing the R process; a request
// beyond it fails like one the system refuses.
extern size_t memory_limit;

// Allocates (p null or old_bytes 0), resizes or releases (new_bytes 0) a
// block; fresh blocks are zero-filled, a grown tail is undefined. A request
// that cannot be met ends the call with "allocation of new space failed"
// ("reallocation of space failed" when growing).
void *allo(void *p, size_t old_bytes, size_t new_bytes);

// The count n (of slots, rows or bytes) as an int. A count beyond the int
// range is more than the allocators can hand out: "allocation of new space
// failed". Every size that is a product goes through it, computed in 64 bits.
int checked_count(int64_t n);

// True when `more` bytes fit within the limit beside what is held.
bool within_memory_limit(size_t more);

// Releases every block still held through allo (the end of a call's work arrays).
void release_blocks();

}  // namespace tuvex
