#include "engine/Support/base64.h"

#include <array>
#include <cstdlib>

#include "platform/foundation/Log.h"

namespace {

// 0..63 for the alphabet, -1 for everything else.
constexpr std::array<signed char, 256> kValues = [] {
    std::array<signed char, 256> table{};
    table.fill(-1);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    return table;
}();

} // namespace

int _base64Decode(const unsigned char* in, unsigned int inLength, unsigned char* out,
                  unsigned int outCapacity, unsigned int* outLength) {
    unsigned int written = 0;
    auto put = [&](unsigned int byte) {
        if (written < outCapacity) out[written++] = static_cast<unsigned char>(byte & 0xff);
    };

    unsigned int accumulator = 0;
    int pending = 0;
    bool padded = false;
    int errors = 0;
    for (unsigned int i = 0; i < inLength; ++i) {
        if (in[i] == '=') {
            padded = true;
            break;
        }
        int value = kValues[in[i]];
        if (value < 0) continue;
        accumulator += static_cast<unsigned int>(value);
        if (++pending == 4) {
            put(accumulator >> 16);
            put(accumulator >> 8);
            put(accumulator);
            accumulator = 0;
            pending = 0;
        } else {
            accumulator <<= 6;
        }
    }

    if (padded) {
        switch (pending) {
        case 1:
            platform::log("base64Decode: encoding incomplete: at least 2 bits missing");
            ++errors;
            break;
        case 2:
            put(accumulator >> 10);
            break;
        case 3:
            put(accumulator >> 16);
            put(accumulator >> 8);
            break;
        default:
            break;
        }
    } else if (pending > 0) {
        platform::log("base64 encoding incomplete: at least %d bits truncated", (4 - pending) * 6);
        ++errors;
    }
    *outLength = written;
    return errors;
}

unsigned int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out) {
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
