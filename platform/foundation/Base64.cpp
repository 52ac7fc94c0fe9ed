/*
 * Encodes and decodes Base64, with a reverse lookup table built at compile time. Encoding pads a
 * short last group with "=" and can wrap lines. Decoding skips foreign characters and reports what
 * it could not turn into bytes.
 */
#include "platform/foundation/Base64.h"

#include <array>

namespace platform {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0..63 for the alphabet, -1 for everything else.
constexpr std::array<signed char, 256> kValues = [] {
    // Every byte starts at -1, so the decoder skips anything outside the alphabet.
    std::array<signed char, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return table;
}();

} // namespace

std::size_t base64EncodedLength(std::size_t size, std::size_t lineLength, std::size_t lineEndingLength) {
    const std::size_t groups = (size + 2) / 3;
    if (lineLength == 0) return groups * 4;
    const std::size_t groupsPerLine = (lineLength + 3) / 4;
    // Example: 100 bytes at 76 per line make 34 groups (136 characters) and 19 groups per line, so
    // there is one line ending, which gives 138 with "\r\n".
    return groups * 4 + groups / groupsPerLine * lineEndingLength;
}

std::string base64Encode(const void* data, std::size_t size, std::size_t lineLength,
                         std::string_view lineEnding) {
    const auto* in = static_cast<const unsigned char*>(data);
    std::string out;
    out.reserve(base64EncodedLength(size, lineLength, lineEnding.size()));
    std::size_t column = 0;
    for (std::size_t i = 0; i < size; i += 3) {
        // left is how many input bytes this group has. Missing bytes read as zero: one byte ends
        // in "==", two bytes in a single "=".
        const std::size_t left = size - i;
        std::uint32_t v = std::uint32_t(in[i]) << 16;
        if (left > 1) v |= std::uint32_t(in[i + 1]) << 8;
        if (left > 2) v |= in[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += left > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[v & 63] : '=';
        column += 4;
        if (lineLength > 0 && column >= lineLength) {
            out += lineEnding;
            column = 0;
        }
    }
    return out;
}

Base64Decoding base64Decode(std::string_view text) {
    Base64Decoding result;
    result.bytes.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t group = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') {
            result.padded = true;
            break;
        }
        const int value = kValues[static_cast<unsigned char>(c)];
        if (value < 0) continue;
        // Each character adds six bits, and four characters make 24 bits, which are split into
        // three bytes, most significant first.
        group = group << 6 | static_cast<std::uint32_t>(value);
        if (++count == 4) {
            result.bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            result.bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            result.bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            count = 0;
        }
    }
    // A padded group of two or three characters holds one or two bytes; one character holds none.
    if (result.padded && count >= 2) {
        // Aligns the partial group as if zeros filled it: two characters (12 bits) shift by 12 and
        // give one byte, three shift by 6 and give two.
        group <<= 6 * (4 - count);
        result.bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (count == 3) result.bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        count = 0;
    }
    result.leftover = count;
    return result;
}

} // namespace platform
