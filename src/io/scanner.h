// Scanning of single lines of .poi and .ieq files: physical lines, number
// lines, keyword text and the equation/inequality grammar.
#pragma once

#include <cstdio>

#include "arith/rational.h"

namespace tuvex {

// A physical line holds at most this many characters, its newline included.
constexpr int LINE_CHARS = 999;
// Line buffer: the line, its newline and a terminating zero.
constexpr int LINE_BUF = LINE_CHARS + 2;
// Compacted text holds at most this many characters.
constexpr int TEXT_CHARS = 998;
// Text buffer: room for one character past the limit (so that it can be
// detected) and the terminating zero.
constexpr int TEXT_BUF = TEXT_CHARS + 2;

// The limits in force for a file: LINE_CHARS and TEXT_CHARS unless its
// reader raised them (buffers must then hold line_chars + 2 and text_chars + 2
// characters).
struct Line_limits {
    int line_chars = LINE_CHARS;
    int text_chars = TEXT_CHARS;
};

// Types of scan_line.
enum : int { SCAN_STORE = 0, SCAN_ADD = 1, SCAN_INTEGERS = 2, SCAN_TEXT = 3 };

// Reads one physical line (with its newline) into line, after counting it in
// *counter. A carriage return right before the newline ends the line as the
// newline does. Returns 1 when the line holds a character other than blank
// and tab, 0 when it is blank. The end of the file, a NUL byte and an
// over-long line are fatal.
int get_line(const Line_limits &limits, FILE *fp, const char *fname, char *line, int *counter);

// Scans a line read by get_line. A leading "(label)" is ignored. Types 0-2
// read n numbers into target (SCAN_STORE: RAT as written, SCAN_ADD: RAT added
// to target, SCAN_INTEGERS: int) when the line starts with a digit, '+' or
// '-', and return 1; any other line leaves its compacted text (blanks and tabs
// dropped) in text and returns 0. SCAN_TEXT always produces the text (with a
// '+' put before a leading 'x') and returns 1 when it looks like an equation
// or inequality, i.e. begins with a digit, '+' or '-'.
int scan_line(const Line_limits &limits, void *target, int type, int n, int lineno, const char *fname, const char *line, char *text);

// Compacted text of a line (label dropped, blanks and tabs removed) for a
// look at free text: never fails. A line with an unclosed label, or whose text
// exceeds the limit, yields the empty text.
void comment_text(const Line_limits &limits, const char *line, char *text);

// Parses one compacted equation or inequality line (text of SCAN_TEXT) over
// x1 .. xn into row (n coefficients, then the right-hand side; all 0/1 on
// entry). Returns the marker: 0 for an equation a.x = b, 1 for an inequality
// a.x <= b (greater-or-equal lines are stored negated).
int parse_eqie(const char *text, int n, RAT *row, const char *fname, int lineno);

}  // namespace tuvex
