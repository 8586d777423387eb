// Result lists as a plain C++ tree, turned into R objects at the boundary
// (rlists/r_lists.cpp) or printed by the command-line tool.
#pragma once

#include <string>
#include <vector>

namespace tuvex {

struct Value {
    enum class Kind { null, integers, logicals, strings, list };
    Kind kind = Kind::null;
    bool matrix = false;  // integers, logicals and strings may carry a dim
    int nrow = 0, ncol = 0;
    std::vector<int> ints;          // integers, or logicals as 0/1; column-major for matrices
    std::vector<std::string> strs;  // strings; column-major for matrices
    std::vector<Value> items;       // list elements

    static Value null() { return Value(); }
    static Value integer_vector(std::vector<int> values) {
        Value v;
        v.kind = Kind::integers;
        v.ints = std::move(values);
        return v;
    }
    static Value integer_matrix(int nrow, int ncol) {
        Value v;
        v.kind = Kind::integers;
        v.matrix = true;
        v.nrow = nrow;
        v.ncol = ncol;
        v.ints.assign(static_cast<size_t>(nrow) * ncol, 0);
        return v;
    }
    static Value logical_matrix(int nrow, int ncol) {
        Value v = integer_matrix(nrow, ncol);
        v.kind = Kind::logicals;
        return v;
    }
    static Value string_matrix(int nrow, int ncol) {
        Value v;
        v.kind = Kind::strings;
        v.matrix = true;
        v.nrow = nrow;
        v.ncol = ncol;
        v.strs.assign(static_cast<size_t>(nrow) * ncol, std::string());
        return v;
    }
    static Value list(int n) {
        Value v;
        v.kind = Kind::list;
        v.items.resize(static_cast<size_t>(n));
        return v;
    }
    bool is_null() const { return kind == Kind::null; }
    // Element (i, j) of an integer or logical matrix.
    int &at(int i, int j) { return ints[static_cast<size_t>(j) * nrow + i]; }
};

// The result of the call in progress (or of the last successful call).
extern Value IEQPOI;

}  // namespace tuvex
