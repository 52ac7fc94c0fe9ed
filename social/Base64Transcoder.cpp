/*
 * Wraps the platform base64 encoder for callers with a fixed buffer: the estimate counts
 * 72-character lines with two-byte breaks, and encoding refuses a smaller buffer without writing.
 */
#include "social/Base64Transcoder.h"

#include <cstring>

#include "platform/foundation/Base64.h"

std::size_t EstimateBas64EncodedDataSize(std::size_t inputLength) {
    return platform::base64EncodedLength(inputLength, 72, 2);
}

bool Base64EncodeData(const void* input, std::size_t inputLength, char* output, std::size_t* ioOutputLength) {
    const std::size_t size = EstimateBas64EncodedDataSize(inputLength);
    if (*ioOutputLength < size) return false;
    const std::string text = platform::base64Encode(input, inputLength, 72, "\r\n");
    std::memcpy(output, text.data(), text.size());
    *ioOutputLength = size;
    return true;
}
