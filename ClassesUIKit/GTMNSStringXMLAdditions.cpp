/*
 * Removes the characters XML forbids from UTF-8 text and, when asked, turns the five markup
 * characters into entities. SanitizeAndEscapeXmlString decodes one character at a time, classes it
 * with ClassifyXmlCharacter and copies kept characters in runs, appending only where a character
 * is dropped or replaced.
 */
#include "ClassesUIKit/GTMNSStringXMLAdditions.h"

#include "platform/foundation/Strings.h"

namespace {

// Indexed by the classes 0 to 4 that ClassifyXmlCharacter gives the markup characters.
const char* const kEntities[] = {"&quot;", "&amp;", "&apos;", "&lt;", "&gt;"};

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
    // Other control characters, the surrogate range, and U+FFFE and above are removed: 0xFFFF
    // gives 100.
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
        std::size_t next = i;
        const char32_t value = platform::decodeUtf8(text, next);
        const std::size_t length = next - i;
        // A malformed byte decodes to U+FFFD one byte long and is removed; outside the basic plane the
        // character is two UTF-16 units, both surrogates: removed too.
        const bool malformed = value == platform::kReplacementCharacter && length == 1;
        const int cls = malformed || length == 4 ? 100 : ClassifyXmlCharacter(value);
        // Kept characters only extend the current run. With escaping, "a<b" copies "a", appends
        // "&lt;" and starts a new run at "b".
        if (cls == 99 || (cls <= 4 && !escape)) {
            i = next;
            continue;
        }
        flush(i);
        if (cls <= 4) out.append(kEntities[cls]);
        i = next;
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
