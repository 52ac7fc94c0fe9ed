#include "engine/Support/ccCArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/Exception.h"

using platform::Object;
using platform::Ref;

namespace {

std::vector<Object*> elements(const ccArray* arr) {
    return {arr->items, arr->items + arr->count};
}

} // namespace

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
