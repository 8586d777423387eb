// Brings the result of one tool to a canonical exact form, so that the
// results of different tools compare as sets of rows:
//   canon FORMAT RESULT_FILE KEY_FILE
// FORMAT is tuvex-ieq or tuvex-poi (the command-line tool's output), cdd (the
// H- or V-representation written by scdd_gmp and lrs), normaliz-H or
// normaliz-V (the inequalities or the points of Normaliz's .out file). Writes the sorted distinct keys to KEY_FILE, one a line, and prints
//   rows hash
// (the number of distinct rows and a hash of the key file). Numbers are read
// as GMP rationals of any length. The keys, in homogeneous form:
//   ineq b c...   the primitive integer row of  b + c.x >= 0
//   eq b c...     the same for  b + c.x = 0, first non-zero entry positive
//   vertex x...   the point in lowest terms, coordinate by coordinate
//   ray r...      the primitive integer direction (line: first entry positive)
#include <gmpxx.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Row = std::vector<mpq_class>;

[[noreturn]] void fail(const std::string &what) { throw std::runtime_error(what); }

mpq_class number(const std::string &token) {
    mpq_class q;
    if (token.empty() || q.set_str(token, 10) != 0) fail("not a number: " + token);
    if (q.get_den() == 0) fail("zero denominator: " + token);
    q.canonicalize();
    return q;
}

Row numbers(const std::string &line) {
    std::istringstream in(line);
    Row row;
    for (std::string t; in >> t;) row.push_back(number(t));
    return row;
}

std::string join(const std::string &head, const std::vector<mpz_class> &v) {
    std::string s = head;
    for (const auto &x : v) s += " " + x.get_str();
    return s;
}

// The positive multiple of a rational row that is a primitive integer row;
// with first_positive the sign is fixed by the first non-zero entry.
std::vector<mpz_class> primitive(const Row &row, bool first_positive) {
    mpz_class l = 1;
    for (const auto &q : row) mpz_lcm(l.get_mpz_t(), l.get_mpz_t(), q.get_den_mpz_t());
    std::vector<mpz_class> v;
    mpz_class g = 0;
    for (const auto &q : row) {
        mpz_class x = q.get_num() * (l / q.get_den());
        mpz_gcd(g.get_mpz_t(), g.get_mpz_t(), x.get_mpz_t());
        v.push_back(x);
    }
    if (g > 1)
        for (auto &x : v) mpz_divexact(x.get_mpz_t(), x.get_mpz_t(), g.get_mpz_t());
    if (first_positive) {
        auto nz = std::find_if(v.begin(), v.end(), [](const mpz_class &x) { return x != 0; });
        if (nz != v.end() && *nz < 0)
            for (auto &x : v) x = -x;
    }
    return v;
}

std::string inequality_key(const Row &row, bool equation) {
    return join(equation ? "eq" : "ineq", primitive(row, equation));
}

std::string vertex_key(const Row &x) {
    std::string s = "vertex";
    for (const auto &q : x) s += " " + q.get_str();
    return s;
}

std::string ray_key(const Row &r, bool line) { return join(line ? "line" : "ray", primitive(r, line)); }

// A homogeneous point row (t, x): a vertex x / t, or a ray when t = 0.
std::string point_key(const Row &row, bool line) {
    if (row.empty()) fail("empty point row");
    Row x(row.begin() + 1, row.end());
    if (line || row[0] == 0) return ray_key(x, line);
    for (auto &q : x) q /= row[0];
    return vertex_key(x);
}

std::vector<std::string> lines_of(const std::string &path) {
    std::ifstream in(path);
    if (!in) fail("cannot read " + path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        auto hash = l.find('#');
        if (hash != std::string::npos) l.erase(hash);
        while (!l.empty() && (l.back() == '\r' || l.back() == ' ' || l.back() == '\t')) l.pop_back();
        size_t start = l.find_first_not_of(" \t");
        lines.push_back(start == std::string::npos ? "" : l.substr(start));
    }
    return lines;
}

size_t dimension_of(const std::vector<std::string> &lines) {
    for (const auto &l : lines)
        if (l.rfind("DIM", 0) == 0) {
            auto eq = l.find('=');
            if (eq != std::string::npos) return std::stoul(l.substr(eq + 1));
        }
    fail("no DIM line");
}

// The tool's inequalities "a x <= b" or "a x == b" as (b, -a).
std::vector<std::string> tuvex_ieq(const std::vector<std::string> &lines) {
    size_t n = dimension_of(lines);
    std::vector<std::string> keys;
    bool inside = false;
    for (const auto &l : lines) {
        if (l == "INEQUALITIES_SECTION") { inside = true; continue; }
        if (!inside || l.empty()) continue;
        if (l == "END") break;
        std::istringstream in(l);
        Row row(n + 1, 0);
        int sign = 1;
        mpq_class coef = 1;
        bool have_coef = false;
        std::string rel;
        for (std::string t; in >> t;) {
            if (t == "<=" || t == "==" || t == ">=") {
                rel = t;
                std::string rhs;
                if (!(in >> rhs)) fail("no right-hand side: " + l);
                row[0] = number(rhs);
                break;
            }
            if (t == "+") { sign = 1; continue; }
            if (t == "-") { sign = -1; continue; }
            if (t[0] == '-' || t[0] == '+') {
                if (t[0] == '-') sign = -sign;
                t.erase(0, 1);
            }
            if (t[0] == 'x') {
                size_t j = std::stoul(t.substr(1));
                if (j < 1 || j > n) fail("variable out of range: " + l);
                row[j] -= sign * (have_coef ? coef : mpq_class(1));
                sign = 1;
                have_coef = false;
            } else {
                coef = number(t);
                have_coef = true;
            }
        }
        if (rel.empty()) fail("no relation: " + l);
        if (rel == ">=")
            for (auto &q : row) q = -q;
        keys.push_back(inequality_key(row, rel == "=="));
    }
    return keys;
}

// The tool's points: CONV_SECTION rows are vertices, CONE_SECTION rows rays.
std::vector<std::string> tuvex_poi(const std::vector<std::string> &lines) {
    std::vector<std::string> keys;
    std::string section;
    for (const auto &l : lines) {
        if (l == "CONV_SECTION" || l == "CONE_SECTION") { section = l; continue; }
        if (l == "END") break;
        if (section.empty() || l.empty()) continue;
        Row x = numbers(l);
        keys.push_back(section == "CONE_SECTION" ? ray_key(x, false) : vertex_key(x));
    }
    return keys;
}

// An H- or V-representation of cddlib's format (scdd_gmp, lrs). lrs may break
// off a block when it restarts in wider arithmetic and print it again; the
// set keeps one of each row.
std::vector<std::string> cdd(const std::vector<std::string> &lines) {
    int kind = 0;  // 'H' or 'V'
    std::vector<std::string> keys;
    std::vector<size_t> linear;
    auto read_linearity = [&](const std::string &l) {
        std::istringstream in(l.substr(l.find(' ')));
        size_t count, i;
        in >> count;
        linear.clear();
        while (in >> i) linear.push_back(i);
    };
    for (size_t i = 0; i < lines.size(); i++) {
        const auto &l = lines[i];
        if (l == "H-representation") kind = 'H';
        else if (l == "V-representation") kind = 'V';
        else if (l.rfind("linearity", 0) == 0) read_linearity(l);
        else if (l == "begin") {
            if (!kind) fail("no representation before begin");
            i++;  // the size line
            size_t row = 0;
            for (i++; i < lines.size() && lines[i] != "end"; i++) {
                const auto &r = lines[i];
                if (r == "begin") { i++; row = 0; continue; }
                if (r.rfind("linearity", 0) == 0) { read_linearity(r); continue; }
                if (r.empty() || !(isdigit(static_cast<unsigned char>(r[0])) || r[0] == '-' || r[0] == '+')) continue;
                row++;
                bool lin = std::find(linear.begin(), linear.end(), row) != linear.end();
                Row v = numbers(r);
                keys.push_back(kind == 'H' ? inequality_key(v, lin) : point_key(v, lin));
            }
            linear.clear();
        }
    }
    if (!kind) fail("no representation");
    return keys;
}

// Normaliz's .out file: "vertices of polyhedron" rows (x, q) stand for x / q,
// "extreme rays of recession cone" rows are rays, "support hyperplanes of
// polyhedron (homogenized)" rows (c, c0) mean c.x + c0 >= 0, and the
// "equations" rows (c, c0) mean c.x + c0 = 0. Only the sections after the
// line of stars hold the rows; kind 'H' keeps the inequalities and equations,
// 'V' the vertices and rays.
std::vector<std::string> normaliz(const std::vector<std::string> &lines, char kind) {
    std::vector<std::string> keys;
    bool body = false;
    std::string section;
    for (const auto &l : lines) {
        if (l.rfind("*****", 0) == 0) { body = true; continue; }
        if (!body) continue;
        if (l.empty()) { section.clear(); continue; }
        if (l.back() == ':') {
            auto has = [&](const char *s) { return l.find(s) != std::string::npos; };
            section = has("vertices of polyhedron") ? "vertex" : has("extreme rays") ? "ray" :
                      has("support hyperplanes") ? "ineq" : has("equations") ? "eq" : "skip";
            continue;
        }
        bool points = section == "vertex" || section == "ray";
        if (section.empty() || section == "skip" || points != (kind == 'V')) continue;
        Row v = numbers(l);
        if (v.empty()) continue;
        Row head(v.begin(), v.end() - 1);
        if (section == "vertex") {
            for (auto &q : head) q /= v.back();
            keys.push_back(vertex_key(head));
        } else if (section == "ray") {
            keys.push_back(ray_key(head, false));
        } else {
            head.insert(head.begin(), v.back());
            keys.push_back(inequality_key(head, section == "eq"));
        }
    }
    return keys;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: canon tuvex-ieq|tuvex-poi|cdd|normaliz-H|normaliz-V RESULT_FILE KEY_FILE\n");
        return 2;
    }
    try {
        std::string format = argv[1];
        auto lines = lines_of(argv[2]);
        std::vector<std::string> keys = format == "tuvex-ieq" ? tuvex_ieq(lines) :
                                        format == "tuvex-poi" ? tuvex_poi(lines) :
                                        format == "cdd" ? cdd(lines) :
                                        format == "normaliz-H" ? normaliz(lines, 'H') :
                                        format == "normaliz-V" ? normaliz(lines, 'V') :
                                        (fail("unknown format " + format), std::vector<std::string>());
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        std::ofstream out(argv[3]);
        uint64_t hash = 14695981039346656037ull;  // FNV-1a over the key file
        for (const auto &k : keys) {
            out << k << '\n';
            for (unsigned char c : k + "\n") hash = (hash ^ c) * 1099511628211ull;
        }
        if (!out) fail(std::string("cannot write ") + argv[3]);
        std::printf("%zu %016llx\n", keys.size(), static_cast<unsigned long long>(hash));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "canon: %s\n", e.what());
        return 1;
    }
    return 0;
}
