/*
 * Tests reading and writing property lists in XML and binary form. It covers round trips that keep
 * every value type and dictionary key order, the reference date used on disk, hand-written XML,
 * and files in the sandbox. Failing input in either direction yields a null value or empty bytes
 * plus a log line, which each test checks through LogCapture. Text that holds a NUL or is not
 * valid UTF-8 is refused both when read and when written.
 */
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "tests/support/Fixtures.h"

namespace property_list_test {

using namespace platform;

// Builds a dictionary holding every writable type, with keys inserted out of alphabetical order
// ("zulu" before "alpha", frames from f20 down to f01), so a round trip that sorted keys would
// show up in expectSameKeysInOrder.
Value everyType(double dateSeconds) {
    Value::Dictionary frames;
    for (int i = 20; i > 0; --i)
        frames.set(format("f%02d.png", i), Value::Dictionary{{"frame", "{{0,0},{8,8}}"}});
    return Value::Dictionary{
        {"zulu", "first key, not sorted"},
        {"alpha", -9000000000},
        {"real", 0.1},
        {"flag", false},
        {"bytes", Bytes{0, 0xFF, 0x10}},
        {"when", Date{dateSeconds}},
        {"text", "h\xC3\xA9llo <&> \xF0\x9F\x98\x80"},
        {"list", Value::Array{1, "two", Value::Array{}, Value::Dictionary{}}},
        {"frames", std::move(frames)},
    };
}

// Compares key lists in insertion order, at the top level and in the nested frames dictionary,
// beyond what value equality checks.
void expectSameKeysInOrder(const Value& a, const Value& b) {
    EXPECT_EQ(a.asDictionary().keys(), b.asDictionary().keys());
    EXPECT_EQ(a["frames"].asDictionary().keys(), b["frames"].asDictionary().keys());
}

TEST(PropertyListTest, XmlRoundTripKeepsTypesAndOrder) {
    Value v = everyType(1767225600); // XML dates have whole seconds
    Bytes xml = writePropertyList(v, PropertyListFormat::XML);
    ASSERT_FALSE(xml.empty());
    EXPECT_NE(std::string(xml.begin(), xml.end()).find("<key>zulu</key>"), std::string::npos);
    Value back = readPropertyList(xml);
    EXPECT_EQ(back, v) << back.description();
    expectSameKeysInOrder(back, v);
}

TEST(PropertyListTest, BinaryRoundTripKeepsTypesOrderAndFractionalDates) {
    // The quarter second is expected to survive only in the binary form; the XML test passes a
    // whole number.
    Value v = everyType(1767225600.25);
    Bytes bin = writePropertyList(v, PropertyListFormat::Binary);
    ASSERT_GE(bin.size(), 8u);
    // Binary output starts with the eight-byte "bplist00" header, read only after the size check
    // so begin() + 8 stays in range.
    EXPECT_EQ(std::string(bin.begin(), bin.begin() + 8), "bplist00");
    Value back = readPropertyList(bin);
    EXPECT_EQ(back, v) << back.description();
    expectSameKeysInOrder(back, v);
}

TEST(PropertyListTest, DatesUseTheReferenceDateOnDisk) {
    std::string xml = fixtures::xmlPropertyList("<dict><key>d</key><date>2001-01-01T00:01:40Z</date></dict>");
    Value v = readPropertyList(Bytes(xml.begin(), xml.end()));
    // The stored date is 100 seconds past 2001-01-01T00:00:00Z, and dateValue reports
    // kReferenceDateOffset + 100, so that offset places the reference date on the value's own time
    // scale.
    EXPECT_DOUBLE_EQ(v["d"].dateValue(), kReferenceDateOffset + 100);
}

TEST(PropertyListTest, HandWrittenXmlWithMarkAndCommentsReads) {
    // The UTF-8 byte order mark and an XML comment before the root must be skipped; keys keep
    // their written order, "b" then "a".
    std::string xml = "\xEF\xBB\xBF" + fixtures::xmlPropertyList("<!-- frames --><dict><key>b</key><true/>"
                                                                 "<key>a</key><data>AAEC</data></dict>");
    Value v = readPropertyList(Bytes(xml.begin(), xml.end()));
    EXPECT_EQ(v, Value(Value::Dictionary{{"b", true}, {"a", Bytes{0, 1, 2}}})) << v.description();
    EXPECT_EQ(v.asDictionary().keys(), (std::vector<std::string>{"b", "a"}));
}

TEST(PropertyListTest, MalformedInputAnswersNullAndLogs) {
    // A valid binary list whose bytes are cut or altered in the cases below.
    Bytes good = writePropertyList(Value::Array{1, "two", 3.0}, PropertyListFormat::Binary);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each case breaks a different stage: no data, no header, XML cut at 120 characters or never
    // closed, a bare binary header, a binary list missing its last five bytes, and one whose last
    // byte is replaced.
    std::vector<Case> cases = {
        {"empty", ""},
        {"text", "just some words"},
        {"truncated xml", fixtures::xmlPropertyList("<dict><key>a</key><integer>1</integer>").substr(0, 120)},
        {"unclosed xml", "<?xml version=\"1.0\"?><plist><dict><key>a</key><string>x</string>"},
        {"binary header only", "bplist00"},
        {"binary truncated", std::string(good.begin(), good.begin() + static_cast<long>(good.size()) - 5)},
        {"binary bad trailer", std::string(good.begin(), good.end() - 1) + "\xFF"},
    };
    for (const Case& c : cases) {
        LogCapture logs;
        // The name passed here follows "PropertyList: " in the log line, so each case can find its
        // own message.
        Value v = readPropertyList(c.bytes.data(), c.bytes.size(), c.name);
        EXPECT_TRUE(v.isNull()) << c.name << ": " << v.description();
        EXPECT_TRUE(logs.contains(std::string("PropertyList: ") + c.name)) << c.name;
    }
}

TEST(PropertyListTest, WritingNullOrObjectsFailsAndLogs) {
    struct Thing : Object {};
    LogCapture logs;
    // A null nested inside an array is refused, and the log names the enclosing dictionary key.
    EXPECT_TRUE(writePropertyList(Value::Dictionary{{"a", Value::Array{1, Value()}}}, PropertyListFormat::XML)
                    .empty());
    EXPECT_TRUE(logs.contains("cannot write a null value under \"a\""));
    // An Object wrapped in a Value has no property list form, so binary writing returns empty
    // bytes too.
    EXPECT_TRUE(writePropertyList(Value(make<Thing>()), PropertyListFormat::Binary).empty());
    EXPECT_TRUE(logs.contains("cannot write an object"));
}

TEST(PropertyListTest, FilesAreWrittenAndReadBack) {
    std::string path = stringByAppendingPathComponent(Sandbox::documents(), "nested/settings.plist");
    Value v = Value::Dictionary{{"volume", 0.5}, {"name", "park"}};
    ASSERT_TRUE(writePropertyListFile(path, v, PropertyListFormat::Binary));
    EXPECT_EQ(readPropertyListFile(path), v);

    LogCapture logs;
    // A missing file yields null and a "cannot read" log line.
    EXPECT_TRUE(readPropertyListFile(path + ".missing").isNull());
    EXPECT_TRUE(logs.contains("cannot read"));
}

TEST(PropertyListTest, TextThatCouldNotBeWrittenBackIsRefused) {
    using fixtures::binaryPropertyListEntry;
    const Bytes key = {0x51, 'k'};
    // Confirms the fixture builds a readable one-entry dictionary under key "k", so failures below
    // come from the chosen bytes alone.
    ASSERT_EQ(readPropertyList(binaryPropertyListEntry(key, {0x09})), Value(Value::Dictionary{{"k", true}}));
    // A surrogate pair is one character.
    EXPECT_EQ(readPropertyList(binaryPropertyListEntry(key, {0x62, 0xD8, 0x3D, 0xDE, 0x00})),
              Value(Value::Dictionary{{"k", "\xF0\x9F\x98\x80"}}));
    std::string xmlKey = fixtures::xmlPropertyList("<dict><key>\xFF</key><true/></dict>");
    std::string xmlNul = fixtures::xmlPropertyList("<dict><key>k</key><string>a b</string></dict>");
    // Overwrites the space in "a b" with a NUL byte inside the XML string element.
    xmlNul[xmlNul.find("a b") + 1] = '\0';
    struct Case {
        const char* name;
        Bytes bytes;
        const char* logged;
    };
    // Each case holds one bad key or value. The log must carry the case name and the reason text,
    // except for the last case, whose empty reason only requires the name.
    const Case cases[] = {
        // Once an abort inside the library's dictionary walk.
        {"UTF-16 key with a NUL", binaryPropertyListEntry({0x63, 0, 0xE9, 0, 0, 0, 'b'}, {0x09}),
         "holds a NUL"},
        {"ASCII key with a NUL", binaryPropertyListEntry({0x53, 'a', 0, 'b'}, {0x09}), "holds a NUL"},
        {"string with a NUL", binaryPropertyListEntry(key, {0x53, 'x', 0, 'y'}), "holds a NUL"},
        {"XML with a NUL", Bytes(xmlNul.begin(), xmlNul.end()), "holds a NUL"},
        {"key not UTF-8", binaryPropertyListEntry({0x52, 'a', 0xFF}, {0x09}), "a key that is not UTF-8"},
        {"string not UTF-8", binaryPropertyListEntry(key, {0x52, 0xC3, '('}), "a string that is not UTF-8"},
        {"UTF-16 lone surrogate", binaryPropertyListEntry(key, {0x62, 'a' >> 8, 'a', 0xD8, 0x01}),
         "unpaired"},
        {"UTF-16 reversed pair", binaryPropertyListEntry(key, {0x62, 0xDC, 0x00, 0xD8, 0x00}), "unpaired"},
        {"XML key not UTF-8", Bytes(xmlKey.begin(), xmlKey.end()), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        Value v = readPropertyList(c.bytes, c.name);
        EXPECT_TRUE(v.isNull()) << v.description();
        EXPECT_TRUE(logs.contains(std::string("PropertyList: ") + c.name));
        EXPECT_TRUE(logs.contains(c.logged));
    }
}

TEST(PropertyListTest, WritingTextThatCouldNotBeReadBackFailsAndLogs) {
    // Each value puts a NUL, a stray 0xFF byte or a lead byte with no continuation into a key or a
    // string.
    const Value values[] = {
        Value::Dictionary{{"k", std::string("a\0b", 3)}}, // once cut at the NUL
        Value::Dictionary{{std::string("a\0b", 3), 1}},
        Value::Dictionary{{"\xFF", 1}},
        Value::Array{"\xC3"},
    };
    for (const Value& v : values) {
        // Both formats must refuse each value, with the same log text.
        for (PropertyListFormat format : {PropertyListFormat::XML, PropertyListFormat::Binary}) {
            LogCapture logs;
            EXPECT_TRUE(writePropertyList(v, format).empty()) << v.description();
            EXPECT_TRUE(logs.contains("not UTF-8 text or holds a NUL"));
        }
    }
    // The replacement character itself is text like any other.
    Value replacement = Value::Dictionary{{"\xEF\xBF\xBD", "\xEF\xBF\xBD"}};
    EXPECT_EQ(readPropertyList(writePropertyList(replacement, PropertyListFormat::Binary)), replacement);
}

} // namespace property_list_test
