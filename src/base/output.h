// The output sink for text that goes to standard output or standard error:
// R's console inside R, the process streams in the command-line tool.
#pragma once

namespace tuvex {

using sink_fn = void (*)(const char *text);

extern sink_fn out_sink;  // standard output
extern sink_fn err_sink;  // standard error
extern void (*flush_sink)();

// Asks the host whether the user wants the call stopped (R's interrupt);
// null where nothing interrupts a call (the command-line tool).
extern bool (*interrupt_pending)();
// Long loops of the engine call this: it asks the host at most every 0.1 s
// and, when an interrupt is pending, ends the call with "interrupted by the
// user", so that a computation that would run for hours can be stopped.
void check_interrupt();

// Progress of long eliminations: a status line on standard error, redrawn
// at most four times a second once a computation has run for
// progress_delay seconds (1 unless the host says otherwise). Off unless the
// host asks for it (an interactive R session, the tool's --progress); it
// never touches the log or the results.
extern bool progress_wanted;
extern double progress_delay;
// The elimination loop calls this at the start of step `step` (1-based) of
// `steps`, with the number of rows it has; step 1 starts the clock.
void elimination_progress(int step, int steps, int rows);
// Clears the status line, when one is shown.
void end_progress();

// printf-style writers on the two sinks.
void out_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
void err_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tuvex
