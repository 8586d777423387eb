/*
 * Renders rational rows and double matrices as readable text. stringIneq builds its result in
 * memory by passing one string through konkatenation again and again, while the printers send each
 * value straight to out_printf. The flat-array functions find a row by multiplying its index by
 * the row width, whereas printLists follows the row pointers of the engine's list and so prints in
 * list order. Nothing here changes the rows it reads.
 */
#include "cones/strings.h"

#include <cstdio>

#include "arith/longrat.h"
#include "arith/precision.h"
#include "engine/rowstore.h"
#include "base/output.h"

namespace tuvex {

namespace {

// "%g" of a value; zero is printed without dividing.
std::string show(const RAT &x) {
    char buf[32];
    // The cast makes the division floating point: 1/3 gives "0.333333", where integer division
    // would give 0.
    std::snprintf(buf, sizeof buf, "%g", x.num == 0 ? 0.0 : static_cast<double>(x.num) / x.den);
    return buf;
}

}  // namespace

std::string konkatenation(std::string first, const char *second) {
    first += second;
    // Returning a by-value parameter moves it, so the buffer goes back to the caller uncopied.
    return first;
}

std::string stringIneq(const RAT *rows, int d, int n) {
    std::string text;
    char index[16];
    for (int r = 0; r < n; r++) {
        const RAT *row = rows + static_cast<size_t>(r) * (d + 1);
        // Stops before the last coefficient, which is followed by "<=" instead of " + "; with d =
        // 2 only x0 is written here. d must be at least 1, as row[d - 1] is read below.
        for (int j = 0; j + 1 < d; j++) {
            std::snprintf(index, sizeof index, "%i", j);
            text = konkatenation(std::move(text), show(row[j]).c_str());
            text = konkatenation(std::move(text), "*x");
            text = konkatenation(std::move(text), index);
            text = konkatenation(std::move(text), " + ");
        }
        std::snprintf(index, sizeof index, "%d", d - 1);
        text = konkatenation(std::move(text), show(row[d - 1]).c_str());
        text = konkatenation(std::move(text), "*x");
        text = konkatenation(std::move(text), index);
        text = konkatenation(std::move(text), "<=");
        text = konkatenation(std::move(text), show(row[d]).c_str());
        text = konkatenation(std::move(text), ", ");
    }
    return text;
}

void printar(const RAT *rows, int c, int f, int t) {
    for (int i = f; i < t; i++) {
        for (int j = 0; j < c; j++) {
            const RAT &x = rows[static_cast<size_t>(i) * c + j];
            out_printf("%i/%i \t", x.num, x.den);
        }
        out_printf("\n");
    }
}

void printIneq(const RAT *rows, int w, int n) {
    for (int i = 0; i < n; i++) {
        const RAT *row = rows + static_cast<size_t>(i) * (w + 1);
        for (int j = 0; j + 1 < w; j++) out_printf("%i/%i*x%i + ", row[j].num, row[j].den, j);
        // With w = 0 a row has no coefficients, so only its right-hand side is printed.
        if (w > 0) out_printf("%i/%i*x%i <= ", row[w - 1].num, row[w - 1].den, w - 1);
        out_printf("%i/%i \n", row[w].num, row[w].den);
    }
}

void printMatrix(const double *m, int r, int c) {
    for (int i = 0; i < r; i++) {
        for (int j = 0; j < c; j++) out_printf(" %f ", m[static_cast<size_t>(i) * c + j]);
        out_printf("\n");
    }
}

void printMatrix2v(const double *m, const int shape[2]) { printMatrix(m, shape[0], shape[1]); }

void printLists(const Engine_state &cs, int k, int f, int t) {
    for (int i = f; i < t; i++) {
        const RAT *row = cs.tuvex_list[i]->row;
        for (int j = 0; j < k; j++) {
            // The temporary strings live until the call ends, so both c_str() pointers stay valid
            // while printing.
            out_printf("%s/%s ", rat_decimal(row[j], true).c_str(), rat_decimal(row[j], false).c_str());
        }
        out_printf("\n");
    }
}

}  // namespace tuvex
