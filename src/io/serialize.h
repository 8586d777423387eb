// The one writer of the library's two file syntaxes, point files (.poi) and
// systems of equations and inequalities (.ieq): the results the command-line
// tool prints, the files of the R functions (write_poi(), write_ieq() and the
// inputs they hand to the library) and the rows the elimination appends to
// the side file of option o all come from here. The reader reads back every
// value it writes, of any size.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "arith/rational.h"

namespace tuvex {

// A rational matrix as the writer reads it, whatever holds it.
class Rational_cells {
  public:
    virtual ~Rational_cells() = default;
    virtual int rows() const = 0;
    virtual int cols() const = 0;
    // Appends the canonical text of cell (i, j): "0", "-7", "2/3" (lowest
    // terms, positive denominator), of any length. Threads of different
    // long-number lanes (Long_lane) may call it at the same time.
    virtual void append(std::string &out, int i, int j) const = 0;
};

// One row of RAT slots in the active precision, as row 0 of a matrix.
class Rat_row_cells : public Rational_cells {
  public:
    Rat_row_cells(const RAT *row, int n) : row_(row), n_(n) {}
    int rows() const override { return 1; }
    int cols() const override { return n_; }
    void append(std::string &out, int i, int j) const override;

  private:
    const RAT *row_;
    int n_;
};

// How the terms of a system row are written.
enum class Terms {
    spaced,  // "2/3 x1 - x2 <= -5/4", "0 <= 1": the files of the tool and of the R functions
    packed,  // "+2/3x1-x2 <= -5/4", " <= 1": the rows of the side file, as the row printer writes them
};

// The names of the variables of a system: "x" and map[j] + 1 for variable j
// (j + 1 without a map), as files name them, or the given names.
struct Variables {
    const int *map = nullptr;
    const std::vector<std::string> *names = nullptr;
    void append(std::string &out, int j) const;
};

// Row i of a point matrix: its values separated by single blanks.
void append_point_row(std::string &out, const Rational_cells &m, int i);
// The left side of row i of a system (the coefficients, then the
// right-hand side): its terms, "0" for none in the spaced form.
void append_terms(std::string &out, const Rational_cells &m, int i, Terms terms, const Variables &vars = {});
// Row i of a system with the relation ("==" or "<="): its left side, the
// relation between blanks and the right-hand side.
void append_system_row(std::string &out, const Rational_cells &m, int i, const char *relation, Terms terms,
                       const Variables &vars = {});

// Receives each line of a file, without its line end.
using Line_sink = std::function<void(const std::string &line)>;

// Runs job(0) .. job(parts - 1), each once, at the same time on several
// threads if it likes, and returns when all have run. A writer given one
// forms the text of many rows in parts, each in a long-number lane of its
// own, and hands the lines to the sink in order, on the calling thread.
using Parts_runner = std::function<void(int parts, const std::function<void(int)> &job)>;

// A point file. A part without rows (or none) has no section. A note is
// written after its row as a comment ("  # note"); an empty note, or a row
// past the end of the notes, has none.
struct Poi_text {
    int dim = 0;
    const Rational_cells *conv = nullptr, *cone = nullptr;
    std::vector<std::string> conv_notes, cone_notes;
    bool cone_first = false;  // the CONE_SECTION before the CONV_SECTION
    Parts_runner parts;       // none: every row is formed on the calling thread
};
void write_poi_text(const Poi_text &file, const Line_sink &line);

// A system file: "DIM = n", the VALID point when there is one, the head
// lines (a COMMENT, an ELIMINATION_ORDER section, ...), then the
// INEQUALITIES_SECTION with the equations before the inequalities, whose
// notes are written as comments as above.
struct Ieq_text {
    int dim = 0;
    const Rational_cells *valid = nullptr;  // its row 0
    std::vector<std::string> head;
    const Rational_cells *equations = nullptr, *inequalities = nullptr;
    std::vector<std::string> inequality_notes;
    Parts_runner parts;
};
void write_ieq_text(const Ieq_text &file, const Line_sink &line);

}  // namespace tuvex
