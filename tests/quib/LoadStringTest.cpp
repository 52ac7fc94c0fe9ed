#include "ClassesUIKit/LoadString.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

namespace load_string_test {

// The tree as text: element names, their texts, nesting in brackets.
std::string shape(const TiXmlNode* node) {
    std::string out;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlElement* e = child->ToElement()) {
            out += e->Value();
            out += "[" + shape(e) + "]";
        } else if (const TiXmlText* t = child->ToText()) {
            out += "'" + std::string(t->Value()) + "'";
        }
    }
    return out;
}

TEST(LoadStringTest, LineEndsBecomeLineFeeds) {
    const char* lf = "<Zorvex>\n<ErrCode> 0 </ErrCode>\n<Note>a\nb</Note>\n</Zorvex>\n";
    const char* crlf = "<Zorvex>\r\n<ErrCode> 0 </ErrCode>\r\n<Note>a\r\nb</Note>\r\n</Zorvex>\r\n";
    const char* cr = "<Zorvex>\r<ErrCode> 0 </ErrCode>\r<Note>a\rb</Note>\r</Zorvex>\r";
    TiXmlDocument expected, a, b;
    ASSERT_TRUE(LoadString(expected, lf));
    ASSERT_TRUE(LoadString(a, crlf));
    ASSERT_TRUE(LoadString(b, cr));
    EXPECT_EQ(shape(&a), shape(&expected));
    EXPECT_EQ(shape(&b), shape(&expected));
    // TinyXML condenses white space: blanks around a text go, a line end inside one is one blank.
    TiXmlHandle h(&expected);
    EXPECT_STREQ(h.FirstChild("Zorvex").FirstChild("ErrCode").Element()->GetText(), "0");
    EXPECT_STREQ(h.FirstChild("Zorvex").FirstChild("Note").Element()->GetText(), "a b");
}

TEST(LoadStringTest, SeveralTopLevelElementsAreReadable) {
    TiXmlDocument doc;
    ASSERT_TRUE(
        LoadString(doc, "<Zorvex><ErrCode>0</ErrCode></Zorvex><MetricsUrl>http://m/Index.ashx</MetricsUrl>"));
    TiXmlHandle h(&doc);
    EXPECT_STREQ(h.FirstChild("MetricsUrl").Element()->GetText(), "http://m/Index.ashx");
    EXPECT_STREQ(h.FirstChild("Zorvex").FirstChild("ErrCode").Element()->GetText(), "0");
}

TEST(LoadStringTest, NullAndEmptyAreRefusedOnStandardOutput) {
    TiXmlDocument doc;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadString(doc, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: xml string is NULL");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadString(doc, ""));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: xml string is empty");
}

TEST(LoadStringTest, MalformedTextIsAnError) {
    TiXmlDocument doc;
    EXPECT_FALSE(LoadString(doc, "<a><b></a>"));
    EXPECT_TRUE(LoadString(doc, "<a/>"));
}

TEST(LoadStringTest, DeepOrHugeTextsAreRefusedBeforeParsing) {
    platform::LogCapture logs;
    TiXmlDocument doc;
    std::string unclosed;
    for (int i = 0; i < 1000000; ++i)
        unclosed += "<a>";
    EXPECT_FALSE(LoadString(doc, unclosed.c_str()));
    EXPECT_TRUE(logs.contains("nested deeper than 256"));

    std::string huge = "<a>" + std::string(5u << 20, 'x') + "</a>";
    EXPECT_FALSE(LoadString(doc, huge.c_str()));
    EXPECT_TRUE(logs.contains("refused an XML text of"));

    // Exactly at the limit is still read; markup that only looks deep is not counted.
    std::string deep, close;
    for (int i = 0; i < 256; ++i) {
        deep += "<a x='<b>'>";
        close += "</a>";
    }
    deep += "<!-- <c><c><c> --><![CDATA[<d><d>]]><e/>";
    EXPECT_TRUE(LoadString(doc, (deep + close).c_str()));
    EXPECT_FALSE(LoadString(doc, ("<z>" + deep + close + "</z>").c_str()));
}

const std::string kReplacement = "\xEF\xBF\xBD";

std::string repeat(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// Endings whose every byte starts no whole UTF-8 sequence: cut sequences of each lead byte class, bytes
// that never start one, and false forms.
const char* const kBadEndings[] = {
    "\xDF",             // two-byte lead, cut
    "\xE2",             // three-byte lead, cut after one
    "\xE2\x82",         // ... after two
    "\xF0",             // four-byte lead, cut after one
    "\xF0\x9F\x98",     // ... after three
    "\xF4\x8F",         // the last plane's lead, cut
    "\x80",             // a continuation byte alone
    "\xC0",             // never a lead byte
    "\xFF",             // never in UTF-8
    "\xE0\x80\xAF",     // overlong "/"
    "\xED\xA0\x80",     // a surrogate
    "\xF4\x90\x80\x80", // past U+10FFFF
};

TEST(LoadStringTest, CutAndFalseUTF8IsReplacedBeforeTheLibrarySeesIt) {
    const std::string prefixes[] = {
        "",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n",
        "<?xml version=\"1.0\"?>",
    };
    for (const std::string& prefix : prefixes) {
        for (const char* ending : kBadEndings) {
            SCOPED_TRACE(prefix + ending);
            const std::string body = "<Zorvex>\r\n<ErrCode>0</ErrCode>\r\n<Note>&amp;x";
            std::string raw = prefix + body + ending;
            std::string expected = prefix + body;
            for (std::size_t at; (at = expected.find("\r\n")) != std::string::npos;)
                expected.replace(at, 2, "\n");
            expected += repeat(kReplacement, std::strlen(ending));

            std::string handed = XmlTextForParsing(raw.c_str(), raw.size());
            // The text, then zero bytes that no step over a character can pass.
            ASSERT_EQ(handed, expected + std::string(kXmlTextPadding - 1, '\0'));
            EXPECT_TRUE(platform::isValidUtf8(handed));

            for (TiXmlEncoding encoding : {TIXML_ENCODING_UNKNOWN, TIXML_ENCODING_UTF8}) {
                platform::LogCapture logs;
                TiXmlDocument doc;
                LoadString(doc, raw.c_str(), encoding); // the element stays open: an error, read safely
                EXPECT_TRUE(logs.contains("LoadString: bytes that are not UTF-8 replaced by U+FFFD: " +
                                          std::to_string(std::strlen(ending))));
            }
        }
    }
}

TEST(LoadStringTest, WholeCharactersPassAndAFalseOneInsideATextBecomesTheReplacement) {
    platform::LogCapture logs;
    // U+FFFD itself is a whole character, not a replacement.
    const std::string whole = "<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD</a>";
    EXPECT_EQ(XmlTextForParsing(whole.c_str(), whole.size()), whole + std::string(kXmlTextPadding - 1, '\0'));
    TiXmlDocument doc;
    ASSERT_TRUE(LoadString(doc, ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + whole).c_str()));
    EXPECT_STREQ(doc.FirstChildElement("a")->GetText(), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD");
    EXPECT_FALSE(logs.contains("not UTF-8"));

    // A cut sequence before markup would have swallowed the "<" of the closing tag.
    for (TiXmlEncoding encoding : {TIXML_ENCODING_UNKNOWN, TIXML_ENCODING_UTF8}) {
        ASSERT_TRUE(LoadString(doc, "<Zorvex><Note>a\xDF</Note><ErrCode>0</ErrCode></Zorvex>", encoding));
        TiXmlHandle h(&doc);
        EXPECT_EQ(std::string(h.FirstChild("Zorvex").FirstChild("Note").Element()->GetText()),
                  "a" + kReplacement);
        EXPECT_STREQ(h.FirstChild("Zorvex").FirstChild("ErrCode").Element()->GetText(), "0");
    }
    EXPECT_TRUE(logs.contains("LoadString: bytes that are not UTF-8 replaced by U+FFFD: 1"));
}

} // namespace load_string_test
