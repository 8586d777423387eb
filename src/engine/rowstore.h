// The row list over the work arrays (arith/workarrays.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "arith/workarrays.h"
#include "base/memory.h"

namespace tuvex {

struct Engine_state;

// The scratch of the eliminations (engine/fourier.cpp) and its release.
struct Elimination_scratch;
struct Scratch_release {
    void operator()(Elimination_scratch *scratch) const;
};

// Releases the row list itself (its capacity becomes 0).
void release_list(Engine_state &cs);

// One element of the row list.
struct list_el {
    RAT *row;        // first slot of the row, inside a work array
    uint32_t *mark;  // mark words, null until first requested
    void *aux;       // second pointer, meaning set by the user of the list
    int nmark;       // number of mark words allocated
    int count;       // per-row counter of the user of the list
    int serial;      // place in the order of creation (fixed; see place_list)
};

// The engine's part of the call's state: the counts and work arrays below
// it, the row list over them, whose elements are reused by index within the
// call and released with it, and the state of the running elimination and
// sort.
struct Engine_state : Work_arrays {
    list_el **tuvex_list = nullptr;
    int maxlist = 0;
    int blocks = 0;  // mark words per element in the current computation
    // Bytes of the row list: its pointer array, elements and mark words. They
    // count against the memory limit beside the blocks of the call, so that a
    // list growing towards the machine's memory ends the call with the
    // allocator's message instead of getting the process killed; they stay
    // out of total_size, the memory column of the statistics.
    size_t list_bytes = 0;
    // The elements, made in blocks and numbered in the order of their
    // creation, which is their order in memory; place_list's scratch.
    std::vector<std::unique_ptr<list_el[]>> element_blocks;
    int elements_made = 0;
    std::vector<uint64_t> placed_serials;
    std::vector<int> placed_sources;
    // The elements' mark words, cut one set after the other from blocks that
    // live as long as the list: a block of its own per set cost a heap
    // header and its rounding, more than the words of a small set.
    std::vector<std::unique_ptr<uint32_t[]>> mark_blocks;
    uint32_t *mark_next = nullptr;  // the words of the last block not cut yet
    size_t mark_room = 0;

    int itr = 0;  // iteration counter of the running elimination
    char hest1[16] = "", hest2[16] = "", hest3[16] = "";  // variable parts of the table header
    char oestr1[16] = "", oestr2[16] = "", oestr3[16] = "", oestr4[16] = "";
    int totalineq = 0;  // sum of the row counts after every iteration of the last elimination
    // Variables after polarformat: entries 0 .. dim-1 the remaining ones in
    // increasing order, then those removed by the input equations, in the
    // order they were removed (equation d removed entry dim + d).
    std::vector<int> elim_in;

    // The row length of the rows of the sort in progress (engine/sort.h).
    int rowlen = 0;
    // Set where a vertex enumeration in long numbers keeps its result rows
    // unscaled: a row whose last entry h is not 0 stands for the point
    // row / |h|, in primitive integers where the scaled row would take a GMP
    // fraction per value. The sort and the result lists divide as they read.
    bool homogeneous_rows = false;

    // Scratch of no_denom (engine/sort.cpp), which runs once per row found
    // with option o, and of blow_up (engine/polar.cpp), once per result row.
    std::vector<int> dens, distinct, cofactors;
    std::vector<int64_t> products;
    std::vector<unsigned char> inserted;

    // Buffers of the running elimination, released when it ends.
    std::unique_ptr<Elimination_scratch, Scratch_release> scratch;

    Engine_state() = default;
    ~Engine_state() { release_list(*this); }
};

// Makes sure element i exists; with mark_out, also that it has at least
// nwords mark words (old contents kept), whose address goes to *mark_out.
void allo_list(Engine_state &cs, int i, uint32_t **mark_out, int nwords);
// Puts the elements of list positions 0 .. n-1, given in their new order
// in order[0 .. n-1], at those positions: their contents (marks included)
// move into the same elements taken in memory order, so that a pass over the list
// reads its elements one after the other instead of all over the memory.
void place_list(Engine_state &cs, list_el *const *order, int n);
// Points elements 0 .. n-1 at base, base + stride, ... .
void listptoar(Engine_state &cs, RAT *base, int n, int stride, int nwords);
// Removes element a from the run a .. n: copy != 0 moves the numbers (rowl
// slots and nwords mark words per row), copy == 0 moves the pointers and
// puts the removed element at position n.
void rmlistel(Engine_state &cs, int nwords, int a, int n, int copy, int rowl);
// Grows ar3 by 100000 slots, keeping row and aux of elements 0 .. n-1 and *wp valid.
void reallocate(Engine_state &cs, int n, RAT **wp);
// After an elimination: releases its system (ar2), sets every slot of ar3
// outside the result rows (list elements 0 .. ineq-1, len slots each) to
// zero, and returns to 32 bits when what is left fits, so that the return
// depends on the result rows alone, not on the multipliers left in ar3.
// What return_from_mp returns.
int results_to_32_bits(Engine_state &cs, int len);
// Sets bit (bit mod 32) of words[bit / 32].
inline void domark(uint32_t *words, int bit) { words[bit / 32] |= 1u << (bit % 32); }


}  // namespace tuvex
