#include "ClassesUIKit/LoadString.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"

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

} // namespace load_string_test
