// Shared helpers of the C++ unit tests.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "arith/rational.h"
#include "engine/rowstore.h"
#include "base/log.h"

namespace tuvex_test {

// Sends the log to a temporary file for the life of the object.
class LogCapture {
  public:
    LogCapture() : file_(std::tmpfile()) { tuvex::logfile = file_; }
    // msg closes the log itself; otherwise the file is closed here.
    ~LogCapture() {
        if (tuvex::logfile == file_) tuvex::close_log();
    }
    // Everything written so far.
    std::string text() {
        std::fflush(file_);
        std::string out;
        std::rewind(file_);
        int c;
        while ((c = std::fgetc(file_)) != EOF) out += static_cast<char>(c);
        return out;
    }

  private:
    FILE *file_;
};

// A rational from numerator and denominator.
inline tuvex::RAT q(int num, int den = 1) { return tuvex::RAT{num, den}; }

// n rows of width slots in a fresh work array, viewed as list elements 0 .. n-1.
inline tuvex::RAT *list_rows(tuvex::Engine_state &cs, const std::vector<std::vector<tuvex::RAT>> &rows, int width) {
    int n = static_cast<int>(rows.size());
    tuvex::RAT *base = tuvex::RATallo(nullptr, 0, n * width + 1);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < width; j++) base[i * width + j] = rows[i][j];
    tuvex::listptoar(cs, base, n, width, 0);
    return base;
}

// Row i of the list as a vector of width slots.
inline std::vector<tuvex::RAT> list_row(const tuvex::Engine_state &cs, int i, int width) {
    const tuvex::RAT *r = cs.tuvex_list[i]->row;
    return std::vector<tuvex::RAT>(r, r + width);
}

}  // namespace tuvex_test

namespace tuvex {
// Slots compared word by word (both 32-bit forms).
inline bool operator==(const RAT &a, const RAT &b) { return a.num == b.num && a.den == b.den; }
// Readable slots in the reports of failed checks.
inline std::ostream &operator<<(std::ostream &os, const RAT &a) { return os << a.num << '/' << a.den; }
}  // namespace tuvex
