/*
 * Tests how URL text is split into parts, how malformed text is rejected and how relative
 * references resolve against a base. It also covers percent escaping in both directions and the
 * decoded path components. Each table-driven loop traces its input, so a failing case names
 * itself.
 */
#include "platform/foundation/URL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace url_test {

using namespace platform;

TEST(URLTest, SplitsItsParts) {
    // The specifier is the text after the scheme's colon. The host comes back lowercased and
    // without IPv6 brackets, while absoluteString keeps the input as given, and port is -1 when
    // none is written.
    struct Case {
        const char* text;
        const char *scheme, *host;
        int port;
        const char *path, *query, *specifier;
    } cases[] = {
        {"http://h:8080/p?q=1", "http", "h", 8080, "/p", "q=1", "//h:8080/p?q=1"},
        {"fbconnect:cancel", "fbconnect", "", -1, "cancel", "", "cancel"},
        {"fbconnect://success?auth_token=T", "fbconnect", "success", -1, "", "auth_token=T",
         "//success?auth_token=T"},
        {"HTTPS://User@Example.COM/a%20b#top", "https", "example.com", -1, "/a%20b", "",
         "//User@Example.COM/a%20b#top"},
        {"http://[::1]:99/", "http", "::1", 99, "/", "", "//[::1]:99/"},
        {"/rel/path?x", "", "", -1, "/rel/path", "x", "/rel/path?x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Ref<URL> u = URL::make(c.text);
        ASSERT_TRUE(u);
        EXPECT_EQ(u->absoluteString(), c.text);
        EXPECT_EQ(u->scheme(), c.scheme);
        EXPECT_EQ(u->host(), c.host);
        EXPECT_EQ(u->port(), c.port);
        EXPECT_EQ(u->path(), c.path);
        EXPECT_EQ(u->query(), c.query);
        EXPECT_EQ(u->resourceSpecifier(), c.specifier);
    }
    // A trailing question mark with nothing after it still counts as a query.
    EXPECT_TRUE(URL::make("http://h/?")->hasQuery());
    EXPECT_FALSE(URL::make("http://h/")->hasQuery());
}

// make returns null for an unclosed bracket, a port that is not a number or is out of range, a
// space, a bad or truncated escape, raw non-ASCII bytes, a second '#', and unescaped angle or
// square brackets.
TEST(URLTest, TextThatIsNoURLGivesNull) {
    for (const char* text :
         {"http://[", "http://[::1", "http://h:port/", "http://h:99999/", "a b", "http://h/%zz",
          "http://h/%4", "http://h/\xC3\xA9", "http://h/a#b#c", "http://h/<x>", "http://h/[1]"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(URL::make(text));
    }
}

TEST(URLTest, ResolvesRelativeReferences) {
    // The base has path segments, parameters and a query, so the cases cover dot-segment removal,
    // query replacement, fragment appending and an empty reference that yields the base.
    Ref<URL> base = URL::make("http://a/b/c/d;p?q");
    ASSERT_TRUE(base);
    struct Case {
        const char *ref, *expected;
    } cases[] = {
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q#s"},
        {"", "http://a/b/c/d;p?q"},
        {"../g", "http://a/b/g"},
        {"../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"g/../h", "http://a/b/c/h"},
        {"fbconnect:cancel", "fbconnect:cancel"},
        {"https://x/y/../z", "https://x/z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        Ref<URL> u = URL::make(c.ref, base.get());
        ASSERT_TRUE(u);
        EXPECT_EQ(u->absoluteString(), c.expected);
    }
    // A base with an empty path gains a slash before the merged segment.
    EXPECT_EQ(URL::make("p", URL::make("http://h:81").get())->absoluteString(), "http://h:81/p");
    // A base without a scheme cannot resolve anything, so the result is null.
    EXPECT_FALSE(URL::make("g", URL::make("/rel").get()));
}

TEST(URLTest, EscapesAndUnescapesUTF8) {
    // By default, delimiters and unreserved marks pass through, while space, percent, non-ASCII
    // bytes, the quote, angle brackets, braces, bar, backslash, caret and backquote are escaped.
    EXPECT_EQ(addPercentEscapes("a b%c/?:@&=+$,#[]!~\xC3\xA9\"<>{}|\\^`"),
              "a%20b%25c/?:@&=+$,#[]!~%C3%A9%22%3C%3E%7B%7D%7C%5C%5E%60");
    // The second argument lists more characters to escape, here the delimiters inside a query
    // value.
    EXPECT_EQ(addPercentEscapes("k=v&w;x/y?z:@$+{}<>,", ";/?:@&=$+{}<>,"),
              "k%3Dv%26w%3Bx%2Fy%3Fz%3A%40%24%2B%7B%7D%3C%3E%2C");
    const std::string text = "fbconnect://success?auth_token=T&x=\xC3\xA9 %";
    EXPECT_EQ(removePercentEscapes(addPercentEscapes(text)), text);

    // UTF-8 mode rejects decoded bytes that are not valid UTF-8. ASCII mode also rejects any
    // decoded byte above 0x7F. Both reject a percent sign that is not followed by two hex digits.
    struct Case {
        const char* text;
        std::optional<std::string> utf8, ascii;
    } cases[] = {
        {"a%20b%2fc", "a b/c", "a b/c"},
        {"%C3%A9", "\xC3\xA9", std::nullopt},
        {"%C3", std::nullopt, std::nullopt},
        {"100%", std::nullopt, std::nullopt},
        {"%g0", std::nullopt, std::nullopt},
        {"%EF%BF%BD", "\xEF\xBF\xBD", std::nullopt},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(removePercentEscapes(c.text), c.utf8);
        EXPECT_EQ(removePercentEscapes(c.text, EscapeEncoding::ASCII), c.ascii);
    }
}

TEST(URLTest, PathComponentsAreDecodedWithTheLeadingSlash) {
    // The leading slash is its own component and empty segments are dropped. Query and fragment
    // are excluded, and a component that does not decode stays escaped.
    struct Case {
        const char* text;
        std::vector<std::string> components;
    } cases[] = {
        {"tt://photos/17", {"/", "17"}},
        {"tt://photos", {}},
        {"tt://photos/", {"/"}},
        {"tt://h/a//b/", {"/", "a", "b"}},
        {"tt://h/a%2Fb%20c/%C3%A9?x=%2F#f", {"/", "a/b c", "\xC3\xA9"}},
        {"tt://h/%FF", {"/", "%FF"}},
        {"a/b", {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Ref<URL> u = URL::make(c.text);
        ASSERT_TRUE(u);
        EXPECT_EQ(u->pathComponents(), c.components);
    }
}

} // namespace url_test
