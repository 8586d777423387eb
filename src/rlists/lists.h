// Builders of the result lists (ieq, poi and dim lists) in the call's IEQPOI.
#pragma once

#include "arith/rational.h"
#include "engine/rowstore.h"
#include "io/serialize.h"
#include "rlists/value.h"

namespace tuvex {

// The result part of the call's state: the engine's part and the result
// tree of the call, which the door turns into its answer.
struct Result_state : Engine_state {
    Value IEQPOI;
    // Where set (the command-line tool), the point and system files of the
    // results go to it as lines, read from the list rows in place, and
    // IEQPOI stays null: a large result is not held a second time.
    Line_sink result_text;
};

// Kind codes of element 0.
enum : int { IEQ_LIST = 0, POI_LIST = 1, DIM_LIST = 2, VALIDITY_LIST = 3 };

// The numerator and denominator matrices of one rational matrix, every cell
// 0/1 until it is set. Both are integer matrices while every value fits 32
// bits; once a long value that does not fit is stored, both become long
// integer matrices of the same shape (values already stored are converted),
// which R receives as character matrices of exact decimal integers, so no
// value is ever misreported.
struct RatMatrix {
    Value num, den;
    RatMatrix(int nrow, int ncol);
    // Stores x (or -x with negate) at (i, j), in whatever precision is active.
    // Every cell write goes through here.
    void set(int i, int j, const RAT &x, bool negate = false);
    // Stores the integer v at (i, j), whatever precision is active.
    void set_integer(int i, int j, int32_t v);
};

// ieq list from list rows: e equations from list element first_eq (eq_width
// values each), k inequalities from first_ie; a map (width - 1 variable
// numbers) spreads a row over the n + 1 columns, the others reading 0/1.
void write_ieq_file(Result_state &cs, const char *fname, int flag, int e, int first_eq, int eq_width, const int *eq_map,
                    int k, int first_ie, int ie_width, const int *ie_map);
// poi list from list rows: e lines (as 2e opposite directions) and c
// cone-points, then v conv-points, n values each.
void write_poi_file(Result_state &cs, const char *fname, int reserved, int n, int e, int first_eq, int c, int first_cone,
                    int v, int first_conv);
// The cone and conv part of a poi list from list rows, as write_poi_file
// arranges them: cone-point matrices at elements k, k + 1 and conv-point
// matrices at k + 2, k + 3 of list, each pair left alone when it has no rows.
void put_point_rows(Result_state &cs, Value &list, int k, int n, int e, int first_eq, int c, int first_cone, int v,
                    int first_conv);
// Lists from the reader's row array of an inequality file or a point file.
void constructIeqSexp(Result_state &cs, int n, int count, const RAT *rows, int nel, const RAT *valid, int nel_valid,
                      const int *order);
void constructPoiSexp(Result_state &cs, int n, int count, const RAT *rows, int nel);

}  // namespace tuvex
