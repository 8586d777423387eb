// The row list over the work arrays (arith/workarrays.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "arith/workarrays.h"
#include "base/memory.h"

namespace tuvex {

// One element of the row list.
struct list_el {
    RAT *row;        // first slot of the row, inside a work array
    uint32_t *mark;  // mark words, null until first requested
    void *aux;       // second pointer, meaning set by the user of the list
    int nmark;       // number of mark words allocated
    int count;       // per-row counter of the user of the list
};

// The row list: persists across calls, elements are reused by index.
extern list_el **tuvex_list;
extern int maxlist;
// Mark words per element in the current computation.
extern int blocks;

// Makes sure element i exists; with mark_out, also that it has at least
// nwords mark words (old contents kept), whose address goes to *mark_out.
void allo_list(int i, uint32_t **mark_out, int nwords);
// Points elements 0 .. n-1 at base, base + stride, ... .
void listptoar(RAT *base, int n, int stride, int nwords);
// Removes element a from the run a .. n: copy != 0 moves the numbers (rowl
// slots and nwords mark words per row), copy == 0 moves the pointers and
// puts the removed element at position n.
void rmlistel(int nwords, int a, int n, int copy, int rowl);
// Grows ar3 by 100000 slots, keeping row and aux of elements 0 .. n-1 and *wp valid.
void reallocate(int n, RAT **wp);
// Sets bit (bit mod 32) of words[bit / 32].
inline void domark(uint32_t *words, int bit) { words[bit / 32] |= 1u << (bit % 32); }

// Releases the row list itself (its capacity becomes 0).
void release_list();

}  // namespace tuvex
