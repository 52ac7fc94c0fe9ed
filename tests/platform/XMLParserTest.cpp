/*
 * Tests the event-driven XML parser by feeding it text and recording every delegate callback as
 * one line in a Recorder. Each test then compares the whole ordered event list, or counts entries
 * in it. parseText builds a new parser and recorder for each document, runs parse once, and checks
 * that the error the parser keeps is the same object the delegate was given. The tests cover
 * entity and character references, malformed input with line numbers, entities whose text must
 * never appear, nesting limits, aborting from a callback, a delegate that goes away,
 * delegate-resolved entities and broken UTF-8.
 */
#include "platform/foundation/XMLParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Strings.h"
#include "tests/support/TempSandbox.h"

namespace xml_parser_test {

using namespace platform;

// Writes each event as one line.
class Recorder : public Object, public XMLParserDelegate {
public:
    // Events in arrival order: "document", "<name k=v ...>", quoted text, "</name>", "end" and
    // "error".
    std::vector<std::string> events;
    // When an element of this name starts, the recorder records it and then calls abortParsing.
    std::string abortAt;
    // The error given to parserParseErrorOccurred, kept so the test and parseText can inspect it
    // after parse returns.
    Ref<Error> error;

    void parserDidStartDocument(XMLParser*) override { events.push_back("document"); }
    void parserDidStartElement(XMLParser* p, const std::string& name,
                               const Value::Dictionary& attrs) override {
        std::string line = "<" + name;
        for (const auto& [k, v] : attrs)
            line += " " + k + "=" + v.asString();
        events.push_back(line + ">");
        // The abort comes from inside the callback, after the start tag is recorded, so the abort
        // test expects that element but nothing after it except the error.
        if (name == abortAt) p->abortParsing();
    }
    void parserFoundCharacters(XMLParser*, const std::string& text) override {
        // Consecutive character callbacks merge into one quoted event by inserting before its
        // closing quote, so "t&amp;u" records as 't&u' however the parser splits the text; rfind
        // at position 0 only tests whether the last event starts with a quote.
        if (!events.empty() && events.back().rfind("'", 0) == 0)
            events.back().insert(events.back().size() - 1, text);
        else
            events.push_back("'" + text + "'");
    }
    void parserDidEndElement(XMLParser*, const std::string& name) override {
        events.push_back("</" + name + ">");
    }
    void parserDidEndDocument(XMLParser*) override { events.push_back("end"); }
    void parserParseErrorOccurred(XMLParser*, Error* e) override {
        events.push_back("error");
        // The Ref keeps the error after the callback returns; parseText compares it with the
        // parser's own parserError.
        error.reset(e);
    }
};

// Result of one parse: what parse returned, the recorded events, and the reported error or null.
struct Parsed {
    bool ok;
    std::vector<std::string> events;
    Ref<Error> error;
};

// Each call uses a new parser and recorder, so events and errors never carry over between
// documents or cases.
Parsed parseText(const std::string& text, const std::string& abortAt = "") {
    Ref<Recorder> r = make<Recorder>();
    r->abortAt = abortAt;
    Ref<XMLParser> p = XMLParser::make(text);
    p->setDelegate(r.get());
    bool ok = p->parse();
    // The parser's stored error and the one the delegate received must be the same object, or both
    // null when nothing failed.
    EXPECT_EQ(p->parserError(), r->error.get());
    return {ok, r->events, r->error};
}

TEST(XMLParserTest, DeliversEventsInDocumentOrder) {
    // The XML declaration gives no event; &amp;, &lt;, &gt;, &#38; and &#x41; decode to &, <, >, &
    // and A in both attributes and text; <c/> gives a start and an end; a prefixed name keeps its
    // prefix and its xmlns attribute is reported like any other; CDATA arrives as plain text.
    Parsed p = parseText("<?xml version=\"1.0\"?>\n<r a=\"1\" b=\"x &amp; &lt;y&gt; &#38;&#x41;\">"
                         "t&amp;u<c/><atom:d xmlns:atom=\"urn:a\"><![CDATA[<raw>]]></atom:d></r>");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.events,
              (std::vector<std::string>{"document", "<r a=1 b=x & <y> &A>", "'t&u'", "<c>", "</c>",
                                        "<atom:d xmlns:atom=urn:a>", "'<raw>'", "</atom:d>", "</r>", "end"}));
}

TEST(XMLParserTest, MalformedDocumentsReportOneErrorWithTheLine) {
    // Each case is a malformed document and the line its error must name: empty input, an end tag
    // that does not match on the third line, an unclosed element, a second root element and a
    // repeated attribute.
    struct Case {
        const char* text;
        int line;
    } cases[] = {
        {"", 1}, {"<a>\n<b>\n</a>", 3}, {"<a>text", 1}, {"<a></a><b/>", 1}, {"<a x='1' x='2'/>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Parsed p = parseText(c.text);
        EXPECT_FALSE(p.ok);
        ASSERT_TRUE(p.error);
        EXPECT_EQ(p.error->domain(), kXMLParserErrorDomain);
        EXPECT_EQ(p.error->userInfo()["line"].intValue(), c.line);
        EXPECT_EQ(p.error->localizedDescription().rfind("line " + std::to_string(c.line) + ": ", 0), 0u);
        // Exactly one error event and no end event: a failed parse never reports the end of the
        // document.
        EXPECT_EQ(std::count(p.events.begin(), p.events.end(), "error"), 1);
        EXPECT_EQ(std::count(p.events.begin(), p.events.end(), "end"), 0);
    }
}

TEST(XMLParserTest, EntitiesAreNeverLoaded) {
    fixtures::TempSandbox sandbox;
    // The file holds a marker that must never show up in any event.
    std::string secret = sandbox.home() + "/secret.txt";
    ASSERT_TRUE(writeFileAtomically(secret, std::string_view("SECRET")));
    // An external general entity naming the file, an external DTD, an internal entity whose text
    // "inner" must not be substituted either, and an external parameter entity; only the events
    // are checked, not whether parse succeeds.
    const std::string cases[] = {
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret + "\">]><r>&x;</r>",
        "<!DOCTYPE r SYSTEM \"file://" + secret + "\"><r>&x;</r>",
        "<!DOCTYPE r [<!ENTITY x \"inner\">]><r a=\"&x;\">&x;</r>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" + secret + "\"> %p;]><r/>",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // parseText uses the plain Recorder, which does not override
        // parserResolveExternalEntityName.
        Parsed p = parseText(text);
        for (const std::string& e : p.events) {
            EXPECT_EQ(e.find("SECRET"), std::string::npos);
            EXPECT_EQ(e.find("inner"), std::string::npos);
        }
    }
}

TEST(XMLParserTest, DeepNestingFails) {
    // Each depth up to kMaximumDepth must parse; each depth above it must fail with a message
    // containing "256". The 100000 case puts a document far past the limit through the same check.
    for (int depth : {256, 257, 100000}) {
        SCOPED_TRACE(depth);
        std::string text;
        // depth nested <a> start tags followed by as many end tags, so the innermost element sits
        // at exactly that depth.
        for (int i = 0; i < depth; ++i)
            text += "<a>";
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        Parsed p = parseText(text);
        EXPECT_EQ(p.ok, depth <= XMLParser::kMaximumDepth);
        if (depth > XMLParser::kMaximumDepth) {
            ASSERT_TRUE(p.error);
            EXPECT_NE(p.error->localizedDescription().find("256"), std::string::npos);
        }
    }
}

TEST(XMLParserTest, AReaderMayAllowOneLevelForAWrapperOfItsOwn) {
    struct Case {
        int limit, depth;
        bool ok;
    };
    // A limit L admits depth L and rejects L+1: 257 deep passes with the limit raised to 257, 258
    // fails, and a lowered limit of 10 rejects 11.
    for (const Case& c : {Case{257, 257, true}, Case{257, 258, false}, Case{10, 11, false}}) {
        SCOPED_TRACE(c.depth);
        std::string text;
        for (int i = 0; i < c.depth; ++i)
            text += "<a>";
        for (int i = 0; i < c.depth; ++i)
            text += "</a>";
        Ref<Recorder> r = make<Recorder>();
        Ref<XMLParser> p = XMLParser::make(text);
        p->setDelegate(r.get());
        p->setMaximumDepth(c.limit);
        EXPECT_EQ(p->parse(), c.ok);
        if (!c.ok) {
            ASSERT_TRUE(p->parserError());
            // Nesting failures carry their own code, so callers can tell them from other errors.
            EXPECT_EQ(p->parserError()->code(), kXMLParserNestingTooDeep);
        }
    }
}

TEST(XMLParserTest, AbortStopsEventsAndReportsFailure) {
    // Aborting at <a> means its end event, <b>, the text and the end of document never arrive,
    // even though <a/> closes itself.
    Parsed p = parseText("<r><a/><b>text</b></r>", "a");
    EXPECT_FALSE(p.ok);
    ASSERT_TRUE(p.error);
    EXPECT_EQ(p.error->code(), kXMLParserAborted);
    EXPECT_EQ(p.events, (std::vector<std::string>{"document", "<r>", "<a>", "error"}));
}

TEST(XMLParserTest, ParsesOnceAndOutlivesItsDelegate) {
    Ref<XMLParser> p = XMLParser::make(std::string_view("<r>x</r>"));
    {
        Ref<Recorder> r = make<Recorder>();
        // The recorder is released at the end of this block; the parser does not keep it alive and
        // has to clear its pointer.
        p->setDelegate(r.get());
    }
    EXPECT_EQ(p->delegate(), nullptr);
    // With no delegate the parse still succeeds; a second parse on the same parser returns false.
    EXPECT_TRUE(p->parse());
    EXPECT_FALSE(p->parse());
}

// Resolves "nbsp" to a space and "dash" to two bytes; every other name stays undefined.
class EntityResolver : public Recorder {
public:
    // Every name the parser asked about, in order, so the test can check how often it asks.
    std::vector<std::string> asked;
    std::optional<Bytes> parserResolveExternalEntityName(XMLParser*, const std::string& name,
                                                         const std::string&) override {
        asked.push_back(name);
        if (name == "nbsp") return Bytes{' '};
        // Five bytes including a zero; the expected text holds only the three bytes before the
        // zero, so the replacement must end there.
        if (name == "dash") return Bytes{0xE2, 0x80, 0x93, 0, 'x'};
        // Any other name is left undefined, which the second half of the test expects to fail the
        // document.
        return std::nullopt;
    }
};

TEST(XMLParserTest, UndeclaredEntitiesResolveThroughTheDelegateOnly) {
    Ref<EntityResolver> r = make<EntityResolver>();
    // nbsp is used three times, once in the attribute and twice in the text; amp is predefined and
    // never goes to the delegate.
    Ref<XMLParser> p = XMLParser::make(std::string_view("<a t=\"&nbsp;&amp;\">1&nbsp;2&dash;3&nbsp;</a>"));
    p->setDelegate(r.get());
    EXPECT_TRUE(p->parse());
    EXPECT_EQ(r->events, (std::vector<std::string>{"document", "<a t= &>",
                                                   "'1 2\xE2\x80\x93"
                                                   "3 '",
                                                   "</a>", "end"}));
    // Each name is asked once, so later uses of nbsp reuse the first answer.
    EXPECT_EQ(r->asked, (std::vector<std::string>{"nbsp", "dash"}));

    Ref<EntityResolver> undefined = make<EntityResolver>();
    Ref<XMLParser> q = XMLParser::make(std::string_view("<a>x&zz;y</a>"));
    q->setDelegate(undefined.get());
    // An entity the delegate cannot resolve fails the parse after the document start, with the
    // error as the last event.
    EXPECT_FALSE(q->parse());
    EXPECT_EQ(undefined->events.front(), "document");
    EXPECT_EQ(undefined->events.back(), "error");
}

// The event parser reads a length, not up to a terminator, and checks every sequence itself: a cut or
// false one fails the document with one error, and no text handed over holds it.
TEST(XMLParserTest, CutOrFalseUTF8FailsTheDocument) {
    // Seven endings, each an incomplete or invalid UTF-8 sequence. Each is tried with and without
    // an XML declaration ending in CRLF, and either at the very end of the input or followed by
    // the closing tags, giving 28 documents.
    const char* endings[] = {"\xDF", "\xE2\x82", "\xF0\x9F\x98", "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xFF"};
    for (const char* prefix : {"", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"}) {
        for (const char* ending : endings) {
            for (bool cutAtTheEnd : {true, false}) {
                std::string text =
                    std::string(prefix) + "<r>\r\n<a>&amp;x" + ending + (cutAtTheEnd ? "" : "</a></r>");
                SCOPED_TRACE(testing::PrintToString(text));
                Parsed p = parseText(text);
                EXPECT_FALSE(p.ok);
                EXPECT_EQ(std::count(p.events.begin(), p.events.end(), "error"), 1);
                EXPECT_EQ(std::count(p.events.begin(), p.events.end(), "end"), 0);
                // No event, including text collected before the failure, may hold invalid UTF-8.
                for (const std::string& e : p.events)
                    EXPECT_TRUE(isValidUtf8(e)) << testing::PrintToString(e);
            }
        }
    }
}

} // namespace xml_parser_test
