/*
 * Tests scanner helpers that read, peek at and back up over single characters and read C and C++
 * comments, with positions counted in UTF-16 units over UTF-8 text.
 */
#include "ClassesUIKit/NSScanner_Extensions.h"

#include <gtest/gtest.h>

#include "ClassesUIKit/NSCharacterSet_Extensions.h"
#include "platform/foundation/Exception.h"

namespace ns_scanner_extensions_test {

using platform::Ref;
using platform::Scanner;

TEST(NSScanner_ExtensionsTest, StepsAndBacktracking) {
    // é is one unit, the emoji two and z one, so z starts at 3 and the end is at 4.
    Ref<Scanner> s = Scanner::scannerWithString("\xC3\xA9\xF0\x9F\x98\x80z");
    EXPECT_EQ(currentCharacter(s.get()), u'\u00E9');
    EXPECT_EQ(scanCharacter(s.get()), u'\u00E9');
    EXPECT_FALSE(scanCharacter(s.get(), u'z'));
    s->setScanLocation(3); // past the surrogate pair: counts are UTF-16 units
    EXPECT_TRUE(scanCharacter(s.get(), u'z'));
    EXPECT_TRUE(s->isAtEnd());
    EXPECT_EQ(scanCharacter(s.get()), 0);
    // Backing up 4 from the end reaches position 0; one step more throws.
    backtrack(s.get(), 4);
    EXPECT_EQ(remainingString(s.get()), "\xC3\xA9\xF0\x9F\x98\x80z");
    try {
        backtrack(s.get(), 1);
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.reason(), "Backtracked too far.");
    }
}

TEST(NSScanner_ExtensionsTest, Comments) {
    Ref<Scanner> s = Scanner::scannerWithString("//one\xE2\x80\xA9\n/*two*/ /* three /* four */");
    std::string comment;
    // The C++ comment ends at U+2029, which is one of the line breaks checked below, not at the
    // newline after it.
    EXPECT_TRUE(scanCPlusPlusStyleComment(s.get(), &comment));
    EXPECT_EQ(comment, "one");
    EXPECT_TRUE(scanCStyleComment(s.get(), &comment));
    EXPECT_EQ(comment, "two");
    // At the space no comment starts, so false comes back without a throw. The comment after it,
    // with a second opener inside, throws, and so does one that is never closed.
    EXPECT_FALSE(scanCStyleComment(s.get(), &comment));
    s->setScanLocation(s->scanLocation() + 1);
    EXPECT_THROW(scanCStyleComment(s.get(), &comment), platform::Exception);
    Ref<Scanner> open = Scanner::scannerWithString("/* never");
    EXPECT_THROW(scanCStyleComment(open.get(), &comment), platform::Exception);
    EXPECT_EQ(linebreaksCharacterSet(), std::u16string_view(u"\n\f\r\u0085\u2028\u2029"));
}

} // namespace ns_scanner_extensions_test
