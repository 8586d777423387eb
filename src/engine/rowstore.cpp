#include "engine/rowstore.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "arith/precision.h"
#include "entry/log.h"

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

namespace tuvex {

RAT *ar1 = nullptr, *ar2 = nullptr, *ar3 = nullptr, *ar4 = nullptr, *ar5 = nullptr, *ar6 = nullptr;
int nel_ar1 = 0, nel_ar2 = 0, nel_ar3 = 0, nel_ar4 = 0, nel_ar5 = 0, nel_ar6 = 0;

namespace {
// The work arrays belong to the live set of a precision switch, in this order.
[[maybe_unused]] const bool work_arrays_registered = [] {
    RAT *const *arrays[6] = {&ar1, &ar2, &ar3, &ar4, &ar5, &ar6};
    const int *counts[6] = {&nel_ar1, &nel_ar2, &nel_ar3, &nel_ar4, &nel_ar5, &nel_ar6};
    for (int k = 0; k < 6; k++) register_live_span(arrays[k], counts[k]);
    return true;
}();
}  // namespace
long total_size = 0;

list_el **tuvex_list = nullptr;
int maxlist = 0;
int blocks = 0;

namespace {

size_t physical_memory() {
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGE_SIZE)
    long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && page > 0) return static_cast<size_t>(pages) * static_cast<size_t>(page);
#endif
    return SIZE_MAX;  // unknown: no limit of our own
}

// Bytes held by the blocks of the allocators (total_size also counts the
// word arena and is reset by the cone reduction).
size_t held_bytes = 0;

// True when growing the blocks held by `more` bytes stays within memory_limit.
bool fits_memory(size_t more) { return more <= memory_limit && held_bytes <= memory_limit - more; }

// Blocks currently held, with their sizes in bytes. Never destroyed: the
// blocks of the last call stay held (and reachable) until the next call or
// the end of the process, also while other static objects are destroyed.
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

RAT *RATallo(RAT *p, int old_count, int new_count) {
    if (new_count < 0 || old_count < 0) msg("allocation of new space failed", "", 0);
    RAT *q = static_cast<RAT *>(block_resize(p, static_cast<size_t>(old_count) * sizeof(RAT),
                                             static_cast<size_t>(new_count) * sizeof(RAT)));
    for (int i = old_count; i < new_count; i++) q[i] = {0, 1};
    return q;
}

void *allo(void *p, size_t old_bytes, size_t new_bytes) { return block_resize(p, old_bytes, new_bytes); }

void release_call_memory() {
    for (auto &entry : live_blocks()) {
        std::free(entry.first);
        total_size -= static_cast<long>(entry.second);
    }
    live_blocks().clear();
    held_bytes = 0;
    ar1 = ar2 = ar3 = ar4 = ar5 = ar6 = nullptr;
    nel_ar1 = nel_ar2 = nel_ar3 = nel_ar4 = nel_ar5 = nel_ar6 = 0;
}

void allo_list(int i, uint32_t **mark_out, int nwords) {
    if (i >= maxlist) {
        int grown = maxlist + 5000;
        while (grown <= i) grown += 5000;
        auto **q = static_cast<list_el **>(std::realloc(tuvex_list, sizeof(list_el *) * grown));
        if (q == nullptr) msg("reallocation of space failed", "", 0);
        for (int j = maxlist; j < grown; j++) q[j] = nullptr;
        tuvex_list = q;
        maxlist = grown;
    }
    list_el *el = tuvex_list[i];
    if (el == nullptr) {
        el = static_cast<list_el *>(std::calloc(1, sizeof(list_el)));
        if (el == nullptr) msg("allocation of new space failed", "", 0);
        tuvex_list[i] = el;
    }
    if (mark_out == nullptr) return;
    if (el->nmark < nwords) {
        auto *m = static_cast<uint32_t *>(std::realloc(el->mark, sizeof(uint32_t) * nwords));
        if (m == nullptr) msg("allocation of new space failed", "", 0);
        std::memset(m + el->nmark, 0, sizeof(uint32_t) * (nwords - el->nmark));
        el->mark = m;
        el->nmark = nwords;
    }
    *mark_out = el->mark;
}

void listptoar(RAT *base, int n, int stride, int nwords) {
    for (int i = 0; i < n; i++) {
        uint32_t *mark;
        allo_list(i, nwords > 0 ? &mark : nullptr, nwords);
        tuvex_list[i]->row = base + static_cast<ptrdiff_t>(i) * stride;
    }
}

void rmlistel(int nwords, int a, int n, int copy, int rowl) {
    if (copy != 0) {
        for (int j = a; j < n; j++) {
            RAT *dst = tuvex_list[j]->row, *src = tuvex_list[j + 1]->row;
            for (int s = 0; s < rowl; s++) RAT_assign(&dst[s], &src[s]);
            if (nwords > 0) std::memcpy(tuvex_list[j]->mark, tuvex_list[j + 1]->mark, sizeof(uint32_t) * nwords);
        }
        return;
    }
    list_el *taken = tuvex_list[a];
    for (int j = a; j < n; j++) tuvex_list[j] = tuvex_list[j + 1];
    tuvex_list[n] = taken;
}

void reallocate(int n, RAT **wp) {
    // Offsets from the start of ar3; -1 stands for a null pointer.
    std::vector<ptrdiff_t> rows(n), auxs(n);
    auto offset = [](const void *p) -> ptrdiff_t {
        return p == nullptr ? -1 : static_cast<const RAT *>(p) - ar3;
    };
    for (int i = 0; i < n; i++) {
        rows[i] = offset(tuvex_list[i]->row);
        auxs[i] = offset(tuvex_list[i]->aux);
    }
    ptrdiff_t w = offset(*wp);
    const int grown = checked_count(int64_t(nel_ar3) + 100000);
    ar3 = RATallo(ar3, nel_ar3, grown);
    nel_ar3 = grown;
    auto pointer = [](ptrdiff_t off) -> RAT * { return off < 0 ? nullptr : ar3 + off; };
    for (int i = 0; i < n; i++) {
        tuvex_list[i]->row = pointer(rows[i]);
        tuvex_list[i]->aux = pointer(auxs[i]);
    }
    *wp = pointer(w);
}

void release_list() {
    for (int i = 0; i < maxlist; i++) {
        if (tuvex_list[i] == nullptr) continue;
        std::free(tuvex_list[i]->mark);
        std::free(tuvex_list[i]);
    }
    std::free(tuvex_list);
    tuvex_list = nullptr;
    maxlist = 0;
}

}  // namespace tuvex
