/*
 * Builds the two exception types and the slow path of PLATFORM_ASSERT. Exception captures up to 64
 * frames of the current stack as symbol text when it is made. assertionFailed formats the
 * printf-style message, reduces __FILE__ to a unit name with unitFromPath, logs one line and
 * throws AssertionFailure carrying those same parts.
 */
#include "platform/foundation/Exception.h"

#include <execinfo.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

namespace platform {

// what_ can use name_ and reason_ because they are declared, and so initialised, before it.
Exception::Exception(std::string name, std::string reason)
    : name_(std::move(name)), reason_(std::move(reason)), what_(name_ + ": " + reason_) {
    void* frames[64];
    int count = backtrace(frames, 64);
    // backtrace_symbols returns one malloc'd block that must be released with free; on null the
    // stack list stays empty.
    if (char** symbols = backtrace_symbols(frames, count)) {
        callStackSymbols_.assign(symbols, symbols + count);
        std::free(symbols);
    }
}

AssertionFailure::AssertionFailure(std::string unit, int line, std::string function, std::string message)
    : std::logic_error(unit + ":" + std::to_string(line) + ": " + message), unit_(std::move(unit)),
      line_(line), function_(std::move(function)), message_(std::move(message)) {}

namespace detail {

std::string unitFromPath(const char* file) {
    std::string path(file ? file : "");
    // The build maps the source root away; absolute paths and paths relative to the build folder (other
    // build setups, or a compiler cache that rewrites paths) keep the project part.
    static const char* const roots[] = {"/platform/",       "/engine/",       "/audio/",  "/external/",
                                        "/QuibExtensions/", "/ClassesUIKit/", "/social/", "/uitoolkit/",
                                        "/game/",           "/tests/",        "/bench/",  "/tools/"};
    // Only absolute or ../ paths are cut; the earliest position among each root's last occurrence
    // wins, so /x/src/engine/CCNode.cpp becomes engine/CCNode.cpp.
    if (!path.empty() && (path[0] == '/' || path.rfind("../", 0) == 0)) {
        size_t best = std::string::npos;
        for (const char* root : roots) {
            size_t at = path.rfind(root);
            if (at != std::string::npos && (best == std::string::npos || at < best)) best = at;
        }
        if (best != std::string::npos) path = path.substr(best + 1);
    }
    if (path.rfind("./", 0) == 0) path = path.substr(2);
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // The dot must follow the last slash, so a dotted folder name such as a.b/c is not cut.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
    return path;
}

void assertionFailed(const char* file, int line, const char* function, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = vformat(format, args);
    va_end(args);
    std::string unit = unitFromPath(file);
    log("*** Assertion failure in %s, %s:%d: %s", function, unit.c_str(), line, message.c_str());
    throw AssertionFailure(std::move(unit), line, function, std::move(message));
}

} // namespace detail
} // namespace platform
