// Errors of the system.
//
// A named exception of the system is `Exception` (name, reason). A programming error is an assertion that
// is always on: PLATFORM_ASSERT throws `AssertionFailure` with the source unit (path without extension,
// relative to the project root), the line, the function and the exact message, and logs it first.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class Exception : public std::exception {
public:
    // Records the call stack of the place that made it (the exception reports of the metrics clients send
    // it).
    Exception(std::string name, std::string reason);
    const std::string& name() const { return name_; }
    const std::string& reason() const { return reason_; }
    const char* what() const noexcept override { return what_.c_str(); }
    // One text per frame, innermost first, as the C library symbolises them.
    const std::vector<std::string>& callStackSymbols() const { return callStackSymbols_; }

private:
    std::string name_, reason_, what_;
    std::vector<std::string> callStackSymbols_;
};

// Names of the platform's standard exceptions.
inline constexpr const char* kRangeException = "NSRangeException";
inline constexpr const char* kInvalidArgumentException = "NSInvalidArgumentException";
inline constexpr const char* kInternalInconsistencyException = "NSInternalInconsistencyException";

class AssertionFailure : public std::logic_error {
public:
    AssertionFailure(std::string unit, int line, std::string function, std::string message);
    const std::string& unit() const { return unit_; }
    int line() const { return line_; }
    const std::string& function() const { return function_; }
    const std::string& message() const { return message_; }

private:
    std::string unit_;
    int line_;
    std::string function_, message_;
};

namespace detail {
[[noreturn]] void assertionFailed(const char* file, int line, const char* function, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// "engine/CCNode.cpp" -> "engine/CCNode"; absolute paths keep what follows the last known top folder.
std::string unitFromPath(const char* file);
} // namespace detail

} // namespace platform

// Always on. The message is printf-style.
#define PLATFORM_ASSERT(cond, ...)                                                                           \
    do {                                                                                                     \
        if (!(cond)) ::platform::detail::assertionFailed(__FILE__, __LINE__, __func__, __VA_ARGS__);         \
    } while (0)
