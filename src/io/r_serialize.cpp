// The doors that write the file of an R object (a tuvex_poi or tuvex_ieq,
// whose parts are character matrices of canonical rationals) with the
// library's one file writer: the lines of write_poi(), write_ieq(), format()
// and of the inputs the R functions hand to the library, and the left sides
// of the rows that print() shows.
#include <optional>
#include <string>
#include <vector>

#include "entry/r_entry.h"
#include "io/serialize.h"

namespace tuvex {

namespace {

// A character matrix argument, or a character vector as one row.
class R_cells : public Rational_cells {
  public:
    R_cells(SEXP x, const char *name) : m_(text_matrix(x, name)) {
        if (!m_.ok && Rf_isString(x) && Rf_isNull(Rf_getAttrib(x, R_DimSymbol)))
            m_ = Text_matrix{name, true, 1, Rf_length(x), STRING_PTR_RO(x)};
        if (!m_.ok) throw failure(std::string(name) + " must be a character matrix of rationals");
    }
    int rows() const override { return m_.rows; }
    int cols() const override { return m_.cols; }
    void append(std::string &out, int i, int j) const override {
        out += R_CHAR(m_.cells[static_cast<size_t>(j) * m_.rows + i]);
    }

  private:
    Text_matrix m_;
};

// The lines of the file in progress; kept outside the C++ frames so that an
// R error while they become R strings leaks nothing.
std::vector<std::string> file_lines;

// file_lines as a character vector, emptied.
SEXP lines_sexp() {
    SEXP out = PROTECT(Rf_allocVector(STRSXP, static_cast<R_xlen_t>(file_lines.size())));
    for (size_t i = 0; i < file_lines.size(); i++)
        SET_STRING_ELT(out, static_cast<R_xlen_t>(i),
                       Rf_mkCharLen(file_lines[i].data(), static_cast<int>(file_lines[i].size())));
    file_lines.clear();
    UNPROTECT(1);
    return out;
}

}  // namespace

}  // namespace tuvex

// kind "poi": first = conv-points, second = cone-points; kind "ieq": first =
// equations, second = inequalities, valid = the valid point or NULL, head =
// the lines before the INEQUALITIES_SECTION. Returns the file's lines.
extern "C" SEXP rTuvexFileLines(SEXP kind, SEXP dim, SEXP first, SEXP second, SEXP valid, SEXP head) {
    using namespace tuvex;
    file_lines.clear();
    if (failed_call([&] {
            const std::string what = string_argument(kind, "kind");
            if (!Rf_isInteger(dim) || Rf_length(dim) != 1) throw failure("dim must be one integer");
            const Line_sink collect = [](const std::string &line) { file_lines.push_back(line); };
            if (what == "poi") {
                R_cells conv(first, "conv"), cone(second, "cone");
                Poi_text file;
                file.dim = INTEGER(dim)[0];
                file.conv = &conv;
                file.cone = &cone;
                write_poi_text(file, collect);
                return;
            }
            if (what != "ieq") throw failure("kind must be \"poi\" or \"ieq\"");
            R_cells equations(first, "equations"), inequalities(second, "inequalities");
            Ieq_text file;
            file.dim = INTEGER(dim)[0];
            file.equations = &equations;
            file.inequalities = &inequalities;
            std::optional<R_cells> point;
            if (!Rf_isNull(valid)) file.valid = &point.emplace(valid, "valid");
            if (!Rf_isNull(head) && !Rf_isString(head)) throw failure("head must be a character vector");
            for (int i = 0; i < Rf_length(head); i++) file.head.emplace_back(R_CHAR(STRING_ELT(head, i)));
            write_ieq_text(file, collect);
        }))
        raise_failure();
    return lines_sexp();
}

// The left side of each row of a system's matrix (coefficients, then the
// right-hand side) in the files' spaced terms, the variables named by the
// character vector names.
extern "C" SEXP rTuvexLeftSides(SEXP rows, SEXP names) {
    using namespace tuvex;
    file_lines.clear();
    if (failed_call([&] {
            R_cells m(rows, "rows");
            if (!Rf_isString(names) || Rf_length(names) != m.cols() - 1)
                throw failure("names must name every variable of the rows");
            std::vector<std::string> vars;
            for (int j = 0; j < Rf_length(names); j++) vars.emplace_back(R_CHAR(STRING_ELT(names, j)));
            for (int i = 0; i < m.rows(); i++) {
                std::string lhs;
                append_terms(lhs, m, i, Terms::spaced, Variables{nullptr, &vars});
                file_lines.push_back(std::move(lhs));
            }
        }))
        raise_failure();
    return lines_sexp();
}
