#include "io/serialize.h"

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
        if (cell == "0") continue;
        const bool negative = cell[0] == '-';
        const char *magnitude = cell.c_str() + (negative ? 1 : 0);
        if (!spaced) out += negative ? '-' : '+';
        else if (!first) out += negative ? " - " : " + ";
        else if (negative) out += '-';
        first = false;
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

// The rows of one part, each through `row` and followed by its note.
template <class Row>
void write_rows(const Rational_cells *m, const std::vector<std::string> &notes, std::string &text,
                const Line_sink &line, Row row) {
    for (int i = 0; m != nullptr && i < m->rows(); i++) {
        text.clear();
        row(i);
        if (static_cast<size_t>(i) < notes.size() && !notes[i].empty()) {
            text += "  # ";
            text += notes[i];
        }
        line(text);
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
        write_rows(part->points, part->notes, text, line, [&](int i) { append_point_row(text, *part->points, i); });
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
        append_point_row(text, *file.valid, 0);
        line(text);
    }
    for (const std::string &h : file.head) line(h);
    text = "INEQUALITIES_SECTION";
    line(text);
    write_rows(file.equations, {}, text, line,
               [&](int i) { append_system_row(text, *file.equations, i, "==", Terms::spaced); });
    write_rows(file.inequalities, file.inequality_notes, text, line,
               [&](int i) { append_system_row(text, *file.inequalities, i, "<=", Terms::spaced); });
    text = "END";
    line(text);
}

}  // namespace tuvex
