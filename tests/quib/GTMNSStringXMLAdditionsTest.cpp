#include "ClassesUIKit/GTMNSStringXMLAdditions.h"

#include <gtest/gtest.h>

namespace gtm_ns_string_xml_additions_test {

TEST(GTMNSStringXMLAdditionsTest, SanitizingAndEscaping) {
    struct Case {
        std::string text, escaped, sanitized;
    };
    const Case cases[] = {
        {"", "", ""},
        {"plain", "plain", "plain"},
        {"<&'\">", "&lt;&amp;&apos;&quot;&gt;", "<&'\">"},
        {"a\x01z", "az", "az"},
        {"tab\tlf\ncr\r", "tab\tlf\ncr\r", "tab\tlf\ncr\r"},
        // U+1F600 (a surrogate pair in UTF-16): both units go.
        {"x\xF0\x9F\x98\x80y", "xy", "xy"},
        // A lone surrogate (U+D800 in three bytes) and bytes that are no UTF-8.
        {"x\xED\xA0\x80y", "xy", "xy"},
        {"x\xFFy\xC3", "xy", "xy"},
        // Kept: the basic plane up to U+FFFD; removed: U+FFFE and U+FFFF.
        {"\xC3\xA9\xEF\xBF\xBD", "\xC3\xA9\xEF\xBF\xBD", "\xC3\xA9\xEF\xBF\xBD"},
        {"a\xEF\xBF\xBE\xEF\xBF\xBF", "a", "a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gtm_stringBySanitizingAndEscapingForXML(c.text), c.escaped) << c.text;
        EXPECT_EQ(gtm_stringBySanitizingToXMLSpec(c.text), c.sanitized) << c.text;
    }
}

TEST(GTMNSStringXMLAdditionsTest, CharacterClasses) {
    struct Case {
        std::uint32_t unit;
        int cls;
    };
    const Case cases[] = {{'"', 0},      {'&', 1},     {'\'', 2},    {'<', 3},      {'>', 4},
                          {'\t', 99},    {0x1F, 100},  {0x20, 99},   {0xD7FF, 99},  {0xD800, 100},
                          {0xDFFF, 100}, {0xE000, 99}, {0xFFFD, 99}, {0xFFFE, 100}, {0xFFFF, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyXmlCharacter(c.unit), c.cls) << std::hex << c.unit;
}

} // namespace gtm_ns_string_xml_additions_test
