#include "base/output.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/log.h"

namespace tuvex {

namespace {

// Until a boundary installs its sinks (R's console, or the command-line
// tool's streams), text for the two streams is dropped.
void discard(const char *) {}
void no_flush() {}

void sink_vprintf(sink_fn sink, const char *format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return;
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, args);
    text.resize(static_cast<size_t>(n));
    sink(text.c_str());
}

}  // namespace

sink_fn out_sink = discard;
sink_fn err_sink = discard;
void (*flush_sink)() = no_flush;
bool (*interrupt_pending)() = nullptr;

void check_interrupt() {
    if (interrupt_pending == nullptr) return;
    using clock = std::chrono::steady_clock;
    static clock::time_point last;
    clock::time_point now = clock::now();
    if (now - last < std::chrono::milliseconds(100)) return;
    last = now;
    if (interrupt_pending()) msg("interrupted by the user", "", 0);
}

void out_printf(const char *format, ...) {
    va_list args;
    va_start(args, format);
    sink_vprintf(out_sink, format, args);
    va_end(args);
}

void err_printf(const char *format, ...) {
    va_list args;
    va_start(args, format);
    sink_vprintf(err_sink, format, args);
    va_end(args);
}

}  // namespace tuvex
