/*
 * Encodes byte by byte against a PercentEncodingSet and decodes "%XX" escapes with a small
 * hexadecimal parser. hexValue accepts both letter cases, so decoding takes "%e9" and "%E9" alike,
 * while encoding always writes upper case.
 */
#include "platform/foundation/PercentEncoding.h"

namespace platform {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string percentEncode(std::string_view text, const PercentEncodingSet& kept) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (kept.keeps(c)) {
            out += ch;
        } else if (c == ' ' && kept.spaceAsPlus()) {
            out += '+';
        } else {
            out += '%';
            // High nibble first, then low: byte 0xE9 writes "%E9".
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text, MalformedEscapes malformed, bool asciiOnly) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text, so a trailing "%4" counts as malformed.
        const int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        const int byte = high < 0 || low < 0 ? -1 : high * 16 + low;
        if (byte < 0 || (asciiOnly && byte > 0x7F)) {
            if (malformed == MalformedEscapes::Refuse) return std::nullopt;
            // Keep writes only the '%' and resumes at the next character, so "%zz" comes out as
            // "%zz".
            out += '%';
            continue;
        }
        out += static_cast<char>(byte);
        // Skips the two digits just consumed; the loop's own increment passes the '%'.
        i += 2;
    }
    return out;
}

} // namespace platform
