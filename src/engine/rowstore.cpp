#include "engine/rowstore.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "arith/precision.h"
#include "base/log.h"
#include "base/memory.h"


namespace tuvex {

list_el **tuvex_list = nullptr;
int maxlist = 0;
int blocks = 0;

namespace {

// Bytes of the row list: its pointer array, elements and mark words. They
// count against the memory limit beside the blocks of the call, so that a
// list growing towards the machine's memory ends the call with the
// allocator's message instead of getting the process killed; they stay out
// of total_size, the memory column of the statistics.
size_t list_bytes = 0;

// Takes `more` list bytes, or ends the call with `message` beyond the limit.
void charge_list(size_t more, const char *message) {
    if (!within_memory_limit(list_bytes + more)) msg(message, "", 0);
    list_bytes += more;
}

}  // namespace

void allo_list(int i, uint32_t **mark_out, int nwords) {
    if (i >= maxlist) {
        int grown = maxlist + 5000;
        while (grown <= i) grown += 5000;
        charge_list(sizeof(list_el *) * static_cast<size_t>(grown - maxlist), "reallocation of space failed");
        auto **q = static_cast<list_el **>(std::realloc(tuvex_list, sizeof(list_el *) * grown));
        if (q == nullptr) msg("reallocation of space failed", "", 0);
        for (int j = maxlist; j < grown; j++) q[j] = nullptr;
        tuvex_list = q;
        maxlist = grown;
    }
    list_el *el = tuvex_list[i];
    if (el == nullptr) {
        charge_list(sizeof(list_el), "allocation of new space failed");
        el = static_cast<list_el *>(std::calloc(1, sizeof(list_el)));
        if (el == nullptr) msg("allocation of new space failed", "", 0);
        tuvex_list[i] = el;
    }
    if (mark_out == nullptr) return;
    if (el->nmark < nwords) {
        charge_list(sizeof(uint32_t) * static_cast<size_t>(nwords - el->nmark), "allocation of new space failed");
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
    list_bytes = 0;
}

}  // namespace tuvex
