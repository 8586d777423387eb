#include "engine/gauss.h"

#include <cstdlib>
#include <cstring>

#include "arith/longrat.h"
#include "arith/precision.h"
#include "engine/rowstore.h"
#include "base/log.h"
#include "base/output.h"

namespace tuvex {


void print_table_header(Engine_state &cs) {
    tuvex_log("| iter- | %10s |  # ineq  |   max| long|   non- |     mem |      time |%s\n", cs.hest1, cs.oestr1);
    tuvex_log("| ation | %10s |          |  bit-|arith|  zeros |    used |      used |%s\n", cs.hest2, cs.oestr2);
    tuvex_log("|       | %10s |          |length|metic|   in %c |   in kB |    in sec |%s\n", cs.hest3, '%', cs.oestr3);
    tuvex_log("|-------|------------|----------|------|-----|--------|---------|-----------|%s\n", cs.oestr4);
}

void size_info(const RAT *slot, int *nonzeros, int *maxbits) {
    if (slot->num == 0) return;
    (*nonzeros)++;
    int bits = rat_bits(*slot);
    if (bits > *maxbits) *maxbits = bits;
}

void gauss_calcnewrow(RAT *piv, RAT *row, int col, RAT *out, int skip, int len) {
    RAT_row_prim(piv, piv, &piv[col], len);
    RAT_row_prim(row, row, &row[col], len);
    if (row[col].num == 0) {
        for (int i = 0, o = 0; i < len; i++) {
            if (skip && i == col) continue;
            RAT_assign(&out[o++], &row[i]);
        }
        return;
    }
    // Signs are read from the first word, which carries them in both precisions.
    bool same_sign = piv[col].num != 0 && ((row[col].num > 0) == (piv[col].num > 0));
    for (int i = 0, o = 0; i < len; i++) {
        if (skip && i == col) continue;
        if (same_sign) RAT_sub(row[i].num, row[i].den, piv[i].num, piv[i].den, &out[o++]);
        else RAT_add(row[i].num, row[i].den, piv[i].num, piv[i].den, &out[o++]);
    }
}

void gauss(Engine_state &cs, int flag, int rowl, int eqlen, int nvar, int neq, int *nrows, int *equa_out, int *idx) {
    tuvex_log("GAUSS - ELIMINATION:\n");
    cs.oestr1[0] = cs.oestr2[0] = cs.oestr3[0] = cs.oestr4[0] = '\0';
    std::strcpy(cs.hest1, "# equa");
    std::strcpy(cs.hest2, "      ");
    std::strcpy(cs.hest3, "      ");
    print_table_header(cs);
    const int n0 = *nrows;
    int nr = *nrows, r = rowl;
    int &found = *equa_out;
    for (cs.itr = neq; cs.itr > 0; cs.itr--) {
        check_interrupt();
        RAT *piv = cs.tuvex_list[0]->row;
        int k = 0;
        while (k < r - 1 && piv[k].num == 0) k++;
        if (k == r - 1) {
            if (piv[r - 1].num != 0) msg("Inconsistent system", "", 0);
            msg("%sThe %i. equation is redundant", "", neq + 1 - cs.itr);
        }
        const int var_k = idx[k];
        if (var_k >= 0) {
            // A finite equation: its coefficients go to the columns of their
            // variables, the variables eliminated earlier read 0.
            const int grown = checked_count(int64_t(cs.nel_ar4) + eqlen);
            cs.ar4 = RATallo(cs.ar4, cs.nel_ar4, grown);
            cs.nel_ar4 = grown;
            RAT *e = cs.ar4 + static_cast<ptrdiff_t>(found) * eqlen;
            int m = nvar - found, s = r - 1 - m;
            for (int i = 0; i < m; i++) RAT_assign(&e[idx[s + i]], &piv[s + i]);
            for (int i = m; i < nvar; i++) RAT_assign(&e[idx[s + i]], &RAT_const[0]);
            RAT_assign(&e[eqlen - 1], &piv[r - 1]);
            RAT_row_prim(e, e, &e[eqlen - 1], eqlen);
            tuvex_log(" variable %d eliminated - finite equation found\n", var_k + 1);
        }
        const int active = nr - found;
        for (int i = 1; i < active; i++)
            gauss_calcnewrow(piv, cs.tuvex_list[i]->row, k, cs.tuvex_list[n0 + i - 1]->row, 1, r);
        if (var_k >= 0) {
            found++;
        } else if (flag == 0) {
            nr--;
        } else {
            // The eliminated variable is non-negative: (b - a'v') / piv[k] >= 0.
            bool negate = piv[k].num < 0;
            RAT *kept = cs.tuvex_list[n0 + active - 1]->row;
            for (int i = 0, o = 0; i < r; i++) {
                if (i == k) continue;
                RAT_assign(&kept[o], &piv[i]);
                if (negate) rat_negate(&kept[o]);
                o++;
            }
        }
        // Compaction to the start of ar2; every destination lies before its source.
        const int a = nr - found, rn = r - 1;
        for (int i = 1; i <= a; i++) {
            RAT *src = cs.tuvex_list[n0 + i - 1]->row, *dst = cs.ar2 + static_cast<ptrdiff_t>(i - 1) * rn;
            RAT_row_prim(src, dst, &src[rn - 1], rn);
            cs.tuvex_list[i - 1]->row = dst;
        }
        for (int j = a; j < 2 * n0; j++) cs.tuvex_list[j]->row = cs.ar2 + static_cast<ptrdiff_t>(j) * rn;
        // Index array: column k leaves; a result variable joins the tail.
        std::memmove(&idx[k], &idx[k + 1], sizeof(int) * static_cast<size_t>(found + rn - 1 - k));
        if (var_k >= 0) idx[found + rn - 2] = var_k;
        int nonzeros = 0, maxbits = 0;
        for (int i = 0; i < a * rn; i++) size_info(&cs.ar2[i], &nonzeros, &maxbits);
        double ratio = a * rn > 0 ? static_cast<double>(nonzeros) / (a * rn) : 0.0;
        tuvex_log("|%6i |%11i |%9i |%5i |%4c |%7.2f |%8i |%10.2f |\n", cs.itr, cs.itr, nr - cs.itr + 1, maxbits,
                  long_numbers_active() ? 'y' : 'n', ratio, static_cast<int>(total_size / 1000),
                  static_cast<double>(total_time()));
        r = rn;
    }
    *nrows = nr;
}

}  // namespace tuvex
