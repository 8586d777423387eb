// The output sink for text that goes to standard output or standard error:
// R's console inside R, the process streams in the command-line tool.
#pragma once

namespace tuvex {

using sink_fn = void (*)(const char *text);

extern sink_fn out_sink;  // standard output
extern sink_fn err_sink;  // standard error
extern void (*flush_sink)();

// printf-style writers on the two sinks.
void out_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
void err_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tuvex
