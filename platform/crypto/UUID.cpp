/*
 * Builds a version-4 UUID from 16 random bytes, from OpenSSL or else std::random_device, and
 * formats them as upper-case text.
 */
#include "platform/crypto/UUID.h"

#include <array>
#include <cstdint>
#include <random>

#include <openssl/rand.h>

#include "platform/foundation/Log.h"

namespace platform {

std::string newUUIDString() {
    std::array<std::uint8_t, 16> b{};
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) {
        platform::log("newUUIDString: the random generator failed; using the system's random device");
        std::random_device device;
        for (auto& byte : b)
            byte = static_cast<std::uint8_t>(device());
    }
    // Forces the top nibble of byte 6 to 4 and the top two bits of byte 8 to binary 10.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40); // version 4
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80); // RFC 4122 variant
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < b.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 split the 16 bytes as 4-2-2-2-6, which gives
        // 8-4-4-4-12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(digits[b[i] >> 4]);
        text.push_back(digits[b[i] & 0xF]);
    }
    return text;
}

} // namespace platform
