// MD5 digests (cache file names, session identifiers, request signatures). Any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

using MD5Digest = std::array<std::uint8_t, 16>;

MD5Digest md5(const void* bytes, std::size_t length);
MD5Digest md5(std::string_view text);

// The digest as 32 hexadecimal digits, lower case ("%02x") or upper case ("%02X").
std::string md5Hex(std::string_view text, bool upperCase = false);
std::string hexString(const MD5Digest& digest, bool upperCase = false);

} // namespace platform
