/*
 * Checks the JSON reader, which turns bytes into an optional Value and reports failure through an
 * error out-parameter. The error carries a domain and a negative code that tells which construct
 * failed. The reader reads one leading value and ignores any text after it. The typed entry points
 * require their opening bracket at byte 0. Nested input is limited to kJSONMaximumDepth levels. A
 * failed scan on the underlying CJSONScanner leaves its position unchanged.
 */
#include "ClassesUIKit/CJSONDeserializer.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "ClassesUIKit/CJSONScanner.h"
#include "ClassesUIKit/NSDictionary_JSONExtensions.h"

namespace cjson_deserializer_test {

using platform::Bytes;
using platform::Error;
using platform::Ref;
using platform::Value;

// Copies the text's bytes with no terminator, matching what the reader receives from real data.
Bytes bytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Holds both outputs of one read, so a test can check that exactly one of them is set.
struct Outcome {
    std::optional<Value> value;
    Ref<Error> error;
};

// Uses a fresh deserializer for each call, so no error or state carries over between cases.
Outcome read(const std::string& text) {
    Outcome o;
    Bytes data = bytes(text);
    o.value = CJSONDeserializer::deserializer()->deserialize(&data, &o.error);
    return o;
}

TEST(CJSONDeserializerTest, ReadsNestedValues) {
    Outcome o = read("{\"a\": [1, 2.5, true, null], \"b\": \"x\\u0041\"}");
    ASSERT_FALSE(o.error);
    ASSERT_TRUE(o.value);
    const Value& v = *o.value;
    ASSERT_TRUE(v.isDictionary());
    // The keys come back in the order they appear in the text.
    EXPECT_EQ(v.asDictionary().keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(v["a"], Value(Value::Array{Value(1.0), Value(2.5), Value(true), Value()}));
    EXPECT_EQ(v["b"], Value("xA"));
}

TEST(CJSONDeserializerTest, ScalarsKeywordsAndNothing) {
    struct Case {
        const char* text;
        std::optional<Value> value;
    };
    // "1-2" yields 1 and "[1] trailing" yields [1], both without an error, because only the first
    // value is read. "[1,2,]" shows that a comma before ']' is accepted.
    const Case cases[] = {
        {"  \"s\"", Value("s")},
        {"-12.5e1", Value(-125.0)},
        {"1e+5", Value(100000.0)},
        {"1-2", Value(1.0)},
        {"true", Value(true)},
        {"false", Value(false)},
        {"null", Value()},
        {"xyz", std::nullopt},
        {"tru", std::nullopt},
        {".", std::nullopt},
        {"[1,2,]", Value(Value::Array{Value(1.0), Value(2.0)})},
        {"[1] trailing", Value(Value::Array{Value(1.0)})},
        // A later equal key replaces the earlier value; a member of nothing removes its key.
        {"{\"k\":1,\"k\":2}", Value(Value::Dictionary{{"k", Value(2.0)}})},
        {"{\"k\":1,\"j\":2,\"k\":}", Value(Value::Dictionary{{"j", Value(2.0)}})},
        {"\"tab\tkept\"", Value("tab\tkept")},
        {"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", Value("\"\\/\b\f\n\r\t")},
    };
    for (const Case& c : cases) {
        Outcome o = read(c.text);
        EXPECT_FALSE(o.error) << c.text;
        EXPECT_EQ(o.value, c.value) << c.text;
    }
}

TEST(CJSONDeserializerTest, ExponentsMayBeSigned) {
    struct Case {
        const char* text;
        Value value;
    };
    const Case cases[] = {
        {"1e+5", Value(100000.0)},
        {"1E+5", Value(100000.0)},
        {"-2.5e-3", Value(-2.5e-3)},
        {"1.5e+300", Value(1.5e300)},
        {"1e+400", Value(HUGE_VAL)},
        {"[2E+3,-1e+0]", Value(Value::Array{Value(2000.0), Value(-1.0)})},
        {"{\"a\":1.5e+300,\"b\":7e-1}", Value(Value::Dictionary{{"a", Value(1.5e300)}, {"b", Value(0.7)}})},
    };
    for (const Case& c : cases) {
        Outcome o = read(c.text);
        EXPECT_FALSE(o.error) << c.text;
        EXPECT_EQ(o.value, c.value) << c.text;
    }
    // A sign with no digit after it, or before the number, is no part of a number.
    struct Failure {
        const char* text;
        int code;
    };
    // A bare sign inside an array fails as an element (-8) or as an unclosed array (-9). Inside a
    // dictionary the same fault is a bad value (-5).
    const Failure failures[] = {{"[1e+]", -9}, {"[1e+ 5]", -9}, {"[+1]", -8}, {"{\"a\":1E+}", -5}};
    for (const Failure& f : failures) {
        Outcome o = read(f.text);
        EXPECT_FALSE(o.value) << f.text;
        ASSERT_TRUE(o.error) << f.text;
        EXPECT_EQ(o.error->code(), f.code) << f.text;
    }
}

TEST(CJSONDeserializerTest, ErrorsCarryTheirCodesAndTexts) {
    struct Case {
        std::string text;
        int code;
    };
    // Codes seen here: -2 is a bad key, -3 a missing ':', -5 a bad value or unclosed dictionary,
    // -8 a missing array element, and -9 a missing ']'. -11 covers strings that are unopened or
    // unterminated, -12 a bad hex digit, -13 an unknown escape, and -14 a bad number. -4 is a
    // nested array failure inside a dictionary.
    const std::vector<Case> cases = {
        {"[1 2]", -9},       {"{\"a\" 1}", -3},
        {"\"\\q\"", -13},    {"\"\\u12G4\"", -12},
        {"'single'", -11},   {"[", -8},
        {"[1", -9},          {"[1,", -8},
        {"[,1]", -8},        {"{", -2},
        {"{\"a\"", -3},      {"{\"a\":", -5},
        {"{\"a\":1", -5},    {"{\"a\":1 \"b\":2}", -5},
        {"{1:2}", -2},       {"\"open", -11},
        {"\"open\\", -11},   {"\"\\u12", -11},
        {"-e", -14},         {"-e", -14},
        {"-.", -14},         {"[-]", -8},
        {"{\"k\":[1,}", -4},
    };
    for (const Case& c : cases) {
        Outcome o = read(c.text);
        EXPECT_FALSE(o.value) << c.text;
        ASSERT_TRUE(o.error) << c.text;
        EXPECT_EQ(o.error->domain(), kJSONScannerErrorDomain) << c.text;
        EXPECT_EQ(o.error->code(), c.code) << c.text;
    }
    EXPECT_EQ(read("[1 2]").error->localizedDescription(),
              "Could not scan array. Array not terminated by a ']' character.");
    EXPECT_EQ(read("{\"a\" 1}").error->localizedDescription(),
              "Could not scan dictionary. Key was not terminated with a ':' character.");
    EXPECT_EQ(read("'x'").error->localizedDescription(),
              "Could not scan string constant. String not started by a '\"' character.");
    EXPECT_EQ(read("\"\\q\"").error->localizedDescription(),
              "Could not scan string constant. Unknown escape code.");
    EXPECT_EQ(read("-").error->localizedDescription(), "Could not scan number constant.");
}

TEST(CJSONDeserializerTest, TheTypedReadersWantTheirOpeningByteFirst) {
    Bytes spacedObject = bytes(" {\"a\":1}"), spacedArray = bytes(" [1]");
    Ref<Error> error;
    Ref<CJSONDeserializer> reader = CJSONDeserializer::deserializer();
    // Leading whitespace fails these typed readers with code -1 or -7. The general reader skips
    // the same whitespace and succeeds.
    EXPECT_FALSE(reader->deserializeAsDictionary(&spacedObject, &error));
    EXPECT_EQ(error->code(), -1);
    EXPECT_EQ(error->localizedDescription(),
              "Could not scan dictionary. Dictionary that does not start with '{' character.");
    EXPECT_FALSE(reader->deserializeAsArray(&spacedArray, &error));
    EXPECT_EQ(error->code(), -7);
    EXPECT_EQ(error->localizedDescription(), "Could not scan array. Array not started by a '[' character.");
    EXPECT_TRUE(reader->deserialize(&spacedObject, &error));
    // A successful read clears an error left over from an earlier failed call.
    EXPECT_FALSE(error);
    EXPECT_TRUE(reader->deserialize(&spacedArray, &error));

    Bytes object = bytes("{\"a\":1}");
    EXPECT_EQ(reader->deserializeAsDictionary(&object, &error), Value(Value::Dictionary{{"a", Value(1.0)}}));
}

TEST(CJSONDeserializerTest, AbsentOrEmptyDataIsItsOwnError) {
    Ref<Error> error;
    Bytes empty;
    // Null and empty input fail in the deserializer's own domain, not the scanner's, with an empty
    // description.
    const Bytes* inputs[] = {nullptr, &empty};
    for (const Bytes* data : inputs) {
        EXPECT_FALSE(CJSONDeserializer::deserializer()->deserialize(data, &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), kJSONDeserializerErrorDomain);
        EXPECT_EQ(error->code(), -1);
        EXPECT_EQ(error->localizedDescription(), "");
    }
}

TEST(CJSONDeserializerTest, UnicodeInputAndEscapes) {
    struct Case {
        Bytes data;
        Value value;
    };
    // The zero bytes around each ASCII character show the reader recognising UTF-16 and UTF-32 of
    // either byte order without a byte-order mark.
    const Case cases[] = {
        {Bytes{0x5B, 0, 0x31, 0, 0x5D, 0}, Value(Value::Array{Value(1.0)})},                   // UTF-16LE
        {Bytes{0, 0x5B, 0, 0x31, 0, 0x5D}, Value(Value::Array{Value(1.0)})},                   // UTF-16BE
        {Bytes{0, 0, 0, 0x5B, 0, 0, 0, 0x31, 0, 0, 0, 0x5D}, Value(Value::Array{Value(1.0)})}, // UTF-32BE
        {Bytes{0x5B, 0, 0, 0, 0x31, 0, 0, 0, 0x5D, 0, 0, 0}, Value(Value::Array{Value(1.0)})}, // UTF-32LE
        // A pair of escapes is one character; a lone surrogate and bytes that are no UTF-8 are U+FFFD.
        {bytes("\"\\uD83D\\uDE00\""), Value("\xF0\x9F\x98\x80")},
        {bytes("\"a\\uD83Db\""), Value("a\xEF\xBF\xBD"
                                       "b")},
        {bytes("\"\\uDE00\\u00e9\""), Value("\xEF\xBF\xBD\xC3\xA9")},
        {bytes("\"\\uD83D\""), Value("\xEF\xBF\xBD")},
        {bytes("\"a\xFF"
               "b\""),
         Value("a\xEF\xBF\xBD"
               "b")},
        {bytes("\"caf\xC3\xA9\""), Value("caf\xC3\xA9")},
    };
    for (const Case& c : cases) {
        Ref<Error> error;
        // Goes through the dictionary extension, which accepts any top-level value here, arrays
        // included.
        std::optional<Value> v = dictionaryWithJSONData(&c.data, &error);
        EXPECT_FALSE(error) << c.value.description();
        EXPECT_EQ(v, c.value) << c.value.description();
    }
}

TEST(CJSONDeserializerTest, DeepNestingFailsWithoutRecursingFurther) {
    // Both inputs are 100000 levels deep with nothing closed. They fail with the array-element and
    // nested-value codes rather than exhausting the stack.
    Outcome arrays = read(std::string(100000, '['));
    ASSERT_TRUE(arrays.error);
    EXPECT_EQ(arrays.error->code(), -8);
    std::string objects;
    for (int i = 0; i < 100000; ++i)
        objects += "{\"a\":";
    Outcome dictionaries = read(objects);
    ASSERT_TRUE(dictionaries.error);
    EXPECT_EQ(dictionaries.error->code(), -4);

    // Up to the limit it reads, closed or not closed as the text says.
    std::string deep = std::string(kJSONMaximumDepth, '[') + std::string(kJSONMaximumDepth, ']');
    EXPECT_TRUE(read(deep).value);
    // One more level than the limit is refused with -8, even though the brackets are balanced.
    EXPECT_EQ(read("[" + deep + "]").error->code(), -8);
}

TEST(CJSONDeserializerTest, AFailedConstructLeavesTheScannerWhereItBegan) {
    // Offsets: the '[' is at 2 and the '"' is at 6.
    Bytes data = bytes("  [1, \"open");
    Ref<CJSONScanner> scanner = CJSONScanner::scannerWithData(data);
    scanner->skipWhitespace();
    platform::Value v;
    Ref<Error> error;
    EXPECT_FALSE(scanner->scanJSONArray(&v, &error));
    // The array scan ran into the unterminated string but still restored the position to its '['.
    EXPECT_EQ(scanner->scanLocation(), 2u);
    std::string s;
    scanner->setScanLocation(6);
    EXPECT_FALSE(scanner->scanJSONStringConstant(&s, &error));
    EXPECT_EQ(scanner->scanLocation(), 6u);
}

} // namespace cjson_deserializer_test
