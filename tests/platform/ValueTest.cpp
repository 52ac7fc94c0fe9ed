/*
 * Checks the dynamic Value type. Its typed readers either convert a scalar or hand back the
 * caller's fallback. Deep subscripting answers null instead of failing, and dictionaries keep
 * insertion order. Equality is strict on types, and mutation grows a null value into a container
 * but refuses other types with a log line. Table-driven tests run each row under SCOPED_TRACE with
 * the value's description, so a failing row names itself.
 */
#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

namespace value_test {

using namespace platform;

// An empty Object subclass, so that an object reference can be wrapped in a Value.
struct Thing : Object {};

TEST(ValueTest, TypedAccessorsConvertOrAnswerTheFallback) {
    // Each row gives a value and what boolValue, integerValue, doubleValue and stringValue must
    // answer for it; an answer equal to the fallback means the value is not readable as that type.
    // "  42abc" skips leading blanks and stops at the first non-digit, giving 42. "-3.5e1" gives
    // -3 as an integer but -35 as a double. ".5" reads false like its integer 0, while "YES" reads
    // true with no integer at all. Bytes, dates, arrays and objects answer every fallback,
    // stringValue included.
    struct Case {
        Value v;
        bool b;
        int64_t i;
        double d;
        std::string s;
    };
    // Fallbacks used below: bool true, integer -1, double -1, string "?".
    std::vector<Case> cases = {
        {Value(), true, -1, -1, "?"},
        {Value(true), true, 1, 1, "1"},
        {Value(false), false, 0, 0, "0"},
        {Value(7), true, 7, 7, "7"},
        {Value(-2.75), true, -2, -2.75, "-2.75"},
        {Value(1e300), true, INT64_MAX, 1e300, "1e+300"},
        {Value("  42abc"), true, 42, 42, "  42abc"},
        {Value("-3.5e1"), true, -3, -35, "-3.5e1"},
        {Value(".5"), false, 0, 0.5, ".5"},
        {Value("YES"), true, -1, -1, "YES"},
        {Value("no"), false, -1, -1, "no"},
        {Value("00"), false, 0, 0, "00"},
        {Value("99999999999999999999"), true, INT64_MAX, 1e20, "99999999999999999999"},
        {Value(Bytes{1}), true, -1, -1, "?"},
        {Value(Date{5}), true, -1, -1, "?"},
        {Value(Value::Array{1}), true, -1, -1, "?"},
        {Value(make<Thing>()), true, -1, -1, "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v.description());
        EXPECT_EQ(c.v.boolValue(true), c.b);
        EXPECT_EQ(c.v.integerValue(-1), c.i);
        EXPECT_DOUBLE_EQ(c.v.doubleValue(-1), c.d);
        EXPECT_EQ(c.v.stringValue("?"), c.s);
    }
    // intValue clamps to 32 bits: 2^40 answers INT32_MAX rather than wrapping.
    EXPECT_EQ(Value(int64_t{1} << 40).intValue(), INT32_MAX);
    // The as* accessors, unlike the *Value readers, do not convert: a string has no data and a
    // number has no string, so both answer empty.
    EXPECT_EQ(Value("x").asData().size(), 0u);
    EXPECT_EQ(Value(3).asString(), "");
    EXPECT_EQ(Value(Date{12.5}).dateValue(), 12.5);
}

TEST(ValueTest, FloatValueNeverNarrowsOutOfRange) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr float big = std::numeric_limits<float>::max();
    struct Case {
        Value v;
        float f; // fallback -1
    };
    // Finite doubles past float range clamp to plus or minus FLT_MAX, also when parsed from
    // "1e39". Infinities keep their sign, and NaN, stored or parsed, answers the fallback.
    std::vector<Case> cases = {
        {Value(2.5), 2.5f},
        {Value(1e39), big},
        {Value(-1e39), -big},
        {Value("1e39"), big},
        {Value(inf), std::numeric_limits<float>::infinity()},
        {Value(-inf), -std::numeric_limits<float>::infinity()},
        {Value(std::nan("")), -1},
        {Value("nan"), -1},
        {Value(true), 1},
        {Value(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v.description());
        // An exact comparison works because every expected value is a representable float and no
        // row expects NaN, which never compares equal.
        EXPECT_EQ(c.v.floatValue(-1), c.f);
    }
}

TEST(ValueTest, MissingLookupsAnswerNullAtAnyDepth) {
    Value v = Value::Dictionary{{"a", Value::Array{1, Value::Dictionary{{"b", "deep"}}}}};
    EXPECT_EQ(v["a"].at(1)["b"].asString(), "deep");
    // A miss yields a null Value that can still be subscripted and indexed, so a broken chain only
    // shows at its end.
    EXPECT_TRUE(v["missing"]["still"].at(3).isNull());
    EXPECT_TRUE(v["a"].at(99).isNull());
    // A string key on an array, like one on an integer below, is a miss rather than an error.
    EXPECT_TRUE(v["a"]["not a dict"].isNull());
    EXPECT_TRUE(Value(5)["x"].isNull());
    // size counts container elements only; a string's characters do not count.
    EXPECT_EQ(Value("s").size(), 0u);
}

TEST(ValueTest, DictionaryKeepsInsertionOrderThroughReplaceAndRemove) {
    Value::Dictionary d;
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) { // far past the size where lookups switch to the hash index
        // 37 and 300 share no factor, so (i * 37) % 300 hits each number from 0 to 299 once: i=0
        // gives frame_000.png, i=1 frame_037.png, i=2 frame_074.png. The keys are distinct and
        // unsorted, so a sorted map would fail the keys() check.
        std::string key = format("frame_%03d.png", (i * 37) % 300);
        d.set(key, i);
        expected.push_back(key);
    }
    d.set(expected[5], "replaced"); // keeps its place
    ASSERT_TRUE(d.remove(expected[0]));
    EXPECT_FALSE(d.remove("absent"));
    // Erasing frame_000.png shifts each later key down one, so the key replaced above is now
    // expected[4].
    expected.erase(expected.begin());
    EXPECT_EQ(d.keys(), expected);
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_TRUE(d.contains(expected[i])) << expected[i];
    EXPECT_EQ(d[expected[4]].asString(), "replaced");
    EXPECT_TRUE(d["frame_000.png"].isNull());
    d.set("frame_000.png", 0); // a removed key comes back at the end
    EXPECT_EQ(d.keys().back(), "frame_000.png");
}

TEST(ValueTest, EqualityIsStrictOnTypesAndIgnoresDictionaryOrder) {
    // The stored type is compared first: integer 1 differs from double 1.0 and from true, and null
    // differs from the empty string.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value(), Value(""));
    // Dictionaries compare as keys with equal values in any order; arrays compare position by
    // position.
    EXPECT_EQ(Value(Value::Dictionary{{"a", 1}, {"b", 2}}), Value(Value::Dictionary{{"b", 2}, {"a", 1}}));
    EXPECT_NE(Value(Value::Array{1, 2}), Value(Value::Array{2, 1}));
    auto thing = make<Thing>();
    // Objects compare by identity: the same reference is equal, another instance of the same class
    // is not.
    EXPECT_EQ(Value(thing), Value(thing));
    EXPECT_NE(Value(thing), Value(make<Thing>()));
    EXPECT_TRUE(Value(Ref<Thing>()).isNull());
}

TEST(ValueTest, MutationBuildsContainersAndRefusesOtherTypes) {
    Value v;
    // Setting a key on null turns the value into a dictionary. find hands back a pointer into it,
    // so the append turns that null entry into a one-element array in place.
    v.set("list", Value());
    v.mutableDictionary()->find("list")->append(1);
    EXPECT_EQ(v, Value(Value::Dictionary{{"list", Value::Array{1}}}));

    Value s("text");
    // Collects log lines: refused mutations leave the value unchanged and only log.
    LogCapture logs;
    s.append(1);
    s.set("k", 1);
    EXPECT_EQ(s, Value("text"));
    EXPECT_TRUE(logs.contains("cannot append to a string"));
    EXPECT_TRUE(logs.contains("cannot set key \"k\" on a string"));
    EXPECT_EQ(s.mutableArray(), nullptr);

    Value moved = std::move(v);
    EXPECT_TRUE(v.isNull()); // NOLINT(bugprone-use-after-move): moved-from is defined as null
    EXPECT_EQ(moved.size(), 1u);
}

TEST(ValueTest, DescriptionIsReadable) {
    Value v =
        Value::Dictionary{{"name", "two words"}, {"n", Value::Array{1, 2.5, true}}, {"d", Bytes{0xAB, 1}}};
    // Strings with spaces are quoted, true prints as 1, arrays are parenthesised and bytes print
    // as lowercase hex in angle brackets.
    EXPECT_EQ(v.description(), "{name = \"two words\"; n = (1, 2.5, 1); d = <ab01>;}");
}

} // namespace value_test
