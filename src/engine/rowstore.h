// Work arrays, the allocators all engine memory passes through, and the row list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "arith/rational.h"

namespace tuvex {

// Work arrays and their lengths in slots: ar1 input rows, ar2 tableau or
// second input, ar3 Fourier-Motzkin rows and results, ar4 equations found,
// ar5 scratch of the strong validity test, ar6 the valid point.
extern RAT *ar1, *ar2, *ar3, *ar4, *ar5, *ar6;
extern int nel_ar1, nel_ar2, nel_ar3, nel_ar4, nel_ar5, nel_ar6;

// Bytes currently obtained through RATallo and allo (and the word arena).
extern long total_size;

// Bytes RATallo and allo may hold at once: the machine's physical memory.
// Their blocks are written as soon as they are obtained, so more than that
// could only end in swapping or in the kernel killing the R process; a
// request beyond it fails like one the system refuses.
extern size_t memory_limit;

// Allocates (p null or old_count 0), resizes or releases (new_count 0) an
// array of RAT slots; slots old_count .. new_count-1 of the result are 0/1.
RAT *RATallo(RAT *p, int old_count, int new_count);
// The same contract in bytes, without the 0/1 initialisation (fresh blocks
// are zero-filled, a grown tail is undefined).
void *allo(void *p, size_t old_bytes, size_t new_bytes);

// The count n (of slots, rows or bytes) as an int. A count beyond the int
// range is more than the allocators can hand out: "allocation of new space
// failed". Every size that is a product goes through it, computed in 64 bits.
int checked_count(int64_t n);

// Releases every block still held through RATallo and allo and clears the
// work arrays: the start of every call, so that a failed call leaks nothing.
// Memory that must outlive the next call's reset must not come from them.
void release_call_memory();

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
