/*
 * Tests the attributed string, which keeps its text with an ordered list of attribute runs. Each
 * run starts at a UTF-16 index and holds a dictionary that applies up to the next run's start.
 * Edits split runs at the ends of a range and merge neighbours with equal attributes, so the list
 * of run starts from starts() is the main check. Helpers build mutable and immutable strings and a
 * three-run sample. A subclass archives runs that do not fit its string, and rangeReason turns a
 * range exception into its reason.
 */
#include "external/zfont/ZAttributedString.h"

#include <gtest/gtest.h>

#include "tests/support/Assertions.h"

#include <regex>

#include "external/zfont/ZMutableAttributedString.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"

namespace z_attributed_string_test {

using platform::Range;
using platform::Ref;
using platform::Value;
using Attributes = ZAttributedString::Attributes;

// The two builders differ only in the class they make; both call initWithString with the given
// attributes, empty by default.
Ref<ZMutableAttributedString> mutableString(std::string_view text, const Attributes& attributes = {}) {
    auto s = platform::make<ZMutableAttributedString>();
    s->initWithString(text, attributes);
    return s;
}

Ref<ZAttributedString> immutableString(std::string_view text, const Attributes& attributes = {}) {
    auto s = platform::make<ZAttributedString>();
    s->initWithString(text, attributes);
    return s;
}

// Lists each run's start index in order; for example, threeRuns() gives {0, 2, 5}.
std::vector<size_t> starts(const ZAttributedString* s) {
    std::vector<size_t> out;
    for (const auto& run : s->attributes())
        out.push_back(run->index());
    return out;
}

// "abcdefg" with runs at 0 {}, 2 {A} and 5 {B}.
Ref<ZMutableAttributedString> threeRuns() {
    // setAttributes replaces rather than adds. Indexes 0-1 keep the empty dictionary, 2-4 hold
    // only A and 5-6 only B.
    auto s = mutableString("abcdefg");
    s->setAttributes({{"A", 1}}, Range{2, 3});
    s->setAttributes({{"B", 2}}, Range{5, 2});
    return s;
}

// Returns the reason of a range exception thrown by f, or "no exception" when nothing is thrown.
// An exception with a different name also fails the EXPECT inside.
template <class F> std::string rangeReason(F f) {
    try {
        f();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.name(), platform::kRangeException);
        return e.reason();
    }
    return "no exception";
}

// Archives itself under the real class name with runs that do not fit its string.
class BrokenRuns : public ZAttributedString {
public:
    std::string_view className() const override { return "ZAttributedString"; }
    // Appends a run starting one past the end of the text, for example at 4 for "abc".
    void breakRuns() { attributes_.push_back(ZAttributeRun::attributeRunWithIndex(length() + 1, {})); }
};

// Even with no text there is exactly one run, at 0, with no attributes.
TEST(ZAttributedStringTest, EmptyStringHasOneRunAtZero) {
    auto s = platform::make<ZAttributedString>();
    s->init();
    EXPECT_EQ(starts(s.get()), std::vector<size_t>{0});
    EXPECT_EQ(s->length(), 0u);
    EXPECT_EQ(s->description(), "{}");
}

TEST(ZAttributedStringTest, Descriptions) {
    EXPECT_EQ(immutableString("ab")->description(), "{} \"ab\"");
    auto s = mutableString("abcd");
    s->setAttributes({{"color", "red"}, {"size", 12}}, Range{0, 2});
    // The description pairs each run's attributes with its text, in run order.
    EXPECT_EQ(s->description(), "{color: red, size: 12} \"ab\" {} \"cd\"");

    const ZAttributeRun* run = s->attributes()[0].get();
    // A run's own description includes its address, which the hex part of the pattern matches.
    std::regex pattern("<ZAttributeRun: 0x[0-9a-f]+ index=0 attributes=\\{color=red size=12\\}>");
    EXPECT_TRUE(std::regex_match(run->description(), pattern)) << run->description();
}

TEST(ZAttributedStringTest, CountsUTF16Units) {
    // The emoji lies outside the Basic Multilingual Plane and takes two UTF-16 units, so the
    // length is 1 + 2 + 1 = 4 and index 3 is "b".
    auto s = mutableString("a\U0001F600b");
    EXPECT_EQ(s->length(), 4u);
    s->addAttribute("k", 1, Range{3, 1});
    EXPECT_EQ(s->attribute("k", 3, nullptr), Value(1));
    // Range{1, 2} covers exactly the emoji's two units.
    EXPECT_EQ(s->attributedSubstringFromRange(Range{1, 2})->string(), "\U0001F600");
    EXPECT_EQ(s->string(), "a\U0001F600b");
}

TEST(ZAttributedStringTest, AddingAnAttributeSplitsAndMerges) {
    auto s = mutableString("abcdefg");
    // Adding k to 2-4 splits the string at 2 and 5, giving runs at 0, 2 and 5.
    s->addAttribute("k", 1, Range{2, 3});
    EXPECT_EQ(starts(s.get()), (std::vector<size_t>{0, 2, 5}));
    // After adding k to 0-1, runs 0 and 2 hold equal attributes and merge, so the start at 2
    // disappears.
    s->addAttribute("k", 1, Range{0, 2});
    EXPECT_EQ(starts(s.get()), (std::vector<size_t>{0, 5}));
    EXPECT_EQ(s->attribute("k", 4, nullptr), Value(1));
    EXPECT_TRUE(s->attribute("k", 5, nullptr).isNull());
}

TEST(ZAttributedStringTest, DeletingMovesLaterRunsBackAndMergesAtTheSeam) {
    auto equal = mutableString("abcdefg");
    equal->addAttribute("k", 1, Range{2, 3});
    ASSERT_EQ(starts(equal.get()), (std::vector<size_t>{0, 2, 5}));
    // Deleting 2-4 removes that run entirely. The empty runs on either side then meet and merge
    // into one at 0.
    equal->deleteCharactersInRange(Range{2, 3});
    EXPECT_EQ(equal->string(), "abfg");
    EXPECT_EQ(starts(equal.get()), std::vector<size_t>{0});

    auto different = threeRuns();
    // Here the runs meeting at the seam differ ({} and B), so they stay apart and B's run moves
    // back from 5 to 2.
    different->deleteCharactersInRange(Range{2, 3});
    EXPECT_EQ(starts(different.get()), (std::vector<size_t>{0, 2}));
    EXPECT_EQ(different->attribute("B", 2, nullptr), Value(2));
}

TEST(ZAttributedStringTest, LongestEffectiveRangeJoinsRunsWithTheSameValue) {
    auto s = mutableString("abcdefg");
    s->setAttributes({{"c", "red"}, {"x", 1}}, Range{0, 2});
    s->setAttributes({{"c", "red"}, {"x", 2}}, Range{2, 3});
    s->setAttributes({{"c", "red"}}, Range{5, 2});
    ASSERT_EQ(starts(s.get()), (std::vector<size_t>{0, 2, 5}));

    Range r;
    // c is red in all three runs, so its effective range joins them into 0-7 even though x differs
    // between them.
    EXPECT_EQ(s->attribute("c", 3, &r, Range{0, 7}), Value("red"));
    EXPECT_EQ(r, (Range{0, 7}));
    // Clipped to the limit, also where the limit starts inside an equal run.
    s->attribute("c", 3, &r, Range{1, 5});
    EXPECT_EQ(r, (Range{1, 5}));
    // x is 1, 2 and then absent, so its range is just the middle run.
    s->attribute("x", 3, &r, Range{0, 7});
    EXPECT_EQ(r, (Range{2, 3}));
    // A name no run holds: no value on both sides counts as equal.
    EXPECT_TRUE(s->attribute("none", 3, &r, Range{0, 7}).isNull());
    EXPECT_EQ(r, (Range{0, 7}));
    // Without a name the run's own extent.
    s->attributesAtIndex(3, &r, Range{0, 7});
    EXPECT_EQ(r, (Range{2, 3}));
    // Without a limit, the range is the run's own extent, from 5 to the end.
    EXPECT_EQ(s->attributesAtIndex(6, &r), (Attributes{{"c", "red"}}));
    EXPECT_EQ(r, (Range{5, 2}));
}

TEST(ZAttributedStringTest, SettingAttributesOverThreeRunsSplitsAtTheEnds) {
    auto s = threeRuns();
    // Range 1-5 covers part of run 0, all of run 2 and part of run 5. The string splits at 1 and
    // 6, the middle gets only N, and runs start at 0, 1 and 6.
    s->setAttributes({{"N", 3}}, Range{1, 5});
    EXPECT_EQ(starts(s.get()), (std::vector<size_t>{0, 1, 6}));
    EXPECT_EQ(s->attributesAtIndex(3, nullptr), (Attributes{{"N", 3}}));
    EXPECT_EQ(s->attributesAtIndex(6, nullptr), (Attributes{{"B", 2}}));
}

TEST(ZAttributedStringTest, AttributeEditsOfEveryKind) {
    auto s = mutableString("abcdef", {{"a", 1}});
    // addAttributes merges into the existing dictionary and overwrites a, so 0-2 hold a 3 and b 2
    // while 3-5 still hold a 1.
    s->addAttributes({{"b", 2}, {"a", 3}}, Range{0, 3});
    EXPECT_EQ(s->attributesAtIndex(0, nullptr), (Attributes{{"a", 3}, {"b", 2}}));
    // After removing a from 1-4: index 0 keeps a 3 and b, 1-2 hold only b, 3-4 hold nothing and 5
    // keeps a 1, giving starts 0, 1, 3, 5.
    s->removeAttribute("a", Range{1, 4});
    EXPECT_EQ(starts(s.get()), (std::vector<size_t>{0, 1, 3, 5}));
    EXPECT_EQ(s->attributesAtIndex(1, nullptr), (Attributes{{"b", 2}}));
    EXPECT_EQ(s->attributesAtIndex(3, nullptr), Attributes{});
    // An empty range changes nothing and leaves no split behind.
    s->setAttributes({{"z", 0}}, Range{4, 0});
    // An empty range at the very end, index 6, is accepted and adds no run either.
    s->setAttributes({{"z", 0}}, Range{6, 0});
    EXPECT_EQ(starts(s.get()), (std::vector<size_t>{0, 1, 3, 5}));
}

TEST(ZAttributedStringTest, ReverseEnumerationVisitsLastRunFirst) {
    auto s = mutableString("abcdef");
    s->addAttribute("k", 1, Range{3, 3});
    std::vector<Range> seen;
    // Reverse order visits the runs last first, each clipped to the given range.
    s->enumerateAttributesInRange(Range{0, 6}, ZAttributedString::kEnumerationReverse,
                                  [&](const Attributes&, Range r, bool&) { seen.push_back(r); });
    EXPECT_EQ(seen, (std::vector<Range>{{3, 3}, {0, 3}}));

    seen.clear();
    // Range 1-3 clips the first run to {1, 2} and the second to {3, 1}.
    s->enumerateAttributesInRange(Range{1, 3}, 0,
                                  [&](const Attributes&, Range r, bool&) { seen.push_back(r); });
    EXPECT_EQ(seen, (std::vector<Range>{{1, 2}, {3, 1}}));

    // The empty range at 0 is the whole string; stopping ends the walk.
    seen.clear();
    // The callback sets stop on its first call, so only the first run is seen.
    s->enumerateAttributesInRange(Range{0, 0}, 0, [&](const Attributes&, Range r, bool& stop) {
        seen.push_back(r);
        stop = true;
    });
    EXPECT_EQ(seen, (std::vector<Range>{{0, 3}}));
}

TEST(ZAttributedStringTest, EnumeratingOneAttribute) {
    auto s = mutableString("abcdefg");
    s->setAttributes({{"c", "red"}, {"x", 1}}, Range{0, 2});
    s->setAttributes({{"c", "red"}, {"x", 2}}, Range{2, 2});
    s->setAttributes({{"c", "blue"}}, Range{5, 2});
    using Seen = std::vector<std::pair<std::string, Range>>;
    // Collects c's value and range from each callback; stopAtFirst makes the first call set stop.
    auto collect = [&](unsigned options, Range range, bool stopAtFirst = false) {
        Seen seen;
        s->enumerateAttribute("c", range, options, [&](const Value& v, Range r, bool& stop) {
            seen.emplace_back(v.asString(), r);
            stop = stopAtFirst;
        });
        return seen;
    };
    // By default equal values join: 0-1 and 2-3 are both red, giving {0, 4}. Index 4 has no c and
    // is not reported, and blue covers 5-6.
    EXPECT_EQ(collect(0, Range{0, 7}), (Seen{{"red", {0, 4}}, {"blue", {5, 2}}}));
    // Without longest ranges, each run is reported on its own, clipped to 1-5: red {1, 1} and {2,
    // 2}, then blue {5, 1}.
    EXPECT_EQ(collect(ZAttributedString::kEnumerationLongestEffectiveRangeNotRequired, Range{1, 5}),
              (Seen{{"red", {1, 1}}, {"red", {2, 2}}, {"blue", {5, 1}}}));
    EXPECT_EQ(collect(ZAttributedString::kEnumerationReverse, Range{0, 7}),
              (Seen{{"blue", {5, 2}}, {"red", {0, 4}}}));
    EXPECT_EQ(collect(0, Range{0, 7}, true), (Seen{{"red", {0, 4}}}));
}

TEST(ZAttributedStringTest, RangeErrors) {
    auto s = threeRuns();
    // Index 7 equals the length, one past the last character, so it is out of range.
    EXPECT_EQ(rangeReason([&] { s->attributesAtIndex(7, nullptr); }),
              "index beyond range of attributed string");
    EXPECT_EQ(rangeReason([&] {
                  s->attribute("A", 9, nullptr, Range{0, 7});
              }),
              "index beyond range of attributed string");
    // A limit of 2-7 ends at 8, past the length of 7.
    EXPECT_EQ(rangeReason([&] {
                  s->attributesAtIndex(1, nullptr, Range{2, 6});
              }),
              "rangeLimit beyond range of attributed string");
    EXPECT_EQ(rangeReason([&] {
                  // The range ends at 5 + 3 = 8, past the length of 7.
                  s->attributedSubstringFromRange(Range{5, 3});
              }),
              "range was outisde of the attributed string");

    // Out-of-range edits fail an assertion rather than throwing; test::assertionMessage returns
    // the assertion's text.
    EXPECT_EQ(test::assertionMessage([&] {
                  s->deleteCharactersInRange(Range{5, 3});
              }),
              "NSMaxRange(range) <= [_buffer length]");
    EXPECT_EQ(test::assertionMessage([&] {
                  // Range{8, 0} is empty, but it starts past the end, so it fails all the same.
                  s->addAttribute("k", 1, Range{8, 0});
              }),
              "NSMaxRange(range) <= [_buffer length]");
    EXPECT_EQ(test::assertionMessage(
                  [&] { platform::make<ZAttributedString>()->initWithAttributedString(nullptr); }),
              "Invalid parameter not satisfying: attr != nil");
    EXPECT_EQ(s->string(), "abcdefg"); // failed edits changed nothing
}

TEST(ZAttributedStringTest, SubstringKeepsTheRunsOfItsRange) {
    auto s = threeRuns();
    // Taking 1-5 of "abcdefg" shifts the runs at 0, 2 and 5 back by one, to 0, 1 and 4.
    auto sub = s->attributedSubstringFromRange(Range{1, 5});
    EXPECT_EQ(sub->string(), "bcdef");
    EXPECT_EQ(starts(sub.get()), (std::vector<size_t>{0, 1, 4}));
    EXPECT_EQ(sub->attributesAtIndex(4, nullptr), (Attributes{{"B", 2}}));
    // A substring is immutable even when taken from a mutable string.
    EXPECT_EQ(dynamic_cast<ZMutableAttributedString*>(sub.get()), nullptr);
}

TEST(ZAttributedStringTest, CopiesAndEquality) {
    auto immutable = immutableString("abc", {{"k", 1}});
    // Copying an immutable string returns the same object.
    EXPECT_EQ(immutable->copy().get(), immutable.get());

    auto s = threeRuns();
    // Copying a mutable string gives a new, immutable object with equal contents.
    auto frozen = s->copy();
    EXPECT_NE(frozen.get(), s.get());
    EXPECT_EQ(dynamic_cast<ZMutableAttributedString*>(frozen.get()), nullptr);
    EXPECT_TRUE(frozen->isEqual(s.get()));

    auto other = frozen->mutableCopy();
    // Editing the mutable copy leaves frozen and s still equal, as checked next.
    other->addAttribute("k", 1, Range{0, 1});
    EXPECT_FALSE(other->isEqual(s.get()));
    EXPECT_TRUE(frozen->isEqualToAttributedString(s.get())); // the copy shares nothing

    auto target = mutableString("x");
    // setAttributedString takes over s's contents, so a later edit to s does not reach target.
    target->setAttributedString(s.get());
    EXPECT_TRUE(target->isEqual(s.get()));
    s->addAttribute("later", 1, Range{0, 7});
    EXPECT_FALSE(target->isEqual(s.get()));
}

TEST(ZAttributedStringTest, ReplacingCharactersKeepsRunsNormalised) {
    auto s = threeRuns();
    // Replacing d, e and f with "XY" carrying A gives "abcXYg". The new text merges with c's A
    // run, and g keeps B, so the starts stay 0, 2, 5.
    s->replaceCharactersInRange(Range{3, 3}, immutableString("XY", {{"A", 1}}).get());
    EXPECT_EQ(s->string(), "abcXYg");
    EXPECT_EQ(starts(s.get()), (std::vector<size_t>{0, 2, 5}));

    // Plain text carries no attributes.
    s->replaceCharactersInRange(Range{0, 0}, "__");
    EXPECT_EQ(s->string(), "__abcXYg");
    EXPECT_EQ(starts(s.get()), (std::vector<size_t>{0, 4, 7}));

    // Inserting a string into itself.
    s->insertAttributedString(s.get(), 8);
    EXPECT_EQ(s->string(), "__abcXYg__abcXYg");
    EXPECT_EQ(starts(s.get()), (std::vector<size_t>{0, 4, 7, 8, 12, 15}));
}

TEST(ZAttributedStringTest, EditsAtTheEndsLeaveNoEmptyRuns) {
    // Appending after different attributes, and filling an empty string, make no empty run at the end.
    auto s = mutableString("ab", {{"A", 1}});
    // "ab" with A followed by "cd" with B gives runs at 0 and 2, with nothing empty after them.
    s->appendAttributedString(immutableString("cd", {{"B", 2}}).get());
    EXPECT_EQ(starts(s.get()), (std::vector<size_t>{0, 2}));
    auto empty = mutableString("");
    empty->insertAttributedString(immutableString("xy", {{"B", 2}}).get(), 0);
    EXPECT_EQ(starts(empty.get()), std::vector<size_t>{0});
    EXPECT_EQ(empty->attributesAtIndex(1, nullptr), (Attributes{{"B", 2}}));
    // Replacing with nothing, and deleting everything.
    s->replaceCharactersInRange(Range{2, 2}, "");
    EXPECT_EQ(starts(s.get()), std::vector<size_t>{0});
    s->deleteCharactersInRange(Range{0, 2});
    EXPECT_EQ(starts(s.get()), std::vector<size_t>{0});
    // With no text left, the single remaining run has no attributes, like a fresh empty string.
    EXPECT_EQ(s->description(), "{}");
}

TEST(ZAttributedStringTest, KeyedArchiveRoundTrip) {
    auto s = threeRuns();
    // Adds a run over 0-0 only, so the starts become 0, 1, 2, 5.
    s->addAttribute("name", "text", Range{0, 1});
    Value back = platform::KeyedUnarchiver::unarchiveObjectWithData(
        platform::KeyedArchiver::archivedDataWithRootObject(Value(s)));
    auto decoded = back.objectAs<ZMutableAttributedString>();
    ASSERT_TRUE(decoded);
    EXPECT_NE(decoded.get(), s.get());
    EXPECT_TRUE(decoded->isEqual(s.get()));
    // Adding more over 0-7 leaves the runs still different from each other, so none merge and the
    // starts stay 0, 1, 2, 5.
    decoded->addAttribute("more", 1, Range{0, 7}); // decoded strings stay editable
    EXPECT_EQ(starts(decoded.get()), (std::vector<size_t>{0, 1, 2, 5}));

    // Non-ASCII text and a double value survive the round trip too, and an immutable string
    // decodes as immutable.
    auto immutable = immutableString("\u00E9t\u00E9", {{"k", 2.5}});
    back = platform::KeyedUnarchiver::unarchiveObjectWithData(
        platform::KeyedArchiver::archivedDataWithRootObject(Value(immutable)));
    auto plain = back.objectAs<ZAttributedString>();
    ASSERT_TRUE(plain);
    EXPECT_EQ(dynamic_cast<ZMutableAttributedString*>(plain.get()), nullptr);
    EXPECT_TRUE(plain->isEqual(immutable.get()));
}

TEST(ZAttributedStringTest, ArchivedRunsThatDoNotFitAreRejected) {
    auto broken = platform::make<BrokenRuns>();
    broken->initWithString("abc");
    broken->breakRuns();
    auto data = platform::KeyedArchiver::archivedDataWithRootObject(Value(broken));
    platform::LogCapture log;
    // Decoding fails as a whole and logs the reason, instead of returning a string with runs that
    // do not fit.
    EXPECT_TRUE(platform::KeyedUnarchiver::unarchiveObjectWithData(data).isNull());
    EXPECT_TRUE(log.contains("archived attribute runs do not fit the string"));
}

} // namespace z_attributed_string_test
