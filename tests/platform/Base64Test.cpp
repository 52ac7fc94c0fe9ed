#include "platform/foundation/Base64.h"

#include <cstring>

#include <gtest/gtest.h>

namespace base64_test {

using platform::base64Decode;
using platform::Base64Decoding;
using platform::base64Encode;
using platform::Bytes;

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

TEST(Base64CodecTest, TheStandardVectorsRoundTrip) {
    struct Case {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(base64Encode(std::string_view(c.bytes)), c.text);
        const Base64Decoding decoded = base64Decode(c.text);
        EXPECT_EQ(decoded.bytes, bytesOf(c.bytes));
        EXPECT_TRUE(decoded.complete());
    }
    // Every byte value and the two alphabet characters past the letters and digits.
    Bytes all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<std::uint8_t>(i));
    EXPECT_EQ(base64Encode(Bytes{0xFB, 0xFF}), "+/8=");
    EXPECT_EQ(base64Decode(base64Encode(all)).bytes, all);
}

TEST(Base64CodecTest, LinesBreakAfterTheGroupThatFillsThem) {
    struct Case {
        std::size_t bytes;
        std::size_t lineLength;
        const char* ending;
        std::size_t firstBreak; // npos: one line
        bool endsWithBreak;
    } cases[] = {
        {54, 72, "\r\n", 72, true},  // the OAuth signature's 72-character lines, a full last line ended
        {55, 72, "\r\n", 72, false}, // a short last line is not
        {57, 76, "\r\n", 76, true},  // mail bodies
        {6, 5, "\n", 8, true},       // a length inside a group breaks after the group
        {6, 0, "\n", std::string::npos, false},
        {0, 4, "\n", std::string::npos, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes << " bytes, lines of " << c.lineLength);
        const Bytes data(c.bytes, 0x5A);
        const std::string text = base64Encode(data, c.lineLength, c.ending);
        EXPECT_EQ(text.find(c.ending), c.firstBreak);
        EXPECT_EQ(text.ends_with(c.ending), c.endsWithBreak);
        EXPECT_EQ(text.size(), platform::base64EncodedLength(c.bytes, c.lineLength, std::strlen(c.ending)));
        EXPECT_EQ(base64Decode(text).bytes, data);
    }
}

TEST(Base64CodecTest, DecodingSkipsJunkStopsAtPaddingAndReportsALeftover) {
    struct Case {
        const char* text;
        const char* bytes;
        int leftover;
        bool padded;
    } cases[] = {
        {"Zm9v\r\n  YmFy", "foobar", 0, false},
        {"Zm9vYg==ignored", "foob", 0, true},
        {"Zm9vYmE=Zm9v", "fooba", 0, true},
        {"Zm9vY", "foo", 1, false},
        {"Zm9vYm", "foo", 2, false},
        {"Zm9vYmF", "foo", 3, false},
        // One character before "=" carries no whole byte: refused, where one reader used to make a byte
        // of its six bits.
        {"Zm9vY===", "foo", 1, true},
        {"=Zm9v", "", 0, true},
        {"*\xff\x80", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Base64Decoding decoded = base64Decode(c.text);
        EXPECT_EQ(decoded.bytes, bytesOf(c.bytes));
        EXPECT_EQ(decoded.leftover, c.leftover);
        EXPECT_EQ(decoded.padded, c.padded);
    }
}

} // namespace base64_test
