/*
 * Tests the parser that turns XHTML or plain text into a list of styled nodes, comparing a text
 * dump of the resulting tree with expected strings. `parseXHTML` sets line-break and URL detection
 * from a case and dumps the root node; plain-text cases call parseText directly. The cases cover
 * tags and the node kinds they become, entities, image sizes, automatic links, malformed input, a
 * nesting limit and the entity lookup hook. Each test purges the shared URL caches before and
 * after it runs and captures the log.
 */
#include "uitoolkit/style/TTStyledTextParser.h"

#include <gtest/gtest.h>

#include "tests/support/TempSandbox.h"
#include "tests/uitoolkit/StyledTextDump.h"
#include "platform/foundation/Log.h"
#include "uitoolkit/network/TTURLCache.h"

namespace tt_styled_text_parser_test {

struct ParseCase {
    const char* input;
    bool lineBreaks;
    bool urls;
    // In the expected dump, quoted strings are text nodes, `name[...]` is an element with its
    // children, `(...)` holds a link URL or an image source and size, and `.k` is a class name.
    const char* nodes;
};

std::string parseXHTML(const ParseCase& c) {
    auto parser = platform::make<TTStyledTextParser>();
    parser->setParseLineBreaks(c.lineBreaks);
    parser->setParseURLs(c.urls);
    parser->parseXHTML(c.input);
    return dumpStyledNodes(parser->rootNode());
}

class TTStyledTextParserTest : public ::testing::Test {
protected:
    void SetUp() override { TTURLCache::purgeSharedCaches(); }
    void TearDown() override { TTURLCache::purgeSharedCaches(); }
    fixtures::TempSandbox sandbox;
    platform::LogCapture log;
};

TEST_F(TTStyledTextParserTest, Markup) {
    // Only http links are detected, in any letter case, and only with URL parsing on. Nested links
    // are kept. Negative, not-a-number or huge image sizes become 0, and "7.5px" becomes 7. A u
    // element is dropped but its text kept, p becomes div, and span and div keep their class while
    // b loses it.
    const ParseCase cases[] = {
        {"a <b>bold</b> c", false, false, "\"a \" b[\"bold\"] \" c\""},
        {"see HTTP://a.b c", false, true, "\"see \" link(HTTP://a.b)[\"HTTP://a.b\"] \" c\""},
        {"ftp://a.b www.c.d", false, true, "\"ftp://a.b www.c.d\""},
        {"http://a.b", false, false, "\"http://a.b\""},
        {"one\ntwo", true, false, "\"one\" br \"two\""},
        {"one\n", true, false, "\"one\" br"},
        {"x&nbsp;y&amp;&lt;&gt;&quot;", false, false, "\"x y&<>\"\""},
        {"<img src=\"bundle://i.png\" width=\"20\"/>", false, false, "img(bundle://i.png 20x0)"},
        {"<img src=\"u\" width=\"-3\" height=\"nan\"/><img src=\"v\" width=\"7.5px\" height=\"1e99\"/>",
         false, false, "img(u 0x0) img(v 7x0)"},
        {"<a href=\"http://x/\">go http://y/ now</a>", false, true,
         "link(http://x/)[\"go \" link(http://y/)[\"http://y/\"] \" now\"]"},
        {"<b>x<u>y</u>z</b>w", false, false, "b[\"x\" \"y\" \"z\"] \"w\""},
        {"<SPAN class=\"k\">s</SPAN><p>p</p><div class=\"d\">d</div><i>i</i><br/>", false, false,
         "span.k[\"s\"] div[\"p\"] div.d[\"d\"] i[\"i\"] br"},
        {"<button href=\"u\">B</button>", false, false, "button(u)[\"B\"]"},
        {"<b class=\"no\">x</b>", false, false, "b[\"x\"]"},
        {"", false, false, ""},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(parseXHTML(c), c.nodes) << c.input;
}

TEST_F(TTStyledTextParserTest, MalformedMarkupKeepsWhatWasBuilt) {
    // Parsing stops at the first error and keeps the nodes built so far. An unclosed br takes the
    // following text as its child, a bare & ends the parse after the space, an unknown entity ends
    // it before the entity, and a DOCTYPE with an external identifier leaves nothing.
    const ParseCase cases[] = {
        {"a<br>b", false, false, "\"a\" br[\"b\"]"},
        {"<b>x</b> & y", false, false, "b[\"x\"] \" \""},
        {"<i>x</b>", false, false, "i[\"x\"]"},
        {"ok&zz;more", false, false, "\"ok\""},
        {"<!DOCTYPE x SYSTEM \"file:///etc/passwd\">a", false, false, ""},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(parseXHTML(c), c.nodes) << c.input;
}

TEST_F(TTStyledTextParserTest, NestingBeyondTheLimitEndsTheParse) {
    struct Case {
        int nesting;
        int elementsKept;
        bool textKept;
    };
    // Walks first children down the chain of spans: 256 levels keep the text, while any deeper
    // nesting stops at 256 elements and loses the text.
    for (const Case& c : {Case{256, 256, true}, Case{257, 256, false}, Case{300, 256, false}}) {
        std::string html;
        for (int i = 0; i < c.nesting; ++i)
            html += "<span>";
        html += "deep";
        for (int i = 0; i < c.nesting; ++i)
            html += "</span>";
        auto parser = platform::make<TTStyledTextParser>();
        parser->parseXHTML(html);
        int elements = 0;
        TTStyledNode* node = parser->rootNode();
        while (auto* element = dynamic_cast<TTStyledElement*>(node)) {
            ++elements;
            node = element->firstChild();
        }
        EXPECT_EQ(elements, c.elementsKept) << c.nesting;
        EXPECT_EQ(node != nullptr, c.textKept) << c.nesting;
    }
}

TEST_F(TTStyledTextParserTest, PlainText) {
    // \r\n, a lone \r and the three-byte separator in the third case each give one br, and \n\n
    // gives two. With line breaks on, URLs are linked even though URL parsing is off. A tab does
    // not end a URL, and markup characters stay literal text.
    const ParseCase cases[] = {
        {"a\r\nb", true, false, "\"a\" br \"b\""},
        {"a\rb\n\nc", true, false, "\"a\" br \"b\" br br \"c\""},
        {"a\xE2\x80\xA8"
         "b",
         true, false, "\"a\" br \"b\""},
        {"go http://h/ x\nhttp://k", true, false,
         "\"go \" link(http://h/)[\"http://h/\"] \" x\" br "
         "link(http://k)[\"http://k\"]"},
        {"a <b> http://h/\tx", false, true, "\"a <b> \" link(http://h/\tx)[\"http://h/\tx\"]"},
        {"a\nb", false, false, "\"a\nb\""},
    };
    for (const ParseCase& c : cases) {
        auto parser = platform::make<TTStyledTextParser>();
        parser->setParseLineBreaks(c.lineBreaks);
        parser->setParseURLs(c.urls);
        parser->parseText(c.input);
        EXPECT_EQ(dumpStyledNodes(parser->rootNode()), c.nodes) << c.input;
    }
}

TEST_F(TTStyledTextParserTest, EntityHookAnswersTheTable) {
    auto parser = platform::make<TTStyledTextParser>();
    // A table entry answers its bytes and an unknown name answers nullopt; nbsp resolves to a
    // plain space, which matches the &nbsp; Markup case.
    EXPECT_EQ(parser->parserResolveExternalEntityName(nullptr, "nbsp", ""), platform::Bytes{' '});
    EXPECT_EQ(parser->parserResolveExternalEntityName(nullptr, "eacute", ""), std::nullopt);
}

} // namespace tt_styled_text_parser_test
