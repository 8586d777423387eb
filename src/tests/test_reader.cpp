/*
 * Feeds small input files through read_input_file and checks the row array, the counts, the valid
 * point and the sections handed back to the caller. input_file writes the text to a temporary
 * directory and returns its path, read_plain reads it into a Call_state, and slots copies stored
 * rationals into a vector for comparison. A test calls start32 before it reads, so that the
 * numbers are handled by the 32-bit functions.
 */
#include <testthat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "arith/precision.h"
#include "engine/rowstore.h"
#include "entry/state.h"
#include "io/reader.h"
#include "tests/test_support.h"

using namespace tuvex;
using tuvex_test::q;

namespace {

void start32() {
    initialize();
    set_I_functions();
    mp_state = -1;
}

// A private temporary directory for the test files, removed with its files
// when the process ends.
struct Temp_dir {
    // Stays empty when mkdtemp fails; the destructor then skips rmdir.
    std::string path;
    std::vector<std::string> files;
    Temp_dir() {
        const char *tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/reader-XXXXXX";
        // mkdtemp writes the final name over the X's, so it needs a writable, zero-terminated
        // copy.
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) != nullptr) path = buf.data();
    }
    ~Temp_dir() {
        // The files go first, because rmdir removes only an empty directory.
        for (const std::string &f : files) std::remove(f.c_str());
        if (!path.empty()) rmdir(path.c_str());
    }
};

// Writes content to a file of the given name in the temporary directory.
std::string input_file(const std::string &name, const std::string &content) {
    // Created by the first call and shared by later ones, so the directory outlives the single
    // test.
    static Temp_dir dir;
    std::string path = dir.path + "/" + name;
    FILE *f = std::fopen(path.c_str(), "wb");
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
    // A name used again, such as v.poi, is listed again; the second remove finds nothing and its
    // result is ignored.
    dir.files.push_back(path);
    return path;
}

std::vector<RAT> slots(const RAT *p, int n) { return std::vector<RAT>(p, p + n); }

// Reads a file without requested sections into ar1.
int read_plain(Call_state &cs, const std::string &path) {
    // A writable array and not a literal, since the reader marks a section name by changing its
    // first character.
    char none[] = "";
    return read_input_file(cs, path.c_str(), 0, &cs.dim, &cs.ar1, &cs.nel_ar1, none, nullptr, none, nullptr, none, nullptr);
}

}  // namespace

context("reader") {
    test_that("requested sections are handed over, end comments and are marked as read") {
        Call_state cs;
        start32();
        std::string path = input_file("req.ieq",
                                      "DIM=3\n"
                                      "COMMENT requested sections end a comment\n"
                                      "ELIMINATION_ORDER\n"
                                      "3 1 2\n"
                                      "INEQUALITIES_SECTION\n"
                                      "x1 <= 1\n"
                                      "VALID\n"
                                      "2/4 0 1\n"
                                      "COMMENT a second VALID: the last one counts\n"
                                      "VALID\n"
                                      "1/3 2/6 0\n"
                                      "LOWER_BOUNDS\n"
                                      "-1 -2 -3\n"
                                      "UPPER_BOUNDS\n"
                                      "9 9 9\n"
                                      "END\n");
        char order_name[] = "ELIMINATION_ORDER", lower_name[] = "LOWER_BOUNDS", valid_name[] = "VALID";
        int *order = nullptr, *lower = nullptr;
        RAT *valid = nullptr;
        tuvex_test::LogCapture log;
        int count = read_input_file(cs, path.c_str(), 0, &cs.dim, &cs.ar1, &cs.nel_ar1, order_name, &order, lower_name, &lower,
                                    valid_name, &valid);
        // A row has dim + 2 = 5 entries here, and the array has room for one row more than was
        // read: 2 * 5. Bounds and VALID lines do not count as rows, and UPPER_BOUNDS is accepted
        // without being requested.
        CATCH_CHECK((count == 1 && cs.ineq == 1 && cs.equa == 0 && cs.dim == 3 && cs.nel_ar1 == 2 * 5));
        CATCH_CHECK((order != nullptr && order[0] == 3 && order[1] == 1 && order[2] == 2));
        CATCH_CHECK((lower != nullptr && lower[0] == -1 && lower[2] == -3));
        CATCH_CHECK(slots(valid, 3) == (std::vector<RAT>{q(1, 3), q(1, 3), q(0)}));  // added to 0: reduced
        CATCH_CHECK(slots(cs.ar6, 3) == (std::vector<RAT>{q(0), q(0), q(0)}));        // the built-in VALID is off
        // The order and lower-bound names now start with a newline, the mark for a section that
        // was read. VALID keeps its 'V', and the second VALID in the file still replaced the first
        // point.
        CATCH_CHECK((order_name[0] == '\n' && lower_name[0] == '\n' && valid_name[0] == 'V'));
        // x1 <= 1 stored as a1, a2, a3, b and a marker, which is 1 for an inequality.
        CATCH_CHECK(slots(cs.ar1, 5) == (std::vector<RAT>{q(1), q(0), q(0), q(1), q(1)}));
        CATCH_CHECK(log.text() == std::string("input file ") + path +
                                      " o.k.\ndimension              :    3 \nnumber of equations    :    0 \n"
                                      "number of inequalities :    1 \n\n");
    }

    test_that("the valid point of a point file is the last row read when CONV_SECTION ends") {
        Call_state cs;
        start32();
        // The second case takes 3 4 from the cone rows, because the CONV_SECTION after them is
        // empty. The third stays at 0 0, since its CONV_SECTION ends before any row was read.
        struct {
            const char *content;
            std::vector<RAT> valid;
        } cases[] = {
            {"DIM=2\nCONV_SECTION\n1 2\n3 4/6\nEND\n", {q(3), q(4, 6)}},
            {"DIM=2\nCONE_SECTION\n1 2\n3 4\nCONV_SECTION\nEND\n", {q(3), q(4)}},
            {"DIM=2\nCONV_SECTION\nCONE_SECTION\n5 6\nEND\n", {q(0), q(0)}},
            {"DIM=2\nCONV_SECTION\n1 2\nCONE_SECTION\n5 6\nEND\n", {q(1), q(2)}},
        };
        for (const auto &c : cases) {
            int count = read_plain(cs, input_file("v.poi", c.content));
            // Two coordinates and a marker make 3 entries a row, and the spare row is counted too.
            CATCH_CHECK(cs.nel_ar1 == (count + 1) * 3);
            CATCH_CHECK(slots(cs.ar6, 2) == c.valid);
        }
    }

    test_that("the row array grows past its steps and replaces an earlier array") {
        Call_state cs;
        start32();
        std::string content = "DIM=2\nCONV_SECTION\n";
        for (int i = 0; i < 2500; i++) content += std::to_string(i) + " -" + std::to_string(i) + "\n";
        content += "CONE_SECTION\n7 8\nEND\n";
        std::string path = input_file("big.poi", content);
        CATCH_CHECK(read_plain(cs, path) == 2501);
        CATCH_CHECK((cs.conv == 2500 && cs.cone == 1 && cs.nel_ar1 == 2502 * 3));
        // The marker is 1 for a CONV_SECTION row and 0 for a cone row. cs.ar1 is fetched after the
        // read, as growing may move the array.
        CATCH_CHECK(slots(cs.ar1 + 1999 * 3, 3) == (std::vector<RAT>{q(1999), q(-1999), q(1)}));
        CATCH_CHECK(slots(cs.ar1 + 2500 * 3, 3) == (std::vector<RAT>{q(7), q(8), q(0)}));
        long held = total_size;
        CATCH_CHECK(read_plain(cs, path) == 2501);  // the first array is released, not kept beside the second
        CATCH_CHECK(total_size == held);

        std::string sys = "DIM=1\nINEQUALITIES_SECTION\n";
        // Even i gives an inequality and odd i an equation, 750 of each. File order must be kept:
        // row 1498 is x1 <= 1498 and row 1499 is x1 = 1.
        for (int i = 0; i < 1500; i++) sys += i % 2 == 0 ? "x1 <= " + std::to_string(i) + "\n" : "x1 = 1\n";
        sys += "END\n";
        CATCH_CHECK(read_plain(cs, input_file("big.ieq", sys)) == 1500);
        CATCH_CHECK((cs.ineq == 750 && cs.equa == 750 && cs.nel_ar1 == 1501 * 3));
        CATCH_CHECK(slots(cs.ar1 + 1498 * 3, 3) == (std::vector<RAT>{q(1), q(1498), q(1)}));
        CATCH_CHECK(slots(cs.ar1 + 1499 * 3, 3) == (std::vector<RAT>{q(1), q(1), q(0)}));
    }
}
