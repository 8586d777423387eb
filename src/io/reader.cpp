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
    Work_arrays &cs;  // the call the file is read for
    const char *fname;
    FILE *fp = nullptr;
    int line = 0;  // physical line number of buf
    Line_limits limits;  // of this file
    std::vector<char> line_buffer, text_buffer;
    char *buf = nullptr;
    char *text = nullptr;
    int n = 0;        // dimension
    int width = 0;    // slots per row
    RAT **rows;       // the caller's row array
    int *nel;         // its slot count, kept current so that a precision switch converts the rows read
    int capacity = 0; // rows allocated

    Reader(Work_arrays &call, const char *name, RAT **r, int *count) : cs(call), fname(name), rows(r), nel(count) {}
    ~Reader() {
        if (fp != nullptr) std::fclose(fp);
    }

    // The line buffers: the file format's limits, or, with automatic
    // precision (where files are often written by programs), room for the
    // longest line of the file.
    void make_buffers() {
        if (cs.auto_precision) {
            long longest = 0, current = 0;
            for (int c; (c = std::getc(fp)) != EOF;) {
                current = c == '\n' ? 0 : current + 1;
                if (current > longest) longest = current;
            }
            std::rewind(fp);
            if (longest + 1 > LINE_CHARS) {
                if (longest + 1 > INT_MAX - 4) no_space();
                limits.line_chars = limits.text_chars = static_cast<int>(longest + 1);
            }
        }
        line_buffer.assign(static_cast<size_t>(limits.line_chars) + 2, '\0');
        text_buffer.assign(static_cast<size_t>(limits.text_chars) + 2, '\0');
        buf = line_buffer.data();
        text = text_buffer.data();
    }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // Reads lines until a non-blank one.
    void next_line() {
        while (get_line(limits, fp, fname, buf, &line) == 0) {
        }
    }
    // Reads the next non-blank line and leaves its compacted text in text.
    void next_keyword() {
        next_line();
        scan_line(limits, nullptr, SCAN_TEXT, n, line, fname, buf, text);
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
        if (scan_line(limits, target, type, n, line, fname, buf, text) == 0) invalid();
    }

    // Point lines of a CONV_SECTION (marker 1) or CONE_SECTION (marker 0) up
    // to the first line that is not a number line, whose text is left in text.
    void points_section(int marker) {
        grow();
        for (;;) {
            next_line();
            int r = cs.cone + cs.conv;
            if (scan_line(limits, row(r), SCAN_STORE, n, line, fname, buf, text) == 0) return;
            rat_set(&row(r)[n], marker, 1);
            if (marker == 1) cs.conv++;
            else cs.cone++;
            make_room(cs.cone + cs.conv);
        }
    }

    // Equation and inequality lines, from the current line up to the first
    // line that is not one, whose text is left in text.
    void read_eqie() {
        for (;;) {
            if (scan_line(limits, nullptr, SCAN_TEXT, n, line, fname, buf, text) == 0) return;
            RAT *r = row(cs.equa + cs.ineq);
            int marker = parse_eqie(text, n, r, fname, line);
            rat_set(&r[n + 1], marker, 1);
            if (marker == 1) cs.ineq++;
            else cs.equa++;
            make_room(cs.equa + cs.ineq);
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

// Which keywords a file may still hold: a section read, or one of the other
// kind of file, is off; the caller's requested sections (names 1 and 2 for
// int rows, 3 for a RAT row) take precedence over the built-in ones.
struct Sections {
    char *name1, *name2, *name3;
    bool ieq_file, conv_on, cone_on, ineq_on, valid_on, elim_on, lower_on, upper_on;

    Sections(const char *fname, char *n1, char *n2, char *n3) : name1(n1), name2(n2), name3(n3) {
        ieq_file = has_suffix(fname, ".ieq");
        conv_on = cone_on = !ieq_file;
        ineq_on = ieq_file;
        valid_on = ieq_file && !same(name3, "VALID");
        elim_on = builtin("ELIMINATION_ORDER");
        lower_on = builtin("LOWER_BOUNDS");
        upper_on = builtin("UPPER_BOUNDS");
    }
    bool builtin(const char *keyword) const { return ieq_file && !same(name1, keyword) && !same(name2, keyword); }
    bool any_requested(const char *t) const { return requested(name1, t) || requested(name2, t) || requested(name3, t); }
    // A comment runs up to a keyword line that can still open a section, a
    // requested section, or END; that line is then dispatched.
    bool ends_comment(const char *t) const {
        return same(t, "END") || (cone_on && same(t, "CONE_SECTION")) || (conv_on && same(t, "CONV_SECTION")) ||
               (ineq_on && same(t, "INEQUALITIES_SECTION")) || any_requested(t);
    }
    // A built-in section whose numbers are read and dropped; it is off afterwards.
    bool take_dropped(const char *t) {
        bool *on = same(t, "ELIMINATION_ORDER") ? &elim_on
                   : same(t, "LOWER_BOUNDS")    ? &lower_on
                   : same(t, "UPPER_BOUNDS")    ? &upper_on
                                                : nullptr;
        if (on == nullptr || !*on) return false;
        *on = false;
        return true;
    }
};

// The caller's row array is replaced (what it held released), and the valid
// point starts as the origin.
void start_arrays(Work_arrays &cs, RAT **rows, int *nel, int n) {
    if (*rows != nullptr && *nel > 0) RATallo(*rows, *nel, 0);
    *rows = nullptr;
    *nel = 0;
    for (int j = 0; j < cs.nel_ar6; j++) rat_set(&cs.ar6[j], 0, 1);
    cs.ar6 = RATallo(cs.ar6, cs.nel_ar6, n);
    cs.nel_ar6 = n;
}

// The summary of a file read.
void log_summary(Work_arrays &cs, const char *fname, int n, bool ieq_file) {
    tuvex_log("input file %s o.k.\n", fname);
    tuvex_log("dimension              : %4i \n", n);
    if (ieq_file) {
        tuvex_log("number of equations    : %4i \n", cs.equa);
        tuvex_log("number of inequalities : %4i \n\n", cs.ineq);
    } else {
        tuvex_log("number of cone-points  : %4i \n", cs.cone);
        tuvex_log("number of conv-points  : %4i \n\n", cs.conv);
    }
}

// Reads the sections after the DIM line up to END, dispatching each keyword.
void read_sections(Work_arrays &cs, Reader &rd, Sections &sec, int **array1, int **array2, RAT **array3, int *array3_count) {
    const int n = rd.n;
    rd.next_keyword();
    for (;;) {
        const char *t = rd.text;
        if (starts_with(t, "COMMENT")) {
            do {
                rd.next_line();
                comment_text(rd.limits, rd.buf, rd.text);
            } while (!sec.ends_comment(rd.text));
            continue;
        }
        if (requested(sec.name3, t)) {
            *array3 = RATallo(nullptr, 0, n);
            *array3_count = n;
            rd.data_line(*array3, SCAN_ADD);
        } else if (sec.valid_on && same(t, "VALID")) {
            sec.valid_on = false;
            rd.data_line(cs.ar6, SCAN_STORE);
        } else if (requested(sec.name1, t) || requested(sec.name2, t)) {
            bool first = requested(sec.name1, t);
            int **array = first ? array1 : array2;
            *array = static_cast<int *>(allo(nullptr, 0, sizeof(int) * static_cast<size_t>(n)));
            rd.data_line(*array, SCAN_INTEGERS);
            (first ? sec.name1 : sec.name2)[0] = '\n';
        } else if (sec.take_dropped(t)) {
            std::vector<int> dropped(static_cast<size_t>(n));
            rd.data_line(dropped.data(), SCAN_INTEGERS);
        } else if (sec.conv_on && same(t, "CONV_SECTION")) {
            sec.conv_on = false;
            rd.points_section(1);
            // the last conv-point is the valid point of a point file
            if (cs.cone + cs.conv > 0) {
                const RAT *last = rd.row(cs.cone + cs.conv - 1);
                for (int j = 0; j < n; j++) RAT_assign(&cs.ar6[j], &last[j]);
            }
            continue;
        } else if (sec.cone_on && same(t, "CONE_SECTION")) {
            sec.cone_on = false;
            rd.points_section(0);
            continue;
        } else if (sec.ineq_on && same(t, "INEQUALITIES_SECTION")) {
            sec.ineq_on = false;
            rd.grow();
            rd.next_line();
            rd.read_eqie();
            continue;
        } else if (same(t, "END")) {
            return;
        } else {
            rd.invalid();
        }
        rd.next_keyword();
    }
}

}  // namespace

int read_input_file(Work_arrays &cs, const char *fname, int, int *dimension, RAT **rows, int *nel, char *name1, int **array1,
                    char *name2, int **array2, char *name3, RAT **array3) {
    // A missing name is an unused slot; it is never written.
    static char unused[] = "";
    Sections sec(fname, name1 != nullptr ? name1 : unused, name2 != nullptr ? name2 : unused,
                 name3 != nullptr ? name3 : unused);
    cs.cone = cs.conv = 0;
    Reader rd(cs, fname, rows, nel);
    // The requested row belongs to the live set while the file is read (a
    // later number may switch the precision); the caller takes it over.
    int array3_count = 0;
    RAT *no_row = nullptr;
    Live_span live3(array3 != nullptr ? array3 : &no_row, &array3_count);
    rd.fp = std::fopen(fname, "r");
    if (rd.fp == nullptr) msg("%s : no such file", fname, 0);
    rd.make_buffers();
    rd.dimension_line(dimension);
    const int n = rd.n;
    if (cs.input_dimension < 0) cs.input_dimension = n;
    if (sec.ieq_file) cs.ineq = cs.equa = 0;
    rd.width = sec.ieq_file ? n + 2 : n + 1;
    start_arrays(cs, rows, nel, n);

    read_sections(cs, rd, sec, array1, array2, array3, &array3_count);

    int count = sec.ieq_file ? cs.ineq + cs.equa : cs.cone + cs.conv;
    rd.resize(int64_t(count) + 1);
    std::fclose(rd.fp);
    rd.fp = nullptr;
    log_summary(cs, fname, n, sec.ieq_file);
    return count;
}

}  // namespace tuvex
