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

// The one set of UTF-8 and UTF-16 coders; every text reader and writer of the system uses these.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;
// Decodes the character at byte `i` and moves `i` past it. A malformed sequence (stray continuation byte,
// overlong form, surrogate, value past U+10FFFF, cut sequence) yields U+FFFD and moves one byte. `i` must
// be inside the string.
char32_t decodeUtf8(std::string_view utf8, std::size_t& i);
// Decodes the character at unit `i` (a surrogate pair or one unit) and moves `i` past it; an unpaired
// surrogate yields U+FFFD. `i` must be inside the string.
char32_t decodeUtf16(std::u16string_view utf16, std::size_t& i);
// Appends `c` encoded in UTF-8; a surrogate or a value past U+10FFFF is written as U+FFFD.
void appendUtf8(std::string& out, char32_t c);
std::u32string utf32FromUtf8(std::string_view utf8);
// True when every sequence is well-formed UTF-8 (U+FFFD itself included).
bool isValidUtf8(std::string_view utf8);

std::u16string utf16FromUtf8(std::string_view utf8);
std::string utf8FromUtf16(std::u16string_view utf16);
// Length in UTF-16 code units (a character outside the basic plane counts 2).
std::size_t utf16Length(std::string_view utf8);
// The characters in [location, location + length) counted in UTF-16 units, clipped to the string. A range
// that splits a surrogate pair yields U+FFFD for the broken half.
std::string utf16Substring(std::string_view utf8, std::size_t location, std::size_t length);

} // namespace platform
