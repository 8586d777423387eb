#include "arith/arena.h"

#include <new>
#include <vector>

#include "engine/rowstore.h"
#include "entry/log.h"

namespace tuvex {

namespace {

std::vector<uint32_t> &arena() {
    static std::vector<uint32_t> words(1, 0);  // word 0 is never handed out
    return words;
}

// free_lists[k] holds the handles of released blocks of k words.
std::vector<std::vector<uint32_t>> &free_lists() {
    static std::vector<std::vector<uint32_t>> lists;
    return lists;
}

long arena_bytes = 0;

uint32_t take_block(int words) {
    auto &lists = free_lists();
    if (static_cast<int>(lists.size()) > words && !lists[words].empty()) {
        uint32_t h = lists[words].back();
        lists[words].pop_back();
        return h;
    }
    auto &a = arena();
    size_t h = a.size();
    if (h + static_cast<size_t>(words) > UINT32_MAX) msg("allocation of new space failed", "", 0);
    try {
        a.resize(h + static_cast<size_t>(words), 0);
    } catch (const std::bad_alloc &) {
        msg("allocation of new space failed", "", 0);
    }
    arena_base = a.data();
    return static_cast<uint32_t>(h);
}

void give_block(uint32_t h, int words) {
    auto &lists = free_lists();
    if (static_cast<int>(lists.size()) <= words) lists.resize(static_cast<size_t>(words) + 1);
    lists[words].push_back(h);
}

}  // namespace

uint32_t *arena_base = arena().data();

uint32_t arena_resize(uint32_t handle, int old_words, int new_words) {
    if (handle == 0) old_words = 0;
    if (old_words == new_words) return handle;
    uint32_t h = 0;
    if (new_words > 0) {
        h = take_block(new_words);
        auto &a = arena();
        int keep = old_words < new_words ? old_words : new_words;
        for (int i = 0; i < keep; i++) a[h + i] = a[handle + i];
    }
    if (old_words > 0) give_block(handle, old_words);
    long delta = 4L * (new_words - old_words);
    arena_bytes += delta;
    total_size += delta;
    return h;
}


void reset_word_arena() {
    auto &a = arena();
    a.assign(1, 0);
    a.shrink_to_fit();
    arena_base = a.data();
    free_lists().clear();
    total_size -= arena_bytes;
    arena_bytes = 0;
}

}  // namespace tuvex
