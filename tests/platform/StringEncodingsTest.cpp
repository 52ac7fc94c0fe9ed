/*
 * Checks conversion between raw bytes and UTF-8 text across the platform's string encodings.
 * stringFromBytes and bytesFromString return optionals, which are empty when the input cannot be
 * represented or the encoding number is not offered. removePercentEscapes turns %XX escapes into
 * bytes, reads them in the given encoding and gives UTF-8, or nothing when any step fails.
 */
#include "platform/foundation/StringEncodings.h"

#include <gtest/gtest.h>

namespace string_encodings_test {

using namespace platform;

TEST(StringEncodingsTest, TextReadsAndWritesInEachEncoding) {
    struct Case {
        StringEncoding encoding;
        Bytes bytes;
        const char* utf8;
    } cases[] = {
        {kASCIIStringEncoding, {'a', 'b'}, "ab"},
        {kUTF8StringEncoding, {0xC3, 0xA9}, "\xc3\xa9"},
        {kISOLatin1StringEncoding, {0xE9}, "\xc3\xa9"},
        {kWindowsCP1252StringEncoding, {0x80}, "\xe2\x82\xac"},
        {kMacOSRomanStringEncoding, {0x8E}, "\xc3\xa9"},
        {kUTF16BigEndianStringEncoding, {0x00, 'a', 0x20, 0xAC}, "a\xe2\x82\xac"},
        {kUTF16LittleEndianStringEncoding, {'a', 0x00, 0xAC, 0x20}, "a\xe2\x82\xac"},
    };
    // Each case must convert both ways, bytes to the UTF-8 text and that text back to identical
    // bytes; the encoding number is printed with any failure.
    for (const Case& c : cases) {
        EXPECT_EQ(stringFromBytes(c.bytes.data(), c.bytes.size(), c.encoding), c.utf8) << c.encoding;
        EXPECT_EQ(bytesFromString(c.utf8, c.encoding), c.bytes) << c.encoding;
    }
    // Unicode carries its byte-order mark, and reads either order by it.
    std::optional<Bytes> unicode = bytesFromString("a", kUnicodeStringEncoding);
    // Only the round trip is checked for the written bytes; the explicit little-endian input, led
    // by FF FE, must read back as well.
    ASSERT_TRUE(unicode);
    EXPECT_EQ(stringFromBytes(unicode->data(), unicode->size(), kUnicodeStringEncoding), "a");
    Bytes littleEndian{0xFF, 0xFE, 'a', 0x00};
    EXPECT_EQ(stringFromBytes(littleEndian.data(), littleEndian.size(), kUnicodeStringEncoding), "a");
}

TEST(StringEncodingsTest, WhatDoesNotConvertGivesNothing) {
    Bytes high{0xE9};
    // A byte with the high bit set is outside ASCII, and alone it is an incomplete UTF-8 sequence.
    EXPECT_FALSE(stringFromBytes(high.data(), high.size(), kASCIIStringEncoding));
    EXPECT_FALSE(stringFromBytes(high.data(), high.size(), kUTF8StringEncoding));
    Bytes cut{0x00};
    // One byte is only half of a UTF-16 unit.
    EXPECT_FALSE(stringFromBytes(cut.data(), cut.size(), kUTF16BigEndianStringEncoding));
    // Text with no form in the target character set gives no bytes.
    EXPECT_FALSE(bytesFromString("\xe2\x82\xac", kISOLatin1StringEncoding));
    EXPECT_FALSE(stringFromBytes("a", 1, 2)); // a number this platform does not offer
    EXPECT_FALSE(isSupportedStringEncoding(7));
}

TEST(StringEncodingsTest, PercentEscapesDecodeInTheEncoding) {
    struct Case {
        const char* text;
        StringEncoding encoding;
        std::optional<std::string> decoded;
    } cases[] = {
        {"a%20b", kUTF8StringEncoding, "a b"},
        {"%C3%A9", kUTF8StringEncoding, "\xc3\xa9"},
        {"%e9", kISOLatin1StringEncoding, "\xc3\xa9"},
        {"%e9", kUTF8StringEncoding, std::nullopt},
        {"%e9", kASCIIStringEncoding, std::nullopt},
        {"%", kUTF8StringEncoding, std::nullopt},
        {"%4", kUTF8StringEncoding, std::nullopt},
        {"%zz", kUTF8StringEncoding, std::nullopt},
        {"x", 99, std::nullopt},
    };
    // A lone percent sign, a single hex digit, non-hex digits, bytes invalid in the encoding and
    // an unknown encoding number each give nullopt.
    for (const Case& c : cases)
        EXPECT_EQ(removePercentEscapes(c.text, c.encoding), c.decoded) << c.text;
}

} // namespace string_encodings_test
