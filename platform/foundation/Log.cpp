/*
 * Sends each log line either to standard error or, while any LogCapture is alive, into the lines
 * of the innermost one. Captures form a stack linked through outer_ with its head in innermost,
 * and one mutex guards that stack and every capture's lines, so threads can log while captures
 * come and go. log formats its arguments with vformat and hands the text to logLine.
 */
#include "platform/foundation/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/foundation/Strings.h"

namespace platform {

namespace {
std::mutex& logMutex() {
    // A function-local static is built on its first call, so the mutex exists even when logging
    // runs during another unit's static initialisation.
    static std::mutex m;
    return m;
}
LogCapture* innermost = nullptr;
} // namespace

void logLine(std::string_view line) {
    std::lock_guard<std::mutex> lock(logMutex());
    if (innermost) {
        innermost->lines_.emplace_back(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    logLine(line);
}

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> lock(logMutex());
    outer_ = innermost;
    innermost = this;
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(logMutex());
    // Captures nest; an out-of-order destruction still unlinks this one.
    if (innermost == this) {
        innermost = outer_;
    } else {
        // With A made before B and A destroyed first, innermost is B and B->outer_ is A, so
        // B->outer_ becomes A's outer_ and A drops out of the chain.
        for (LogCapture* c = innermost; c; c = c->outer_) {
            if (c->outer_ == this) {
                c->outer_ = outer_;
                break;
            }
        }
    }
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(logMutex());
    // Answers a copy taken under the lock, so the caller can read it while other threads keep
    // logging.
    return lines_;
}

bool LogCapture::contains(std::string_view text) const {
    std::lock_guard<std::mutex> lock(logMutex());
    for (const std::string& line : lines_)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(logMutex());
    lines_.clear();
}

} // namespace platform
