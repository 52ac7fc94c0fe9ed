/*
 * Computes MD5 digests through OpenSSL's one-shot EVP_Digest and renders them as hexadecimal text.
 */
#include "platform/crypto/MD5.h"

#include <openssl/evp.h>

namespace platform {

MD5Digest md5(const void* bytes, std::size_t length) {
    MD5Digest digest{};
    unsigned int size = 0;
    EVP_Digest(bytes, length, digest.data(), &size, EVP_md5(), nullptr);
    return digest;
}

MD5Digest md5(std::string_view text) {
    return md5(text.data(), text.size());
}

std::string hexString(const MD5Digest& digest, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (std::uint8_t b : digest) {
        // High nibble first, so a byte 0xA5 gives "a5" (or "A5"): two digits per byte, 32 in all.
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 0xF]);
    }
    return hex;
}

std::string md5Hex(std::string_view text, bool upperCase) {
    return hexString(md5(text), upperCase);
}

} // namespace platform
