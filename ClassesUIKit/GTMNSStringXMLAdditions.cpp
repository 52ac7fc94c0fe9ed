#include "ClassesUIKit/GTMNSStringXMLAdditions.h"

namespace {

const char* const kEntities[] = {"&quot;", "&amp;", "&apos;", "&lt;", "&gt;"};

// Length of the well-formed UTF-8 sequence at `s[i]` and its scalar value, or 0 for a byte that starts
// none. Surrogates encoded in three bytes are decoded (as code units) so they can be classed and removed.
std::size_t decode(std::string_view s, std::size_t i, std::uint32_t* value) {
    auto c = static_cast<unsigned char>(s[i]);
    auto cont = [&](std::size_t k) {
        return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    };
    auto bits = [&](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F);
    };
    if (c < 0x80) {
        *value = c;
        return 1;
    }
    if (c >= 0xC2 && c <= 0xDF && cont(1)) {
        *value = ((c & 0x1Fu) << 6) | bits(1);
        return 2;
    }
    if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2)) {
        *value = ((c & 0x0Fu) << 12) | (bits(1) << 6) | bits(2);
        return *value >= 0x800 ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4 && cont(1) && cont(2) && cont(3)) {
        *value = ((c & 0x07u) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
        return *value >= 0x10000 && *value <= 0x10FFFF ? 4 : 0;
    }
    return 0;
}

} // namespace

int ClassifyXmlCharacter(std::uint32_t unit) {
    switch (unit) {
    case '"':
        return 0;
    case '&':
        return 1;
    case '\'':
        return 2;
    case '<':
        return 3;
    case '>':
        return 4;
    case '\t':
    case '\n':
    case '\r':
        return 99;
    default:
        break;
    }
    if (unit < 0x20) return 100;
    if (unit < 0xD800) return 99;
    if (unit < 0xE000) return 100;
    if (unit <= 0xFFFD) return 99;
    return 100;
}

std::string SanitizeAndEscapeXmlString(std::string_view text, bool escape) {
    std::string out;
    out.reserve(text.size());
    std::size_t runStart = 0, i = 0;
    auto flush = [&](std::size_t to) { out.append(text.substr(runStart, to - runStart)); };
    while (i < text.size()) {
        std::uint32_t value = 0;
        std::size_t length = decode(text, i, &value);
        // Outside the basic plane the character is two UTF-16 units, both surrogates: removed.
        int cls = length == 0 || length == 4 ? 100 : ClassifyXmlCharacter(value);
        if (cls == 99 || (cls <= 4 && !escape)) {
            i += length;
            continue;
        }
        flush(i);
        if (cls <= 4) out.append(kEntities[cls]);
        i += length ? length : 1;
        runStart = i;
    }
    flush(i);
    return out;
}

std::string gtm_stringBySanitizingAndEscapingForXML(std::string_view text) {
    return SanitizeAndEscapeXmlString(text, true);
}

std::string gtm_stringBySanitizingToXMLSpec(std::string_view text) {
    return SanitizeAndEscapeXmlString(text, false);
}
