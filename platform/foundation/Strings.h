// String helpers. Strings are UTF-8 std::string; where the system counts characters it counts UTF-16
// code units.
#pragma once

#include <cstdarg>
#include <string>

namespace platform {

std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* format, va_list args);

} // namespace platform
