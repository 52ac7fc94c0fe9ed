// Diagnostics: free-form log lines, printf-style. Lines go to standard error unless a LogCapture is alive,
// in which case the innermost capture collects them instead. Any thread may log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(std::string_view line);

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // True when some captured line contains `text`.
    bool contains(std::string_view text) const;
    void clear();

private:
    friend void logLine(std::string_view);
    std::vector<std::string> lines_;
    LogCapture* outer_;
};

} // namespace platform
