#include "io/reader.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "arith/precision.h"
#include "arith/workarrays.h"
#include "base/memory.h"
#include "base/log.h"
#include "base/call_state.h"
#include "io/scanner.h"

namespace tuvex {

namespace {

// Rows the row array grows by at a time.
constexpr int GROW_ROWS = 1000;
// Upper bound of one growth step in slots: very wide rows grow in fewer rows
// at a time, so that memory follows the rows actually read.
constexpr int64_t GROW_SLOTS = int64_t(1) << 24;

bool starts_with(const char *text, const char *prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool same(const char *a, const char *b) { return std::strcmp(a, b) == 0; }

[[noreturn]] void no_space() { msg("allocation of new space failed", "", 0); }

// The state of one file being read.
struct Reader {
    const char *fname;
    FILE *fp = nullptr;
    int line = 0;  // physical line number of buf
    char buf[LINE_BUF];
    char text[TEXT_BUF];
    int n = 0;        // dimension
    int width = 0;    // slots per row
    RAT **rows;       // the caller's row array
    int *nel;         // its slot count, kept current so that a precision switch converts the rows read
    int capacity = 0; // rows allocated

    Reader(const char *name, RAT **r, int *count) : fname(name), rows(r), nel(count) {}
    ~Reader() {
        if (fp != nullptr) std::fclose(fp);
    }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // Reads lines until a non-blank one.
    void next_line() {
        while (get_line(fp, fname, buf, &line) == 0) {
        }
    }
    // Reads the next non-blank line and leaves its compacted text in text.
    void next_keyword() {
        next_line();
        scan_line(nullptr, SCAN_TEXT, n, line, fname, buf, text);
    }
    [[noreturn]] void invalid() { msg("%s, line %i : invalid format", fname, line); }

    // Resizes the row array to new_capacity rows.
    void resize(int64_t new_capacity) {
        int64_t slots = new_capacity * width;
        if (slots > INT_MAX) no_space();
        *rows = RATallo(*rows, capacity * width, static_cast<int>(slots));
        capacity = static_cast<int>(new_capacity);
        *nel = capacity * width;
    }
    void grow() {
        int64_t step = GROW_SLOTS / width;
        if (step > GROW_ROWS) step = GROW_ROWS;
        if (step < 1) step = 1;
        resize(capacity + step);
    }
    // Keeps a spare row after the count rows written.
    void make_room(int count) {
        if (count + 1 >= capacity) grow();
    }
    RAT *row(int i) { return *rows + static_cast<ptrdiff_t>(i) * width; }

    // Parses the next non-blank line, which must be a number line, into target.
    void data_line(void *target, int type) {
        next_line();
        if (scan_line(target, type, n, line, fname, buf, text) == 0) invalid();
    }

    // Point lines of a CONV_SECTION (marker 1) or CONE_SECTION (marker 0) up
    // to the first line that is not a number line, whose text is left in text.
    void points_section(int marker) {
        grow();
        for (;;) {
            next_line();
            int r = cone + conv;
            if (scan_line(row(r), SCAN_STORE, n, line, fname, buf, text) == 0) return;
            rat_set(&row(r)[n], marker, 1);
            if (marker == 1) conv++;
            else cone++;
            make_room(cone + conv);
        }
    }

    // Equation and inequality lines, from the current line up to the first
    // line that is not one, whose text is left in text.
    void read_eqie() {
        for (;;) {
            if (scan_line(nullptr, SCAN_TEXT, n, line, fname, buf, text) == 0) return;
            RAT *r = row(equa + ineq);
            int marker = parse_eqie(text, n, r, fname, line);
            rat_set(&r[n + 1], marker, 1);
            if (marker == 1) ineq++;
            else equa++;
            make_room(equa + ineq);
            next_line();
        }
    }

    // The DIM line: "DIM=" and a positive integer, nothing else.
    void dimension_line(int *dimension) {
        next_keyword();
        const char *p = text + 4;
        if (!starts_with(text, "DIM=") || *p == '\0') msg("%s, line %i : dimension error", fname, line);
        int64_t v = 0;
        for (; *p >= '0' && *p <= '9'; p++)
            if (v <= MAXINT) v = v * 10 + (*p - '0');
        if (*p != '\0' || v == 0) msg("%s, line %i : dimension error", fname, line);
        if (v > MAXINT) msg("%s, line %i : number out of range", fname, line);
        // Element counts are ints: a dimension whose first growth of the row
        // array cannot be counted cannot be held either.
        if (int64_t(GROW_ROWS) * (v + 2) > INT_MAX) no_space();
        n = static_cast<int>(v);
        *dimension = n;
    }
};

// True when text names a requested section: a non-empty name not yet marked
// as read.
bool requested(const char *name, const char *text) { return name[0] != '\0' && same(name, text); }

}  // namespace

int read_input_file(const char *fname, int, int *dimension, RAT **rows, int *nel, char *name1, int **array1,
                    char *name2, int **array2, char *name3, RAT **array3) {
    // A missing name is an unused slot; it is never written.
    static char unused[] = "";
    if (name1 == nullptr) name1 = unused;
    if (name2 == nullptr) name2 = unused;
    if (name3 == nullptr) name3 = unused;
    cone = conv = 0;
    Reader rd(fname, rows, nel);
    // The requested row belongs to the live set while the file is read (a
    // later number may switch the precision); the caller takes it over.
    int array3_count = 0;
    RAT *no_row = nullptr;
    Live_span live3(array3 != nullptr ? array3 : &no_row, &array3_count);
    rd.fp = std::fopen(fname, "r");
    if (rd.fp == nullptr) msg("%s : no such file", fname, 0);
    rd.dimension_line(dimension);
    const int n = rd.n;
    if (input_dimension < 0) input_dimension = n;

    // Keywords still allowed; a keyword read or of the other kind is off.
    bool ieq_file = has_suffix(fname, ".ieq");
    bool conv_on = !ieq_file, cone_on = !ieq_file, ineq_on = ieq_file;
    bool valid_on = ieq_file && !same(name3, "VALID");
    auto builtin = [&](const char *keyword) {
        return ieq_file && !same(name1, keyword) && !same(name2, keyword);
    };
    bool elim_on = builtin("ELIMINATION_ORDER"), lower_on = builtin("LOWER_BOUNDS"),
         upper_on = builtin("UPPER_BOUNDS");
    if (ieq_file) ineq = equa = 0;
    rd.width = ieq_file ? n + 2 : n + 1;

    // The caller's array is replaced: release what it held.
    if (*rows != nullptr && *nel > 0) RATallo(*rows, *nel, 0);
    *rows = nullptr;
    *nel = 0;

    for (int j = 0; j < nel_ar6; j++) rat_set(&ar6[j], 0, 1);
    ar6 = RATallo(ar6, nel_ar6, n);
    nel_ar6 = n;

    // A comment runs up to a keyword line that can still open a section, a
    // requested section, or END; that line is then dispatched.
    auto ends_comment = [&](const char *t) {
        return same(t, "END") || (cone_on && same(t, "CONE_SECTION")) || (conv_on && same(t, "CONV_SECTION")) ||
               (ineq_on && same(t, "INEQUALITIES_SECTION")) || requested(name1, t) || requested(name2, t) ||
               requested(name3, t);
    };

    rd.next_keyword();
    for (;;) {
        const char *t = rd.text;
        if (starts_with(t, "COMMENT")) {
            do {
                rd.next_line();
                comment_text(rd.buf, rd.text);
            } while (!ends_comment(rd.text));
            continue;
        }
        if (requested(name3, t)) {
            *array3 = RATallo(nullptr, 0, n);
            array3_count = n;
            rd.data_line(*array3, SCAN_ADD);
        } else if (valid_on && same(t, "VALID")) {
            valid_on = false;
            rd.data_line(ar6, SCAN_STORE);
        } else if (requested(name1, t) || requested(name2, t)) {
            bool first = requested(name1, t);
            int **array = first ? array1 : array2;
            *array = static_cast<int *>(allo(nullptr, 0, sizeof(int) * static_cast<size_t>(n)));
            rd.data_line(*array, SCAN_INTEGERS);
            (first ? name1 : name2)[0] = '\n';
        } else if ((elim_on && same(t, "ELIMINATION_ORDER")) || (lower_on && same(t, "LOWER_BOUNDS")) ||
                   (upper_on && same(t, "UPPER_BOUNDS"))) {
            (t[0] == 'E' ? elim_on : t[0] == 'L' ? lower_on : upper_on) = false;
            std::vector<int> dropped(static_cast<size_t>(n));
            rd.data_line(dropped.data(), SCAN_INTEGERS);
        } else if (conv_on && same(t, "CONV_SECTION")) {
            conv_on = false;
            rd.points_section(1);
            if (cone + conv > 0) {
                const RAT *last = rd.row(cone + conv - 1);
                for (int j = 0; j < n; j++) RAT_assign(&ar6[j], &last[j]);
            }
            continue;
        } else if (cone_on && same(t, "CONE_SECTION")) {
            cone_on = false;
            rd.points_section(0);
            continue;
        } else if (ineq_on && same(t, "INEQUALITIES_SECTION")) {
            ineq_on = false;
            rd.grow();
            rd.next_line();
            rd.read_eqie();
            continue;
        } else if (same(t, "END")) {
            break;
        } else {
            rd.invalid();
        }
        rd.next_keyword();
    }

    int count = ieq_file ? ineq + equa : cone + conv;
    rd.resize(int64_t(count) + 1);
    *nel = rd.capacity * rd.width;
    std::fclose(rd.fp);
    rd.fp = nullptr;

    tuvex_log("input file %s o.k.\n", fname);
    tuvex_log("dimension              : %4i \n", n);
    if (ieq_file) {
        tuvex_log("number of equations    : %4i \n", equa);
        tuvex_log("number of inequalities : %4i \n\n", ineq);
    } else {
        tuvex_log("number of cone-points  : %4i \n", cone);
        tuvex_log("number of conv-points  : %4i \n\n", conv);
    }
    return count;
}

}  // namespace tuvex
