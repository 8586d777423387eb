// The command-line tool: runs the library's file-based tools without R and
// writes the result to standard output in the library's own file syntax.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "arith/longrat.h"
#include "entry/drivers.h"
#include "base/output.h"
#include "engine/workers.h"
#include "entry/state.h"
#include "io/serialize.h"
#include "rlists/value.h"

using tuvex::Value;

namespace {

// Goes to standard output with status 0 when asked for by --help or -h, and to standard error with
// status 1 when the number of arguments is wrong.
const char help_text[] =
    "usage: tuvex [--progress] [--all-points] [--threads N] OPTIONS FILE [FILE2]\n"
    "\n"
    "Converts between the descriptions of a convex polyhedron in exact rational\n"
    "arithmetic. FILE is a point file (.poi) or a system of equations and\n"
    "inequalities (.ieq); the result goes to standard output as a .poi or .ieq\n"
    "file, errors to standard error (exit status 1); an account of the work is\n"
    "appended to tuvex.log in the working directory.\n"
    "\n"
    "OPTIONS is one word after a single '-': one mode letter, then modifiers.\n"
    "Modes with one file:\n"
    "  T  transformation: facets of the points of a .poi file, or vertices,\n"
    "     rays and lines of the system of an .ieq file\n"
    "  D  dimension of the hull of a .poi file and the equations of its affine hull\n"
    "  F  projection of an .ieq file: eliminate the variables in the order of\n"
    "     its ELIMINATION_ORDER line\n"
    "  S  sort the rows of a .poi or .ieq file\n"
    "  R  (after a mode letter) read the file back as it is stored\n"
    "Modes with a system file and a point file, in either order:\n"
    "  I  the equations and inequalities valid for all points\n"
    "  P  the points satisfying the system\n"
    "  C  per inequality: the points violating it and the points on it\n"
    "  V  the integral points of the system within its LOWER_BOUNDS and\n"
    "     UPPER_BOUNDS (FILE is the .ieq file; FILE2 may be left out)\n"
    "Modifiers:\n"
    "  v  incidence of points and inequalities (with T and I)\n"
    "  l  multiple-precision arithmetic from the start (any mode); without it\n"
    "     every call starts in 32-bit arithmetic and switches to multiple\n"
    "     precision on the first overflow, and numbers of any size are read\n"
    "  o  column choice and early output of facets to FILE.ieq (with T)\n"
    "  c  combine every pair of rows, without redundancy tests (with T, F)\n"
    "  p, s  accepted (p with T, D, F; s with T, S) and without effect\n"
    "\n"
    "--progress shows a status line on standard error while an elimination\n"
    "runs for longer than a second (\"elimination step k of T, N rows so far\").\n"
    "--threads N runs the pair tests of large elimination steps, their row\n"
    "arithmetic while it is in 32 bits, and the sort of large results, on N\n"
    "threads (default: the available cores, at most 8); results and log are\n"
    "the same for every N.\n"
    "\n"
    "Facet enumeration first drops the conv-points that lie in the hull of the\n"
    "others, vertex enumeration the redundant inequalities; the log says how\n"
    "many, the results are the same.\n"
    "  --all-points  keep every point and inequality, as the library's file\n"
    "                interface does\n"
    "\n"
    "Text the library itself prints (debug lines) goes to standard error, so\n"
    "that standard output holds only the result.\n"
    "\n"
    "Examples: tuvex -T cube.poi   tuvex -Tv cube.ieq   tuvex -P sys.ieq pts.poi\n";

// A numerator/denominator pair of result matrices, as the file writer reads it.
class Value_cells : public tuvex::Rational_cells {
  public:
    // Keeps references only, so both matrices must outlive the object and have the same shape: one
    // index addresses both.
    Value_cells(const Value &num, const Value &den) : num_(num), den_(den) {}
    int rows() const override { return num_.nrow; }
    int cols() const override { return num_.ncol; }
    void append(std::string &out, int i, int j) const override {
        // Cells are stored column by column: in a matrix of 3 rows, cell (1, 2) is at 2 * 3 + 1 =
        // 7. The cast comes before the product, so large matrices do not overflow int.
        size_t k = static_cast<size_t>(j) * num_.nrow + i;
        num_.append_cell(out, k);
        // A denominator of 1 is left out, so 3/1 is written as 3 and 3/2 as 3/2.
        if (den_.cell_is(k, 1)) return;
        out += '/';
        den_.append_cell(out, k);
    }

  private:
    const Value &num_, &den_;
};

// Writes a line and its line end to standard output.
void put_line(const std::string &line) {
    // The results of these writes are not looked at here; a failure stays in the stream's error
    // flag, which main tests after the last line.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

// The system and point lists printed here (read-back, the dimension) carry
// no incidence; the transformations print theirs from the list rows.
void print_ieq(const Value &list, const char *comment) {
    // Each matrix takes two neighbouring slots, numerators then denominators: 1 and 2 the optional
    // valid point, 3 and 4 the equations, 5 and 6 the inequalities.
    const Value &eq = list.items[3], &ie = list.items[5];
    tuvex::Ieq_text file;
    // Rows have one column more than there are variables. The equation matrix therefore needs its
    // column count even when it has no rows.
    file.dim = eq.ncol - 1;
    // The file description only points at these local adapters, so it has to be written before the
    // function returns.
    Value_cells valid(list.items[1], list.items[2]), equations(eq, list.items[4]), inequalities(ie, list.items[6]);
    if (!list.items[1].is_null()) file.valid = &valid;
    if (comment != nullptr) file.head.push_back(std::string("COMMENT ") + comment);
    file.equations = &equations;
    file.inequalities = &inequalities;
    tuvex::write_ieq_text(file, put_line);
}

// Takes the width from the cone-points if there are any, else from the conv-points; 0 means that
// both parts are null and the caller must know the dimension itself.
int point_columns(const Value &list) {
    for (int k : {1, 3})
        if (!list.items[k].is_null()) return list.items[k].ncol;
    return 0;
}

void print_poi(const Value &list, int n) {
    tuvex::Poi_text file;
    file.dim = n;
    file.cone_first = true;
    Value_cells cone(list.items[1], list.items[2]), conv(list.items[3], list.items[4]);
    if (!list.items[1].is_null()) file.cone = &cone;
    if (!list.items[3].is_null()) file.conv = &conv;
    tuvex::write_poi_text(file, put_line);
}

// Point-set list of the validity tools: cone-points, then conv-points.
void print_point_set(const Value &set) {
    if (set.is_null()) {
        std::printf("  none\n");
        return;
    }
    const char *names[] = {"cone-points", "conv-points"};
    for (int part = 0; part < 2; part++) {
        // The set holds numerators and denominators in turn, so part 0 uses items 0 and 1, and
        // part 1 uses items 2 and 3.
        const Value &num = set.items[2 * part];
        if (num.is_null()) continue;
        std::printf("  %s:\n", names[part]);
        Value_cells points(num, set.items[2 * part + 1]);
        std::string line;
        for (int i = 0; i < num.nrow; i++) {
            // The string is reused for all rows; this assignment drops the previous row and sets
            // the indent.
            line = "    ";
            tuvex::append_point_row(line, points, i);
            put_line(line);
        }
    }
}

void print_validity(const Value &list) {
    if (list.items.size() == 2) {
        std::printf("points satisfying the system:\n");
        print_point_set(list.items[1].items[0]);
        return;
    }
    // Item 0 is the result code that print_result switches on, so inequalities start at 1 and the
    // index is also the printed number.
    for (size_t k = 1; k < list.items.size(); k++) {
        std::printf("inequality %zu\n", k);
        std::printf(" points violating it:\n");
        print_point_set(list.items[k].items[0]);
        std::printf(" points on its hyperplane:\n");
        print_point_set(list.items[k].items[1]);
    }
}

// The first integer of item 0 tells the kind of result: 0 a system, 1 a point list, 2 a dimension,
// 3 a validity result. A list with another code, an empty list or a value that is no list prints
// nothing.
void print_result(const Value &list, int dimension) {
    if (list.kind != Value::Kind::list || list.items.empty()) return;
    switch (list.items[0].ints[0]) {
    case 0:
        print_ieq(list, nullptr);
        break;
    case 1:
        // With neither cone-points nor conv-points there is no matrix to take the width from, so
        // the dimension of the call is used.
        print_poi(list, point_columns(list) > 0 ? point_columns(list) : dimension);
        break;
    case 2: {
        std::string comment = "dimension of the polyhedron: " + std::to_string(list.items[1].ints[0]);
        // The affine hull is printed by the writer for systems, so its equations are moved from
        // slots 2 and 3 to the slots print_ieq reads.
        Value ieq = Value::list(8);
        int n = dimension;
        // A hull without equations gets a matrix of 0 rows but n + 1 columns: for n = 3 it is 0 by
        // 4, from which print_ieq still derives dimension 3.
        ieq.items[3] = list.items[2].is_null() ? Value::integer_matrix(0, n + 1) : list.items[2];
        ieq.items[4] = list.items[3].is_null() ? Value::integer_matrix(0, n + 1) : list.items[3];
        ieq.items[5] = Value::integer_matrix(0, n + 1);
        ieq.items[6] = Value::integer_matrix(0, n + 1);
        print_ieq(ieq, comment.c_str());
        break;
    }
    case 3:
        print_validity(list);
        break;
    }
}


// Debug text of the library goes to standard error: standard output carries
// only the result file.
void to_stderr(const char *text) { std::fputs(text, stderr); }
void flush_stderr() { std::fflush(stderr); }

// True when the option word selects the integral-point tool, the one tool of
// the validity driver that reads a single file.
bool integral_points_word(const std::string &word) {
    // The search is case-sensitive: -V matches, while the incidence modifier in -Tv does not.
    return word.size() > 1 && word[0] == '-' && word.find('V') != std::string::npos;
}

// The value of --threads: a whole number from 1 to 1024, or -1.
int thread_count(const char *text) {
    int n = 0;
    const char *end = text + std::strlen(text);
    auto [rest, error] = std::from_chars(text, end, n);
    // The whole text must be consumed: "8" gives 8, while "8x", "+8", an empty text, 0, 5000 and a
    // number too large for int all give -1.
    return error == std::errc() && rest == end && *text != '\0' && n >= 1 && n <= 1024 ? n : -1;
}

}  // namespace

int main(int argc, char **argv) {
    // Set before the flags are read, so that --threads can replace it.
    tuvex::elimination_threads = tuvex::default_threads();
    bool all_points = false;
    // The tool's own flags come before the option word.
    for (;;) {
        // Number of arguments the flag takes up; 0 ends the loop at the first word that is not one
        // of these flags.
        int used = 0;
        if (argc > 1 && std::strcmp(argv[1], "--progress") == 0) {
            tuvex::progress_wanted = true;
            used = 1;
        } else if (argc > 1 && std::strcmp(argv[1], "--all-points") == 0) {
            all_points = true;
            used = 1;
        } else if (argc > 2 && std::strcmp(argv[1], "--threads") == 0) {
            int n = thread_count(argv[2]);
            if (n < 0) {
                std::fprintf(stderr, "tuvex: --threads wants a whole number from 1 to 1024, not %s\n", argv[2]);
                return 1;
            }
            tuvex::elimination_threads = n;
            used = 2;
        }
        if (used == 0) break;
        // Moves the program name onto the last consumed argument and steps past the rest. For
        // "tuvex --threads 4 -T a.poi", argv[2] becomes "tuvex", argc drops from 5 to 3, and
        // argv[1] is then "-T".
        argv[used] = argv[0];
        argc -= used;
        argv += used;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(help_text, stdout);
        return 0;
    }
    if (argc < 3 || argc > 4) {
        std::fputs(help_text, stderr);
        return 1;
    }
    // The state of the one call the tool runs. Automatic precision: numbers
    // of any size, long arithmetic on the first overflow.
    tuvex::Call_state cs;
    cs.auto_precision = true;
    // Has to precede the first GMP allocation, since GMP must release a block with the functions
    // that match the ones it was allocated with.
    tuvex::install_gmp_allocators();
    tuvex::out_sink = to_stderr;
    tuvex::err_sink = to_stderr;
    tuvex::flush_sink = flush_stderr;
    cs.drop_interior_points = !all_points;
    cs.result_text = put_line;
    // The argument vector the library's entry point builds: a placeholder
    // program name, so that the log reads as the library writes it; with two
    // equal names the validity driver sees one file and an empty second name.
    std::vector<std::string> args(argv, argv + argc);
    args[0] = "-nothing";
    // Two file names always select the validity driver; a single one does so only with mode V.
    bool valid = argc == 4 || integral_points_word(args[1]);
    if (argc == 3 && valid) args.emplace_back();
    else if (valid && args[3] == args[2]) args[3].clear();
    // An empty second name is not counted, but its string stays in the vector. "-V a.ieq" and "-P
    // a.ieq a.ieq" both give count 3 with an empty fourth entry.
    int count = valid && !args[3].empty() ? 4 : 3;
    std::vector<char *> vec;
    // The pointers lead into the strings of args, which must not be resized or reassigned from
    // here on.
    for (std::string &a : args) vec.push_back(&a[0]);
    vec.push_back(nullptr);
    try {
        if (valid) tuvex::validmain(cs, count, vec.data());
        else tuvex::tuvexmain(cs, count, vec.data());
    } catch (const std::bad_alloc &) {
        // This handler stands before the general one because bad_alloc derives from std::exception
        // and would be caught there.
        tuvex::end_progress();
        std::fprintf(stderr, "tuvex: allocation of new space failed\n");
        return 1;
    } catch (const std::exception &e) {
        tuvex::end_progress();
        std::fprintf(stderr, "tuvex: %s\n", e.what());
        return 1;
    }
    print_result(cs.IEQPOI, cs.dim);
    // Output is buffered, so a full disk may show only at this flush; the error flag covers writes
    // that failed earlier.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "tuvex: the result could not be written to standard output\n");
        return 1;
    }
    return 0;
}
