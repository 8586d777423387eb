#include "engine/rowstore.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "arith/precision.h"
#include "base/log.h"
#include "base/memory.h"


namespace tuvex {

namespace {

// Elements per block of the list's elements.
constexpr size_t element_block = 4096;

// The element made serial-th.
inline list_el *element(const Engine_state &cs, int serial) {
    return &cs.element_blocks[static_cast<size_t>(serial) / element_block][static_cast<size_t>(serial) % element_block];
}

// Takes `more` list bytes, or ends the call with `message` beyond the limit.
void charge_list(Engine_state &cs, size_t more, const char *message) {
    if (!within_memory_limit(cs.list_bytes + more)) msg(message, "", 0);
    cs.list_bytes += more;
}

// Mark words per block of mark_blocks, unless one set needs more.
constexpr size_t mark_block_words = 16384;

// Gives el at least nwords mark words, the old ones kept and the new ones 0.
// The old words stay in their block, unused: a list's sets all have the
// words of its computation, so an element grows once per computation that
// needs longer sets.
void grow_marks(Engine_state &cs, list_el *el, int nwords) {
    const size_t words = static_cast<size_t>(nwords);
    if (cs.mark_room < words) {
        const size_t block_words = std::max(mark_block_words, words);
        charge_list(cs, sizeof(uint32_t) * block_words, "allocation of new space failed");
        std::unique_ptr<uint32_t[]> block(new (std::nothrow) uint32_t[block_words]);
        if (!block) msg("allocation of new space failed", "", 0);
        cs.mark_next = block.get();
        cs.mark_room = block_words;
        cs.mark_blocks.push_back(std::move(block));
    }
    uint32_t *m = cs.mark_next;
    cs.mark_next += words;
    cs.mark_room -= words;
    if (el->nmark > 0) std::memcpy(m, el->mark, sizeof(uint32_t) * static_cast<size_t>(el->nmark));
    std::memset(m + el->nmark, 0, sizeof(uint32_t) * (words - static_cast<size_t>(el->nmark)));
    el->mark = m;
    el->nmark = nwords;
}

}  // namespace

void allo_list(Engine_state &cs, int i, uint32_t **mark_out, int nwords) {
    if (i >= cs.maxlist) {
        int grown = cs.maxlist + 5000;
        while (grown <= i) grown += 5000;
        charge_list(cs, sizeof(list_el *) * static_cast<size_t>(grown - cs.maxlist), "reallocation of space failed");
        auto **q = static_cast<list_el **>(std::realloc(cs.tuvex_list, sizeof(list_el *) * grown));
        if (q == nullptr) msg("reallocation of space failed", "", 0);
        for (int j = cs.maxlist; j < grown; j++) q[j] = nullptr;
        cs.tuvex_list = q;
        cs.maxlist = grown;
    }
    list_el *el = cs.tuvex_list[i];
    if (el == nullptr) {
        const int made = cs.elements_made;
        if (static_cast<size_t>(made) == cs.element_blocks.size() * element_block) {
            charge_list(cs, sizeof(list_el) * element_block, "allocation of new space failed");
            std::unique_ptr<list_el[]> block(new (std::nothrow) list_el[element_block]());
            if (!block) msg("allocation of new space failed", "", 0);
            cs.element_blocks.push_back(std::move(block));
        }
        el = element(cs, made);
        el->serial = made;
        cs.elements_made++;
        cs.tuvex_list[i] = el;
    }
    if (mark_out == nullptr) return;
    if (el->nmark < nwords) grow_marks(cs, el, nwords);
    *mark_out = el->mark;
}

void place_list(Engine_state &cs, list_el *const *order, int n) {
    auto &serials = cs.placed_serials;
    auto &sources = cs.placed_sources;
    auto bit = [](int serial) { return uint64_t(1) << (serial % 64); };
    serials.assign((cs.elements_made + 63) / 64, 0);
    sources.resize(cs.elements_made);
    for (int q = 0; q < n; q++) serials[static_cast<size_t>(order[q]->serial / 64)] |= bit(order[q]->serial);
    // Position q's element is the q-th of them in memory; it takes the
    // contents of order[q].
    int q = 0;
    for (size_t w = 0; w < serials.size(); w++)
        for (uint64_t bits = serials[w]; bits != 0; bits &= bits - 1) {
            const int serial = static_cast<int>(64 * w) + __builtin_ctzll(bits);
            sources[static_cast<size_t>(serial)] = order[q]->serial;
            cs.tuvex_list[q++] = element(cs, serial);
        }
    // The contents move along each cycle of the permutation, the first
    // element's kept aside; most steps shift the rows by a few places, so
    // a cycle visits the elements a few apart.
    for (size_t w = 0; w < serials.size(); w++)
        while (serials[w] != 0) {
            const int first = static_cast<int>(64 * w) + __builtin_ctzll(serials[w]);
            serials[w] &= serials[w] - 1;
            if (sources[static_cast<size_t>(first)] == first) continue;
            const list_el saved = *element(cs, first);
            for (int serial = first;;) {
                const int from = sources[static_cast<size_t>(serial)];
                list_el *to = element(cs, serial);
                *to = from == first ? saved : *element(cs, from);
                to->serial = serial;
                if (from == first) break;
                serials[static_cast<size_t>(from / 64)] &= ~bit(from);
                serial = from;
            }
        }
}

void listptoar(Engine_state &cs, RAT *base, int n, int stride, int nwords) {
    for (int i = 0; i < n; i++) {
        uint32_t *mark;
        allo_list(cs, i, nwords > 0 ? &mark : nullptr, nwords);
        cs.tuvex_list[i]->row = base + static_cast<ptrdiff_t>(i) * stride;
    }
}

void rmlistel(Engine_state &cs, int nwords, int a, int n, int copy, int rowl) {
    if (copy != 0) {
        for (int j = a; j < n; j++) {
            RAT *dst = cs.tuvex_list[j]->row, *src = cs.tuvex_list[j + 1]->row;
            for (int s = 0; s < rowl; s++) RAT_assign(&dst[s], &src[s]);
            if (nwords > 0) std::memcpy(cs.tuvex_list[j]->mark, cs.tuvex_list[j + 1]->mark, sizeof(uint32_t) * nwords);
        }
        return;
    }
    list_el *taken = cs.tuvex_list[a];
    for (int j = a; j < n; j++) cs.tuvex_list[j] = cs.tuvex_list[j + 1];
    cs.tuvex_list[n] = taken;
}

void reallocate(Engine_state &cs, int n, RAT **wp) {
    // Offsets from the start of ar3; -1 stands for a null pointer.
    std::vector<ptrdiff_t> rows(n), auxs(n);
    auto offset = [&cs](const void *p) -> ptrdiff_t {
        return p == nullptr ? -1 : static_cast<const RAT *>(p) - cs.ar3;
    };
    for (int i = 0; i < n; i++) {
        rows[i] = offset(cs.tuvex_list[i]->row);
        auxs[i] = offset(cs.tuvex_list[i]->aux);
    }
    ptrdiff_t w = offset(*wp);
    const int grown = checked_count(int64_t(cs.nel_ar3) + 100000);
    cs.ar3 = RATallo(cs.ar3, cs.nel_ar3, grown);
    cs.nel_ar3 = grown;
    auto pointer = [&cs](ptrdiff_t off) -> RAT * { return off < 0 ? nullptr : cs.ar3 + off; };
    for (int i = 0; i < n; i++) {
        cs.tuvex_list[i]->row = pointer(rows[i]);
        cs.tuvex_list[i]->aux = pointer(auxs[i]);
    }
    *wp = pointer(w);
}

int results_to_32_bits(Engine_state &cs, int len) {
    cs.ar2 = RATallo(cs.ar2, cs.nel_ar2, 0);
    cs.nel_ar2 = 0;
    std::vector<char> keep(static_cast<size_t>(cs.nel_ar3), 0);
    for (int i = 0; i < cs.ineq; i++) {
        ptrdiff_t at = cs.tuvex_list[i]->row - cs.ar3;
        if (at >= 0 && at + len <= cs.nel_ar3) std::fill(keep.begin() + at, keep.begin() + at + len, 1);
    }
    for (int s = 0; s < cs.nel_ar3; s++)
        if (!keep[s]) RAT_assign(&cs.ar3[s], &RAT_const[0]);
    return return_from_mp();
}

void release_list(Engine_state &cs) {
    cs.elements_made = 0;
    cs.element_blocks.clear();
    cs.mark_blocks.clear();
    cs.mark_next = nullptr;
    cs.mark_room = 0;
    std::free(cs.tuvex_list);
    cs.tuvex_list = nullptr;
    cs.maxlist = 0;
    cs.list_bytes = 0;
}

}  // namespace tuvex
