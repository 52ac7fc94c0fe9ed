#include "social/NSData_Base64.h"

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

std::string base64EncodingWithLineLength(const platform::Bytes& data, unsigned lineLength) {
    std::string out;
    unsigned column = 0;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        std::size_t left = data.size() - i;
        std::uint32_t n = static_cast<std::uint32_t>(data[i]) << 16;
        if (left > 1) n |= static_cast<std::uint32_t>(data[i + 1]) << 8;
        if (left > 2) n |= data[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += left > 1 ? kAlphabet[(n >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[n & 63] : '=';
        column += 4;
        if (lineLength > 0 && column >= lineLength) {
            out += '\n';
            column = 0;
        }
    }
    return out;
}

platform::Bytes dataWithBase64EncodedString(std::string_view text) {
    platform::Bytes out;
    std::uint32_t group = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') break;
        int v = valueOf(c);
        if (v < 0) continue;
        group = (group << 6) | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            count = 0;
        }
    }
    // "=" after 1 or 2 characters of a group gives 1 byte, after 3 gives 2; a group cut without "=" gives
    // nothing.
    bool padded = text.find('=') != std::string_view::npos;
    if (padded && (count == 1 || count == 2))
        out.push_back(static_cast<std::uint8_t>(group << (6 * (4 - count)) >> 16));
    if (padded && count == 3) {
        std::uint32_t full = group << 6;
        out.push_back(static_cast<std::uint8_t>(full >> 16));
        out.push_back(static_cast<std::uint8_t>(full >> 8));
    }
    return out;
}
