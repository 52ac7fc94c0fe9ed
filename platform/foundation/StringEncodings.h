// Text in the platform's numbered string encodings, converted to and from UTF-8 through iconv: ASCII 1,
// UTF-8 4, ISO Latin-1 5, Unicode 10 (UTF-16 with a byte-order mark), Windows-1252 12, Mac Roman 30, and
// UTF-16 big-endian and little-endian without a mark.
//
// Error model: an encoding number not listed here, or bytes (text) that do not convert, give nullopt and
// never a partial result. Any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace platform {

using StringEncoding = unsigned;
inline constexpr StringEncoding kASCIIStringEncoding = 1;
inline constexpr StringEncoding kUTF8StringEncoding = 4;
inline constexpr StringEncoding kISOLatin1StringEncoding = 5;
inline constexpr StringEncoding kUnicodeStringEncoding = 10;
inline constexpr StringEncoding kWindowsCP1252StringEncoding = 12;
inline constexpr StringEncoding kMacOSRomanStringEncoding = 30;
inline constexpr StringEncoding kUTF16BigEndianStringEncoding = 0x90000100;
inline constexpr StringEncoding kUTF16LittleEndianStringEncoding = 0x94000100;

bool isSupportedStringEncoding(StringEncoding encoding);
// The bytes read in `encoding`, as UTF-8.
std::optional<std::string> stringFromBytes(const void* bytes, std::size_t length, StringEncoding encoding);
// UTF-8 text written in `encoding`.
std::optional<Bytes> bytesFromString(std::string_view utf8, StringEncoding encoding);
// Every "%XX" replaced by its byte and the result read in `encoding`; nullopt when an escape is broken or
// the bytes do not read.
std::optional<std::string> removePercentEscapes(std::string_view text, StringEncoding encoding);

} // namespace platform
