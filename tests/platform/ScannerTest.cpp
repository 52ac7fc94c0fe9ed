/*
 * Checks that scan locations count UTF-16 units, across matching, set scans, up-to scans and
 * clamping at the end.
 */
#include "platform/foundation/Scanner.h"

#include <gtest/gtest.h>

namespace scanner_test {

using namespace platform;

TEST(ScannerTest, ScansCountingUTF16Units) {
    Ref<Scanner> s = Scanner::scannerWithString("\xF0\x9F\x98\x80 ab--cd");
    std::string text;
    EXPECT_TRUE(s->scanString("\xF0\x9F\x98\x80", &text));
    // The four-byte UTF-8 sequence takes two units.
    EXPECT_EQ(s->scanLocation(), 2u);
    EXPECT_FALSE(s->scanString("x", &text));
    EXPECT_TRUE(s->scanCharactersFromSet(u" ", &text));
    EXPECT_TRUE(s->scanUpToString("--", &text));
    EXPECT_EQ(text, "ab");
    EXPECT_FALSE(s->scanUpToCharactersFromSet(u"-", &text));
    EXPECT_TRUE(s->scanCharactersFromSet(u"-", nullptr));
    // A missing text takes the scanner to the end.
    EXPECT_TRUE(s->scanUpToString("zz", &text));
    EXPECT_EQ(text, "cd");
    EXPECT_TRUE(s->isAtEnd());
    EXPECT_EQ(s->currentUnit(), 0);
    s->setScanLocation(100);
    // The location clamps to the length of 9 units (2, a space, then 6 for ab--cd), and substring
    // clamps the same way.
    EXPECT_EQ(s->scanLocation(), 9u);
    EXPECT_EQ(s->substring(3, 100), "ab--cd");
}

} // namespace scanner_test
