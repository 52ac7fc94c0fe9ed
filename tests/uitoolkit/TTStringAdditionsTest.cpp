/*
 * Tests string helpers: the MD5 hex digest of a string or bytes, version comparison, query-string
 * parsing and building with percent escapes, blank tests, and HTML tag stripping with named
 * entities. Entity names come from a shared table that is created on first use. Tests that touch
 * the table release it at the end, so no later test finds it already built.
 */
#include "uitoolkit/network/TTStringAdditions.h"

#include <gtest/gtest.h>

#include "uitoolkit/network/TTEntityTables.h"

namespace tt_string_additions_test {

// The string and byte overloads give the same digest, for empty input and for a URL spelled out
// byte by byte.
TEST(TTStringAdditionsTest, Md5HashIsLowerCaseHexOfTheUtf8Bytes) {
    EXPECT_EQ(md5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hash(platform::Bytes{}), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hash("http://example.com/a"),
              md5Hash(platform::Bytes{'h', 't', 't', 'p', ':', '/', '/', 'e', 'x', 'a',
                                      'm', 'p', 'l', 'e', '.', 'c', 'o', 'm', '/', 'a'}));
}

// An alpha sorts before its release, and alpha numbers compare as numbers (a2 < a10). "1.10" sorts
// below "1.9". Only the first alpha piece counts, so "1.0a7a1" and "1.0a7a9" are equal.
TEST(TTStringAdditionsTest, VersionsCompareByFirstPieceThenAlpha) {
    struct Case {
        const char *a, *b;
        int order;
    } cases[] = {
        {"1.0a3", "1.0", -1}, {"1.0", "1.0a3", 1},   {"1.0a2", "1.0a10", -1}, {"1.10", "1.9", -1},
        {"1.0", "1.0", 0},    {"1.0a4", "1.0a4", 0}, {"2.0a1", "1.0", 1},     {"1.0a7a1", "1.0a7a9", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(versionStringCompare(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

// Pairs split on "&" or ";", and empty pieces are skipped. A piece without exactly one "=" is
// dropped, such as "c" and "x=1=2". Keys and values are percent-decoded, and a pair with an escape
// that fails to decode is dropped. When a key repeats, the later value wins.
TEST(TTStringAdditionsTest, QueryParsingTakesOnlyWellFormedPairs) {
    struct Case {
        const char* query;
        platform::Value::Dictionary expected;
    } cases[] = {
        {"a=1&b=2;c", {{"a", "1"}, {"b", "2"}}},
        {"x=1=2", {}},
        {"&&;a=%41%20b;;&", {{"a", "A b"}}},
        {"bad=%zz&good=1", {{"good", "1"}}},
        {"%e9=1", {}},
        {"k=1&k=2", {{"k", "2"}}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(queryDictionaryUsingEncoding(c.query), c.expected) << c.query;
}

// The new fields are joined with "?", or with "&" when the URL already has a query. "=", "?", "&"
// and space are escaped, "~._-" stay as they are, and other bytes become upper-case %XX.
TEST(TTStringAdditionsTest, QueryBuildingEscapesKeysAndValues) {
    struct Case {
        const char* url;
        platform::Value::Dictionary query;
        const char* expected;
    } cases[] = {
        {"http://h/p", {{"q", "a=b?"}}, "http://h/p?q=a%3Db%3F"},
        {"http://h/p?x=1", {{"v", "a&b"}}, "http://h/p?x=1&v=a%26b"},
        {"http://h/p", {{"a b", "~._-"}, {"n", "\xc3\xa9"}}, "http://h/p?a%20b=~._-&n=%C3%A9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stringByAddingQueryDictionary(c.url, c.query), c.expected);
    // What is built parses back to the same fields: a value cannot forge another field.
    platform::Value::Dictionary fields{{"v", "a&b=c;d"}, {"w", "%"}};
    std::string url = stringByAddingQueryDictionary("http://h/p", fields);
    EXPECT_EQ(queryDictionaryUsingEncoding(url.substr(url.find('?') + 1)), fields);
}

// isEmptyOrWhitespace is false once a line break appears. isWhitespaceAndNewlines also accepts
// "\r", "\n" and the two-byte UTF-8 character in the fourth case.
TEST(TTStringAdditionsTest, BlankTestsTellWhitespaceFromNewlines) {
    struct Case {
        const char* text;
        bool emptyOrWhitespace, whitespaceAndNewlines;
    } cases[] = {
        {"", true, true},      {" \t ", true, true}, {"\n", false, true}, {" \r\n\xc2\xa0", false, true},
        {" x ", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isEmptyOrWhitespace(c.text), c.emptyOrWhitespace) << c.text;
        EXPECT_EQ(isWhitespaceAndNewlines(c.text), c.whitespaceAndNewlines) << c.text;
    }
}

// Tags are removed and their text kept. An unclosed "<" drops everything after it, and an unknown
// entity drops the rest of the string.
TEST(TTStringAdditionsTest, RemovingTagsKeepsTextAndResolvesEntities) {
    struct Case {
        const char *markup, *text;
    } cases[] = {
        {"Fish &amp; <b>chips</b>", "Fish & chips"},
        {"a&nbsp;b", "a b"},
        {"&eacute;t&eacute; &copy; &lt;3", "\xc3\xa9t\xc3\xa9 \xc2\xa9 <3"},
        {"kept <b>then broken", "kept then broken"},
        {"before <unclosed and after", "before "},
        {"plain", "plain"},
        {"a&zz;b", "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stringByRemovingHTMLTags(c.markup), c.text) << c.markup;
    TTEntityTables::releaseSharedInstance();
}

// The table maps 100 entity names to their UTF-8 bytes, with "shy" absent. sharedInstance returns
// the same object until releaseSharedInstance is called.
TEST(TTStringAdditionsTest, EntityTableHoldsTheHundredNames) {
    const auto& table = TTEntityTables::sharedInstance()->iso88591();
    EXPECT_EQ(table.size(), 100u);
    EXPECT_EQ(table.at("nbsp"), platform::Bytes{' '});
    EXPECT_EQ(table.at("quot"), platform::Bytes{'"'});
    EXPECT_EQ(table.at("times"), (platform::Bytes{0xC3, 0x97}));
    EXPECT_EQ(table.at("yuml"), (platform::Bytes{0xC3, 0xBF}));
    EXPECT_EQ(table.at("iexcl"), (platform::Bytes{0xC2, 0xA1}));
    EXPECT_FALSE(table.count("shy"));
    EXPECT_EQ(TTEntityTables::sharedInstance(), TTEntityTables::sharedInstance());
    TTEntityTables::releaseSharedInstance();
}

} // namespace tt_string_additions_test
