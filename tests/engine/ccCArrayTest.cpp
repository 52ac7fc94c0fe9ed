#include "engine/Support/ccCArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/Exception.h"

namespace cc_c_array_test {

using platform::Object;
using platform::Ref;

std::vector<Object*> elements(const ccArray* arr) {
    return {arr->items, arr->items + arr->count};
}

TEST(ccCArrayTest, FullRemoveTakesEveryOccurrence) {
    auto a = platform::make<Object>(), b = platform::make<Object>(), c = platform::make<Object>();
    ccArray* arr = ccArrayNew(0);
    for (Object* o : {a.get(), b.get(), a.get(), c.get(), b.get()})
        ccArrayAppendObjectWithResize(arr, o);
    EXPECT_EQ(arr->capacity, 8u);

    ccArray* minus = ccArrayNew(2);
    ccArrayAppendObject(minus, a.get());
    ccArrayAppendObject(minus, b.get());
    ccArrayFullRemoveArray(arr, minus);
    EXPECT_EQ(elements(arr), (std::vector<Object*>{c.get()}));
    EXPECT_EQ(a->retainCount(), 2u);
    ccArrayFree(minus);
    EXPECT_EQ(a->retainCount(), 1u);
    ccArrayFree(arr);
    EXPECT_EQ(c->retainCount(), 1u);
}

TEST(ccCArrayTest, AppendingAnArrayToItselfCopiesWhatItHeld) {
    auto a = platform::make<Object>(), b = platform::make<Object>();
    ccArray* arr = ccArrayNew(2);
    ccArrayAppendObject(arr, a.get());
    ccArrayAppendObject(arr, b.get());
    ccArrayAppendArrayWithResize(arr, arr);
    EXPECT_EQ(elements(arr), (std::vector<Object*>{a.get(), b.get(), a.get(), b.get()}));
    EXPECT_EQ(arr->capacity, 4u);
    ccArrayFree(arr);
    EXPECT_EQ(a->retainCount(), 1u);
}

TEST(ccCArrayTest, AppendWithoutRoomFailsInsteadOfWritingPastTheBlock) {
    ccArray* arr = ccArrayNew(1);
    ccArrayAppendObject(arr, nullptr);
    EXPECT_THROW(ccArrayAppendObject(arr, nullptr), platform::AssertionFailure);
    ccArrayFree(arr);
}

TEST(ccCArrayTest, PlainValuesAreNotRetained) {
    int x = 0, y = 0, z = 0;
    ccCArray* arr = ccCArrayNew(0);
    ccCArrayAppendValueWithResize(arr, &x);
    ccCArrayAppendValueWithResize(arr, &y);
    ccCArrayInsertValueAtIndex(arr, &z, 0); // z x y
    EXPECT_EQ(arr->capacity, 4u);
    EXPECT_EQ(ccCArrayGetIndexOfValue(arr, &y), 2u);
    ccCArrayRemoveValue(arr, &x); // z y
    EXPECT_EQ(ccCArrayGetIndexOfValue(arr, &y), 1u);
    ccCArrayFastRemoveValueAtIndex(arr, 0); // y
    EXPECT_TRUE(ccCArrayContainsValue(arr, &y));
    EXPECT_FALSE(ccCArrayContainsValue(arr, &z));
    EXPECT_THROW(ccCArrayInsertValueAtIndex(arr, &x, 2), platform::AssertionFailure);
    EXPECT_THROW(ccCArrayRemoveValueAtIndex(arr, 1), platform::AssertionFailure);
    ccCArrayFree(arr);
}

// Taking elements out near the front leaves room there instead of moving the rest; appends, inserts and
// growth afterwards still see one ordered run, the capacity counts the whole block, and freeing works.
TEST(ccCArrayTest, RemovingFromTheFrontKeepsOrderThroughLaterChanges) {
    std::vector<Ref<Object>> objects;
    for (int i = 0; i < 9; ++i)
        objects.push_back(platform::make<Object>());
    auto o = [&](int i) { return objects[size_t(i)].get(); };
    ccArray* arr = ccArrayNew(8);
    for (int i = 0; i < 8; ++i)
        ccArrayAppendObject(arr, o(i));

    ccArrayRemoveObjectAtIndex(arr, 0);
    ccArrayRemoveObjectAtIndex(arr, 1); // the front side is shorter: 0 ... 1 move up
    ccArrayRemoveObjectAtIndex(arr, 4); // the back side is shorter
    EXPECT_EQ(elements(arr), (std::vector<Object*>{o(1), o(3), o(4), o(5), o(7)}));
    EXPECT_EQ(arr->capacity, 8u);
    EXPECT_EQ(o(0)->retainCount(), 1u);

    // No room at the end: the room at the front is taken back before anything is written past the block.
    ccArrayAppendObject(arr, o(8));
    ccArrayInsertObjectAtIndex(arr, o(0), 0);
    ccArrayAppendObjectWithResize(arr, o(2));
    EXPECT_EQ(elements(arr), (std::vector<Object*>{o(0), o(1), o(3), o(4), o(5), o(7), o(8), o(2)}));
    EXPECT_EQ(arr->capacity, 8u);
    ccArrayRemoveObjectAtIndex(arr, 0);
    ccArrayEnsureExtraCapacity(arr, 2); // past the block even without the front room: it doubles
    EXPECT_EQ(arr->capacity, 16u);
    EXPECT_EQ(elements(arr), (std::vector<Object*>{o(1), o(3), o(4), o(5), o(7), o(8), o(2)}));
    ccArrayFree(arr);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(o(i)->retainCount(), 1u) << i;
}

} // namespace cc_c_array_test
