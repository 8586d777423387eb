// Word arena for the magnitude blocks of long rationals. A long rational's
// second word is a 32-bit handle into the arena (0: no block), so the slot
// stays 8 bytes on 64-bit machines. Blocks come from free lists by size.
#pragma once

#include <cstdint>

namespace tuvex {

// Resizes the block of handle (old_words words; handle 0 with old_words 0 is
// a fresh block) to new_words words, keeping the leading words; new_words 0
// releases it and returns 0. The handle may change.
uint32_t arena_resize(uint32_t handle, int old_words, int new_words);

// Start of the arena's storage; moves when the arena grows.
extern uint32_t *arena_base;

// Address of the words of a block; valid until the next arena_resize.
inline uint32_t *arena_words(uint32_t handle) { return arena_base + handle; }

// Releases every block (start of a call: no long value survives a call).
void reset_word_arena();

}  // namespace tuvex
