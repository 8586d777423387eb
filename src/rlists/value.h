// Result lists as a plain C++ tree, turned into R objects at the boundary
// (rlists/r_lists.cpp) or printed by the command-line tool.
#pragma once

#include <gmp.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tuvex {

// The cells of an integer matrix whose values may exceed 32 bits, kept as
// numbers: a cell holds its value in its own word while it fits 62 bits;
// a larger value goes to the GMP limbs shared by all cells (a count, then
// the limbs of its magnitude), and its cell holds the value's place there
// and its sign. The limbs fill blocks that never move, each new one an
// eighth of those before it, so that a growing matrix neither holds its
// limbs twice while they are copied nor reserves much more than it fills.
// A cell that is overwritten leaves its old limbs unused.
class Long_cells {
  public:
    explicit Long_cells(size_t n = 0) : words_(n, 0) {}
    size_t size() const { return words_.size(); }
    void set(size_t k, int64_t v) { words_[k] = v; }
    // Stores v, or -v with negate.
    void set(size_t k, mpz_srcptr v, bool negate = false);
    int sign(size_t k) const;
    bool equals(size_t k, int v) const { return words_[k] == v; }
    // Appends the decimal text of cell k, without its sign with magnitude.
    void append_decimal(std::string &out, size_t k, bool magnitude = false) const;
    // Cell k's value: in *v when it sits in its word (false otherwise), in z always.
    bool word(size_t k, int64_t *v) const;
    void get(size_t k, mpz_ptr z) const;

  private:
    // A read-only view, in `view`, of the magnitude of the value beyond the
    // words whose cell holds `code`.
    mpz_srcptr magnitude(uint64_t code, mpz_ptr view) const;

    std::vector<int64_t> words_;
    std::vector<std::vector<mp_limb_t>> blocks_;
    size_t reserved_ = 0;  // limbs reserved in all blocks
};

struct Value {
    // long_integers: a matrix of integers of any size, which R receives as a
    // character matrix of their decimal texts. rationals: a matrix of
    // rationals, its numerators and denominators in items[0] and items[1],
    // which R receives as a character matrix of their canonical texts.
    enum class Kind { null, integers, logicals, strings, long_integers, rationals, list };
    Kind kind = Kind::null;
    bool matrix = false;  // integers, logicals and long integers may carry a dim
    // The denominators of the numerators before it in its list.
    bool denominators = false;
    int nrow = 0, ncol = 0;
    std::vector<int> ints;          // integers, or logicals as 0/1; column-major for matrices
    std::vector<std::string> strs;  // strings (a character vector)
    Long_cells longs;               // long integers; column-major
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
    static Value long_integer_matrix(int nrow, int ncol) {
        Value v;
        v.kind = Kind::long_integers;
        v.matrix = true;
        v.nrow = nrow;
        v.ncol = ncol;
        v.longs = Long_cells(static_cast<size_t>(nrow) * ncol);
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
    // Of an integer or long integer matrix: whether element k is v, its sign,
    // and its decimal text (without the sign with magnitude) appended to out.
    bool cell_is(size_t k, int v) const { return kind == Kind::long_integers ? longs.equals(k, v) : ints[k] == v; }
    int cell_sign(size_t k) const;
    void append_cell(std::string &out, size_t k, bool magnitude = false) const;
    // Element k of an integer or long integer matrix, as Long_cells::word and get give it.
    bool cell_word(size_t k, int64_t *v) const;
    void cell_value(size_t k, mpz_ptr z) const;
};

// Appends the canonical text ("-7", "2/3": lowest terms, positive
// denominator) of element k of the rational matrix of numerators num and
// denominators den.
void append_rational(std::string &out, const Value &num, const Value &den, size_t k);

// Joins, through the whole tree, each pair of numerators and denominators
// into one value of kind rationals in the numerators' place; the
// denominators' place becomes null.
void join_rationals(Value &v);


}  // namespace tuvex
