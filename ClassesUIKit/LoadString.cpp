/*
 * Guards TinyXML's parse of an untrusted text held in memory. LoadString refuses null, empty, too
 * long and too deeply nested texts, in that order. It then hands TinyXML a copy from
 * XmlTextForParsing, with normalized line ends, whole UTF-8 sequences and trailing zero bytes.
 * XmlNestingDepth scans the raw text for tags only, so the depth check costs one pass and no
 * recursion.
 */
#include "ClassesUIKit/LoadString.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

namespace {

// Index just past `closer` at or after `from`, or `length` when it never comes.
std::size_t skipPast(const char* s, std::size_t length, std::size_t from, const char* closer) {
    std::size_t n = std::strlen(closer);
    // Answers length both when the closer is absent and when it ends exactly at the end, so
    // callers only ever step forward.
    for (std::size_t i = from; i + n <= length; ++i)
        if (std::memcmp(s + i, closer, n) == 0) return i + n;
    return length;
}

bool startsWith(const char* s, std::size_t length, std::size_t at, const char* prefix) {
    std::size_t n = std::strlen(prefix);
    return at + n <= length && std::memcmp(s + at, prefix, n) == 0;
}

} // namespace

std::size_t XmlNestingDepth(const char* s, std::size_t length, std::size_t limit) {
    std::size_t depth = 0, deepest = 0, i = 0;
    while (i < length) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        // Comments, CDATA, processing instructions and declarations are stepped over whole, so a
        // "<" inside them counts as no tag.
        if (startsWith(s, length, i, "<!--")) {
            i = skipPast(s, length, i + 4, "-->");
        } else if (startsWith(s, length, i, "<![CDATA[")) {
            i = skipPast(s, length, i + 9, "]]>");
        } else if (startsWith(s, length, i, "<?")) {
            i = skipPast(s, length, i + 2, "?>");
        } else if (startsWith(s, length, i, "<!")) {
            i = skipPast(s, length, i + 2, ">");
        } else if (startsWith(s, length, i, "</")) {
            // An end tag with no open element is ignored, so the unsigned depth never wraps below
            // zero.
            if (depth) --depth;
            i = skipPast(s, length, i + 2, ">");
        } else {
            // A start tag: find its end outside quoted attribute values.
            char quote = 0;
            std::size_t j = i + 1;
            for (; j < length; ++j) {
                if (quote) {
                    if (s[j] == quote) quote = 0;
                } else if (s[j] == '"' || s[j] == '\'') {
                    quote = s[j];
                } else if (s[j] == '>') {
                    break;
                }
            }
            // A tag ended by "/>" opens nothing, while a tag that runs to the end of the text
            // counts as open. For "<a><b/></a>" the depth reaches 1.
            bool selfClosing = j < length && s[j - 1] == '/';
            if (!selfClosing && ++depth > deepest) {
                deepest = depth;
                // Stops as soon as the limit is passed, so the rest of a long, deep text is not
                // scanned.
                if (deepest > limit) return deepest;
            }
            i = j + 1;
        }
    }
    return deepest;
}

std::string XmlTextForParsing(const char* text, std::size_t length) {
    std::string copy;
    copy.reserve(length + kXmlTextPadding);
    std::string_view view(text, length);
    std::size_t replaced = 0;
    for (std::size_t i = 0; i < length;) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            copy.push_back('\n');
            // CR LF becomes one LF in a two-byte step; a lone CR becomes LF in a one-byte step.
            i += i + 1 < length && text[i + 1] == '\n' ? 2 : 1;
        } else if (c < 0x80) {
            copy.push_back(static_cast<char>(c));
            ++i;
        } else {
            // The library steps over a character by its first byte: a cut or false sequence would carry it
            // past the end of the text, so it only ever sees whole ones.
            std::size_t start = i;
            // decodeUtf8 moves i past the sequence it read. A real U+FFFD in the text is three
            // bytes long, so U+FFFD of any other length marks bytes that are not UTF-8.
            if (platform::decodeUtf8(view, i) == platform::kReplacementCharacter && i - start != 3) {
                platform::appendUtf8(copy, platform::kReplacementCharacter);
                ++replaced;
            } else {
                copy.append(view.substr(start, i - start));
            }
        }
    }
    if (replaced) platform::log("LoadString: bytes that are not UTF-8 replaced by U+FFFD: %zu", replaced);
    // Terminators enough that no step from the last character can pass them all.
    copy.append(kXmlTextPadding - 1, '\0');
    return copy;
}

bool LoadString(TiXmlDocument& document, const char* text, TiXmlEncoding encoding) {
    if (!text) {
        std::fputs("ERROR: xml string is NULL", stdout);
        std::fflush(stdout);
        return false;
    }
    std::size_t length = std::strlen(text);
    if (length == 0) {
        std::fputs("ERROR: xml string is empty", stdout);
        std::fflush(stdout);
        return false;
    }
    if (length > kLoadStringMaximumLength) {
        platform::log("LoadString: refused an XML text of %zu bytes (more than %zu)", length,
                      kLoadStringMaximumLength);
        return false;
    }
    if (XmlNestingDepth(text, length, kLoadStringMaximumDepth) > kLoadStringMaximumDepth) {
        platform::log("LoadString: refused an XML text nested deeper than %zu elements",
                      kLoadStringMaximumDepth);
        return false;
    }
    std::string copy = XmlTextForParsing(text, length);
    // The document is cleared first, so no content or error left from an earlier parse affects the
    // answer.
    document.Clear();
    document.ClearError();
    document.Parse(copy.c_str(), nullptr, encoding);
    return !document.Error();
}
