/*
 * Formats printf-style into std::string and holds the UTF-8 and UTF-16 coders the rest of the
 * system shares. decodeUtf8 and decodeUtf16 each read one character and advance an index. The
 * converters, length and validity checks are loops over them, paired with appendUtf8 or surrogate
 * splitting on the writing side, so malformed input becomes U+FFFD the same way everywhere.
 */
#include "platform/foundation/Strings.h"

#include <cstdio>

namespace platform {

std::string vformat(const char* format, va_list args) {
    va_list copy;
    // The measuring call consumes its va_list, so it runs on a copy and `args` stays fresh for the
    // real write.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // Empty output and a formatting error both give an empty string.
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    // Passing size()+1 lets vsnprintf put its terminator in the string's own terminating slot, so
    // all n characters fit.
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

std::string format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = vformat(format, args);
    va_end(args);
    return out;
}

} // namespace platform

namespace platform {

char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    std::size_t need;
    char32_t cp, min;
    if ((c & 0xE0) == 0xC0) {
        need = 1, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        need = 2, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        need = 3, cp = c & 0x07, min = 0x10000;
    } else {
        // A continuation byte (80 to BF) or a lead byte F8 to FF cannot start a sequence.
        ++i;
        return kReplacementCharacter;
    }
    if (i + need >= s.size()) { // truncated
        ++i;
        return kReplacementCharacter;
    }
    // Example: E2 82 AC takes the three-byte branch with cp 0x2; the continuation bytes make it
    // 0x82 and then 0x20AC, above min 0x800, so i moves by 3.
    for (std::size_t k = 1; k <= need; ++k) {
        unsigned char t = byte(i + k);
        if ((t & 0xC0) != 0x80) {
            ++i;
            return kReplacementCharacter;
        }
        cp = (cp << 6) | (t & 0x3F);
    }
    // min rejects overlong forms: C0 80 builds 0, below 0x80, so it yields U+FFFD one byte long,
    // and the lone 80 after it yields another.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacementCharacter;
    }
    i += need + 1;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t decodeUtf16(std::u16string_view s, std::size_t& i) {
    char32_t u = s[i++];
    if (u >= 0xD800 && u <= 0xDBFF && i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF)
        return 0x10000 + ((u - 0xD800) << 10) + (s[i++] - 0xDC00);
    return u >= 0xD800 && u <= 0xDFFF ? kReplacementCharacter : u;
}

std::u32string utf32FromUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();)
        out += decodeUtf8(utf8, i);
    return out;
}

bool isValidUtf8(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t start = i;
        // A malformed sequence decodes as U+FFFD one byte long; the real U+FFFD takes three.
        if (decodeUtf8(utf8, i) == kReplacementCharacter && i - start != 3) return false;
    }
    return true;
}

std::u16string utf16FromUtf8(std::string_view utf8) {
    std::u16string out;
    // Each unit comes from at least one byte (four bytes make two units), so the byte count bounds
    // the length.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = decodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            // U+1F600 less 0x10000 is 0xF600, split into D83D from its top ten bits and DE00 from
            // its low ten.
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf8FromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size();)
        appendUtf8(out, decodeUtf16(utf16, i));
    return out;
}

std::size_t utf16Length(std::string_view utf8) {
    std::size_t n = 0;
    // Counts what utf16FromUtf8 would produce without building it; each malformed byte counts 1,
    // like the U+FFFD it becomes.
    for (std::size_t i = 0; i < utf8.size();)
        n += decodeUtf8(utf8, i) >= 0x10000 ? 2 : 1;
    return n;
}

std::string utf16Substring(std::string_view utf8, std::size_t location, std::size_t length) {
    std::u16string u = utf16FromUtf8(utf8);
    // substr clips the length to the end; a start at or past the end is answered here with an
    // empty string.
    if (location >= u.size()) return std::string();
    return utf8FromUtf16(std::u16string_view(u).substr(location, length));
}

} // namespace platform
