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

// printf-style writers on the two sinks.
void out_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
void err_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tuvex
