#include "social/Base64Transcoder.h"

std::size_t EstimateBas64EncodedDataSize(std::size_t inputLength) {
    std::size_t n = (inputLength + 2) / 3 * 4;
    return n / 72 * 74 + n % 72;
}

bool Base64EncodeData(const void* input, std::size_t inputLength, char* output, std::size_t* ioOutputLength) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::size_t size = EstimateBas64EncodedDataSize(inputLength);
    if (*ioOutputLength < size) {
        return false;
    }
    const auto* in = static_cast<const unsigned char*>(input);
    std::size_t out = 0, line = 0;
    auto put = [&](char c) {
        output[out++] = c;
        if (++line == 72) {
            output[out++] = '\r';
            output[out++] = '\n';
            line = 0;
        }
    };
    for (std::size_t i = 0; i < inputLength; i += 3) {
        const std::size_t left = inputLength - i;
        unsigned v = unsigned(in[i]) << 16;
        if (left > 1) {
            v |= unsigned(in[i + 1]) << 8;
        }
        if (left > 2) {
            v |= in[i + 2];
        }
        put(alphabet[(v >> 18) & 63]);
        put(alphabet[(v >> 12) & 63]);
        put(left > 1 ? alphabet[(v >> 6) & 63] : '=');
        put(left > 2 ? alphabet[v & 63] : '=');
    }
    *ioOutputLength = size;
    return true;
}
