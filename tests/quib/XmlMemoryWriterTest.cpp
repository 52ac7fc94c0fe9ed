/*
 * Tests for XmlMemoryWriter, which builds XML text in memory and returns it from Close. Element
 * values and attribute values are escaped. Attributes queued with PushAttribute attach to the next
 * start tag only. Nested elements are indented one tab per level. Close ends any open elements and
 * can be called more than once. Calling it out of order raises platform::AssertionFailure.
 */
#include "ClassesUIKit/XmlMemoryWriter.h"

#include <gtest/gtest.h>

#include "platform/foundation/Exception.h"

namespace xml_memory_writer_test {

using platform::make;
using platform::Ref;

TEST(XmlMemoryWriterTest, ValuesAreEscapedBetweenTheTags) {
    Ref<XmlMemoryWriter> w = make<XmlMemoryWriter>();
    // All five of < & ' " > are escaped, including the apostrophes and quotes, which element text
    // would not strictly need.
    w->WriteElement("v", "a<b & c''d \"q\" >");
    // A null value and an empty string both give an empty element pair, never a self-closing tag.
    w->WriteElement("none", nullptr);
    w->WriteElement("empty", "");
    EXPECT_EQ(w->Close(), "<v>a&lt;b &amp; c&apos;&apos;d &quot;q&quot; &gt;</v>\n"
                          "<none></none>\n"
                          "<empty></empty>\n");
}

TEST(XmlMemoryWriterTest, NumberForms) {
    Ref<XmlMemoryWriter> w = make<XmlMemoryWriter>();
    // Bools are written capitalised as True/False, not as 1/0 or lowercase.
    w->WriteElementBoolValue("b", true);
    w->WriteElementBoolValue("b", false);
    // The most negative int is written as -2147483647 - 1 because the literal 2147483648 would not
    // fit in int before negation.
    w->WriteElementIntValue("i", -2147483647 - 1);
    // 2^53 + 1 cannot be held exactly by a double, so the exact text shows the long long path
    // never passes through double.
    w->WriteElementLongLongValue("l", 9007199254740993LL);
    // The float 0.1f is expected as "0.1" rather than its widened double digits, and 1.0 as "1"
    // with no trailing ".0".
    w->WriteElementFloatValue("f", 0.1f);
    w->WriteElementDoubleValue("d", 0.1);
    w->WriteElementDoubleValue("d", 1.0);
    EXPECT_EQ(w->Close(), "<b>True</b>\n<b>False</b>\n<i>-2147483648</i>\n<l>9007199254740993</l>\n"
                          "<f>0.1</f>\n<d>0.1</d>\n<d>1</d>\n");
}

TEST(XmlMemoryWriterTest, AttributesLandOnTheNextStartTag) {
    Ref<XmlMemoryWriter> w = make<XmlMemoryWriter>();
    // A pushed attribute with an empty name is dropped.
    w->PushAttribute("", "ignored");
    w->PushAttribute("Method", "A&B");
    // A null attribute value gives an empty quoted value.
    w->PushAttribute("Empty", nullptr);
    w->WriteStartElement("Call");
    // This attribute is pushed after Call has opened, so it lands on e and not on Call, and plain
    // gets none.
    w->PushAttribute("k", std::string("\"v\""));
    w->WriteElement("e", "x");
    w->WriteElement("plain", "y");
    EXPECT_EQ(w->Close(), "<Call Method=\"A&amp;B\" Empty=\"\">\n"
                          "\t<e k=\"&quot;v&quot;\">x</e>\n"
                          "\t<plain>y</plain>\n"
                          "</Call>\n");
}

TEST(XmlMemoryWriterTest, CloseEndsOpenElementsAtTheirDepths) {
    Ref<XmlMemoryWriter> w = make<XmlMemoryWriter>();
    w->WriteStartElement("a");
    w->WriteStartElement("b");
    // Raw text is copied as is, with no escaping and no indentation.
    w->WriteRaw("raw<text>\n");
    EXPECT_EQ(w->Close(), "<a>\n\t<b>\nraw<text>\n\t</b>\n</a>\n");
    // A second Close returns the same text; it does not end the elements again.
    EXPECT_EQ(w->Close(), "<a>\n\t<b>\nraw<text>\n\t</b>\n</a>\n");
}

TEST(XmlMemoryWriterTest, MisuseIsAnAssertion) {
    Ref<XmlMemoryWriter> w = make<XmlMemoryWriter>();
    // Ending an element when none is open throws.
    EXPECT_THROW(w->WriteEndElement(), platform::AssertionFailure);
    w->Close();
    // After Close, any further write throws.
    EXPECT_THROW(w->WriteStartElement("late"), platform::AssertionFailure);
}

} // namespace xml_memory_writer_test
