/*
 * Decodes base64 through the platform decoder, reports an incomplete last group, and copies at
 * most the caller's capacity into its buffer. base64Decode sizes that buffer with
 * base64DecodedCapacity and discards it on any error.
 */
#include "engine/Support/base64.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Log.h"

int _base64Decode(const unsigned char* in, unsigned int inLength, unsigned char* out,
                  unsigned int outCapacity, unsigned int* outLength) {
    const platform::Base64Decoding decoded =
        platform::base64Decode(std::string_view(reinterpret_cast<const char*>(in), inLength));
    int errors = 0;
    if (decoded.padded && decoded.leftover == 1) {
        platform::log("base64Decode: encoding incomplete: at least 2 bits missing");
        ++errors;
    } else if (decoded.leftover > 0) {
        // The logged count is (4 − leftover) × 6: 2 leftover characters log 12 bits.
        platform::log("base64 encoding incomplete: at least %d bits truncated", (4 - decoded.leftover) * 6);
        ++errors;
    }
    // Output beyond the capacity is dropped rather than written.
    const std::size_t written = std::min<std::size_t>(decoded.bytes.size(), outCapacity);
    std::copy_n(decoded.bytes.begin(), written, out);
    *outLength = static_cast<unsigned int>(written);
    return errors;
}

unsigned int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out) {
    // Example: 8 characters give room for 8 / 4 × 3 + 3 = 9 bytes.
    std::size_t capacity = base64DecodedCapacity(inLength);
    *out = static_cast<unsigned char*>(std::malloc(capacity));
    if (!*out) return 0;
    unsigned int length = 0;
    if (_base64Decode(in, inLength, *out, static_cast<unsigned int>(capacity), &length) > 0) {
        platform::log("Base64Utils: error decoding");
        std::free(*out);
        *out = nullptr;
        return 0;
    }
    return length;
}
