// String helpers. Strings are UTF-8 std::string; where the system counts characters it counts UTF-16
// code units, through the helpers below.
//
// Error model: conversions never fail. An invalid UTF-8 sequence becomes one U+FFFD per offending byte and
// an unpaired surrogate becomes U+FFFD; ranges past the end are clipped.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* format, va_list args);

std::u16string utf16FromUtf8(std::string_view utf8);
std::string utf8FromUtf16(std::u16string_view utf16);
// Length in UTF-16 code units (a character outside the basic plane counts 2).
std::size_t utf16Length(std::string_view utf8);
// The characters in [location, location + length) counted in UTF-16 units, clipped to the string. A range
// that splits a surrogate pair yields U+FFFD for the broken half.
std::string utf16Substring(std::string_view utf8, std::size_t location, std::size_t length);

} // namespace platform
