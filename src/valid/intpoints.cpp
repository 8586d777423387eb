#include "arith/precision.h"
#include "base/log.h"
#include "base/output.h"
#include "entry/state.h"
#include "rlists/lists.h"
#include "valid/valid.h"

namespace tuvex {

int *lowbds = nullptr;
int *upbds = nullptr;

RAT *eqar = nullptr, *iear = nullptr;
const RAT *ubea = nullptr, *ubia = nullptr;
int neq = 0, eqrl = 0, nie = 0, ierl = 0, eqdim = 0, iedim = 0;

std::vector<int32_t> integ;
int intnum = 0;
int64_t reknum = 0;
int valintLength = 0;

namespace {

// The walk computes through the arithmetic table on slots of the live set
// (the partial sums and one scratch value), so that an overflow switches to
// long numbers where the call allows it.
RAT *walk_scratch = nullptr;

// next[r] = sum[r] + a_r,col * val for the rows first, first + rl, ... < end.
inline void add_column(const RAT *first, const RAT *end, int rl, int col, const RAT *sum, RAT *next,
                       const RAT *val) {
    for (const RAT *ptr = first; ptr < end; ptr += rl, sum++, next++) {
        RAT_mul(ptr[col].num, ptr[col].den, val->num, val->den, next);
        RAT_add(sum->num, sum->den, next->num, next->den, next);
    }
}

// sum[r] += a_r,col for the rows first, first + rl, ... < end.
inline void step_column(const RAT *first, const RAT *end, int rl, int col, RAT *sum) {
    for (const RAT *ptr = first; ptr < end; ptr += rl, sum++)
        RAT_add(sum->num, sum->den, ptr[col].num, ptr[col].den, sum);
}

}  // namespace

void integ_rekurs(RAT *E, RAT *I, int depth, std::vector<int32_t> &valint) {
    RAT *val = walk_scratch;
    // The last value of each coordinate continues in this loop instead of a
    // further recursive call.
    for (;;) {
        if (reknum % 1000 == 0) {
            tuvex_log(".");
            flush_log();
            check_interrupt();
        }
        reknum++;
        if (depth == eqdim) break;
        RAT *En = E + neq, *In = I + nie;
        rat_set(val, lowbds[depth], 1);
        add_column(eqar, ubea, eqrl, depth, E, En, val);
        add_column(iear, ubia, ierl, depth, I, In, val);
        for (integ[depth] = lowbds[depth]; integ[depth] < upbds[depth]; integ[depth]++) {
            integ_rekurs(En, In, depth + 1, valint);
            step_column(eqar, ubea, eqrl, depth, En);
            step_column(iear, ubia, ierl, depth, In);
        }
        E = En;
        I = In;
        depth++;
    }
    // leaf: every equation exactly, every inequality a.x <= b
    const RAT *ptr = eqar;
    for (int r = 0; r < neq; r++, ptr += eqrl) {
        RAT_sub(E[r].num, E[r].den, ptr[eqdim].num, ptr[eqdim].den, val);
        if (val->num != 0) return;
    }
    ptr = iear;
    for (int r = 0; r < nie; r++, ptr += ierl) {
        RAT_sub(I[r].num, I[r].den, ptr[iedim].num, ptr[iedim].den, val);
        if (val->num > 0) return;
    }
    intnum++;
    for (int k = 0; k < eqdim; k++) {
        valint.push_back(integ[k]);
        valintLength++;
    }
}

void valid_ints(int edim, RAT *eq, int neq_rows, int eq_rl, int idim, RAT *ie, int nie_rows,
                int ie_rl, const char *fname) {
    Value result = Value::list(6);
    flush_sink();
    tuvex_log("computing all valid integral points ");
    flush_log();
    if (lowbds == nullptr || upbds == nullptr) msg("\nno bounds are given", "", 0);
    for (int k = 0; k < edim; k++)
        if (upbds[k] < lowbds[k]) msg("lower bound greater than upper bound", "", 0);

    // The walk's pointers lead into the call's arrays: cleared when it ends,
    // however it ends, so that none survives into a later call.
    struct Clear {
        ~Clear() {
            eqar = iear = nullptr;
            ubea = ubia = nullptr;
            walk_scratch = nullptr;
        }
    } clear;
    eqar = eq;
    neq = neq_rows;
    eqrl = eq_rl;
    ubea = eq + static_cast<ptrdiff_t>(neq_rows) * eq_rl;
    iear = ie;
    nie = nie_rows;
    ierl = ie_rl;
    ubia = ie + static_cast<ptrdiff_t>(nie_rows) * ie_rl;
    eqdim = edim;
    iedim = idim;
    integ.assign(static_cast<size_t>(edim), 0);
    intnum = 0;
    reknum = 0;
    valintLength = 0;
    const RAT zero{0, 1};
    std::vector<RAT> eq_sums(static_cast<size_t>(edim + 1) * neq_rows, zero);
    std::vector<RAT> ie_sums(static_cast<size_t>(edim + 1) * nie_rows, zero);
    RAT scratch = zero;
    RAT *eq_base = eq_sums.data(), *ie_base = ie_sums.data();
    walk_scratch = &scratch;
    int eq_count = static_cast<int>(eq_sums.size()), ie_count = static_cast<int>(ie_sums.size()), one = 1;
    Live_span live_eq(&eq_base, &eq_count), live_ie(&ie_base, &ie_count), live_scratch(&walk_scratch, &one);
    // The coordinate list: accepted points one after another, coordinate order.
    std::vector<int32_t> valint;

    integ_rekurs(eq_sums.data(), ie_sums.data(), 0, valint);

    int n = intnum;
    conv = n;
    integ.clear();
    if (n > 0) {
        RatMatrix coords(n, edim);
        for (int p = 0; p < n; p++)
            for (int k = 0; k < edim; k++) coords.set_integer(p, k, valint[static_cast<size_t>(p) * edim + k]);
        tuvex_log("\n\nnumber of valid integral points : %i\n\n", n);
        tuvex_log("integral points written to file %s\n", fname);
        result.items[3] = std::move(coords.num);
        result.items[4] = std::move(coords.den);
    }
    result.items[0] = Value::integer_vector({POI_LIST});
    IEQPOI = std::move(result);
}

}  // namespace tuvex
