/*
 * Checks CCArray, a growable list of retained object pointers that are compared by identity, and
 * its keyed archiving. Item objects write their name into the fixture's deaths list when
 * destroyed, so release order and retain counts show when the array lets go of them. Tag is an
 * archivable element registered under its own class name. FakeArray archives any value under the
 * CCArray class name to feed malformed input to the reader. roundTrip archives a root object and
 * reads it back as a CCArray.
 */
#include "engine/CCArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCCodingClasses.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"

namespace cc_array_test {

using platform::Object;
using platform::Ref;

// Records its name into a shared list when it dies, so tests see release order.
struct Item : Object {
    // deaths may be null, in which case nothing is recorded; otherwise the list must outlive the
    // item.
    Item(std::string name, std::vector<std::string>* deaths) : name(std::move(name)), deaths(deaths) {}
    ~Item() override {
        if (deaths) deaths->push_back(name);
    }
    void touch() { ++touches; }
    // Takes the array as a plain Object pointer so it can be passed as the selector argument, then
    // removes this item's first occurrence from it.
    void removeFrom(Object* array) { static_cast<CCArray*>(array)->removeObject(this); }
    std::string name;
    std::vector<std::string>* deaths;
    int touches = 0;
};

struct CCArrayTest : ::testing::Test {
    // Each Item starts with one reference, owned by the returned Ref. An item whose Ref is a
    // temporary therefore lives only as long as the arrays that hold it.
    Ref<Item> item(const std::string& name) { return platform::adopt(new Item(name, &deaths)); }
    std::vector<std::string> deaths;
};

TEST_F(CCArrayTest, GrowthDoublesUntilTheElementsFit) {
    struct Case {
        unsigned initial;
        unsigned adds;
        unsigned capacity;
    } cases[] = {{0, 0, 1}, {0, 1, 1}, {0, 2, 2}, {2, 10, 16}, {3, 4, 6}, {5, 5, 5}};
    auto a = item("a");
    for (const auto& c : cases) {
        auto array = CCArray::arrayWithCapacity(c.initial);
        for (unsigned i = 0; i < c.adds; ++i)
            array->addObject(a.get());
        EXPECT_EQ(array->count(), c.adds) << c.initial << "+" << c.adds;
        EXPECT_EQ(array->capacity(), c.capacity) << c.initial << "+" << c.adds;
    }
    // The plain factory starts with capacity 2.
    EXPECT_EQ(CCArray::array()->capacity(), 2u);
}

TEST_F(CCArrayTest, BulkAddAppendsInOrderAndRetains) {
    auto source = CCArray::arrayWithCapacity(8);
    for (int i = 0; i < 7; ++i)
        source->addObject(item("x").get());
    auto array = CCArray::arrayWithCapacity(1);
    array->addObject(item("first").get());
    array->addObjectsFromArray(source.get());
    EXPECT_EQ(array->count(), 8u);
    // One element plus seven more needs eight slots, and the capacity ends at exactly 8.
    EXPECT_EQ(array->capacity(), 8u);
    // Each copied element is retained by both arrays.
    EXPECT_EQ(source->objectAtIndex(0)->retainCount(), 2u);
}

TEST_F(CCArrayTest, IdentityNotEquality) {
    auto a = item("a"), b = item("b");
    auto array = CCArray::array();
    array->addObject(b.get());
    array->addObject(a.get());
    array->addObject(a.get());
    // That is one reference from the Ref plus one per slot; a fills two slots, so the count is 3.
    EXPECT_EQ(a->retainCount(), 3u);
    EXPECT_EQ(array->indexOfObject(a.get()), 1u);
    // A distinct Item with the same name is not found, because lookup compares pointers.
    EXPECT_EQ(array->indexOfObject(item("a").get()), CC_INVALID_INDEX);
    EXPECT_EQ(CC_INVALID_INDEX, 0x7FFFFFFFu);
    EXPECT_TRUE(array->containsObject(b.get()));

    // removeObject drops only the first occurrence, leaving b, a.
    array->removeObject(a.get());
    EXPECT_EQ(array->count(), 2u);
    EXPECT_EQ(array->objectAtIndex(1), a.get());
    EXPECT_EQ(a->retainCount(), 2u);
    array->removeObject(item("absent").get());
    EXPECT_EQ(array->count(), 2u);
}

TEST_F(CCArrayTest, RemoveAllReleasesFromLastToFirstAndKeepsCapacity) {
    auto array = CCArray::arrayWithCapacity(3);
    for (const char* name : {"first", "second", "third"})
        array->addObject(item(name).get());
    array->removeAllObjects();
    // The temporaries' Refs are already gone, so the array holds the only references. The items
    // therefore die as removeAllObjects walks from the end.
    EXPECT_EQ(deaths, (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_EQ(array->count(), 0u);
    EXPECT_EQ(array->capacity(), 3u);
}

TEST_F(CCArrayTest, DeallocReleasesFromLastToFirst) {
    {
        auto array = CCArray::array();
        for (const char* name : {"first", "second", "third"})
            array->addObject(item(name).get());
    }
    EXPECT_EQ(deaths, (std::vector<std::string>{"third", "second", "first"}));
}

TEST_F(CCArrayTest, ObjectAtIndexOutOfRangeNamesTheCount) {
    auto array = CCArray::array();
    for (const char* name : {"a", "b", "c"})
        array->addObject(item(name).get());
    for (unsigned index : {3u, 5u}) {
        try {
            // For both indexes, the reason names the count, 3, not the index that was asked for.
            array->objectAtIndex(index);
            FAIL() << "no exception for " << index;
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.name(), platform::kRangeException);
            EXPECT_EQ(e.reason(), "index out of range in objectAtIndex(3)");
        }
    }
    EXPECT_EQ(array->lastObject(), array->objectAtIndex(2));
    // On an empty array lastObject gives null instead of throwing.
    EXPECT_EQ(CCArray::array()->lastObject(), nullptr);
}

TEST_F(CCArrayTest, InsertAtCountAppendsAndPastItFails) {
    auto array = CCArray::arrayWithCapacity(2);
    auto a = item("a"), b = item("b"), c = item("c");
    array->addObject(a.get());
    // Inserting at index count, which is 1 here, appends. Then c goes in front, and that third
    // element grows the capacity from 2 to 4.
    array->insertObject(b.get(), 1);
    array->insertObject(c.get(), 0);
    EXPECT_EQ(std::vector<Object*>(array->begin(), array->end()),
              (std::vector<Object*>{c.get(), a.get(), b.get()}));
    EXPECT_EQ(array->capacity(), 4u);
    try {
        // Index 4 is past the count of 3. The failed insert leaves both the count and a's retain
        // count as they were.
        array->insertObject(a.get(), 4);
        FAIL();
    } catch (const platform::AssertionFailure& e) {
        EXPECT_EQ(e.message(), "Invalid index. Out of bounds");
        EXPECT_EQ(e.unit(), "engine/Support/ccCArray");
        EXPECT_EQ(e.function(), "ccArrayInsertObjectAtIndex");
    }
    EXPECT_EQ(array->count(), 3u);
    EXPECT_EQ(a->retainCount(), 2u);
}

TEST_F(CCArrayTest, RemovalsKeepOrderOrMoveTheLast) {
    auto array = CCArray::array();
    std::vector<Ref<Item>> items;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        items.push_back(item(name));
        array->addObject(items.back().get());
    }
    array->removeObjectAtIndex(1);           // a c d e
    array->fastRemoveObjectAtIndex(0);       // e c d
    array->fastRemoveObject(items[3].get()); // e c
    array->removeLastObject();               // e
    ASSERT_EQ(array->count(), 1u);
    EXPECT_EQ(array->objectAtIndex(0), items[4].get());
    // Each removed item is left with only the vector's reference.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(items[i]->retainCount(), 1u) << i;
}

TEST_F(CCArrayTest, RemovalsAssertAValidIndex) {
    auto array = CCArray::array();
    array->addObject(item("a").get());
    EXPECT_THROW(array->removeObjectAtIndex(1), platform::AssertionFailure);
    EXPECT_THROW(array->fastRemoveObjectAtIndex(1), platform::AssertionFailure);
    array->removeLastObject();
    // Removing the last element of an empty array asserts too. Only a died, and that was from the
    // first removeLastObject.
    EXPECT_THROW(array->removeLastObject(), platform::AssertionFailure);
    EXPECT_EQ(deaths, (std::vector<std::string>{"a"}));
}

TEST_F(CCArrayTest, RemoveObjectsInArrayRemovesFirstOccurrences) {
    auto a = item("a"), b = item("b");
    auto array = CCArray::array();
    for (Object* o : {(Object*)a.get(), (Object*)b.get(), (Object*)a.get(), (Object*)b.get()})
        array->addObject(o);
    auto minus = CCArray::array();
    minus->addObject(a.get());
    minus->addObject(b.get());
    // Each element of minus removes one occurrence, the first, so a b a b becomes a b.
    array->removeObjectsInArray(minus.get());
    EXPECT_EQ(std::vector<Object*>(array->begin(), array->end()), (std::vector<Object*>{a.get(), b.get()}));
}

TEST_F(CCArrayTest, PerformSelectorSurvivesRemovalsByTheCallback) {
    auto array = CCArray::array();
    std::vector<Ref<Item>> items;
    for (const char* name : {"a", "b", "c"}) {
        items.push_back(item(name));
        array->addObject(items.back().get());
    }
    // Each callback removes its own element, so the index walk visits a, then c (b moved into slot 0).
    array->makeObjectsPerformSelector(SEL(Item, removeFrom), array.get());
    EXPECT_EQ(array->count(), 1u);
    EXPECT_EQ(array->objectAtIndex(0), items[1].get());

    // Called with no argument, touch reaches the one remaining item.
    array->makeObjectsPerformSelector(SEL(Item, touch));
    EXPECT_EQ(items[1]->touches, 1);
}

TEST_F(CCArrayTest, IterationWalksTheLiveSlots) {
    auto array = CCArray::array();
    std::vector<Ref<Item>> items;
    for (const char* name : {"a", "b", "c"}) {
        items.push_back(item(name));
        array->addObject(items.back().get());
    }
    std::string names;
    // as<Item>() yields the elements typed as Item, in order.
    for (Item* i : array->as<Item>())
        names += i->name;
    EXPECT_EQ(names, "abc");

    // forEach re-reads the count: a body that appends sees the new elements, one that removes stops early.
    int seen = 0;
    array->forEach([&](Object* o) {
        ++seen;
        if (o == items[0].get()) array->addObject(items[0].get());
        if (o == items[1].get()) array->removeObjectAtIndex(array->count() - 1);
    });
    // Trace: visiting a appends another a, making four elements; visiting b removes that last
    // slot, back to three; c is the third and last visit.
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(array->count(), 3u);
}

TEST_F(CCArrayTest, CopiesAndConversionsShareElements) {
    auto array = CCArray::array();
    auto a = item("a"), b = item("b");
    array->addObject(a.get());
    array->addObject(b.get());

    auto copy = array->copy();
    EXPECT_NE(copy.get(), array.get());
    // A copy is sized to the count and retains each element again. So a has 3 references: the Ref,
    // the array and the copy.
    EXPECT_EQ(copy->capacity(), 2u);
    EXPECT_EQ(std::vector<Object*>(copy->begin(), copy->end()), (std::vector<Object*>{a.get(), b.get()}));
    EXPECT_EQ(a->retainCount(), 3u);

    // getNSArray hands the elements out as a vector of Refs, and arrayWithNSArray builds an array
    // back from such a vector.
    auto plain = array->getNSArray();
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[1].get(), b.get());
    auto back = CCArray::arrayWithNSArray(plain);
    EXPECT_EQ(back->count(), 2u);
    EXPECT_EQ(back->objectAtIndex(0), a.get());

    auto fromArray = CCArray::arrayWithArray(array.get());
    EXPECT_EQ(fromArray->capacity(), 2u);
    // arrayWithArray sizes to the source's count, with 1 as the least for an empty source.
    EXPECT_EQ(CCArray::arrayWithArray(CCArray::array().get())->capacity(), 1u);

    // Re-initialising from itself keeps the elements.
    array->initWithArray(array.get());
    EXPECT_EQ(std::vector<Object*>(array->begin(), array->end()), (std::vector<Object*>{a.get(), b.get()}));
}

TEST_F(CCArrayTest, NullElementsAreStored) {
    auto array = CCArray::array();
    // Null is stored like any other element and is found by indexOfObject.
    array->addObject(nullptr);
    array->insertObject(nullptr, 0);
    EXPECT_EQ(array->count(), 2u);
    EXPECT_EQ(array->indexOfObject(nullptr), 0u);
    array->removeAllObjects();
    EXPECT_EQ(array->count(), 0u);
}

// An archivable element.
struct Tag : Object, platform::Coding {
    std::string name;
    std::string_view className() const override { return "TestTag"; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override { coder.encodeValue(name, "name"); }
    bool initWithCoder(platform::KeyedUnarchiver& coder) override {
        name = coder.decodeValue("name").stringValue();
        return true;
    }
};
// Registration runs during static initialisation. The test asserts its result so that a failed
// registration shows before any decoding.
const bool tagRegistered = platform::registerCodingClass<Tag>("TestTag");

Ref<Tag> tag(const char* name) {
    auto t = platform::make<Tag>();
    t->name = name;
    return t;
}

// Writes whatever `value` is under "nsarray" as if it were an archived CCArray.
struct FakeArray : Object, platform::Coding {
    platform::Value value;
    std::string_view className() const override { return "CCArray"; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override {
        coder.encodeValue(value, "nsarray");
    }
    // Decoding into a FakeArray always fails; only its archived form is used.
    bool initWithCoder(platform::KeyedUnarchiver&) override { return false; }
};

Ref<CCArray> roundTrip(Object* root) {
    CCRegisterCodingClasses(); // what a program does before it reads archives
    platform::Bytes bytes = platform::KeyedArchiver::archivedDataWithRootObject(platform::Value(root));
    // The read-back root is taken as a CCArray, and the tests treat a null result as a rejection.
    return platform::KeyedUnarchiver::unarchiveObjectWithData(bytes).objectAs<CCArray>();
}

TEST(CCArrayCodingTest, RoundTripKeepsOrderAndIdentityWithCapacityEqualToCount) {
    ASSERT_TRUE(tagRegistered);
    // Capacity 16 is not kept: the read-back array is sized to its four elements.
    auto array = CCArray::arrayWithCapacity(16);
    auto shared = tag("shared");
    auto inner = CCArray::array();
    inner->addObject(tag("inner").get());
    auto first = tag("first");
    for (Object* o :
         {(Object*)first.get(), (Object*)shared.get(), (Object*)inner.get(), (Object*)shared.get()})
        array->addObject(o);

    auto back = roundTrip(array.get());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->count(), 4u);
    EXPECT_EQ(back->capacity(), 4u);
    EXPECT_EQ(static_cast<Tag*>(back->objectAtIndex(0))->name, "first");
    EXPECT_EQ(static_cast<Tag*>(back->objectAtIndex(1))->name, "shared");
    EXPECT_EQ(back->objectAtIndex(1), back->objectAtIndex(3)); // archived once, shared again
    auto* innerBack = dynamic_cast<CCArray*>(back->objectAtIndex(2));
    ASSERT_TRUE(innerBack);
    EXPECT_EQ(static_cast<Tag*>(innerBack->objectAtIndex(0))->name, "inner");

    auto empty = roundTrip(CCArray::array().get());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->count(), 0u);
    // An empty array reads back with capacity 1.
    EXPECT_EQ(empty->capacity(), 1u);
}

TEST(CCArrayCodingTest, MalformedElementsAreRejectedWithALogLine) {
    // Two bad inputs are tried: a string where the element list belongs, and a list whose second
    // element is a string rather than an object.
    platform::Value::Array withString{platform::Value(tag("ok")), platform::Value("not an object")};
    for (const platform::Value& value : {platform::Value("not an array"), platform::Value(withString)}) {
        auto fake = platform::make<FakeArray>();
        fake->value = value;
        platform::LogCapture logs;
        EXPECT_FALSE(roundTrip(fake.get()));
        // Each rejection logs a line beginning with "CCArray: ".
        EXPECT_TRUE(logs.contains("CCArray: "));
    }
}

} // namespace cc_array_test
