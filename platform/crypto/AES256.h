// AES-256 in CBC mode with PKCS #7 padding (the encrypted configuration files). Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/foundation/Value.h"

namespace platform {

using AES256Key = std::array<std::uint8_t, 32>;
using AESBlock = std::array<std::uint8_t, 16>;

// The key of a key string: its UTF-8 bytes, cut at 32 and zero-extended to 32.
AES256Key aes256KeyFromString(std::string_view keyString);

// Answers the ciphertext (always 1 to 16 bytes longer than the input), or nothing if OpenSSL fails.
std::optional<Bytes> aes256Encrypt(const Bytes& plain, const AES256Key& key, const AESBlock& iv = {});
// Answers the plain bytes, or nothing when the input is empty, not a whole number of blocks, or its
// padding is wrong.
std::optional<Bytes> aes256Decrypt(const Bytes& cipher, const AES256Key& key, const AESBlock& iv = {});

} // namespace platform
