// The failure types of the library and the fatal report msg. Every error is
// fatal to the call: msg writes the message to the log and throws.
#pragma once

#include <stdexcept>
#include <string>

namespace tuvex {

// Raised by msg: the call ends, the boundary turns the text into an R error
// (or, in the command-line tool, into a message on standard error). One
// class per kind of failure, so that a boundary can tell them apart while it
// catches them all as `failure`.
struct failure : std::runtime_error {
    explicit failure(const std::string &text) : std::runtime_error(text) {}
    // The name of the kind, as the R conditions carry it ("input", ...).
    virtual const char *kind() const noexcept { return "internal"; }
};
// Input that cannot be read or a request that cannot be carried out. A
// message about a place in an input file also carries the file's name, the
// line and the message's own text after "name, line n :".
struct input_error : failure {
    using failure::failure;
    input_error(const std::string &text, const std::string &in_file, int at_line, const std::string &what)
        : failure(text), file(in_file), line(at_line), detail(what) {}
    const char *kind() const noexcept override { return "input"; }
    std::string file;
    int line = 0;
    std::string detail;
};
// A value beyond the precision the call may use.
struct overflow_error : failure {
    using failure::failure;
    const char *kind() const noexcept override { return "overflow"; }
};
// More memory than the call may hold.
struct allocation_error : failure {
    using failure::failure;
    const char *kind() const noexcept override { return "allocation"; }
};
// The user (or a time limit) stopped the call.
struct interrupted : failure {
    using failure::failure;
    const char *kind() const noexcept override { return "interrupted"; }
};

// Fills the system's own message format with at most one string and one
// integer (conversions %s, %i, %d, with an optional width, and %%). Outside
// text only ever enters as the string argument.
std::string format_message(const char *format, const char *text, int number);

// Fatal report: writes the message and a newline to the log, flushes and
// closes it, and throws failure with the same text.
[[noreturn]] void msg(const char *format, const char *text, int number);

}  // namespace tuvex
