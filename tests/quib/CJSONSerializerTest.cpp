#include "ClassesUIKit/CJSONSerializer.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ClassesUIKit/CJSONDeserializer.h"
#include "ClassesUIKit/CSerializedJSONData.h"
#include "platform/foundation/Exception.h"

namespace cjson_serializer_test {

using platform::Bytes;
using platform::Value;

TEST(CJSONSerializerTest, WritesEachKindWithoutWhiteSpace) {
    struct Case {
        Value value;
        const char* json;
    };
    // Already-serialized JSON, expected to appear in the output byte for byte and unescaped.
    std::string raw = "{\"pre\":1}";
    const Case cases[] = {
        {Value(Value::Dictionary{{"k", Value("a/b")}}), "{\"k\":\"a\\/b\"}"},
        {Value(true), "true"},
        {Value(false), "false"},
        {Value(1.5), "1.5"},
        {Value(0.1), "0.1"},
        {Value(2.0), "2"},
        {Value(1e300), "1e300"},
        {Value(-2.5e-8), "-2.5e-08"},
        {Value(-7), "-7"},
        {Value(), "null"},
        {Value("\x01"
               "q\"\\\b\f\n\r\t"),
         "\"\\u0001q\\\"\\\\\\b\\f\\n\\r\\t\""},
        {Value(Value::Array{Value(1), Value("x"), Value(Value::Array{})}), "[1,\"x\",[]]"},
        {Value(Value::Dictionary{{"b", Value(1)}, {"a", Value(Value::Dictionary{})}}), "{\"b\":1,\"a\":{}}"},
        {Value(Bytes{'h', 'i'}), "\"hi\""},
        {Value(CSerializedJSONData::make(Bytes(raw.begin(), raw.end()))), "{\"pre\":1}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CJSONSerializer::serializer()->serializeObject(c.value), c.json) << c.value.description();
}

TEST(CJSONSerializerTest, WhatItWritesReadsBack) {
    // 0.30000000000000004 and -4.9e-324 need every significant digit written for the round trip to
    // compare equal.
    Value v(Value::Dictionary{{"text", Value("line\nwith \"quotes\" / \x01 and caf\xC3\xA9")},
                              {"n", Value(0.30000000000000004)},
                              {"big", Value(Value::Array{Value(1e300), Value(-4.9e-324)})},
                              {"list", Value(Value::Array{Value(true), Value()})}});
    std::optional<std::string> json = CJSONSerializer::serializer()->serializeObject(v);
    ASSERT_TRUE(json);
    Bytes bytes(json->begin(), json->end());
    platform::Ref<platform::Error> error;
    EXPECT_EQ(CJSONDeserializer::deserializer()->deserialize(&bytes, &error), v);
}

TEST(CJSONSerializerTest, UnwritableValuesRaise) {
    auto reason = [](const Value& v) {
        try {
            CJSONSerializer::serializer()->serializeObject(v);
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.name(), "NSGenericException");
            return e.reason();
        }
        return std::string("no exception");
    };
    // Unsupported types name their type in the reason, while NaN and infinity produce a different
    // "Could not serialize object" message.
    EXPECT_EQ(reason(Value(platform::Date{0})), "Cannot serialize data of type 'date'");
    EXPECT_EQ(reason(Value(platform::make<platform::Object>())),
              "Cannot serialize data of type '" +
                  std::string(platform::make<platform::Object>()->className()) + "'");
    EXPECT_EQ(reason(Value(std::nan(""))).rfind("Could not serialize object '", 0), 0u);
    EXPECT_EQ(
        reason(Value(Value::Array{Value(std::numeric_limits<double>::infinity())})).rfind("Could not", 0),
        0u);
    // Called directly, the number writer signals an unwritable value by returning an empty result
    // instead of raising.
    EXPECT_FALSE(platform::make<CJSONDataSerializer>()->serializeNumber(Value(-HUGE_VAL)));
}

} // namespace cjson_serializer_test
