// New random UUIDs (connection identifiers). Any thread.
#pragma once

#include <string>

namespace platform {

// A version-4 UUID in its text form: 36 characters, upper-case hexadecimal digits in groups of
// 8-4-4-4-12 separated by "-".
std::string newUUIDString();

} // namespace platform
