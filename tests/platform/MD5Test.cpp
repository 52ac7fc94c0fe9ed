/*
 * Checks md5Hex against fixed digests, in upper case when its second argument is true and lower
 * case by default, and checks that md5 hashes exactly the bytes and length it is given.
 */
#include "platform/crypto/MD5.h"

#include <gtest/gtest.h>

namespace md5_test {

using namespace platform;

TEST(MD5Test, KnownDigestsInBothCases) {
    struct Case {
        const char* text;
        const char* upper;
    };
    const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(md5Hex(c.text, true), c.upper) << c.text;
        std::string lower = c.upper;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(md5Hex(c.text), lower) << c.text;
    }
}

TEST(MD5Test, DigestsBytesIncludingZeros) {
    const char bytes[] = {'a', '\0', 'b'};
    // Three bytes with a zero in the middle differ from "a" alone, so the zero byte does not end
    // the input.
    EXPECT_NE(md5(bytes, 3), md5("a"));
    EXPECT_EQ(md5(bytes, 3), md5(std::string_view(bytes, 3)));
}

} // namespace md5_test
