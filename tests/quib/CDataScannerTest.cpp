/*
 * Checks a scanner that keeps one read position over a byte buffer. Each scan call starts at that
 * position and moves it forward only when it succeeds. The tests drive a single scanner through a
 * fixed chain of calls, so each expectation depends on where the previous call stopped. The
 * comment helpers are free functions that take the scanner by raw pointer and raise a platform
 * exception on a comment that is never closed.
 */
#include "ClassesUIKit/CDataScanner.h"

#include <gtest/gtest.h>

#include "ClassesUIKit/CDataScanner_Extensions.h"
#include "platform/foundation/Exception.h"

namespace c_data_scanner_test {

using platform::Bytes;
using platform::Ref;

// Copies the string's bytes, with no terminator, so the scanner's end is the string's end.
Ref<CDataScanner> scanner(const std::string& text) {
    return CDataScanner::scannerWithData(Bytes(text.begin(), text.end()));
}

TEST(CDataScannerTest, ScanningOperations) {
    // The six leading bytes are all whitespace, so skipping them leaves the location at 6, on the
    // 'k'.
    Ref<CDataScanner> s = scanner(" \t\v\f\r\nkey = 12.5e1x; rest");
    s->skipWhitespace();
    EXPECT_EQ(s->scanLocation(), 6u);
    std::string text;
    EXPECT_TRUE(s->scanUpToCharactersFromSet(" =", &text));
    EXPECT_EQ(text, "key");
    // The current byte is already the space, so nothing is scanned and the call reports failure.
    EXPECT_FALSE(s->scanUpToCharactersFromSet(" ", &text));
    // Both spaces and the '=' lie in the set, so the whole run " = " is taken and the scan stops
    // at '1'.
    EXPECT_TRUE(s->scanCharactersFromSet(" =", &text));
    EXPECT_EQ(text, " = ");
    double number = 0;
    // "12.5e1" is 12.5 times 10, which is 125; the 'x' is no number character, so the scan stops
    // on it.
    EXPECT_TRUE(s->scanNumber(&number));
    EXPECT_EQ(number, 125.0);
    EXPECT_EQ(s->currentCharacter(), 'x');
    EXPECT_FALSE(s->scanNumber(&number));
    // A search that finds nothing consumes nothing, so the position stays on 'x'.
    EXPECT_FALSE(s->scanUpToString("missing", &text));
    EXPECT_EQ(s->currentCharacter(), 'x');
    EXPECT_TRUE(s->scanUpToString("rest", &text));
    EXPECT_EQ(text, "x; ");
    EXPECT_TRUE(s->scanUTF8String("re", &text));
    // A partial match of "sx" against "st" fails without moving, and a null output pointer is
    // accepted.
    EXPECT_FALSE(s->scanString("sx", nullptr));
    EXPECT_EQ(s->remainingString(), "st");
    EXPECT_EQ(s->scanCharacter(), 's');
    EXPECT_TRUE(s->scanCharacter('t'));
    EXPECT_TRUE(s->isAtEnd());
    // At the end there is no character: every test fails.
    EXPECT_EQ(s->currentCharacter(), -1);
    EXPECT_EQ(s->scanCharacter(), -1);
    EXPECT_FALSE(s->scanCharacter('t'));
    EXPECT_EQ(s->doubleCharacters(), "0123456789eE-.");
}

TEST(CDataScannerTest, CommentScanning) {
    Ref<CDataScanner> s = scanner("// line one\r\n\nnext /* block */ /* open");
    std::string comment;
    EXPECT_TRUE(scanCPlusPlusStyleComment(s.get(), &comment));
    EXPECT_EQ(comment, " line one");
    EXPECT_EQ(s->currentCharacter(), 'n');
    // After the line comment the scanner sits on 'n', which does not open a comment, so this
    // returns false.
    EXPECT_FALSE(scanCStyleComment(s.get(), &comment));
    s->scanString("next ", nullptr);
    EXPECT_TRUE(scanCStyleComment(s.get(), &comment));
    EXPECT_EQ(comment, " block ");
    s->skipWhitespace();
    try {
        scanCStyleComment(s.get(), &comment);
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.reason(), "Started to scan a C style comment but it wasn't terminated.");
    }
    Ref<CDataScanner> nested = scanner("/* a /* b */");
    EXPECT_THROW(scanCStyleComment(nested.get(), &comment), platform::Exception);
    // The three bytes after 'x' are the UTF-8 form of U+2028, which ends a line comment as a
    // newline would.
    Ref<CDataScanner> unicodeBreak = scanner("//x\xE2\x80\xA8y");
    EXPECT_TRUE(scanCPlusPlusStyleComment(unicodeBreak.get(), &comment));
    EXPECT_EQ(comment, "x");
    EXPECT_EQ(unicodeBreak->remainingString(), "y");
}

} // namespace c_data_scanner_test
