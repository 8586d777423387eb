#include "arith/precision.h"
#include "base/log.h"
#include "base/output.h"
#include "entry/state.h"
#include "rlists/lists.h"
#include "valid/valid.h"

namespace tuvex {

namespace {

// The walk computes through the arithmetic table on slots of the live set
// (the partial sums and one scratch value), so that an overflow switches to
// long numbers where the call allows it.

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

void integ_rekurs(Integral_walk &cs, RAT *E, RAT *I, int depth, std::vector<int32_t> &valint) {
    RAT *val = cs.walk_scratch;
    // The last value of each coordinate continues in this loop instead of a
    // further recursive call.
    for (;;) {
        if (cs.reknum % 1000 == 0) {
            tuvex_log(".");
            flush_log();
            check_interrupt();
        }
        cs.reknum++;
        if (depth == cs.eqdim) break;
        RAT *En = E + cs.neq, *In = I + cs.nie;
        rat_set(val, cs.lowbds[depth], 1);
        add_column(cs.eqar, cs.ubea, cs.eqrl, depth, E, En, val);
        add_column(cs.iear, cs.ubia, cs.ierl, depth, I, In, val);
        for (cs.integ[depth] = cs.lowbds[depth]; cs.integ[depth] < cs.upbds[depth]; cs.integ[depth]++) {
            integ_rekurs(cs, En, In, depth + 1, valint);
            step_column(cs.eqar, cs.ubea, cs.eqrl, depth, En);
            step_column(cs.iear, cs.ubia, cs.ierl, depth, In);
        }
        E = En;
        I = In;
        depth++;
    }
    // leaf: every equation exactly, every inequality a.x <= b
    const RAT *ptr = cs.eqar;
    for (int r = 0; r < cs.neq; r++, ptr += cs.eqrl) {
        RAT_sub(E[r].num, E[r].den, ptr[cs.eqdim].num, ptr[cs.eqdim].den, val);
        if (val->num != 0) return;
    }
    ptr = cs.iear;
    for (int r = 0; r < cs.nie; r++, ptr += cs.ierl) {
        RAT_sub(I[r].num, I[r].den, ptr[cs.iedim].num, ptr[cs.iedim].den, val);
        if (val->num > 0) return;
    }
    cs.intnum++;
    for (int k = 0; k < cs.eqdim; k++) {
        valint.push_back(cs.integ[k]);
        cs.valintLength++;
    }
}

void valid_ints(Call_state &cs, int edim, RAT *eq, int neq_rows, int eq_rl, int idim, RAT *ie, int nie_rows,
                int ie_rl, const char *fname) {
    Value result = Value::list(6);
    flush_sink();
    tuvex_log("computing all valid integral points ");
    flush_log();
    if (cs.lowbds == nullptr || cs.upbds == nullptr) msg("\nno bounds are given", "", 0);
    for (int k = 0; k < edim; k++)
        if (cs.upbds[k] < cs.lowbds[k]) msg("lower bound greater than upper bound", "", 0);

    cs.eqar = eq;
    cs.neq = neq_rows;
    cs.eqrl = eq_rl;
    cs.ubea = eq + static_cast<ptrdiff_t>(neq_rows) * eq_rl;
    cs.iear = ie;
    cs.nie = nie_rows;
    cs.ierl = ie_rl;
    cs.ubia = ie + static_cast<ptrdiff_t>(nie_rows) * ie_rl;
    cs.eqdim = edim;
    cs.iedim = idim;
    cs.integ.assign(static_cast<size_t>(edim), 0);
    cs.intnum = 0;
    cs.reknum = 0;
    cs.valintLength = 0;
    const RAT zero{0, 1};
    std::vector<RAT> eq_sums(static_cast<size_t>(edim + 1) * neq_rows, zero);
    std::vector<RAT> ie_sums(static_cast<size_t>(edim + 1) * nie_rows, zero);
    RAT scratch = zero;
    RAT *eq_base = eq_sums.data(), *ie_base = ie_sums.data();
    cs.walk_scratch = &scratch;
    int eq_count = static_cast<int>(eq_sums.size()), ie_count = static_cast<int>(ie_sums.size()), one = 1;
    Live_span live_eq(&eq_base, &eq_count), live_ie(&ie_base, &ie_count), live_scratch(&cs.walk_scratch, &one);
    // The coordinate list: accepted points one after another, coordinate order.
    std::vector<int32_t> valint;

    integ_rekurs(cs, eq_sums.data(), ie_sums.data(), 0, valint);

    int n = cs.intnum;
    cs.conv = n;
    cs.integ.clear();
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
    cs.IEQPOI = std::move(result);
}

}  // namespace tuvex
