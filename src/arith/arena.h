// Word arena for the magnitude blocks of long rationals. A long rational's
// second word is a 32-bit handle into the arena (0: no block), so the slot
// stays 8 bytes on 64-bit machines. Blocks come from free lists by size, or
// fresh from fixed-size pages that never move.
#pragma once

#include <cstdint>

namespace tuvex {

// Resizes the block of handle (old_words words; handle 0 with old_words 0 is
// a fresh block) to new_words words, keeping the leading words; new_words 0
// releases it and returns 0. The handle may change.
uint32_t arena_resize(uint32_t handle, int old_words, int new_words);

// Words per arena page; a handle is a page number times this plus an offset.
constexpr uint32_t ARENA_PAGE_WORDS = 1u << 14;

// The arena's pages (null before the first block).
extern uint32_t **arena_pages;

// Address of the words of a block; valid while the block is held.
inline uint32_t *arena_words(uint32_t handle) {
    return arena_pages[handle / ARENA_PAGE_WORDS] + handle % ARENA_PAGE_WORDS;
}

// Releases every block (start of a call: no long value survives a call) and
// every page but the first.
void reset_word_arena();

}  // namespace tuvex
