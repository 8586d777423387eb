#include "engine/fourier.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "arith/precision.h"
#include "arith/rowops.h"
#include "engine/gauss.h"
#include "engine/rowstore.h"
#include "engine/sort.h"
#include "engine/workers.h"
#include "io/serialize.h"
#include "base/log.h"
#include "base/output.h"
#include "base/call_state.h"

namespace tuvex {

long long team_min_pairs = 1 << 15;
long long team_min_visits = 1 << 20;
int team_min_rows = 2048;
// Rows of fewer multipliers are formed faster on one core than their values
// and rows are moved between the cores' caches.
int lane_min_multipliers = 8;

namespace {

// Index sets live in the mark words of a row's list element: word 0 holds
// the cardinality, words 1 .. nbw the bits (element s in bit s % 32 of word
// s / 32 + 1). For the pair tests of an iteration the sets of each group of
// rows are packed into one contiguous array of 64-bit words, so that the
// inner loops scan memory in order instead of chasing every element's words.

inline int popcount64(uint64_t x) {
#if defined(__POPCNT__) || defined(__aarch64__)
    return __builtin_popcountll(x);
#else
    // Without a popcount instruction the builtin is a library call; this is inline.
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
#endif
}

// The hot loops are compiled twice on x86-64 when the build does not assume
// the popcount instruction: once portable, once for processors that have it
// (chosen at run time). Both give the same counts.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__POPCNT__)
#define TUVEX_POPCNT_DISPATCH 1
#define TUVEX_HOT inline __attribute__((always_inline))
#else
#define TUVEX_HOT inline
#endif

// Counting policies of the hot loops.
struct PortableCount {
    static TUVEX_HOT int of(uint64_t x) { return popcount64(x); }
};
#ifdef TUVEX_POPCNT_DISPATCH
// Only inlined into functions compiled for the popcount instruction.
struct InstructionCount {
    static TUVEX_HOT int of(uint64_t x) { return __builtin_popcountll(x); }
};
// Asked at first use, after the processor model has been read.
bool has_popcount() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("popcnt") != 0);
    return has;
}
#endif

// 64-bit word j of the set held in mark words 1 .. nbw.
inline uint64_t mark_word(const uint32_t *mark, int j, int nbw) {
    uint64_t x = mark[1 + 2 * j];
    if (2 + 2 * j <= nbw) x |= static_cast<uint64_t>(mark[2 + 2 * j]) << 32;
    return x;
}

// Index sets of a group of rows, w 64-bit words each, with their cardinalities.
struct PackedSets {
    int w = 0;
    std::vector<uint64_t> bits;
    std::vector<int> count;

    void clear(int words) {
        w = words;
        bits.clear();
        count.clear();
    }
    const uint64_t *row(int i) const { return bits.data() + static_cast<size_t>(i) * w; }
    // Room for n sets of `words` words.
    void resize(int words, int n) {
        w = words;
        bits.resize(static_cast<size_t>(n) * w);
        count.resize(static_cast<size_t>(n));
    }
    // Set i = the set held in mark words 1 .. nbw.
    template <class Count>
    TUVEX_HOT void set_marks(int i, const uint32_t *mark, int nbw) {
        uint64_t *x = bits.data() + static_cast<size_t>(i) * w;
        int c = 0;
        for (int j = 0; j < w; j++) {
            x[j] = mark_word(mark, j, nbw);
            c += Count::of(x[j]);
        }
        count[static_cast<size_t>(i)] = c;
    }
    void push(const uint64_t *u, int c) {
        bits.insert(bits.end(), u, u + w);
        count.push_back(c);
    }
    // Row `to` takes the set of the last row, which is dropped.
    void take_last(int to) {
        int last = static_cast<int>(count.size()) - 1;
        std::memcpy(bits.data() + static_cast<size_t>(to) * w, row(last), sizeof(uint64_t) * w);
        count[static_cast<size_t>(to)] = count[static_cast<size_t>(last)];
        bits.resize(bits.size() - static_cast<size_t>(w));
        count.pop_back();
    }
};

// Writes u (w words, cardinality c) into mark words 0 .. nbw; the words
// beyond u's become 0 (a reused element may hold an older set there).
inline void unpack_marks(const uint64_t *u, int w, int c, uint32_t *mark, int nbw) {
    mark[0] = static_cast<uint32_t>(c);
    for (int j = 0; j < w; j++) {
        mark[1 + 2 * j] = static_cast<uint32_t>(u[j]);
        if (2 + 2 * j <= nbw) mark[2 + 2 * j] = static_cast<uint32_t>(u[j] >> 32);
    }
    if (2 * w < nbw) std::memset(mark + 1 + 2 * w, 0, sizeof(uint32_t) * static_cast<size_t>(nbw - 2 * w));
}

// 64-bit words that hold every element of the index sets at the start of
// iteration t: the input rows (below R) and, in non-negative mode, the sign
// elements of the columns eliminated before (below points - T + t); the
// words above are 0 in every set, so the pair tests skip them.
inline int set_words(Engine_state &cs, int R, int T, int t, bool nonneg, int nbw) {
    const int bound = nonneg ? std::max(R, cs.points - T + t) : R;
    return std::max(1, std::min((nbw + 1) / 2, (bound + 63) / 64));
}

// u = a | b; returns |u|, or some count above limit as soon as the partial
// count passes it (u is then incomplete). W > 0 fixes the word count at
// compile time for the common small sets.
template <class Count, int W>
TUVEX_HOT int unite(const uint64_t *a, const uint64_t *b, uint64_t *u, int w, int limit) {
    const int n = W > 0 ? W : w;
    int count = 0;
    for (int j = 0; j < n; j++) {
        uint64_t x = a[j] | b[j];
        u[j] = x;
        count += Count::of(x);
        if (count > limit) return count;
    }
    return count;
}

// The first i of i .. m-1 for which |a | b_at(i)| <= limit (b_n the n-th
// set of `sets`, w words each), or m. The pair tests spend most of their time
// here: nothing is stored, so a's words stay in registers.
template <class Count, int W, class At>
TUVEX_HOT int next_within(const uint64_t *a, const uint64_t *sets, int w, int i, int m, int limit, At at) {
    if (i >= m) return m;  // a may be no set at all then
    const int n = W > 0 ? W : w;
    uint64_t fixed[W > 0 ? W : 1];
    if (W > 0)
        for (int j = 0; j < n; j++) fixed[j] = a[j];
    const uint64_t *x = W > 0 ? fixed : a;
    for (; i < m; i++) {
        const uint64_t *b = sets + static_cast<size_t>(at(i)) * w;
        int count = 0, j = 0;
        while (j < n && (count += Count::of(x[j] | b[j])) <= limit) j++;
        if (j == n) return i;
    }
    return m;
}

// a is a subset of b; stops at the first word that shows otherwise.
template <int W>
TUVEX_HOT bool subset(const uint64_t *a, const uint64_t *b, int w) {
    const int n = W > 0 ? W : w;
    for (int j = 0; j < n; j++)
        if ((a[j] & ~b[j]) != 0) return false;
    return true;
}

#ifdef TUVEX_POPCNT_DISPATCH
// The processors with 512-bit vectors and their popcount, and the code for them.
#define TUVEX_VECTORS __attribute__((target("popcnt,avx512f,avx512vpopcntdq,bmi2")))
bool has_vector_popcount() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx512f") &&
                                                     __builtin_cpu_supports("avx512vpopcntdq") && __builtin_cpu_supports("bmi2"));
    return has;
}

// The words of a set of one or two words, repeated over the lanes of a vector.
TUVEX_VECTORS inline __m512i repeated(const uint64_t *a, int w) {
    const long long a0 = static_cast<long long>(a[0]), a1 = static_cast<long long>(w == 2 ? a[1] : a[0]);
    return _mm512_set_epi64(a1, a0, a1, a0, a1, a0, a1, a0);
}

// next_within over consecutive sets of one or two words, eight sets at a time.
TUVEX_VECTORS int next_within_vectors(const uint64_t *a, const uint64_t *sets, int w, int i, int m, int limit) {
    const __m512i bound = _mm512_set1_epi64(limit), x = repeated(a, w);
    if (w == 1) {
        for (; i + 8 <= m; i += 8) {
            const __m512i c = _mm512_popcnt_epi64(_mm512_or_si512(x, _mm512_loadu_si512(sets + i)));
            const unsigned within = _mm512_cmple_epi64_mask(c, bound);
            if (within != 0) return i + __builtin_ctz(within);
        }
    } else {
        const __m512i swap = _mm512_set_epi64(6, 7, 4, 5, 2, 3, 0, 1);  // the two words of each set
        for (; i + 8 <= m; i += 8) {
            const uint64_t *s = sets + 2 * static_cast<size_t>(i);
            __m512i low_counts = _mm512_popcnt_epi64(_mm512_or_si512(x, _mm512_loadu_si512(s))),
                    high_counts = _mm512_popcnt_epi64(_mm512_or_si512(x, _mm512_loadu_si512(s + 8)));
            // The count of a set: its two words' counts added, in its first lane.
            low_counts = _mm512_add_epi64(low_counts, _mm512_maskz_permutexvar_epi64(0xff, swap, low_counts));
            high_counts = _mm512_add_epi64(high_counts, _mm512_maskz_permutexvar_epi64(0xff, swap, high_counts));
            const unsigned low = _mm512_cmple_epi64_mask(low_counts, bound) & 0x55u,
                           high = _mm512_cmple_epi64_mask(high_counts, bound) & 0x55u;
            if (low != 0) return i + __builtin_ctz(low) / 2;
            if (high != 0) return i + 4 + __builtin_ctz(high) / 2;
        }
    }
    return next_within<InstructionCount, 0>(a, sets, w, i, m, limit, [](int j) { return j; });
}

// The subset tests of a united set u (count cnt) against the n sets of
// `sets` (one or two words each) with their counts, eight sets at a time:
// true when a set of count at most cnt lies in u; else, when `holding` is
// given, the positions of the sets of a larger count that hold u are
// appended to it (in ascending order).
TUVEX_VECTORS bool lies_in_vectors(const uint64_t *u, int cnt, const uint64_t *sets, const int *counts, int n, int w,
                                   std::vector<int> *holding) {
    const __m512i bound = _mm512_set1_epi64(cnt), uv = repeated(u, w);
    const __m512i ones = _mm512_set1_epi64(-1), outside = _mm512_xor_si512(uv, ones);
    int e = 0;
    for (; e + 8 <= n; e += 8) {
        const unsigned small = _mm512_cmple_epi64_mask(
            _mm512_maskz_cvtepi32_epi64(0xff, _mm256_loadu_si256(reinterpret_cast<const __m256i *>(counts + e))), bound);
        unsigned in_u, holds_u;
        if (w == 1) {
            const __m512i v = _mm512_loadu_si512(sets + e);
            in_u = _mm512_testn_epi64_mask(v, outside);
            const __m512i missing = _mm512_and_si512(_mm512_xor_si512(v, ones), uv);
            holds_u = _mm512_testn_epi64_mask(missing, missing);
        } else {
            // Word masks of sets e .. e+7 (bits 2k and 2k+1: set e+k), then per set.
            const __m512i v0 = _mm512_loadu_si512(sets + 2 * static_cast<size_t>(e)),
                          v1 = _mm512_loadu_si512(sets + 2 * static_cast<size_t>(e) + 8);
            const __m512i m0 = _mm512_and_si512(_mm512_xor_si512(v0, ones), uv),
                          m1 = _mm512_and_si512(_mm512_xor_si512(v1, ones), uv);
            const unsigned in_words = _mm512_testn_epi64_mask(v0, outside) | (_mm512_testn_epi64_mask(v1, outside) << 8),
                           holds_words = _mm512_testn_epi64_mask(m0, m0) | (_mm512_testn_epi64_mask(m1, m1) << 8);
            in_u = _pext_u32(in_words & (in_words >> 1), 0x5555u);
            holds_u = _pext_u32(holds_words & (holds_words >> 1), 0x5555u);
        }
        if ((in_u & small) != 0) return true;
        if (holding != nullptr)
            for (unsigned b = holds_u & ~small & 0xffu; b != 0; b &= b - 1) holding->push_back(e + __builtin_ctz(b));
    }
    for (; e < n; e++) {
        const uint64_t *v = sets + static_cast<size_t>(e) * w;
        if (counts[e] <= cnt) {
            if (subset<0>(v, u, w)) return true;
        } else if (holding != nullptr && subset<0>(u, v, w)) {
            holding->push_back(e);
        }
    }
    return false;
}
#endif

// next_within over the consecutive sets i .. m-1 of `sets`.
template <class Count, int W>
TUVEX_HOT int next_within_range(const uint64_t *a, const uint64_t *sets, int w, int i, int m, int limit) {
#ifdef TUVEX_POPCNT_DISPATCH
    if (w <= 2 && m - i >= 8 && has_vector_popcount()) return next_within_vectors(a, sets, w, i, m, limit);
#endif
    return next_within<Count, W>(a, sets, w, i, m, limit, [](int j) { return j; });
}

// Calls f(i) for every input row i < R of the index set s. A row's
// multipliers are non-zero exactly at these positions: every row is a
// positive combination of the rows whose sets were united into its own.
template <class F>
inline void for_support(const uint32_t *s, int R, F f) {
    const int words = (R + 31) / 32;
    for (int w = 0; w < words; w++) {
        uint32_t bits = s[w + 1];
        if (w == words - 1 && R % 32 != 0) bits &= (1u << (R % 32)) - 1;
        while (bits != 0) {
            f(w * 32 + __builtin_ctz(bits));
            bits &= bits - 1;
        }
    }
}

// The visitor of a row's multipliers for the row operations of
// arith/rowops.h: those of its index set, or, while R is small, all R.
// Reading a short row costs less than fetching its marks, which lie apart
// in memory, and a multiplier outside the index set is 0, which none of
// the row operations changes or counts.
inline auto support(const uint32_t *s, int R) {
    return [s, R](auto f) {
        if (R > 32) return for_support(s, R, f);
        for (int i = 0; i < R; i++) f(i);
    };
}

// *out = column col (R values) times the multipliers y of a row with index set s.
// terms is scratch of the caller's.
void inner(const RAT *col, const RAT *y, const uint32_t *s, int R, RAT *out, std::vector<int> &terms) {
    dot_over(col, y, support(s, R), out, terms);
}

// Moves the multipliers of a row to dst (at or before src).
void move_row(RAT *src, RAT *dst, int R) { move_slots(dst + 1, src + 1, R); }


// The non-zero multipliers of an iteration's rows and the bits of the largest.
struct Row_sizes {
    long long nonzeros = 0;
    int maxbits = 0;
};

// Scratch of Tight_index::candidates: the calling thread's in the
// elimination's scratch, and one in each part of a block of the team.
struct Candidate_scratch {
    std::vector<char> seen;
    std::vector<int> elements, out;
};

// The survivors of the pair tests of one part of a block (see combine_on_team).
struct alignas(64) Survivors {
    std::vector<long long> pair;
    std::vector<int> count, lies_in_start;
    std::vector<uint64_t> bits;
    std::vector<int> lies_in;  // positions of new rows at the block's start
    // Per survivor, the earlier survivors of the block (by their number in
    // the block) whose sets lie in its set or, of more elements, contain it.
    std::vector<int> earlier, earlier_start;
    Candidate_scratch candidates;  // of the thread that tests the part
    void clear() {
        pair.clear();
        count.clear();
        lies_in_start.clear();
        bits.clear();
        lies_in.clear();
    }
};

// Signs of the working rows in the columns still to eliminate, carried from
// one iteration of option o to the next. A row that survives an iteration
// changes only by a positive factor, so its signs stay; only the new rows,
// the last ones in the list, need their values. Each row has a slot (kept in
// its element's count); per column, bit s of the words positive(c) and
// negative(c) tells the sign of the row in slot s, and negatives[s] counts
// that row's negative signs in the columns t .. T-1.
struct SignTable {
    int iteration = -1;  // the iteration it describes; -1 when none
    int columns = 0, slots = 0, words = 0;
    std::vector<uint64_t> bits;  // per column: `words` positive words, then `words` negative words
    std::vector<int> negatives;
    std::vector<char> taken;
    std::vector<int> spare;
    std::vector<double> column_values;  // the columns 0 .. T-1 of the input in doubles, R each
    // |S_a u S_b| of the index sets of the rows in slots a and b, as
    // part(a, b) + gain[a] + gain[b] + base (slots x slots parts), kept while
    // the rows are few enough. A surviving row's set only gains the sign
    // element of a column it was positive in, so a union gains 1 unless
    // neither row was positive there; of two ways to record that the cheaper
    // is taken: the positive rows' gains grow and the parts of pairs of two
    // positive rows drop by 1, or the base grows and the parts of pairs of
    // two other rows drop by 1.
    std::vector<int> parts, gain;
    int base = 0;
    bool parts_kept = false;
    bool marked = false;  // the iteration described added its sign element to its positive rows
    int carried = 0;      // rows carried from the iteration before: the first ones in the list
    std::vector<int> gained, kept_out, offset;  // scratch of list_pairs
    std::vector<int> terms;             // scratch of row_signs
    std::vector<double> multipliers;

    uint64_t *positive(int c) { return bits.data() + static_cast<size_t>(c) * 2 * words; }
    uint64_t *negative(int c) { return positive(c) + words; }
    // Room for n slots, keeping the columns from `from` on.
    void reserve(int n, int from) {
        if (n <= slots) return;
        int grown = std::max(n, 2 * slots), w = (grown + 63) / 64;
        parts_kept = parts_kept && grown <= max_part_slots;
        if (parts_kept) {
            std::vector<int> larger(static_cast<size_t>(grown) * grown);
            for (int a = 0; a < slots; a++)
                std::copy_n(parts.begin() + static_cast<ptrdiff_t>(a) * slots, slots,
                            larger.begin() + static_cast<ptrdiff_t>(a) * grown);
            parts.swap(larger);
        }
        std::vector<uint64_t> wider(static_cast<size_t>(columns) * 2 * w);
        for (int c = from; c < columns; c++)
            for (int half = 0; half < 2; half++)
                std::copy_n(positive(c) + half * words, words, wider.begin() + (static_cast<ptrdiff_t>(c) * 2 + half) * w);
        bits.swap(wider);
        negatives.resize(static_cast<size_t>(grown));
        gain.resize(static_cast<size_t>(grown));
        for (int s = slots; s < grown; s++) spare.push_back(s);
        slots = grown;
        words = w;
    }
    void set(int c, int s, int sign_value) {
        uint64_t bit = uint64_t(1) << (s % 64);
        positive(c)[s / 64] &= ~bit;
        negative(c)[s / 64] &= ~bit;
        if (sign_value > 0) positive(c)[s / 64] |= bit;
        if (sign_value < 0) negative(c)[s / 64] |= bit;
    }
    bool is_negative(int c, int s) { return (negative(c)[s / 64] >> (s % 64)) & 1; }
    bool is_positive(int c, int s) { return (positive(c)[s / 64] >> (s % 64)) & 1; }
    int &part(int a, int b) { return parts[static_cast<size_t>(a) * slots + b]; }
    // Most slots whose unions are kept (64 MB).
    static constexpr int max_part_slots = 4096;
};

// The parts of a step's rows on a team, and the first of rows 0 .. n-1 in
// part i of them.
inline int team_parts(const Workers &team) { return 4 * team.size(); }
inline int part_start(int n, int i, int parts) { return static_cast<int>(static_cast<long long>(n) * i / parts); }

// Runs part(lo, hi) on the team over the rows lo .. hi-1 of a split of rows
// 0 .. n-1; true when every part gave true. The 32-bit row operations of a
// step give false when a value leaves 32 bits: the caller then puts back
// what the parts changed and redoes the step on its own thread, where the
// switch to long numbers happens at the same row, and converts the same
// slots, as without a team.
template <class F>
bool parts_on_team(Workers &team, int n, F part) {
    std::atomic<bool> failed{false};
    const int parts = team_parts(team);
    team.run(parts, [&](int i) {
        if (!part(part_start(n, i, parts), part_start(n, i + 1, parts))) failed.store(true, std::memory_order_relaxed);
    });
    return !failed.load();
}

// The list elements and their marks lie apart in memory: a loop over the
// rows below end fetches, at row r, the element of row r + 16 and the first
// mark_bytes of the marks of row r + 8 (whose element it fetched before).
inline void fetch_ahead(const Engine_state &cs, int r, int end, int mark_bytes = 1) {
    constexpr int ahead = 8;
    if (r + 2 * ahead < end) __builtin_prefetch(cs.tuvex_list[r + 2 * ahead]);
    if (r + ahead >= end) return;
    const char *mark = reinterpret_cast<const char *>(cs.tuvex_list[r + ahead]->mark);
    for (int b = 0; b < mark_bytes; b += 64) __builtin_prefetch(mark + b);
}

// Runs f(r) for the list rows lo .. hi-1, which f reads and writes apart:
// in parts on the team when one is given, else on this thread. f reads
// mark_bytes of a row's marks.
template <class F>
void for_rows(Engine_state &cs, int lo, int hi, Workers *team, F f, int mark_bytes = 1) {
    auto rows = [&](int a, int b) {
        for (int r = a; r < b; r++) fetch_ahead(cs, r, b, mark_bytes), f(r);
        return true;
    };
    if (team != nullptr) parts_on_team(*team, hi - lo, [&](int a, int b) { return rows(lo + a, lo + b); });
    else rows(lo, hi);
}

// Packs the sets of list rows a .. b-1 of those from lo on; then each
// row's marks gain the element `gained` when it is not -1.
template <class Count>
TUVEX_HOT void pack_rows(Engine_state &cs, PackedSets &sets, int lo, int a, int b, int nbw, int gained) {
    const int bytes = static_cast<int>(sizeof(uint64_t)) * sets.w + 4;
    for (int r = a; r < b; r++) {
        fetch_ahead(cs, r, b, bytes);
        uint32_t *mark = cs.tuvex_list[r]->mark;
        sets.set_marks<Count>(r - lo, mark, nbw);
        if (gained >= 0) domark(mark + 1, gained);
    }
}
void pack_rows_portable(Engine_state &cs, PackedSets &sets, int lo, int a, int b, int nbw, int gained) {
    pack_rows<PortableCount>(cs, sets, lo, a, b, nbw, gained);
}
#ifdef TUVEX_POPCNT_DISPATCH
__attribute__((target("popcnt"))) void pack_rows_instruction(Engine_state &cs, PackedSets &sets, int lo, int a, int b,
                                                             int nbw, int gained) {
    pack_rows<InstructionCount>(cs, sets, lo, a, b, nbw, gained);
}
#endif

// Packs the index sets of list rows lo .. hi-1, on the team when one is
// given; the rows' marks then gain the element `gained` (-1: none), which
// the packed sets lack.
void pack(Engine_state &cs, PackedSets &sets, int lo, int hi, int words, int nbw, Workers *team, int gained = -1) {
    sets.resize(words, hi - lo);
    auto rows = pack_rows_portable;
#ifdef TUVEX_POPCNT_DISPATCH
    if (has_popcount()) rows = pack_rows_instruction;
#endif
    if (team == nullptr) return rows(cs, sets, lo, lo, hi, nbw, gained);
    parts_on_team(*team, hi - lo, [&](int a, int b) {
        rows(cs, sets, lo, lo + a, lo + b, nbw, gained);
        return true;
    });
}

// The elements that every working row's set holds add one to every union
// and never decide a subset test, and most elements of a late iteration are
// such (a constraint that no row is tight on). The pair tests of an
// iteration therefore run on the sets without them, renumbered densely over
// the elements that some rows hold and others lack; a new row's set gets
// the common elements back when it is written to its marks.
struct Set_reduction {
    bool computed = false;        // common and kept describe the iteration's sets
    bool active = false;          // the pair tests run on the reduced sets
    int words = 0;                // 64-bit words of the full sets
    int common_count = 0;         // |common|
    std::vector<uint64_t> common;  // the elements of every set, full width
    std::vector<uint64_t> kept;    // the elements some sets lack, full width
    std::vector<int> rank;         // per full word: kept elements in the words before
    std::vector<int> kept_words;   // the full words with kept elements
    std::vector<int> position;     // reduced element i is full element position[i]
    std::vector<uint64_t> reduced, full;  // scratch

    // Decides from the packed sets of an iteration (full width) whether
    // reducing pays and sets up the renumbering.
    void start(std::initializer_list<const PackedSets *> groups) {
        words = (*groups.begin())->w;
        active = computed = false;
        if (words < 2) return;  // a pass over all sets would not pay
        computed = true;
        common.assign(static_cast<size_t>(words), ~uint64_t(0));
        kept.assign(static_cast<size_t>(words), 0);
        for (const PackedSets *g : groups) {
            const uint64_t *x = g->bits.data(), *end = x + g->bits.size();
            for (; x != end; x += words)
                for (int j = 0; j < words; j++) {
                    common[static_cast<size_t>(j)] &= x[j];
                    kept[static_cast<size_t>(j)] |= x[j];
                }
        }
        common_count = 0;
        position.clear();
        rank.resize(static_cast<size_t>(words));
        kept_words.clear();
        for (int j = 0; j < words; j++) {
            uint64_t &k = kept[static_cast<size_t>(j)];
            k &= ~common[static_cast<size_t>(j)];
            common_count += popcount64(common[static_cast<size_t>(j)]);
            rank[static_cast<size_t>(j)] = static_cast<int>(position.size());
            if (k != 0) kept_words.push_back(j);
            for (uint64_t b = k; b != 0; b &= b - 1) position.push_back(64 * j + __builtin_ctzll(b));
        }
        const int reduced_words = std::max(1, static_cast<int>(position.size() + 63) / 64);
        // Renumbering takes a step per element of each set: it pays when the
        // pair tests get at most half the words.
        active = 2 * reduced_words <= words;
        reduced.resize(static_cast<size_t>(reduced_words));
        full.resize(static_cast<size_t>(words));
    }
    // Brings the packed sets to the reduced numbering, in place; Gather::of(x,
    // k) moves the bits of x under mask k to the low bits, in order.
    template <class Gather>
    TUVEX_HOT void reduce(PackedSets &sets) {
        const int width = static_cast<int>(reduced.size()), n = static_cast<int>(sets.count.size());
        for (int i = 0; i < n; i++) {
            const uint64_t *x = sets.row(i);
            std::fill(reduced.begin(), reduced.end(), 0);
            for (int j : kept_words) {
                const uint64_t k = kept[static_cast<size_t>(j)], y = Gather::of(x[j], k);
                const int r = rank[static_cast<size_t>(j)], shift = r % 64;
                reduced[static_cast<size_t>(r / 64)] |= y << shift;
                if (shift != 0 && shift + popcount64(k) > 64) reduced[static_cast<size_t>(r / 64) + 1] |= y >> (64 - shift);
            }
            // Row i of the reduced sets lies before row i of the full ones.
            std::copy(reduced.begin(), reduced.end(), sets.bits.begin() + static_cast<ptrdiff_t>(i) * width);
            sets.count[static_cast<size_t>(i)] -= common_count;
        }
        sets.w = width;
        sets.bits.resize(static_cast<size_t>(n) * width);
    }
    // The Chernikov bound on the reduced sets.
    int limit(int k) const { return active ? k - common_count : k; }
    // Whether every union of two sets passes the bound k: none holds more
    // than the elements that some set holds.
    bool bound_passes_all(int k) const { return computed && static_cast<int>(position.size()) + common_count <= k; }
    // Writes the full set of reduced set u (cardinality c) into mark words 0 .. nbw.
    void write_marks(const uint64_t *u, int width, int c, uint32_t *mark, int nbw) {
        if (!active) return unpack_marks(u, width, c, mark, nbw);
        std::copy(common.begin(), common.end(), full.begin());
        for (int j = 0; j < width; j++)
            for (uint64_t b = u[j]; b != 0; b &= b - 1) {
                const int at = position[static_cast<size_t>(64 * j + __builtin_ctzll(b))];
                full[static_cast<size_t>(at / 64)] |= uint64_t(1) << (at % 64);
            }
        unpack_marks(full.data(), words, c + common_count, mark, nbw);
    }
};

// Gathering policies of Set_reduction::reduce.
struct PortableGather {
    static TUVEX_HOT uint64_t of(uint64_t x, uint64_t k) {
        uint64_t y = 0;
        int at = 0;
        for (uint64_t b = k; b != 0; b &= b - 1, at++) y |= ((x >> __builtin_ctzll(b)) & 1) << at;
        return y;
    }
};
#ifdef TUVEX_POPCNT_DISPATCH
// The instruction pext (BMI2), used only where the processor has it.
struct InstructionGather {
    static TUVEX_HOT uint64_t of(uint64_t x, uint64_t k) {
        uint64_t y;
        asm("pextq %2, %1, %0" : "=r"(y) : "r"(x), "rm"(k));
        return y;
    }
};
__attribute__((target("popcnt"))) void reduce_instruction(Set_reduction &reduction, PackedSets &sets) {
    reduction.reduce<InstructionGather>(sets);
}
bool has_pext() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("bmi2") != 0);
    return has;
}
#endif

void reduce_sets(Set_reduction &reduction, PackedSets &sets) {
    if (!reduction.active) return;
#ifdef TUVEX_POPCNT_DISPATCH
    if (has_pext()) return reduce_instruction(reduction, sets);
#endif
    reduction.reduce<PortableGather>(sets);
}

// The Chernikov test by counting. Within the universe of an iteration (the
// elements some sets hold and others lack), a row's tight set is what its
// index set lacks, and |S_p u S_n| = |universe| - |Z_p n Z_n| plus the common
// elements. A pair passes the bound only when its tight sets share `needed`
// elements; when that is at least one, a positive row needs the test only
// with the negatives that share a tight element with it, found through the
// negatives of each element. Used when these are far fewer than all pairs
// (late iterations of a large universe, where tight sets are small).
struct Tight_index {
    bool used = false;
    long long visits = 0;  // of the lists by the pair tests, estimated
    int needed = 0;
    const PackedSets *positives = nullptr;  // the positive rows' sets
    std::vector<int> el_start, el_items;    // element e's negatives, ascending
    std::vector<int> fill;                  // scratch of build
    std::vector<uint64_t> universe;         // in the numbering of the packed sets
    std::vector<uint64_t> shared;           // the elements some negative is tight on

    // Calls f(e) for the elements e of `within` that set r of sets lacks
    // (its tight elements there), ascending.
    template <class F>
    static void tight(const std::vector<uint64_t> &within, const PackedSets &sets, int r, F f) {
        const uint64_t *x = sets.row(r);
        for (int j = 0; j < sets.w; j++)
            for (uint64_t b = within[static_cast<size_t>(j)] & ~x[j]; b != 0; b &= b - 1) f(64 * j + __builtin_ctzll(b));
    }
    int length(int e) const { return el_start[static_cast<size_t>(e) + 1] - el_start[static_cast<size_t>(e)]; }

    // For the packed sets of the iteration and the bound limit on them.
    void build(const Set_reduction &reduction, const PackedSets &pos, const PackedSets &neg, int limit) {
        used = false;
        const int w = pos.w, np = static_cast<int>(pos.count.size()), nm = static_cast<int>(neg.count.size());
        if (!reduction.computed || np == 0 || nm == 0) return;
        universe.assign(static_cast<size_t>(w), 0);
        int size = 0;
        if (reduction.active) {
            size = static_cast<int>(reduction.position.size());
            for (int i = 0; i < size; i++) universe[static_cast<size_t>(i / 64)] |= uint64_t(1) << (i % 64);
        } else {
            universe = reduction.kept;
            for (uint64_t x : universe) size += popcount64(x);
        }
        needed = size + (reduction.active ? 0 : reduction.common_count) - limit;
        if (needed <= 0) return;
        el_start.assign(static_cast<size_t>(64 * w + 1), 0);
        shared.assign(static_cast<size_t>(w), 0);
        for (int n = 0; n < nm; n++)
            tight(universe, neg, n, [&](int e) {
                el_start[static_cast<size_t>(e) + 1]++;
                shared[static_cast<size_t>(e / 64)] |= uint64_t(1) << (e % 64);
            });
        for (size_t e = 1; e < el_start.size(); e++) el_start[e] += el_start[e - 1];
        el_items.resize(static_cast<size_t>(el_start.back()));
        fill.assign(el_start.begin(), el_start.end() - 1);
        for (int n = 0; n < nm; n++)
            tight(universe, neg, n, [&](int e) { el_items[static_cast<size_t>(fill[static_cast<size_t>(e)]++)] = n; });
        // The counting pays when its steps are well below the words of all
        // pair tests. They are estimated on every stride-th positive row:
        // only the speed of the tests depends on the choice.
        const int stride = std::max(1, np / 256);
        long long steps = 0;
        for (int p = 0; p < np; p += stride) tight(shared, pos, p, [&](int e) { steps += length(e); });
        visits = steps * stride;
        used = static_cast<double>(visits) <= static_cast<double>(np) * nm * w / 4;
        positives = &pos;
    }
    // The negatives n in lo .. hi-1 that may share `needed` tight elements
    // with positive p, ascending, into c.out: every one that does, and some
    // that do not (the pair test checks the bound itself). Only the t tight
    // elements of p that some negative is tight on can be shared; one that
    // shares `needed` of them shares one of any t - needed + 1, so the lists
    // of the t - needed + 1 shortest are united.
    void candidates(int p, int lo, int hi, Candidate_scratch &c) const {
        c.out.clear();
        c.elements.clear();
        tight(shared, *positives, p, [&](int e) { c.elements.push_back(e); });
        const int t = static_cast<int>(c.elements.size()), take = t - needed + 1;
        if (take <= 0) return;
        if (c.seen.size() < static_cast<size_t>(hi)) c.seen.resize(static_cast<size_t>(hi), 0);
        if (take < t)
            std::nth_element(c.elements.begin(), c.elements.begin() + take, c.elements.end(),
                             [&](int a, int b) { return length(a) < length(b); });
        for (int j = 0; j < take; j++) {
            const int e = c.elements[static_cast<size_t>(j)];
            const int *it = el_items.data() + el_start[static_cast<size_t>(e)];
            const int *end = el_items.data() + el_start[static_cast<size_t>(e) + 1];
            if (lo > 0) it = std::lower_bound(it, end, lo);
            for (; it != end && *it < hi; ++it)
                if (c.seen[static_cast<size_t>(*it)] == 0) {
                    c.seen[static_cast<size_t>(*it)] = 1;
                    c.out.push_back(*it);
                }
        }
        for (int n : c.out) c.seen[static_cast<size_t>(n)] = 0;
        std::sort(c.out.begin(), c.out.end());
    }
};

}  // namespace

// The scratch of an elimination, in its engine state, so that no iteration
// allocates: grown by the first iterations, released at the end, before the
// result rows are sorted and written.
struct Elimination_scratch {
    std::vector<list_el *> order_buf;
    PackedSets pos_sets, zero_sets, neg_sets, new_sets, all_sets;
    std::vector<uint64_t> union_buf;
    std::vector<int> pair_slots;
    Set_reduction reduction;
    Tight_index tight_index;
    Candidate_scratch candidate_scratch;
    std::vector<Survivors> block_parts;
    bool bound_passes_all = false;  // of pack_groups: the bound rejects no pair
    std::vector<int> new_ids, start_ids, id_position, block_first, survivor_id, superseded;
    SignTable sign_table;
    // The pair list of option o as sets over the rows' slots: adjacent[s]
    // holds the slots of the rows listed with the row in slot s, either way round.
    std::vector<uint64_t> adjacent_bits;
    std::vector<int> terms;  // of inner
    std::vector<Long_column> long_columns;  // of column_dots
    // What a team's row operations overwrite, put back when they fail: the
    // rows' first slots.
    std::vector<RAT> old_values;
    std::vector<signed char> signs;         // per row, of column_values, read by partition_by_sign and compact
    std::vector<RAT> result_columns;  // of result_rows
};

void Scratch_release::operator()(Elimination_scratch *scratch) const { delete scratch; }

namespace {

// New row e of the `fresh` new rows (list elements ineq + e) is superseded:
// the last new row takes its place, the scratch element moves down, e's
// element becomes the spare after it.
void supersede(Engine_state &cs, int e, int fresh) {
    auto &new_sets = cs.scratch->new_sets;
    list_el *ee = cs.tuvex_list[cs.ineq + e], *scratch = cs.tuvex_list[cs.ineq + fresh];
    cs.tuvex_list[cs.ineq + e] = cs.tuvex_list[cs.ineq + fresh - 1];
    cs.tuvex_list[cs.ineq + fresh - 1] = scratch;
    cs.tuvex_list[cs.ineq + fresh] = ee;
    new_sets.take_last(e);
}

// The scratch element (list element ineq + fresh) becomes the new row of
// list rows p and n with united set u of cardinality cnt; the next element
// becomes the scratch element.
void accept(Engine_state &cs, const uint64_t *u, int cnt, int p, int n, int fresh, int nbw) {
    auto &reduction = cs.scratch->reduction;
    auto &new_sets = cs.scratch->new_sets;
    list_el *accepted = cs.tuvex_list[cs.ineq + fresh];
    reduction.write_marks(u, new_sets.w, cnt, accepted->mark, nbw);
    new_sets.push(u, cnt);
    accepted->row = cs.tuvex_list[p]->row;
    accepted->aux = cs.tuvex_list[n]->row;
    uint32_t *scratch_marks;
    allo_list(cs, cs.ineq + fresh + 1, &scratch_marks, cs.blocks);
}

// The pairs of an iteration: positives list[0 .. np-1] with negatives
// list[np+nz .. ineq-1]. Unless all_pairs, a pair survives only when its
// united set passes the Chernikov bound k and contains no zero row's set
// nor an earlier new row's set; a new row whose set contains the pair's is
// removed. The accepted pairs become list elements ineq .. ineq+fresh-1
// (row = positive parent, aux = negative parent, marks = the united set);
// returns fresh.
template <class Count, int W>
TUVEX_HOT int combine_pairs(Engine_state &cs, int np, int nz, int k, bool all_pairs, int nbw) {
    auto &pos_sets = cs.scratch->pos_sets;
    auto &union_buf = cs.scratch->union_buf;
    auto &neg_sets = cs.scratch->neg_sets;
    auto &zero_sets = cs.scratch->zero_sets;
    auto &new_sets = cs.scratch->new_sets;
    auto &tight_index = cs.scratch->tight_index;
    auto &candidate_scratch = cs.scratch->candidate_scratch;
    const int w = W > 0 ? W : pos_sets.w, nm = cs.ineq - np - nz, limit = all_pairs ? INT_MAX : k;
    uint64_t fixed[W > 0 ? W : 1];
    uint64_t *u = W > 0 ? fixed : union_buf.data();
    const uint64_t *pos = pos_sets.bits.data(), *neg = neg_sets.bits.data(), *zero = zero_sets.bits.data();
    const int *zero_count = zero_sets.count.data();
    new_sets.clear(w);
    int fresh = 0;
    uint32_t *scratch_marks;
    allo_list(cs, cs.ineq, &scratch_marks, cs.blocks);
    const bool counting = tight_index.used, passes_all = cs.scratch->bound_passes_all;
    for (int p = 0; p < np; p++) {
        check_interrupt();
        const uint64_t *sp = pos + static_cast<size_t>(p) * w;
        if (counting) tight_index.candidates(p, 0, nm, candidate_scratch);
        const int *listed = candidate_scratch.out.data();
        const int m = counting ? static_cast<int>(candidate_scratch.out.size()) : nm;
        for (int i = 0;; i++) {
            // The bound rejects most pairs: a tight loop to the next that
            // passes, unless it passes them all.
            if (!passes_all)
                i = counting ? next_within<Count, W>(sp, neg, w, i, m, limit, [listed](int j) { return listed[j]; })
                             : next_within_range<Count, W>(sp, neg, w, i, m, limit);
            if (i >= m) break;
            const int n = counting ? listed[i] : i;
            const int cnt = unite<Count, W>(sp, neg + static_cast<size_t>(n) * w, u, w, limit);
#ifdef TUVEX_POPCNT_DISPATCH
            // Since no new row's set lies in another's, a pair that one rejects
            // supersedes none: the tests may look at all rows before removing any.
            if (!all_pairs && w <= 2 && has_vector_popcount()) {
                auto &superseded = cs.scratch->superseded;
                superseded.clear();
                if (lies_in_vectors(u, cnt, zero, zero_count, nz, w, nullptr) ||
                    lies_in_vectors(u, cnt, new_sets.bits.data(), new_sets.count.data(), fresh, w, &superseded))
                    continue;
                supersede_all(cs, fresh, [](int, int) {});
            } else
#endif
            if (!all_pairs) {
                bool rejected = false;
                for (int z = 0; z < nz && !rejected; z++)
                    rejected = zero_count[z] <= cnt && subset<W>(zero + static_cast<size_t>(z) * w, u, w);
                for (int e = 0; e < fresh && !rejected;) {
                    int ce = new_sets.count[static_cast<size_t>(e)];
                    if (ce <= cnt) {
                        rejected = subset<W>(new_sets.row(e), u, w);
                    } else if (subset<W>(u, new_sets.row(e), w)) {
                        supersede(cs, e, fresh--);
                        continue;
                    }
                    e++;
                }
                if (rejected) continue;
            }
            accept(cs, u, cnt, p, np + nz + n, fresh++, nbw);
        }
    }
    return fresh;
}

// The same pairs on a team of threads, with the same result down to the
// order of the new rows and of the list elements. The pairs, in the order
// of the loop above (p * nm + n), are taken in blocks. For each pair of a
// block the team tests, independently of the others, the Chernikov bound,
// the zero rows and the new rows present when the block starts, and lists
// for a pair that passes (a survivor) which of those rows its set strictly
// lies in. The calling thread then replays the loop on the survivors alone,
// in order: a pair that failed a test is rejected by the loop as well (a set
// of a new row superseded since lies in a present one's set, whose set then
// lies in the pair's), and the new rows accepted earlier in the block are
// tested here. Since no new row's set lies in another's, a rejected pair
// supersedes nothing, so the replay needs no other row.

// The tests of pairs lo .. hi-1 against the zero rows and the new rows
// present (the first `present` of new_sets); the survivors go to out.
template <class Count, int W>
TUVEX_HOT void test_pairs(Engine_state &cs, long long lo, long long hi, int nm, int nz, int k, int present, Survivors &out) {
    auto &pos_sets = cs.scratch->pos_sets;
    auto &neg_sets = cs.scratch->neg_sets;
    auto &zero_sets = cs.scratch->zero_sets;
    auto &new_sets = cs.scratch->new_sets;
    auto &tight_index = cs.scratch->tight_index;
    const int w = W > 0 ? W : pos_sets.w;
    uint64_t fixed[W > 0 ? W : 1];
    std::vector<uint64_t> wide(W > 0 ? 0 : static_cast<size_t>(w));
    uint64_t *u = W > 0 ? fixed : wide.data();
    const uint64_t *pos = pos_sets.bits.data(), *neg = neg_sets.bits.data(), *zero = zero_sets.bits.data();
    const int *zero_count = zero_sets.count.data(), *new_count = new_sets.count.data();
    const uint64_t *fresh_bits = new_sets.bits.data();
    Candidate_scratch &scratch = out.candidates;
    const bool counting = tight_index.used, passes_all = cs.scratch->bound_passes_all;
    int p = static_cast<int>(lo / nm), first_n = static_cast<int>(lo % nm);
    for (long long x = lo; x < hi; p++, first_n = 0) {
        const uint64_t *sp = pos + static_cast<size_t>(p) * w;
        const int last_n = static_cast<int>(std::min<long long>(nm, first_n + (hi - x)));
        const long long pair0 = x - first_n;
        x += last_n - first_n;
        if (counting) tight_index.candidates(p, first_n, last_n, scratch);
        const int *listed = scratch.out.data();
        const int m = counting ? static_cast<int>(scratch.out.size()) : last_n - first_n;
        for (int i = 0;; i++) {
            if (!passes_all)
                i = counting ? next_within<Count, W>(sp, neg, w, i, m, k, [listed](int j) { return listed[j]; })
                             : next_within_range<Count, W>(sp, neg + static_cast<size_t>(first_n) * w, w, i, m, k);
            if (i >= m) break;
            const int n = counting ? listed[i] : first_n + i;
            const int cnt = unite<Count, W>(sp, neg + static_cast<size_t>(n) * w, u, w, k);
            const size_t first = out.lies_in.size();
            bool rejected = false;
#ifdef TUVEX_POPCNT_DISPATCH
            if (w <= 2 && has_vector_popcount()) {
                rejected = lies_in_vectors(u, cnt, zero, zero_count, nz, w, nullptr) ||
                           lies_in_vectors(u, cnt, fresh_bits, new_count, present, w, &out.lies_in);
            } else
#endif
            {
                for (int z = 0; z < nz && !rejected; z++)
                    rejected = zero_count[z] <= cnt && subset<W>(zero + static_cast<size_t>(z) * w, u, w);
                for (int e = 0; e < present && !rejected; e++) {
                    const uint64_t *se = fresh_bits + static_cast<size_t>(e) * w;
                    if (new_count[e] <= cnt) rejected = subset<W>(se, u, w);
                    else if (subset<W>(u, se, w)) out.lies_in.push_back(e);
                }
            }
            if (rejected) {
                out.lies_in.resize(first);
                continue;
            }
            out.pair.push_back(pair0 + n);
            out.count.push_back(cnt);
            out.lies_in_start.push_back(static_cast<int>(first));
            out.bits.insert(out.bits.end(), u, u + w);
        }
    }
}

// Removes the new rows at the positions in `superseded` as the loop's scan
// would: the lowest position first, looking again at a position that the
// last row moved into. moved(e, last) follows each removal (row last now at e).
template <class Moved>
void supersede_all(Engine_state &cs, int &fresh, Moved moved) {
    auto &superseded = cs.scratch->superseded;
    while (!superseded.empty()) {
        auto lowest = std::min_element(superseded.begin(), superseded.end());
        int e = *lowest;
        superseded.erase(lowest);
        int last = fresh - 1;
        auto at_last = std::find(superseded.begin(), superseded.end(), last);
        if (last != e && at_last != superseded.end()) *at_last = e;
        supersede(cs, e, fresh--);
        moved(e, last);
    }
}

// One block of pairs for the team: pairs lo .. hi-1 in `parts` parts.
struct Block {
    long long lo, hi;
    int nm, nz, k, present, parts;
};

template <class Count, int W>
TUVEX_HOT void test_part(Engine_state &cs, const Block &b, int part) {
    auto &block_parts = cs.scratch->block_parts;
    Survivors &out = block_parts[static_cast<size_t>(part)];
    out.clear();
    const long long span = b.hi - b.lo;
    test_pairs<Count, W>(cs, b.lo + span * part / b.parts, b.lo + span * (part + 1) / b.parts, b.nm, b.nz, b.k, b.present,
                         out);
}

template <class Count>
TUVEX_HOT void test_part_by_width(Engine_state &cs, const Block &b, int part) {
    auto &pos_sets = cs.scratch->pos_sets;
    switch (pos_sets.w) {
    case 1: return test_part<Count, 1>(cs, b, part);
    case 2: return test_part<Count, 2>(cs, b, part);
    default: return test_part<Count, 0>(cs, b, part);
    }
}

using part_tester = void (*)(Engine_state &, const Block &, int);

// For each survivor of part `part` of a block, the earlier survivors of the
// block related to it (Survivors::earlier); the block's parts start at the
// survivor numbers `first`.
template <int W>
void relate_survivors(std::vector<Survivors> &parts, const std::vector<int> &first, int part, int w) {
    Survivors &in = parts[static_cast<size_t>(part)];
    in.earlier.clear();
    in.earlier_start.clear();
    for (size_t i = 0; i < in.pair.size(); i++) {
        in.earlier_start.push_back(static_cast<int>(in.earlier.size()));
        const uint64_t *u = in.bits.data() + i * static_cast<size_t>(w);
        const int cnt = in.count[i];
        for (int q = 0; q <= part; q++) {
            const Survivors &other = parts[static_cast<size_t>(q)];
            const size_t end = q < part ? other.pair.size() : i;
            for (size_t j = 0; j < end; j++) {
                const uint64_t *v = other.bits.data() + j * static_cast<size_t>(w);
                if (other.count[j] <= cnt ? subset<W>(v, u, w) : subset<W>(u, v, w))
                    in.earlier.push_back(first[static_cast<size_t>(q)] + static_cast<int>(j));
            }
        }
    }
    in.earlier_start.push_back(static_cast<int>(in.earlier.size()));
}

template <int W>
int combine_on_team(Engine_state &cs, int np, int nz, int k, int nbw, Workers &team, part_tester test) {
    auto &pos_sets = cs.scratch->pos_sets;
    auto &new_sets = cs.scratch->new_sets;
    auto &new_ids = cs.scratch->new_ids;
    auto &id_position = cs.scratch->id_position;
    auto &block_parts = cs.scratch->block_parts;
    auto &start_ids = cs.scratch->start_ids;
    auto &block_first = cs.scratch->block_first;
    auto &survivor_id = cs.scratch->survivor_id;
    auto &superseded = cs.scratch->superseded;
    const int w = W > 0 ? W : pos_sets.w, nm = cs.ineq - np - nz;
    const long long pairs = static_cast<long long>(np) * nm;
    new_sets.clear(w);
    new_ids.clear();
    id_position.clear();
    int fresh = 0;
    uint32_t *scratch_marks;
    allo_list(cs, cs.ineq, &scratch_marks, cs.blocks);
    const int parts = 4 * team.size();
    if (block_parts.size() < static_cast<size_t>(parts)) block_parts.resize(static_cast<size_t>(parts));
    // Blocks grow while few pairs survive, so that the replay stays short.
    const long long target = 512;
    long long block = 1024;
    for (long long a = 0; a < pairs;) {
        check_interrupt();
        const long long b = std::min(pairs, a + block);
        const int present = fresh;
        start_ids = new_ids;
        const Block job{a, b, nm, nz, k, present, parts};
        team.run(parts, [&](int part) { test(cs, job, part); });
        block_first.clear();
        int survivors = 0;
        for (int part = 0; part < parts; part++) {
            block_first.push_back(survivors);
            survivors += static_cast<int>(block_parts[static_cast<size_t>(part)].pair.size());
        }
        // The survivors' relations to the earlier ones, on the team when
        // they are many (the last parts, which test the most, first).
        auto relate = [&](int part) { relate_survivors<W>(block_parts, block_first, part, w); };
        if (survivors >= 64) team.run(parts, [&](int i) { relate(parts - 1 - i); });
        else
            for (int part = 0; part < parts; part++) relate(part);
        survivor_id.assign(static_cast<size_t>(survivors), -1);
        for (int part = 0; part < parts; part++) {
            const Survivors &in = block_parts[static_cast<size_t>(part)];
            for (size_t i = 0; i < in.pair.size(); i++) {
                const uint64_t *u = in.bits.data() + i * static_cast<size_t>(w);
                const int cnt = in.count[i];
                // Of the related survivors, those accepted and not superseded since
                // reject this one or are superseded by it.
                bool rejected = false;
                superseded.clear();
                for (int x = in.earlier_start[i]; x < in.earlier_start[i + 1] && !rejected; x++) {
                    const int id = survivor_id[static_cast<size_t>(in.earlier[static_cast<size_t>(x)])];
                    const int e = id < 0 ? -1 : id_position[static_cast<size_t>(id)];
                    if (e < 0) continue;
                    if (new_sets.count[static_cast<size_t>(e)] <= cnt) rejected = true;
                    else superseded.push_back(e);
                }
                if (rejected) continue;
                size_t end = i + 1 < in.pair.size() ? static_cast<size_t>(in.lies_in_start[i + 1]) : in.lies_in.size();
                for (size_t j = static_cast<size_t>(in.lies_in_start[i]); j < end; j++) {
                    int e = id_position[static_cast<size_t>(start_ids[static_cast<size_t>(in.lies_in[j])])];
                    if (e >= 0) superseded.push_back(e);
                }
                supersede_all(cs, fresh, [&](int e, int last) {
                    id_position[static_cast<size_t>(new_ids[static_cast<size_t>(e)])] = -1;
                    if (last != e) {
                        new_ids[static_cast<size_t>(e)] = new_ids[static_cast<size_t>(last)];
                        id_position[static_cast<size_t>(new_ids[static_cast<size_t>(e)])] = e;
                    }
                    new_ids.pop_back();
                });
                const int id = static_cast<int>(id_position.size());
                id_position.push_back(fresh);
                new_ids.push_back(id);
                survivor_id[static_cast<size_t>(block_first[static_cast<size_t>(part)]) + i] = id;
                const int p = static_cast<int>(in.pair[i] / nm), n = static_cast<int>(in.pair[i] % nm);
                accept(cs, u, cnt, p, np + nz + n, fresh++, nbw);
            }
        }
        if (survivors * 4 < target) block = std::min(block * 2, 1ll << 22);
        else if (survivors > 2 * target) block = std::max(block / 2, 1024ll);
        a = b;
    }
    return fresh;
}

template <class Count>
TUVEX_HOT int combine_by_width(Engine_state &cs, int np, int nz, int k, bool all_pairs, int nbw) {
    auto &pos_sets = cs.scratch->pos_sets;
    switch (pos_sets.w) {
    case 1: return combine_pairs<Count, 1>(cs, np, nz, k, all_pairs, nbw);
    case 2: return combine_pairs<Count, 2>(cs, np, nz, k, all_pairs, nbw);
    default: return combine_pairs<Count, 0>(cs, np, nz, k, all_pairs, nbw);
    }
}

// The first of the columns t .. T-1 that separates the fewest listed pairs
// (one row positive there, the other negative), counting a column only while
// it can still beat *best (on entry the number of pair list entries), which
// receives the count of the column returned. A column separates, summed over
// the slots s on its smaller side, |adjacent[s] & its other side| pairs.
template <class Count>
TUVEX_HOT int fewest_separated(Engine_state &cs, int t, int T, long long *best) {
    auto &sign_table = cs.scratch->sign_table;
    auto &adjacent_bits = cs.scratch->adjacent_bits;
    SignTable &st = sign_table;
    const int w = st.words;
    int chosen = t;
    for (int c = t; c < T && *best > 0; c++) {
        const uint64_t *pos = st.positive(c), *neg = st.negative(c);
        long long np = 0, nn = 0;
        for (int x = 0; x < w; x++) np += Count::of(pos[x]), nn += Count::of(neg[x]);
        const uint64_t *side = np <= nn ? pos : neg, *other = np <= nn ? neg : pos;
        long long y = 0;
        for (int x = 0; x < w && y < *best; x++)
            for (uint64_t b = side[x]; b != 0 && y < *best; b &= b - 1) {
                const uint64_t *a = adjacent_bits.data() + static_cast<size_t>(x * 64 + __builtin_ctzll(b)) * w;
                for (int z = 0; z < w; z++) y += Count::of(a[z] & other[z]);
            }
        if (y < *best) *best = y, chosen = c;
    }
    return chosen;
}

// The pair list of option o: for each row i (list order) the rows j > i
// whose united set with i's has at most limit elements, then an end mark,
// as adjacency sets (adjacent_bits). Returns the entries (pairs and end
// marks), or -1 when they would pass the largest capacity of such a list
// (100000 entries, grown by 100000 up to above 4900000: 4999997 entries).
template <class Count>
TUVEX_HOT long long list_pairs(Engine_state &cs, int t, int limit) {
    auto &sign_table = cs.scratch->sign_table;
    auto &all_sets = cs.scratch->all_sets;
    auto &union_buf = cs.scratch->union_buf;
    auto &pair_slots = cs.scratch->pair_slots;
    auto &adjacent_bits = cs.scratch->adjacent_bits;
    SignTable &st = sign_table;
    const int w = all_sets.w, sw = st.words, old = st.carried;
    uint64_t *u = union_buf.data();
    std::vector<int> &slot = pair_slots;
    slot.resize(static_cast<size_t>(cs.ineq));
    for (int r = 0; r < cs.ineq; r++) slot[r] = cs.tuvex_list[r]->count;
    if (st.parts_kept) {
        if (st.marked) {
            // The carried rows positive in column t - 1 gained its sign element.
            std::vector<int> &in = st.gained, &out = st.kept_out;
            in.clear();
            out.clear();
            for (int i = 0; i < old; i++) (st.is_positive(t - 1, slot[i]) ? in : out).push_back(slot[i]);
            const std::vector<int> &lose = in.size() <= out.size() ? in : out;
            if (&lose == &in)
                for (int a : in) st.gain[static_cast<size_t>(a)]++;
            else
                st.base++;
            for (int a : lose)
                for (int b : lose) st.part(a, b)--;
        }
        for (int i = old; i < cs.ineq; i++) {
            const int a = slot[i];
            for (int j = 0; j < i; j++) {
                const int b = slot[j];
                st.part(b, a) = st.part(a, b) = unite<Count, 0>(all_sets.row(i), all_sets.row(j), u, w, INT_MAX) -
                                                st.gain[static_cast<size_t>(a)] - st.gain[static_cast<size_t>(b)] -
                                                st.base;
            }
        }
    }
    // Per list row: its gain, with the base on one side of each pair.
    std::vector<int> &offset = st.offset;
    if (st.parts_kept) {
        offset.resize(static_cast<size_t>(cs.ineq));
        for (int i = 0; i < cs.ineq; i++) offset[static_cast<size_t>(i)] = st.gain[static_cast<size_t>(slot[i])] + st.base;
    }
    adjacent_bits.assign(static_cast<size_t>(st.slots) * sw, 0);
    auto link = [&](int a, int b) { adjacent_bits[static_cast<size_t>(a) * sw + b / 64] |= uint64_t(1) << (b % 64); };
    long long used = 0;
    for (int i = 0; i < cs.ineq; i++) {
        const uint64_t *si = all_sets.row(i);
        for (int j = i + 1; j < cs.ineq; j++) {
            int united = st.parts_kept ? st.part(slot[i], slot[j]) + offset[static_cast<size_t>(i)] +
                                              st.gain[static_cast<size_t>(slot[j])]
                                        : unite<Count, 0>(si, all_sets.row(j), u, w, limit);
            if (united > limit) continue;
            link(slot[i], slot[j]);
            link(slot[j], slot[i]);
            used++;
        }
        if (++used >= 4999997) return -1;
    }
    return used;
}

#ifdef TUVEX_POPCNT_DISPATCH
__attribute__((target("popcnt"))) int combine_instruction(Engine_state &cs, int np, int nz, int k, bool all_pairs, int nbw) {
    return combine_by_width<InstructionCount>(cs, np, nz, k, all_pairs, nbw);
}
__attribute__((target("popcnt"))) void test_part_instruction(Engine_state &cs, const Block &b, int part) {
    test_part_by_width<InstructionCount>(cs, b, part);
}
__attribute__((target("popcnt"))) long long list_pairs_instruction(Engine_state &cs, int t, int limit) {
    return list_pairs<InstructionCount>(cs, t, limit);
}
__attribute__((target("popcnt"))) int fewest_separated_instruction(Engine_state &cs, int t, int T, long long *best) {
    return fewest_separated<InstructionCount>(cs, t, T, best);
}
#endif

void test_part_portable(Engine_state &cs, const Block &b, int part) { test_part_by_width<PortableCount>(cs, b, part); }

// On a team when one is given (never with all_pairs), else on this thread.
int combine(Engine_state &cs, int np, int nz, int k, bool all_pairs, int nbw, Workers *team) {
    auto &pos_sets = cs.scratch->pos_sets;
    if (team != nullptr) {
        part_tester test = test_part_portable;
#ifdef TUVEX_POPCNT_DISPATCH
        if (has_popcount()) test = test_part_instruction;
#endif
        switch (pos_sets.w) {
        case 1: return combine_on_team<1>(cs, np, nz, k, nbw, *team, test);
        case 2: return combine_on_team<2>(cs, np, nz, k, nbw, *team, test);
        default: return combine_on_team<0>(cs, np, nz, k, nbw, *team, test);
        }
    }
#ifdef TUVEX_POPCNT_DISPATCH
    if (has_popcount()) return combine_instruction(cs, np, nz, k, all_pairs, nbw);
#endif
    return combine_by_width<PortableCount>(cs, np, nz, k, all_pairs, nbw);
}

long long pair_list(Engine_state &cs, int t, int limit) {
#ifdef TUVEX_POPCNT_DISPATCH
    if (has_popcount()) return list_pairs_instruction(cs, t, limit);
#endif
    return list_pairs<PortableCount>(cs, t, limit);
}

int separating_column(Engine_state &cs, int t, int T, long long *best) {
#ifdef TUVEX_POPCNT_DISPATCH
    if (has_popcount()) return fewest_separated_instruction(cs, t, T, best);
#endif
    return fewest_separated<PortableCount>(cs, t, T, best);
}

// The signs of a new row in columns t .. T-1 into slot s of the table. Its
// inner product in doubles decides where it lies farther from 0 than the
// rounding of its terms can reach (a quotient of exact 32-bit values on
// each side, their product, then the sum: below (terms + 4) units in the
// last place of the sum of the magnitudes); otherwise the exact inner product does.
void row_signs(Engine_state &cs, list_el *el, int s, int t, int T, int R) {
    auto &sign_table = cs.scratch->sign_table;
    SignTable &st = sign_table;
    const RAT *y = el->row + 1;
    std::vector<int> &terms = st.terms;
    std::vector<double> &yd = st.multipliers;
    terms.clear();
    yd.clear();
    for_support(el->mark, R, [&](int i) {
        if (y[i].num == 0) return;
        terms.push_back(i);
        yd.push_back(static_cast<double>(y[i].num) / y[i].den);
    });
    const int n = static_cast<int>(terms.size());
    const double slack = (n + 4) * 4.5e-16;
    st.negatives[s] = 0;
    for (int c = t; c < T; c++) {
        const double *col = st.column_values.data() + static_cast<size_t>(c) * R;
        double sum = 0, magnitude = 0;
        for (int k = 0; k < n; k++) {
            double term = col[terms[k]] * yd[k];
            sum += term;
            magnitude += std::fabs(term);
        }
        int v;
        if (std::fabs(sum) > magnitude * slack) {
            v = sum > 0 ? 1 : -1;
        } else {
            inner(cs.ar2 + static_cast<ptrdiff_t>(c) * R, y, el->mark, R, &el->row[0], terms);
            v = rat_sign(el->row[0]);
        }
        st.set(c, s, v);
        st.negatives[s] += v < 0;
    }
}

// Beyond this many signs the table is not kept and the step is abandoned,
// as when the pair list outgrows its capacity.
constexpr long long max_signs = 1LL << 31;

// Slots for rows 0 .. ineq-1 in the table, of which the last `fresh` are
// new since iteration t - 1 (all of them at t = 0, or when the table
// describes an older iteration); the carried rows' negative counts move to
// columns t .. T-1. False when the table would outgrow max_signs.
bool assign_slots(Engine_state &cs, int t, int T, int R, int fresh) {
    auto &sign_table = cs.scratch->sign_table;
    SignTable &st = sign_table;
    const bool carry = t > 0 && st.iteration == t - 1 && st.columns == T;
    st.iteration = -1;
    if (!carry) {
        st.columns = T;
        st.slots = st.words = 0;
        st.bits.clear();
        st.spare.clear();
        st.parts.clear();
        st.gain.clear();
        st.base = 0;
        st.parts_kept = true;
        fresh = cs.ineq;
        st.column_values.resize(static_cast<size_t>(T) * R);
        for (size_t i = 0; i < st.column_values.size(); i++)
            st.column_values[i] = static_cast<double>(cs.ar2[i].num) / cs.ar2[i].den;
    }
    const int old_rows = cs.ineq - fresh;
    if (static_cast<long long>(std::max(st.slots, cs.ineq)) * T > max_signs) return false;
    // Slots of rows gone since are spare again.
    st.taken.assign(static_cast<size_t>(st.slots), 0);
    for (int r = 0; r < old_rows; r++) st.taken[cs.tuvex_list[r]->count] = 1;
    st.spare.clear();
    for (int s = st.slots - 1; s >= 0; s--)
        if (!st.taken[s]) st.spare.push_back(s);
    st.reserve(cs.ineq, t > 0 ? t - 1 : 0);  // column t - 1 tells what the carried rows gained and lost
    for (int r = 0; r < old_rows; r++) {
        int s = cs.tuvex_list[r]->count;
        st.negatives[s] -= st.is_negative(t - 1, s);
    }
    for (int r = old_rows; r < cs.ineq; r++) {
        cs.tuvex_list[r]->count = st.spare.back();
        st.spare.pop_back();
    }
    st.carried = old_rows;
    return true;
}

// The signs of the new rows in columns t .. T-1.
void new_row_signs(Engine_state &cs, int t, int T, int R) {
    auto &sign_table = cs.scratch->sign_table;
    for (int r = sign_table.carried; r < cs.ineq; r++) row_signs(cs, cs.tuvex_list[r], cs.tuvex_list[r]->count, t, T, R);
}

// The column choice and finite-inequality count of option o, at the start
// of iteration t; the last `fresh` rows are new since the previous
// iteration. Returns the choice flag; *pairs receives the pair count of the
// chosen column, *stored the finite count.
bool choose_column(Engine_state &cs, int t, int T, int R, int K, int k, int nbw, const char *fname, int store, const int *idx,
                   int fresh, int *stored, long long *pairs) {
    auto &all_sets = cs.scratch->all_sets;
    auto &sign_table = cs.scratch->sign_table;
    auto &pair_slots = cs.scratch->pair_slots;
    auto &terms = cs.scratch->terms;
    uint32_t *scratch_marks;
    allo_list(cs, cs.ineq, &scratch_marks, cs.blocks);

    // Pairs (i, j > i) whose united index sets pass the next Chernikov bound.
    // The sets hold input rows (below R) and the sign constraints of the
    // columns eliminated so far (below points - T + t): the words above are 0.
    pack(cs, all_sets, 0, cs.ineq, set_words(cs, R, T, t, true, nbw), nbw, nullptr);
    long long used;
    try {
        used = assign_slots(cs, t, T, R, fresh) ? pair_list(cs, t, k + 1) : -1;
        if (used >= 0) new_row_signs(cs, t, T, R);
    } catch (const std::bad_alloc &) {
        used = -1;
    }
    if (used < 0) {
        sign_table.iteration = -1;
        return false;
    }

    SignTable &st = sign_table;
    const int w = st.words;
    const std::vector<int> &slot = pair_slots;
    long long best = used;
    int chosen = separating_column(cs, t, T, &best);
    if (cs.ineq > 0 && chosen != t) {
        RAT *a = cs.ar2 + static_cast<ptrdiff_t>(t) * R, *b = cs.ar2 + static_cast<ptrdiff_t>(chosen) * R;
        for (int i = 0; i < R; i++) std::swap(a[i], b[i]);
        std::swap_ranges(st.positive(t), st.positive(t) + 2 * w, st.positive(chosen));
        std::swap_ranges(st.column_values.begin() + static_cast<ptrdiff_t>(t) * R,
                         st.column_values.begin() + static_cast<ptrdiff_t>(t + 1) * R,
                         st.column_values.begin() + static_cast<ptrdiff_t>(chosen) * R);
    }

    // Column t is eliminated next: its positive rows gain its sign element
    // when it has negative rows too.
    bool positive = false, negative = false;
    for (int r = 0; r < cs.ineq; r++) {
        positive = positive || st.is_positive(t, slot[r]);
        negative = negative || st.is_negative(t, slot[r]);
    }
    st.marked = positive && negative;
    st.iteration = t;

    int finite = 0;
    for (int r = 0; r < cs.ineq; r++) finite += st.negatives[slot[r]] == 0;
    if (finite > *stored) {
        FILE *f = store ? std::fopen(fname, "a") : nullptr;
        if (f != nullptr) {
            // The newest finite rows are the last ones in the list.
            for (int r = cs.ineq - 1, left = finite - *stored; r >= 0 && left > 0; r--) {
                list_el *el = cs.tuvex_list[r];
                if (st.negatives[slot[r]] != 0) continue;
                for (int c = 0; c < K; c++)
                    inner(cs.ar2 + static_cast<ptrdiff_t>(T + c) * R, el->row + 1, el->mark, R, &cs.ar3[c], terms);
                RAT_row_prim(cs.ar3, cs.ar3, &cs.ar3[K - 1], K);
                cs.tuvex_list[cs.ineq]->row = cs.ar3;
                if (!long_numbers_active()) no_denom(cs, K, cs.ineq, cs.ineq + 1, 0);
                // one line of the file's syntax, every value in decimal
                std::string text;
                append_system_row(text, Rat_row_cells(cs.ar3, K), 0, "<=", Terms::packed, Variables{idx});
                text += '\n';
                std::fwrite(text.data(), 1, text.size(), f);
                std::fflush(f);
                left--;
            }
            std::fclose(f);
        }
        *stored = finite;
    }
    *pairs = best;
    return cs.ineq > 0 || *stored > 0;
}

// The shape of one elimination: R input rows of L columns, T of them to
// eliminate, K = L - T left for the result rows.
struct Shape {
    int R, L, T, K, stride, nbw;
    const int *ord;  // null in non-negative mode
    bool nonneg() const { return ord == nullptr; }
    // The column eliminated in iteration t, and result column c.
    int eliminated(int t) const { return nonneg() ? t : ord[t]; }
    int result_column(int c) const { return nonneg() ? T + c : ord[T + c]; }
};

// The counts of a partitioned list: positives, zeros, negatives.
struct Signs {
    int np, nz, nm;
};

// The log's heading and the table header.
void start_table(Engine_state &cs, const char *fname, int store, bool choice) {
    tuvex_log("\nFOURIER - MOTZKIN - ELIMINATION:\n");
    std::strcpy(cs.hest1, " upper");
    std::strcpy(cs.hest2, " bound");
    std::strcpy(cs.hest3, "# ineq");
    if (choice && !long_numbers_active()) {
        std::strcpy(cs.oestr1, "   #    |");
        std::strcpy(cs.oestr2, " facets |");
        std::strcpy(cs.oestr3, "        |");
        std::strcpy(cs.oestr4, "--------|");
        if (store) tuvex_log("\nstoring finite inequalities in file %s\n\n", fname);
    } else {
        cs.oestr1[0] = cs.oestr2[0] = cs.oestr3[0] = cs.oestr4[0] = '\0';
    }
    print_table_header(cs);
}

// The input as its transpose: row c of ar2 holds column c of all rows.
void transpose_input(Engine_state &cs, int R, int L) {
    const int rl = checked_count(int64_t(R) * L);
    cs.ar2 = RATallo(cs.ar2, cs.nel_ar2, checked_count(2 * int64_t(rl)));
    cs.nel_ar2 = 2 * rl;
    for (int i = 0; i < R; i++)
        for (int c = 0; c < L; c++)
            RAT_assign(&cs.ar2[rl + static_cast<ptrdiff_t>(c) * R + i], &cs.ar2[static_cast<ptrdiff_t>(i) * L + c]);
    for (int j = 0; j < rl; j++) RAT_assign(&cs.ar2[j], &cs.ar2[rl + j]);
    release_slots(cs.ar2 + rl, rl);  // the upper half
    cs.ar2 = RATallo(cs.ar2, 2 * rl, rl);
    cs.nel_ar2 = rl;
}

// Working rows: slot 0 the value in the current column, then R multipliers;
// row i starts as the unit vector e_i with index set {i}. Sets blocks and
// returns the bit words per set.
int start_working_rows(Engine_state &cs, const Shape &a) {
    auto &union_buf = cs.scratch->union_buf;
    const int R = a.R;
    long long slots = static_cast<long long>(R + 1) * R + 50000;
    if (slots > INT_MAX - 200000) msg("allocation of new space failed", "", 0);
    cs.ar3 = RATallo(cs.ar3, cs.nel_ar3, 0);
    cs.nel_ar3 = static_cast<int>(slots);
    cs.ar3 = RATallo(nullptr, 0, cs.nel_ar3);
    cs.ineq = R;
    const int nbits = a.nonneg() ? (cs.points > R + a.T ? cs.points : R + a.T) : R;
    cs.blocks = nbits / 32 + 2;
    const int nbw = cs.blocks - 1;
    union_buf.resize(static_cast<size_t>(nbw + 1) / 2);
    for (int i = 0; i < R; i++) {
        uint32_t *m;
        allo_list(cs, i, &m, cs.blocks);
        list_el *el = cs.tuvex_list[i];
        el->row = cs.ar3 + a.K + static_cast<ptrdiff_t>(i) * a.stride;
        el->aux = nullptr;
        RAT_assign(&el->row[1 + i], &RAT_const[1]);
        std::memset(m, 0, sizeof(uint32_t) * static_cast<size_t>(cs.blocks));
        m[0] = 1;
        domark(m + 1, i);
    }
    return nbw;
}

// parts_on_team over the rows of the list with op(r) for row r, each part
// first keeping its rows' slot 0 in old_values, so that a failure can be
// put back.
template <class F>
bool rows_on_team(Engine_state &cs, Workers &team, F op) {
    auto &values = cs.scratch->old_values;
    values.resize(static_cast<size_t>(cs.ineq));
    return parts_on_team(team, cs.ineq, [&](int lo, int hi) {
        for (int r = lo; r < hi; r++) values[static_cast<size_t>(r)] = cs.tuvex_list[r]->row[0];
        for (int r = lo; r < hi; r++)
            if (!op(r)) return false;
        return true;
    });
}

// Short long rows read every multiplier: the K columns at cols (R values
// each, side by side) are prepared once for their inner products with the
// rows. True when they were (in long arithmetic, R at most 32).
bool prepare_columns(Engine_state &cs, const RAT *cols, int K, int R) {
    if (!long_numbers_active() || R > 32) return false;
    auto &terms = cs.scratch->terms;
    auto &prepared = cs.scratch->long_columns;
    prepared.resize(static_cast<size_t>(K));
    for (int c = 0; c < K; c++) {
        const RAT *col = cols + static_cast<ptrdiff_t>(c) * R;
        nonzero_terms(col, support(nullptr, R), terms);
        prepared[static_cast<size_t>(c)].prepare(col, terms.data(), static_cast<int>(terms.size()));
    }
    return true;
}

// *out(r, c) = the inner product of row r with column c of the K columns at
// cols for the rows lo .. hi-1 and every column c, in row order, the columns
// prepared when `prepared` (prepare_columns); done(r) follows the K products
// of row r. terms is the caller's scratch.
template <class Out, class Done>
void column_dots(const Engine_state &cs, const RAT *cols, int K, int R, bool prepared, int lo, int hi, Out out, Done done,
                 std::vector<int> &terms) {
    for (int r = lo; r < hi; r++) {
        fetch_ahead(cs, r, hi);
        const list_el *el = cs.tuvex_list[r];
        if (prepared) {
            if (r + 8 < hi) __builtin_prefetch(cs.tuvex_list[r + 8]->row);
            for (int c = 0; c < K; c++) cs.scratch->long_columns[static_cast<size_t>(c)].dot(el->row + 1, out(r, c));
        } else {
            for (int c = 0; c < K; c++) inner(cols + static_cast<ptrdiff_t>(c) * R, el->row + 1, el->mark, R, out(r, c), terms);
        }
        done(r);
    }
}

// Runs part(lo, hi) over the rows 0 .. n-1 split into LONG_LANES parts, each
// in its own lane of the long values: on the team when one is given, else
// in order on this thread. A lane's part is the same for any number of
// threads, and so are its requests to the pools and the memory counts.
template <class F>
void rows_in_lanes(Workers *team, int n, F part) {
    auto run = [&](int i) {
        Long_lane lane(i);
        part(part_start(n, i, LONG_LANES), part_start(n, i + 1, LONG_LANES));
    };
    if (team != nullptr) team->run(LONG_LANES, run);
    else
        for (int i = 0; i < LONG_LANES; i++) run(i);
}

// Long passes over as many rows of R multipliers as a team pays for (whether
// or not there is one) run in lanes.
inline bool in_lanes(int rows, int R) {
    return long_numbers_active() && rows >= team_min_rows && R >= lane_min_multipliers;
}

// Slot 0 of every row = its value in column col; the scratch signs hold
// the values' signs for partition_by_sign.
void column_values(Engine_state &cs, const RAT *col, int R, Workers *team) {
    auto &signs = cs.scratch->signs;
    signs.resize(static_cast<size_t>(cs.ineq));
    auto row = [&](int r) { return cs.tuvex_list[r]->row; };
    auto note_sign = [&](int r) { signs[static_cast<size_t>(r)] = static_cast<signed char>(rat_sign(row(r)[0])); };
    auto value = [&](int r, int) { return &row(r)[0]; };
    clear_row_scratch();
    const bool prepared = prepare_columns(cs, col, 1, R);
    if (in_lanes(cs.ineq, R))
        return rows_in_lanes(team, cs.ineq, [&](int lo, int hi) {
            std::vector<int> terms;
            column_dots(cs, col, 1, R, prepared, lo, hi, value, note_sign, terms);
        });
    if (team != nullptr && !long_numbers_active()) {
        if (rows_on_team(cs, *team, [&](int r) {
                if (!dot_within(col, row(r) + 1, support(cs.tuvex_list[r]->mark, R), &row(r)[0])) return false;
                note_sign(r);
                return true;
            }))
            return;
        for (int r = 0; r < cs.ineq; r++) row(r)[0] = cs.scratch->old_values[static_cast<size_t>(r)];
    }
    column_dots(cs, col, 1, R, prepared, 0, cs.ineq, value, note_sign, cs.scratch->terms);
}

// Stable partition of the list by the signs column_values noted:
// positives, zeros, negatives.
Signs partition_by_sign(Engine_state &cs) {
    auto &order_buf = cs.scratch->order_buf;
    const auto &signs = cs.scratch->signs;
    if (order_buf.size() < static_cast<size_t>(cs.ineq) + 1) order_buf.resize(static_cast<size_t>(cs.ineq) + 1);
    int np = 0, nz = 0;
    for (signed char s : signs) np += s > 0, nz += s == 0;
    for (int r = 0, ip = 0, iz = np, im = np + nz; r < cs.ineq; r++) {
        const signed char s = signs[static_cast<size_t>(r)];
        order_buf[static_cast<size_t>(s > 0 ? ip++ : (s == 0 ? iz++ : im++))] = cs.tuvex_list[r];
    }
    std::copy_n(order_buf.data(), cs.ineq, cs.tuvex_list);  // the list may be null when ineq is 0
    return {np, nz, cs.ineq - np - nz};
}

// Every positive and negative row scaled to value +1 or -1 (in long
// arithmetic made integral instead), on the team when one is given.
void scale_rows(Engine_state &cs, const Signs &g, int R, Workers *team) {
    auto scaled = [&](int r) { return r < g.np || r >= g.np + g.nz; };
    auto visit = [&](int r) { return support(cs.tuvex_list[r]->mark, R); };
    auto row = [&](int r) { return cs.tuvex_list[r]->row; };
    clear_row_scratch();
    if (team != nullptr) {
        if (rows_on_team(cs, *team, [&](int r) { return !scaled(r) || scale_within(row(r), visit(r)); })) return;
        parts_on_team(*team, cs.ineq, [&](int lo, int hi) {
            for (int r = lo; r < hi; r++) unscale_within(row(r), cs.scratch->old_values[static_cast<size_t>(r)], visit(r));
            return true;
        });
    }
    // In order on this thread, where a 32-bit value may leave 32 bits and
    // switch the precision at its row.
    for_rows(cs, 0, cs.ineq, nullptr, [&](int r) {
        if (scaled(r)) scale_working_row(row(r), R, visit(r));
    });
}

// The index sets of the three groups, packed and reduced for the pair
// tests, and the tight sets when counting pays (never with all_pairs, which
// tests nothing); returns the Chernikov bound k on the reduced sets. The
// positive rows, which survive a step of non-negative mode with its sign
// element in their sets, gain sign_element (when not -1) once packed, while
// their marks are at hand: the compaction would fetch them again.
int pack_groups(Engine_state &cs, const Signs &g, int k, int words, int nbw, bool all_pairs, int sign_element,
                Workers *team) {
    auto &reduction = cs.scratch->reduction;
    auto &tight_index = cs.scratch->tight_index;
    auto &pos_sets = cs.scratch->pos_sets;
    auto &zero_sets = cs.scratch->zero_sets;
    auto &neg_sets = cs.scratch->neg_sets;
    reduction.active = reduction.computed = false;
    tight_index.used = false;
    cs.scratch->bound_passes_all = false;
    if (g.np == 0 || g.nm == 0) return k;  // no pair to test
    pack(cs, pos_sets, 0, g.np, words, nbw, team, sign_element);
    pack(cs, zero_sets, g.np, g.np + g.nz, words, nbw, team);
    pack(cs, neg_sets, g.np + g.nz, cs.ineq, words, nbw, team);
    reduction.start({&pos_sets, &zero_sets, &neg_sets});
    for (PackedSets *sets : {&pos_sets, &zero_sets, &neg_sets}) reduce_sets(reduction, *sets);
    const int limit = reduction.limit(k);
    cs.scratch->bound_passes_all = !all_pairs && reduction.bound_passes_all(k);
    if (!all_pairs) tight_index.build(reduction, pos_sets, neg_sets, limit);
    return limit;
}

// The new rows: sums of their parents' multipliers, written from wp on. A
// team forms them, and makes them primitive, after the row area has grown
// as forming them one by one would grow it; so do lanes, when the parents
// are integral long rows (`integral`). Returns the number of leading new
// rows that are not primitive yet (those formed in 32 bits on this thread).
int make_new_rows(Engine_state &cs, int fresh, RAT *wp, const Shape &a, Workers *team, bool integral) {
    const int R = a.R;
    const ptrdiff_t span = static_cast<ptrdiff_t>(fresh) * a.stride;
    auto at = [&](int e) { return static_cast<ptrdiff_t>(e) * a.stride; };
    auto parents = [&](int e) {
        const list_el *el = cs.tuvex_list[cs.ineq + e];
        return std::make_pair(el->row, static_cast<RAT *>(el->aux));
    };
    auto place_all = [&] {
        for (int e = 0; e < fresh; e++) {
            list_el *el = cs.tuvex_list[cs.ineq + e];
            el->row = wp + at(e);
            el->aux = nullptr;
        }
    };
    clear_row_scratch();
    const bool lanes = integral && in_lanes(fresh, R), on_team = team != nullptr && !long_numbers_active();
    // In 32 bits the new rows' area starts zeroed, on any number of threads:
    // a switch to long numbers within this pass then converts the same slots
    // whoever formed the rows before it, and a failed attempt of the team is
    // undone by zeroing the area again (its stale values need no copy).
    const bool zeroed = !long_numbers_active();
    auto zero_area = [&] { std::fill(wp, wp + span, RAT_const[0]); };
    if (lanes || zeroed) while (cs.ar3 + cs.nel_ar3 - wp < span + 1) reallocate(cs, cs.ineq + fresh, &wp);
    if (zeroed) zero_area();
    if (lanes) {
        // The parents, integral, are only read.
        rows_in_lanes(team, fresh, [&](int lo, int hi) {
            for (int e = lo; e < hi; e++) {
                const auto [positive, negative] = parents(e);
                combine_working_rows(positive, negative, wp + at(e) + 1, R);
            }
        });
        place_all();
        return 0;
    }
    if (on_team) {
        if (parts_on_team(*team, fresh, [&](int lo, int hi) {
                for (int e = lo; e < hi; e++) {
                    const auto [positive, negative] = parents(e);
                    if (!combine_within(positive, negative, wp + at(e) + 1, R)) return false;
                }
                return true;
            })) {
            place_all();
            return 0;
        }
        zero_area();
    }
    int unreduced = 0;
    for (int e = 0; e < fresh; e++) {
        list_el *el = cs.tuvex_list[cs.ineq + e];
        while (cs.ar3 + cs.nel_ar3 - wp < a.stride + 1) reallocate(cs, cs.ineq + fresh, &wp);
        RAT *positive = el->row, *negative = static_cast<RAT *>(el->aux);
        if (!combine_working_rows(positive, negative, wp + 1, R)) unreduced = e + 1;
        el->row = wp;
        el->aux = nullptr;
        wp += a.stride;
    }
    return unreduced;
}

// With option c every pair becomes a new row. When their rows cannot fit
// ar3 (a count of slots in the int range), growing it for them fails: the
// call ends before the pairs are formed, whose list elements would fill the
// memory first.
void check_room_for_all_pairs(Engine_state &cs, const Signs &g, const RAT *wp, const Shape &a) {
    const long long rows = static_cast<long long>(g.np) * g.nm;
    if (rows > 0 && (wp - cs.ar3) + rows * a.stride + 1 > INT_MAX) msg("allocation of new space failed", "", 0);
}

// The sizes of the rows' multipliers for the log: how many are non-zero,
// and the bits of the largest. Values of 32-bit form (all in 32 bits; in
// long arithmetic those with no pool entry below 2^31) give their bits
// through the largest of their magnitudes (and denominators), whose bit
// length is that of their bitwise or. In 32 bits a row is read whole as it
// moves, since a multiplier outside its index set is 0.
class Row_measure {
public:
    explicit Row_measure(int R) : R_(R), long_mode_(long_numbers_active()) {}

    // Moves the multipliers of el's row to the row at dst (at or before
    // it), which becomes el's row, and reads their sizes.
    void move(list_el *el, RAT *dst) {
        if (long_mode_) {
            move_row(el->row, dst, R_);
            el->row = dst;
            read(el);
            return;
        }
        const RAT *src = el->row + 1;
        RAT *to = dst + 1;
        long long count = 0;
        uint32_t widths = 0;
        // Forward, one slot at a time: the ranges overlap only with to before src.
        for (int j = 0; j < R_; j++) {
            const RAT v = src[j];
            to[j] = v;
            const uint32_t num = static_cast<uint32_t>(v.num), nonzero = num != 0;
            count += nonzero;
            widths |= (v.num < 0 ? 0u - num : num) | (static_cast<uint32_t>(v.den) & (0u - nonzero));
        }
        el->row = dst;
        nonzeros_ += count;
        widths_ |= widths;
    }

    // Reads the sizes of el's row where it is.
    void read(const list_el *el) {
        support(el->mark, R_)([&](int j) {
            const RAT &v = el->row[1 + j];
            if (v.num == 0) return;
            nonzeros_++;
            if (long_mode_ && v.den != 0) {
                maxbits_ = std::max(maxbits_, rat_bits(v));
                return;
            }
            widths_ |= v.num < 0 ? 0u - static_cast<uint32_t>(v.num) : static_cast<uint32_t>(v.num);
            if (!long_mode_) widths_ |= static_cast<uint32_t>(v.den);
        });
    }

    void merge(const Row_measure &part) {
        nonzeros_ += part.nonzeros_;
        maxbits_ = std::max(maxbits_, part.maxbits_);
        widths_ |= part.widths_;
    }

    Row_sizes sizes() const {
        return {nonzeros_, widths_ != 0 ? std::max(maxbits_, 32 - __builtin_clz(widths_)) : maxbits_};
    }

private:
    const int R_;
    const bool long_mode_;
    long long nonzeros_ = 0;
    int maxbits_ = 0;
    uint32_t widths_ = 0;
};

// Moves the rows of order[0 .. n-1], whose rows lie in this order in the row
// area, each at or after its place, to their places from the start of the
// area on (row q to the q-th place), and returns their sizes. The rows
// from `first` to `last` - 1 are made primitive in their places. A row
// written at its place overwrites only rows before it in the order, so the
// rows move in runs that fit in the gap before the first row of the run (or
// that need no move): the rows of a run read and write apart, on the team
// (given in 32 bits only) when the run is long.
Row_sizes move_rows(Engine_state &cs, list_el *const *order, int n, int first, int last, const Shape &a, Workers *team) {
    const int R = a.R;
    const bool long_mode = long_numbers_active();
    RAT *const start = cs.ar3 + a.K;
    // A run goes to the team when it moves as much as team_min_rows rows of 4
    // slots: tens of microseconds of copying, against a few for the team.
    const long long move_min_slots = 4ll * team_min_rows;
    auto place = [&](int q) { return start + static_cast<ptrdiff_t>(q) * a.stride; };
    Row_measure total(R);
    std::mutex merging;
    auto move = [&](int lo, int hi) {
        Row_measure part(R);
        for (int q = lo; q < hi; q++) {
            if (q + 16 < hi) __builtin_prefetch(order[q + 16]);
            list_el *el = order[q];
            el->aux = nullptr;
            if (q >= first && q < last) {
                move_row(el->row, place(q), R);
                el->row = place(q);
                if (long_mode) RAT_row_prim(el->row + 1, el->row + 1, &RAT_const[0], R);
                else row_prim_within(el->row + 1, R);
                part.read(el);
            } else {
                part.move(el, place(q));
            }
        }
        std::lock_guard<std::mutex> lock(merging);
        total.merge(part);
        return true;
    };
    for (int q = 0; q < n;) {
        const ptrdiff_t gap = order[q]->row - place(q);
        int end = q + 1;
        if (gap == 0) {
            while (end < n && order[end]->row == place(end)) end++;
        } else {
            end = static_cast<int>(std::min<ptrdiff_t>(n, q + std::max<ptrdiff_t>(1, gap / a.stride)));
        }
        if (team != nullptr && static_cast<long long>(end - q) * a.stride >= move_min_slots)
            parts_on_team(*team, end - q, [&](int lo, int hi) { return move(q + lo, q + hi); });
        else move(q, end);
        q = end;
    }
    return total.sizes();
}

// Compaction to the start of the row area, list order becoming storage
// order: the rows that survive (the zero rows, in non-negative mode merged
// with the positives in storage order), then the new rows, the first
// `unreduced` of them made primitive. ineq becomes their number. A team
// moves long runs of 32-bit rows.
Row_sizes compact(Engine_state &cs, const Signs &g, int fresh, int unreduced, Workers *team, const Shape &a) {
    auto &order_buf = cs.scratch->order_buf;
    const auto &signs = cs.scratch->signs;
    const int np = g.np, nz = g.nz;
    const bool nonneg = a.nonneg();
    size_t placed = 0;
    auto keep = [&](list_el *el) { order_buf[placed++] = el; };
    if (order_buf.size() < static_cast<size_t>(cs.ineq + fresh) + 1)
        order_buf.resize(static_cast<size_t>(cs.ineq + fresh) + 1);
    if (nonneg) {
        // The positive and zero rows in their order before the partition,
        // which was their order in memory.
        for (int r = 0, p = 0, z = np; r < cs.ineq; r++) {
            const signed char s = signs[static_cast<size_t>(r)];
            if (s > 0) keep(cs.tuvex_list[p++]);
            else if (s == 0) keep(cs.tuvex_list[z++]);
        }
    } else {
        for (int z = np; z < np + nz; z++) keep(cs.tuvex_list[z]);
    }
    const int survivors = static_cast<int>(placed);
    for (int e = 0; e < fresh; e++) keep(cs.tuvex_list[cs.ineq + e]);
    const Row_sizes sizes = move_rows(cs, order_buf.data(), survivors + fresh, survivors, survivors + unreduced, a, team);
    // The dropped rows and the scratch element follow; nothing relies on them.
    if (!nonneg)
        for (int r = 0; r < np; r++) order_buf[placed++] = cs.tuvex_list[r];
    for (int r = np + nz; r < cs.ineq; r++) order_buf[placed++] = cs.tuvex_list[r];
    order_buf[placed++] = cs.tuvex_list[cs.ineq + fresh];
    place_list(cs, order_buf.data(), static_cast<int>(placed));
    cs.ineq = survivors + fresh;
    return sizes;
}

// The rest of the iteration's table line: rows, multiplier sizes, memory, time.
void log_statistics(Engine_state &cs, int R, bool choice, int stored, const Row_sizes &sizes) {
    double ratio = cs.ineq > 0 ? static_cast<double>(sizes.nonzeros) / (static_cast<double>(R + 1) * cs.ineq) : 0.0;
    tuvex_log("|%9i |%5i |%4c |%7.2f |%8i |%10.2f |", cs.ineq, sizes.maxbits, long_numbers_active() ? 'y' : 'n', ratio,
              static_cast<int>(total_size / 1000), static_cast<double>(total_time()));
    if (choice && !long_numbers_active()) tuvex_log("%7i |\n", stored);
    else tuvex_log("\n");
}

// Result rows: block i of K slots holds row i's values in the result
// columns, scaled to right-hand side +-1 (or primitive when it is 0), or
// primitive integral in long numbers for form primitive. When a block is
// wider than a working row, the rows first move to a fresh array one block
// further on, so no block overwrites a row still to be read.
void result_rows(Engine_state &cs, const Shape &a, Long_results form, Workers *team) {
    const int R = a.R, K = a.K;
    if (R + 1 < K) {
        const int n = checked_count((int64_t(cs.ineq) + 1) * K);
        RAT *moved = RATallo(nullptr, 0, n);
        for (int i = cs.ineq - 1; i >= 0; i--) {
            RAT *src = cs.tuvex_list[i]->row, *to = moved + static_cast<ptrdiff_t>(i + 1) * K;
            move_slots(to, src, a.stride);
            cs.tuvex_list[i]->row = to;
        }
        cs.ar3 = RATallo(cs.ar3, cs.nel_ar3, 0);
        cs.ar3 = moved;
        cs.nel_ar3 = n;
    }
    // The result columns side by side, in long arithmetic scaled by one
    // positive factor to integers: that scales every result row alike, which
    // its normalisation below removes, and spares the inner products their
    // common denominators.
    auto &columns = cs.scratch->result_columns;
    columns.assign(static_cast<size_t>(K) * R, RAT_const[0]);
    // A 32-bit value of a result row may overflow: the switch to long
    // numbers then converts the columns too, which the rows still to come read.
    RAT *column_slots = columns.data();
    const int column_count = K * R;
    Live_span live(&column_slots, &column_count);
    for (int c = 0; c < K; c++)
        for (int j = 0; j < R; j++)
            copy_slot(&columns[static_cast<size_t>(c) * R + j], &cs.ar2[static_cast<ptrdiff_t>(a.result_column(c)) * R + j]);
    make_long_row_integral(columns.data(), K * R);
    clear_row_scratch();
    // Row i's block lies below row i, so storing the blocks in row order
    // overwrites only rows already read.
    auto block = [&](int i) { return cs.ar3 + static_cast<ptrdiff_t>(i) * K; };
    const bool primitive = form == Long_results::primitive, prepared = prepare_columns(cs, columns.data(), K, R);
    auto value = [&](int i, int c) { return &block(i)[c]; };
    auto finish = [&](int i) {
        RAT *out = block(i);
        cs.tuvex_list[i]->row = out;
        // Long rows come from integral multipliers at any positive scale:
        // made integral first, a row of right-hand side 0 ends primitive.
        make_long_row_integral(out, K);
        RAT_row_prim(out, out, primitive && long_numbers_active() ? &RAT_const[0] : &out[K - 1], K);
        if (long_numbers_active()) L_RAT_fit_row(out, K);
    };
    auto on_this_thread = [&](int lo, int hi) {
        column_dots(cs, columns.data(), K, R, prepared, lo, hi, value, finish, cs.scratch->terms);
    };
    // The 32-bit rows lo .. hi-1 on the team; false, with none of their
    // rows changed, when a value leaves 32 bits.
    auto on_team = [&](int lo, int hi) {
        if (!parts_on_team(*team, hi - lo, [&](int first, int last) {
                for (int i = lo + first; i < lo + last; i++) {
                    fetch_ahead(cs, i, lo + last);
                    const list_el *el = cs.tuvex_list[i];
                    for (int c = 0; c < K; c++)
                        if (!dot_within(columns.data() + static_cast<ptrdiff_t>(c) * R, el->row + 1, support(el->mark, R),
                                        &block(i)[c]))
                            return false;
                    if (!row_prim_by_last_within(block(i), K)) return false;
                }
                return true;
            }))
            return false;
        for (int i = lo; i < hi; i++) cs.tuvex_list[i]->row = block(i);
        return true;
    };
    // With a team, or in lanes, a run of rows at a time: the rows from lo on
    // whose blocks end at or below row lo, which overwrite only rows already
    // read. Runs shorter than an eighth of the rows that pay for a team, and
    // the rest after a switch to long numbers, are formed on this thread,
    // where the switch happens at the same row as without a team.
    const int team_min_run = std::max(1, team_min_rows / 8);
    const bool lanes = in_lanes(cs.ineq, R);
    int lo = 0;
    while (lo < cs.ineq && (lanes || (team != nullptr && !long_numbers_active()))) {
        const ptrdiff_t below = (cs.tuvex_list[lo]->row - cs.ar3) / K;
        const int hi = static_cast<int>(std::min<ptrdiff_t>(cs.ineq, std::max<ptrdiff_t>(lo + 1, below)));
        if (lanes) {
            rows_in_lanes(hi - lo >= team_min_run ? team : nullptr, hi - lo, [&](int first, int last) {
                std::vector<int> terms;
                column_dots(cs, columns.data(), K, R, prepared, lo + first, lo + last, value, finish, terms);
            });
        } else if (hi - lo < team_min_run || !on_team(lo, hi)) {
            on_this_thread(lo, hi);
        }
        lo = hi;
    }
    on_this_thread(lo, cs.ineq);
    release_slots(columns.data(), K * R);
}

// Trivial rows 0 <= b: dropped, or the system is inconsistent.
void drop_trivial_rows(Engine_state &cs, int K) {
    for (int i = 0; i < cs.ineq;) {
        const RAT *row = cs.tuvex_list[i]->row;
        bool trivial = true;
        for (int s = 0; s < K - 1 && trivial; s++) trivial = row[s].num == 0;
        if (!trivial) {
            i++;
            continue;
        }
        if (row[K - 1].num < 0) msg("Inconsistent system", "", 0);
        rmlistel(cs, cs.blocks, i, cs.ineq - 1, 1, K);
        cs.ineq--;
    }
}

// The equations of Gaussian elimination, in ar4, follow the result rows.
void attach_equations(Engine_state &cs) {
    for (int j = 0; j < cs.equa; j++) {
        uint32_t *m;
        allo_list(cs, cs.ineq + j, &m, cs.blocks);
        cs.tuvex_list[cs.ineq + j]->row = cs.ar4 + static_cast<ptrdiff_t>(j) * (cs.dim + 1);
    }
}

}  // namespace

void fourier_motzkin(Engine_state &cs, const char *fname, int R, int L, int T, int store, const int *idx, const int *ord,
                     Long_results form) {
    const bool nonneg = ord == nullptr;
    const bool all_pairs = (cs.option & OPT_c) != 0;
    const bool choice = (cs.option & OPT_o) != 0;
    if (!cs.scratch) cs.scratch.reset(new Elimination_scratch());
    start_table(cs, fname, store, choice);
    transpose_input(cs, R, L);
    Shape a{R, L, T, L - T, R + 1, 0, ord};
    if (a.K > 50000) msg("rowl too big or FIRST_SYS_EL too small", "", 0);
    // In long arithmetic a column to eliminate only decides signs and the
    // weights of a combination, which a positive multiple leaves alone: made
    // integral, its inner products need no common denominators. A row of the
    // system may take a positive factor too: the working rows' multipliers
    // then refer to the scaled row, and every sign, every index set and the
    // direction of every result row stay as they were.
    scale_long_system_rows(cs.ar2, R, L);
    auto integral_columns = [&](int from) {
        for (int t = from; t < T; t++) make_long_row_integral(cs.ar2 + static_cast<ptrdiff_t>(a.eliminated(t)) * R, R);
    };
    integral_columns(0);
    bool integral = long_numbers_active();
    a.nbw = start_working_rows(cs, a);

    // The team, made at the first step that uses it. Steps with few pairs or
    // rows stay on this thread, where a team would not pay. Long values are
    // formed in lanes (rows_in_lanes); the rows of the step that switched
    // are scaled on this thread.
    std::unique_ptr<Workers> team;
    auto team_for = [&](bool pays) -> Workers * {
        if (elimination_threads <= 1 || !pays) return nullptr;
        if (!team) team.reset(new Workers(elimination_threads));
        return team.get();
    };
    auto rows_team = [&](int rows) { return team_for(rows >= team_min_rows); };
    // Scaling, packing and moving long rows cost less on this thread than
    // handing them to the team and moving them between the cores' caches.
    auto team_in_32_bits = [&](int rows) { return long_numbers_active() ? nullptr : rows_team(rows); };
    int k = 1, uncut = 0, most = 0, stored = 0, last_fresh = R;
    cs.totalineq = 0;
    for (cs.itr = T; cs.itr > 0; cs.itr--) {
        check_interrupt();
        const int t = T - cs.itr;
        elimination_progress(t + 1, T, cs.ineq);
        // After a switch to long numbers in an earlier step, the columns still
        // to eliminate and the working rows are made integral once (positive
        // multiples of themselves), so that the inner products need no common
        // denominators from here on.
        if (!integral && long_numbers_active()) {
            integral_columns(t);
            for_rows(cs, 0, cs.ineq, nullptr,
                     [&](int r) { scale_working_row(cs.tuvex_list[r]->row, R, support(cs.tuvex_list[r]->mark, R)); });
            integral = true;
        }
        long long pairs = 0;
        bool chose = choice && nonneg && !long_numbers_active() &&
                     choose_column(cs, t, T, R, a.K, k + uncut, a.nbw, fname, store, idx, last_fresh, &stored, &pairs);
        column_values(cs, cs.ar2 + static_cast<ptrdiff_t>(a.eliminated(t)) * R, R, rows_team(cs.ineq));
        RAT *wp = cs.ineq > 0 ? cs.tuvex_list[cs.ineq - 1]->row + a.stride : cs.ar3 + a.K;
        const Signs g = partition_by_sign(cs);
        // The bound counts the steps that cut the rows' cone. A column without
        // negative rows leaves the rows and their sets as they are, the step a
        // system without that column would take, so it must not loosen the
        // bound (late in a long vertex enumeration, a few such columns made it
        // pass every pair). Option o's column choice counts them as it always has.
        if (g.np > 0 && g.nm > 0) k++;
        else if (g.np > 0 && nonneg) uncut++;
        long long h = chose ? cs.ineq + pairs : (nonneg ? g.np : 0) + g.nz + static_cast<long long>(g.np) * g.nm;
        tuvex_log("|%6i |%11lld ", cs.itr, h);
        // Integral long rows need no scaling: their combination is fraction-free.
        if (!integral) scale_rows(cs, g, R, team_in_32_bits(cs.ineq - g.nz));

        // Pairs of a positive and a negative row; the index-set tests keep
        // only combinations whose sets are minimal.
        // The positive rows survive a column that has negative rows too with
        // its sign element in their sets.
        const int sign_element = nonneg && g.nm > 0 ? cs.points - cs.itr : -1;
        const int limit = pack_groups(cs, g, k, set_words(cs, R, T, t, nonneg, a.nbw), a.nbw, all_pairs, sign_element,
                                      team_in_32_bits(cs.ineq));
        // Through the tight index the tests visit lists instead of testing every pair.
        const Tight_index &index = cs.scratch->tight_index;
        const bool many = index.used ? index.visits >= team_min_visits : static_cast<long long>(g.np) * g.nm >= team_min_pairs;
        Workers *helpers = all_pairs ? nullptr : team_for(many);
        if (all_pairs) check_room_for_all_pairs(cs, g, wp, a);
        const int fresh = combine(cs, g.np, g.nz, limit, all_pairs, a.nbw, helpers);
        const int unreduced = make_new_rows(cs, fresh, wp, a, rows_team(fresh), integral);
        const Row_sizes sizes = compact(cs, g, fresh, unreduced, team_in_32_bits(cs.ineq + fresh), a);
        last_fresh = fresh;

        log_statistics(cs, R, choice, stored, sizes);
        if (cs.ineq > most) most = cs.ineq;
        cs.totalineq += cs.ineq;
    }
    end_progress();
    tuvex_log("\n");

    result_rows(cs, a, form, rows_team(cs.ineq));
    drop_trivial_rows(cs, a.K);
    tuvex_log("sum of inequalities over all iterations : %6i\n", cs.totalineq);
    tuvex_log("maximal number of inequalities          : %6i\n\n", most);
    attach_equations(cs);
    cs.scratch.reset();  // its buffers are as large as the largest step's
}

}  // namespace tuvex
