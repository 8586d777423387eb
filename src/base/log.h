// The log file "tuvex.log" and the call timer.
#pragma once

#include <cstdio>

#include "base/failure.h"

namespace tuvex {

// The open log "tuvex.log", or null: every log write is then skipped.
// Process-wide: msg closes it from any floor, and the door reads the last
// call's text after the call's state is gone.
extern FILE *logfile;

// Opens "tuvex.log" for appending and writes the header with the argument
// vector; without a log it says so on standard error and goes on.
void open_log(int argc, char **argv);
// Closes the log (when open) and clears the handle.
void close_log();
// Offset in "tuvex.log" at which the log of the current (or last) call
// begins; -1 when no log could be opened.
extern long log_start;
// printf-style writer of the log; returns the character count, 0 without a log.
int tuvex_log(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Flushes the log when it is open.
void flush_log();

// Statistics clock: start time of the call and whole seconds since then.
void init_total_time();
float total_time();

}  // namespace tuvex
