#include "arith/arena.h"

#include <memory>
#include <new>
#include <vector>

#include "engine/rowstore.h"
#include "entry/log.h"

namespace tuvex {

namespace {

// The arena is a list of pages of ARENA_PAGE_WORDS words; a block never
// spans two pages, so a growing arena never moves or copies its words and
// holds at most one partly used page.
std::vector<std::unique_ptr<uint32_t[]>> &pages() {
    static std::vector<std::unique_ptr<uint32_t[]>> list;
    return list;
}

std::vector<uint32_t *> &page_table() {
    static std::vector<uint32_t *> table;
    return table;
}

// free_lists[k] holds the handles of released blocks of k words.
std::vector<std::vector<uint32_t>> &free_lists() {
    static std::vector<std::vector<uint32_t>> lists;
    return lists;
}

long arena_bytes = 0;
uint64_t next_word = 0;  // handle of the next fresh word

// Adds a page (uninitialised: its memory is only touched when used).
void add_page() {
    uint32_t *page = new (std::nothrow) uint32_t[ARENA_PAGE_WORDS];
    if (page == nullptr) msg("allocation of new space failed", "", 0);
    try {
        pages().emplace_back(page);
        page_table().push_back(page);
    } catch (const std::bad_alloc &) {
        msg("allocation of new space failed", "", 0);
    }
    arena_pages = page_table().data();
}

// The first page, whose word 0 is never handed out (handle 0 means no block).
void start_arena() {
    add_page();
    pages()[0][0] = 0;
    next_word = 1;
}

uint32_t take_block(int words) {
    auto &lists = free_lists();
    if (static_cast<int>(lists.size()) > words && !lists[words].empty()) {
        uint32_t h = lists[words].back();
        lists[words].pop_back();
        return h;
    }
    if (pages().empty()) start_arena();
    uint64_t offset = next_word % ARENA_PAGE_WORDS;
    if (offset + static_cast<uint64_t>(words) > ARENA_PAGE_WORDS) next_word += ARENA_PAGE_WORDS - offset;
    if (next_word + static_cast<uint64_t>(words) > UINT32_MAX) msg("allocation of new space failed", "", 0);
    while (next_word / ARENA_PAGE_WORDS >= pages().size()) add_page();
    uint32_t h = static_cast<uint32_t>(next_word);
    next_word += static_cast<uint64_t>(words);
    return h;
}

void give_block(uint32_t h, int words) {
    auto &lists = free_lists();
    if (static_cast<int>(lists.size()) <= words) lists.resize(static_cast<size_t>(words) + 1);
    lists[words].push_back(h);
}

}  // namespace

uint32_t **arena_pages = nullptr;

uint32_t arena_resize(uint32_t handle, int old_words, int new_words) {
    if (handle == 0) old_words = 0;
    if (old_words == new_words) return handle;
    uint32_t h = 0;
    if (new_words > 0) {
        h = take_block(new_words);
        int keep = old_words < new_words ? old_words : new_words;
        if (keep > 0) {
            const uint32_t *from = arena_words(handle);
            uint32_t *to = arena_words(h);
            for (int i = 0; i < keep; i++) to[i] = from[i];
        }
    }
    if (old_words > 0) give_block(handle, old_words);
    long delta = 4L * (new_words - old_words);
    arena_bytes += delta;
    total_size += delta;
    return h;
}

void reset_word_arena() {
    // The first page stays for the next call (calls that use long arithmetic
    // at all mostly fit in it); the others are released.
    if (pages().size() > 1) {
        pages().resize(1);
        pages().shrink_to_fit();
        page_table().resize(1);
        page_table().shrink_to_fit();
        arena_pages = page_table().data();
    }
    if (!pages().empty()) next_word = 1;
    free_lists().clear();
    total_size -= arena_bytes;
    arena_bytes = 0;
}

}  // namespace tuvex
