#include "platform/foundation/PercentEncoding.h"

#include <gtest/gtest.h>

namespace percent_encoding_test {

using platform::MalformedEscapes;
using platform::percentDecode;
using platform::percentEncode;
using platform::PercentEncodingSet;

TEST(PercentEncodingTest, EachCallersSetKeepsItsOwnCharacters) {
    const std::string sample = "aZ09-._~ *!'();:@&=+$,/?#[]%\"<>\\^`{|}\x7f\xc3\xa9";
    struct Case {
        const char* name;
        PercentEncodingSet set;
        std::string encoded;
    } cases[] = {
        // OAuth signatures, query texts, store links: RFC 3986 unreserved only.
        {"unreserved", platform::kURLUnreservedCharacters,
         "aZ09-._~%20%2A%21%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%23%5B%5D%25%22%3C%3E%5C%5E%60%7B%7C%7D%7F%"
         "C3%"
         "A9"},
        // The web view's form submission: "*" kept, "~" escaped, a space as "+".
        {"form", platform::kFormCharacters,
         "aZ09-._%7E+*%21%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%23%5B%5D%25%22%3C%3E%5C%5E%60%7B%7C%7D%7F%"
         "C3%"
         "A9"},
        // A URL's own text: reserved characters stay, "%" and the rest are escaped.
        {"url", platform::kURLCharacters,
         "aZ09-._~%20*!'();:@&=+$,/?#[]%25%22%3C%3E%5C%5E%60%7B%7C%7D%7F%C3%A9"},
        {"url without & and =", platform::kURLCharacters.without("&="),
         "aZ09-._~%20*!'();:@%26%3D+$,/?#[]%25%22%3C%3E%5C%5E%60%7B%7C%7D%7F%C3%A9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string encoded = percentEncode(sample, c.set);
        EXPECT_EQ(encoded, c.encoded);
        if (!c.set.spaceAsPlus()) {
            EXPECT_EQ(percentDecode(encoded, MalformedEscapes::Refuse), sample);
        }
    }
    EXPECT_EQ(percentEncode(std::string_view("\0\xff", 2), platform::kURLUnreservedCharacters), "%00%FF");
}

TEST(PercentEncodingTest, BrokenEscapesAreRefusedOrKeptAsTheCallerAsks) {
    struct Case {
        const char* text;
        std::optional<std::string> refused; // Refuse
        std::string kept;                   // Keep
    } cases[] = {
        {"a%20b%2fc%2F", "a b/c/", "a b/c/"},
        {"%e2%82%ac", "\xe2\x82\xac", "\xe2\x82\xac"},
        // File names of textures: a "%" that starts no escape is part of the name.
        {"/tex/100%.pvr", std::nullopt, "/tex/100%.pvr"},
        {"/tex/a%2", std::nullopt, "/tex/a%2"},
        {"%", std::nullopt, "%"},
        {"%G1%41", std::nullopt, "%G1A"},
        {"%%41", std::nullopt, "%A"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(percentDecode(c.text, MalformedEscapes::Refuse), c.refused);
        EXPECT_EQ(percentDecode(c.text, MalformedEscapes::Keep), c.kept);
    }
    // Escaped bytes past ASCII count as broken when asked; written ones do not.
    EXPECT_EQ(percentDecode("\xc3\xa9%41", MalformedEscapes::Refuse, true), "\xc3\xa9"
                                                                            "A");
    EXPECT_EQ(percentDecode("%C3%A9", MalformedEscapes::Refuse, true), std::nullopt);
    EXPECT_EQ(percentDecode("%C3%41", MalformedEscapes::Keep, true), "%C3A");
}

} // namespace percent_encoding_test
