/*
 * Builds the lines of point files and of equation/inequality systems and hands them one at a time
 * to a sink. Cells yield canonical text, row functions append it to a string, and write_rows
 * drives them over a matrix, on the calling thread or in parts. The file writers reuse one string
 * as line buffer after each call of the sink, so a sink must copy what it wants to keep.
 */
#include "io/serialize.h"

#include <algorithm>
#include <cstring>

#include "arith/longrat.h"

namespace tuvex {

void Rat_row_cells::append(std::string &out, int, int j) const { append_rat(out, row_[j]); }

void append_point_row(std::string &out, const Rational_cells &m, int i) {
    for (int j = 0; j < m.cols(); j++) {
        if (j) out += ' ';
        m.append(out, i, j);
    }
}

// Given names win over the map, whose entries are zero-based: map[j] = 4 gives x5.
void Variables::append(std::string &out, int j) const {
    if (names != nullptr) {
        out += (*names)[j];
        return;
    }
    out += 'x';
    out += std::to_string(map != nullptr ? map[j] + 1 : j + 1);
}

void append_terms(std::string &out, const Rational_cells &m, int i, Terms terms, const Variables &vars) {
    const bool spaced = terms == Terms::spaced;
    std::string cell;
    bool first = true;
    for (int j = 0; j + 1 < m.cols(); j++) {
        cell.clear();
        m.append(cell, i, j);
        // Comparing text works because canonical zero is exactly "0"; a minus sign can likewise
        // only be the first character.
        if (cell == "0") continue;
        const bool negative = cell[0] == '-';
        const char *magnitude = cell.c_str() + (negative ? 1 : 0);
        if (!spaced) out += negative ? '-' : '+';
        else if (!first) out += negative ? " - " : " + ";
        else if (negative) out += '-';
        first = false;
        // A coefficient of 1 or -1 shows only its sign: the cells -1, 0, 2/3 give "-x1 + 2/3 x3"
        // spaced and "-x1+2/3x3" packed.
        if (std::strcmp(magnitude, "1") != 0) {
            out += magnitude;
            if (spaced) out += ' ';
        }
        vars.append(out, j);
    }
    if (first && spaced) out += '0';
}

void append_system_row(std::string &out, const Rational_cells &m, int i, const char *relation, Terms terms,
                       const Variables &vars) {
    append_terms(out, m, i, terms, vars);
    out += ' ';
    out += relation;
    out += ' ';
    m.append(out, i, m.cols() - 1);
}

namespace {

// The rows of matrix m, each formed by row(out, i) and followed by its
// note. With a runner, blocks of rows are formed in parts, a part's lines
// ending in '\n' in a text of its own, and sent line by line.
template <class Row>
void write_rows(const Rational_cells *m, const std::vector<std::string> &notes, std::string &text,
                const Line_sink &line, const Parts_runner &parts, Row row) {
    const int rows = m != nullptr ? m->rows() : 0;
    // Both paths below form their rows through this, so their lines agree; notes may be fewer than
    // the rows, hence the bound check.
    auto form = [&](std::string &out, int i) {
        row(out, i);
        if (static_cast<size_t>(i) < notes.size() && !notes[static_cast<size_t>(i)].empty()) {
            out += "  # ";
            out += notes[static_cast<size_t>(i)];
        }
    };
    constexpr int part_rows = 64;
    if (!parts || rows < 2 * part_rows) {
        for (int i = 0; i < rows; i++) {
            text.clear();
            form(text, i);
            line(text);
        }
        return;
    }
    std::vector<std::string> texts(static_cast<size_t>(LONG_LANES));
    for (int first = 0; first < rows; first += LONG_LANES * part_rows) {
        // Rounds up so that a short last part counts: 150 rows left make (150 + 63) / 64 = 3 parts
        // of 64, 64 and 22 rows, given enough lanes.
        const int count = std::min(LONG_LANES, (rows - first + part_rows - 1) / part_rows);
        parts(count, [&](int p) {
            // The lane is taken before any cell is formed, since concurrent append calls are
            // allowed only from different lanes.
            Long_lane lane(p);
            std::string &out = texts[static_cast<size_t>(p)];
            out.clear();
            for (int i = first + p * part_rows, end = std::min(rows, i + part_rows); i < end; i++) {
                form(out, i);
                out += '\n';
            }
        });
        for (int p = 0; p < count; p++) {
            const std::string &out = texts[static_cast<size_t>(p)];
            // Runs once all parts have returned, in part order, which keeps the row order. Each
            // row was closed with '\n', so find succeeds; a newline inside a note would split its
            // row here.
            for (size_t at = 0, end; at < out.size(); at = end + 1) {
                end = out.find('\n', at);
                text.assign(out, at, end - at);
                line(text);
            }
        }
    }
}

bool has_rows(const Rational_cells *m) { return m != nullptr && m->rows() > 0; }

}  // namespace

void write_poi_text(const Poi_text &file, const Line_sink &line) {
    std::string text = "DIM = " + std::to_string(file.dim);
    line(text);
    struct Part {
        const char *section;
        const Rational_cells *points;
        const std::vector<std::string> &notes;
    };
    const Part conv{"CONV_SECTION", file.conv, file.conv_notes}, cone{"CONE_SECTION", file.cone, file.cone_notes};
    for (const Part *part : {file.cone_first ? &cone : &conv, file.cone_first ? &conv : &cone}) {
        if (!has_rows(part->points)) continue;
        text = part->section;
        line(text);
        write_rows(part->points, part->notes, text, line, file.parts,
                   [&](std::string &out, int i) { append_point_row(out, *part->points, i); });
    }
    text = "END";
    line(text);
}

void write_ieq_text(const Ieq_text &file, const Line_sink &line) {
    std::string text = "DIM = " + std::to_string(file.dim);
    line(text);
    if (file.valid != nullptr) {
        text = "VALID";
        line(text);
        text.clear();
        // Row 0 is read without asking rows(), so a non-null matrix needs at least one row.
        append_point_row(text, *file.valid, 0);
        line(text);
    }
    for (const std::string &h : file.head) line(h);
    text = "INEQUALITIES_SECTION";
    line(text);
    // A null matrix counts as zero rows, so the section heading stands even for an empty system.
    write_rows(file.equations, {}, text, line, file.parts,
               [&](std::string &out, int i) { append_system_row(out, *file.equations, i, "==", Terms::spaced); });
    write_rows(file.inequalities, file.inequality_notes, text, line, file.parts,
               [&](std::string &out, int i) { append_system_row(out, *file.inequalities, i, "<=", Terms::spaced); });
    text = "END";
    line(text);
}

}  // namespace tuvex
