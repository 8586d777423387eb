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

using progress_clock = std::chrono::steady_clock;

// The state of the status line: the step in progress and the clock.
struct Progress {
    int step = 0, steps = 0, rows = 0;
    progress_clock::time_point start, drawn;
    size_t shown = 0;  // width of the line on the screen, 0 when none is
} progress;

// Draws the status line when the computation has run for the delay and the
// line is older than a quarter of a second.
void draw_progress_if_due() {
    if (!progress_wanted || progress.steps == 0) return;
    progress_clock::time_point now = progress_clock::now();
    if (now - progress.start < std::chrono::duration<double>(progress_delay) ||
        now - progress.drawn < std::chrono::milliseconds(250))
        return;
    progress.drawn = now;
    char line[96];
    int n = std::snprintf(line, sizeof line, "elimination step %d of %d, %d rows so far", progress.step,
                          progress.steps, progress.rows);
    if (n < 0) return;
    size_t width = static_cast<size_t>(n);
    std::string text = "\r" + std::string(line) + std::string(progress.shown > width ? progress.shown - width : 0, ' ');
    err_sink(text.c_str());
    flush_sink();
    if (width > progress.shown) progress.shown = width;
}

}  // namespace

bool progress_wanted = false;
double progress_delay = 1.0;

void elimination_progress(int step, int steps, int rows) {
    if (step == 1) {
        progress.start = progress_clock::now();
        progress.drawn = progress.start - std::chrono::seconds(1);
    }
    progress.step = step;
    progress.steps = steps;
    progress.rows = rows;
    draw_progress_if_due();
}

void end_progress() {
    if (progress.shown > 0) {
        err_sink(("\r" + std::string(progress.shown, ' ') + "\r").c_str());
        flush_sink();
    }
    progress = Progress();
}

sink_fn out_sink = discard;
sink_fn err_sink = discard;
void (*flush_sink)() = no_flush;
bool (*interrupt_pending)() = nullptr;

void check_interrupt() {
    if (interrupt_pending == nullptr && !progress_wanted) return;
    using clock = std::chrono::steady_clock;
    static clock::time_point last;
    clock::time_point now = clock::now();
    if (now - last < std::chrono::milliseconds(100)) return;
    last = now;
    // a step that runs long still gets its status line
    draw_progress_if_due();
    if (interrupt_pending != nullptr && interrupt_pending()) msg("interrupted by the user", "", 0);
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
