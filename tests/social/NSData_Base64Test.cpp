/*
 * Checks the base64 helpers: encoding 0 to 48 counting bytes with padding and optional line
 * breaks, decoding each result back to the input, and decoding text with whitespace, stray
 * characters, padding and truncation.
 */
#include "social/NSData_Base64.h"

#include <gtest/gtest.h>

namespace ns_data_base64_test {

using namespace platform;

TEST(NSData_Base64Test, EncodesWithLineBreaksAndPadding) {
    // A '?' in expected marks a case checked only by shape: 48 bytes make 64 characters, so a line
    // length of 64 gives one full line plus its newline.
    struct Case {
        std::size_t bytes;
        unsigned line;
        std::string expected;
    } cases[] = {
        {48, 64, std::string(64, '?') + "\n"},
        {3, 0, "AAEC"},
        {2, 0, "AAE="},
        {1, 0, "AA=="},
        {0, 8, ""},
        {6, 5, "AAECAwQF\n"},
        {6, 4, "AAEC\nAwQF\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Bytes data;
        for (std::size_t i = 0; i < c.bytes; ++i)
            data.push_back(static_cast<std::uint8_t>(i));
        // Line length 0 means no breaks, and length 5 puts no break inside 8 characters.
        std::string text = base64EncodingWithLineLength(data, c.line);
        if (c.expected.find('?') != std::string::npos) {
            ASSERT_EQ(text.size(), 65u);
            EXPECT_EQ(text.find('\n'), 64u);
        } else {
            EXPECT_EQ(text, c.expected);
        }
        EXPECT_EQ(dataWithBase64EncodedString(text), data);
    }
}

TEST(NSData_Base64Test, DecodingSkipsJunkAndStopsAtPadding) {
    struct Case {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"aGVs bG8=", "hello"},
        {"aG\nVs*bG8h", "hello!"},
        {"aGVsbA==ignored", "hell"},
        {"aGVsbG", "hel"},
        {"=aGVs", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dataWithBase64EncodedString(c.text), Bytes(c.bytes.begin(), c.bytes.end()));
    }
    EXPECT_EQ(initWithBase64EncodedString("aGk="), (Bytes{'h', 'i'}));
}

} // namespace ns_data_base64_test
