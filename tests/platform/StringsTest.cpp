/*
 * Checks the UTF-8, UTF-16 and UTF-32 helpers. It covers lengths and substrings counted in UTF-16
 * units, round trips, replacement of malformed input with U+FFFD, decoders that advance an index
 * one character at a time, and appending one scalar as UTF-8. Across these tests, every invalid
 * byte, unit or sequence becomes replacement characters rather than an error.
 */
#include "platform/foundation/Strings.h"

#include <gtest/gtest.h>

namespace strings_test {

using namespace platform;

TEST(StringsTest, Utf16ConversionCountsAndSubstrings) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z"; // a é € 😀 z
    EXPECT_EQ(utf16Length(text), 6u);                                  // the emoji takes two units
    std::u16string u = utf16FromUtf8(text);
    EXPECT_EQ(u, (std::u16string{u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00, u'z'}));
    EXPECT_EQ(utf8FromUtf16(u), text);

    struct Case {
        std::size_t location, length;
        std::string expected;
    };
    // Location and length count UTF-16 units. The emoji spans units 3 and 4, so {3, 2} gives it
    // whole, while {3, 1} cuts the pair.
    std::vector<Case> cases = {
        {0, 2, "a\xC3\xA9"},
        {3, 2, "\xF0\x9F\x98\x80"},
        {5, 100, "z"},          // clipped at the end
        {6, 1, ""},             // starts at the end
        {99, 1, ""},            // past the end
        {3, 1, "\xEF\xBF\xBD"}, // half a surrogate pair
        {0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf16Substring(text, c.location, c.length), c.expected) << c.location << "+" << c.length;
}

TEST(StringsTest, InvalidInputBecomesReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    std::vector<Case> cases = {
        {"\xFF", fffd},                                  // never valid
        {"a\xC3", "a" + fffd},                           // truncated sequence
        {"\xC0\xAF", fffd + fffd},                       // overlong form
        {"\xED\xA0\x80", fffd + fffd + fffd},            // encoded surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd}, // above U+10FFFF
        {"\xE2\x82x", fffd + fffd + "x"},                // continuation missing
    };
    for (const Case& c : cases) {
        // Each bad input must come back from a round trip as the expected replacement characters,
        // and utf16Length must agree with the converted length.
        EXPECT_EQ(utf8FromUtf16(utf16FromUtf8(c.in)), c.out);
        EXPECT_EQ(utf16Length(c.in), utf16FromUtf8(c.in).size());
    }
    // A lone low surrogate and a high surrogate with nothing after it each become one replacement
    // character.
    EXPECT_EQ(utf8FromUtf16(std::u16string{0xDC00, u'x', 0xD800}), fffd + "x" + fffd);
}

TEST(StringsTest, FormatKeepsWorking) {
    EXPECT_EQ(format("%s-%03d", "n", 7), "n-007");
}

TEST(StringsTest, DecodersStepOneCharacterAtATime) {
    struct Case {
        std::string utf8;
        std::vector<std::pair<char32_t, std::size_t>> steps; // character, position after it
    };
    const std::vector<Case> cases = {
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {{U'a', 1}, {0xE9, 3}, {0x20AC, 6}, {0x1F600, 10}}},
        {"\xF0\x9F\x98", {{0xFFFD, 1}, {0xFFFD, 2}, {0xFFFD, 3}}}, // cut short: one byte at a time
        {"\x80x", {{0xFFFD, 1}, {U'x', 2}}},
        {"\xC0\x80", {{0xFFFD, 1}, {0xFFFD, 2}}}, // overlong NUL
    };
    for (const Case& c : cases) {
        std::u32string expected;
        std::size_t i = 0;
        // decodeUtf8 returns one character and moves i past it; the characters gathered this way
        // must match utf32FromUtf8 on the whole string.
        for (auto [character, after] : c.steps) {
            EXPECT_EQ(decodeUtf8(c.utf8, i), character) << c.utf8;
            EXPECT_EQ(i, after) << c.utf8;
            expected += character;
        }
        EXPECT_EQ(utf32FromUtf8(c.utf8), expected);
    }

    // The units are a, a valid surrogate pair, a lone low surrogate and a trailing high surrogate.
    // decodeUtf16 advances by two units for the pair and one otherwise, so the loop yields four
    // characters.
    const std::u16string units{u'a', 0xD83D, 0xDE00, 0xDE00, 0xD800};
    std::size_t i = 0;
    std::vector<char32_t> decoded;
    while (i < units.size())
        decoded.push_back(decodeUtf16(units, i));
    EXPECT_EQ(decoded, (std::vector<char32_t>{U'a', 0x1F600, 0xFFFD, 0xFFFD}));
}

TEST(StringsTest, AppendWritesEveryScalarAndReplacesWhatIsNone) {
    const std::vector<std::pair<char32_t, std::string>> cases = {
        {U'A', "A"},
        {0x7FF, "\xDF\xBF"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    // The leading "<" shows appendUtf8 appends rather than overwrites. The cases sit at the top of
    // each encoded length, and a surrogate or a value past U+10FFFF comes out as the replacement
    // character.
    for (const auto& [character, encoded] : cases) {
        std::string out = "<";
        appendUtf8(out, character);
        EXPECT_EQ(out, "<" + encoded) << std::hex << uint32_t(character);
    }
}

} // namespace strings_test
