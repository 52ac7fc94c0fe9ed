/*
 * Implements two growable pointer arrays: ccArray retains each non-null element it stores and
 * releases it when the element leaves, while ccCArray stores bare pointers. Both grow through
 * growTo, which doubles the capacity in 64 bits and asserts on overflow or a failed realloc.
 * ccArray also has a movable front: removals in its first half advance items and head instead of
 * shifting the tail. closeHead slides the elements back to the block start before a growth or when
 * the block's end is reached. items - head always points at the allocated block, which is what
 * ccArrayFree frees.
 */
#include "engine/Support/ccCArray.h"

#include <cstdlib>
#include <cstring>

#include "platform/foundation/Exception.h"

using platform::Object;

namespace {

void retainObject(Object* o) {
    if (o) o->retain();
}
void releaseObject(Object* o) {
    if (o) o->release();
}

// Doubles `capacity` until `needed` fits, then moves the block once.
template <class T> void growTo(uint32_t& capacity, T**& items, uint64_t needed) {
    if (needed <= capacity) return;
    uint64_t newCapacity = capacity;
    while (newCapacity < needed)
        newCapacity *= 2;
    PLATFORM_ASSERT(newCapacity <= UINT32_MAX, "Array capacity overflow");
    auto* block = static_cast<T**>(std::realloc(items, newCapacity * sizeof(T*)));
    PLATFORM_ASSERT(block != nullptr, "Out of memory");
    items = block;
    capacity = static_cast<uint32_t>(newCapacity);
}

} // namespace

ccArray* ccArrayNew(uint32_t capacity) {
    // A capacity of 0 would leave the doubling in growTo stuck at 0.
    if (capacity == 0) capacity = 1;
    auto* arr = static_cast<ccArray*>(std::malloc(sizeof(ccArray)));
    arr->count = 0;
    arr->capacity = capacity;
    arr->items = static_cast<Object**>(std::malloc(capacity * sizeof(Object*)));
    arr->head = 0;
    return arr;
}

void ccArrayFree(ccArray* arr) {
    if (!arr) return;
    ccArrayRemoveAllObjects(arr);
    // The block starts head slots before items; that is the pointer malloc or realloc returned.
    std::free(arr->items - arr->head);
    std::free(arr);
}

namespace {

// Moves the elements back to the start of the block.
void closeHead(ccArray* arr) {
    if (arr->head == 0) return;
    Object** block = arr->items - arr->head;
    std::memmove(block, arr->items, arr->count * sizeof(Object*));
    arr->items = block;
    arr->head = 0;
}

// Room for `needed` elements from the start of the block: the room left at the front is reused when it is
// at least as large as what has to move (so each move is paid for by the removals that made the room),
// else the block doubles.
void ensureRoom(ccArray* arr, uint64_t needed) {
    // Example: capacity 8, head 4, count 3: room for 4 fits as is (4 + 4 ≤ 8); room for 5 does
    // not, but the 4 free front slots cover the 3 moving elements, so they slide to the start and
    // nothing is reallocated.
    if (arr->head + needed <= arr->capacity) return;
    if (needed <= arr->capacity && arr->head >= arr->count) {
        closeHead(arr);
        return;
    }
    // realloc must get the block's own start, so the head is closed before growTo; growTo does
    // nothing when the closed block already holds `needed`.
    closeHead(arr);
    growTo(arr->capacity, arr->items, needed);
}

} // namespace

void ccArrayDoubleCapacity(ccArray* arr) {
    // Closing first keeps items at the block start for realloc.
    closeHead(arr);
    growTo(arr->capacity, arr->items, uint64_t(arr->capacity) * 2);
}

void ccArrayEnsureExtraCapacity(ccArray* arr, uint32_t extra) {
    ensureRoom(arr, uint64_t(arr->count) + extra);
}

uint32_t ccArrayGetIndexOfObject(const ccArray* arr, const Object* object) {
    for (uint32_t i = 0; i < arr->count; ++i)
        if (arr->items[i] == object) return i;
    return CC_INVALID_INDEX;
}

bool ccArrayContainsObject(const ccArray* arr, const Object* object) {
    return ccArrayGetIndexOfObject(arr, object) != CC_INVALID_INDEX;
}

void ccArrayAppendObject(ccArray* arr, Object* object) {
    PLATFORM_ASSERT(arr->count < arr->capacity, "Array is full");
    // count < capacity, but the last slot of the block is taken: with capacity 4, head 1 and count
    // 3, the elements move to slots 0 to 2 and slot 3 takes the new one.
    if (arr->head + arr->count == arr->capacity) closeHead(arr);
    retainObject(object);
    arr->items[arr->count++] = object;
}

void ccArrayAppendObjectWithResize(ccArray* arr, Object* object) {
    ccArrayEnsureExtraCapacity(arr, 1);
    ccArrayAppendObject(arr, object);
}

void ccArrayAppendArray(ccArray* arr, const ccArray* plusArr) {
    // Read the source count once: appending an array to itself copies what it held at the start.
    const uint32_t n = plusArr->count;
    for (uint32_t i = 0; i < n; ++i)
        ccArrayAppendObject(arr, plusArr->items[i]);
}

void ccArrayAppendArrayWithResize(ccArray* arr, const ccArray* plusArr) {
    ccArrayEnsureExtraCapacity(arr, plusArr->count);
    ccArrayAppendArray(arr, plusArr);
}

void ccArrayInsertObjectAtIndex(ccArray* arr, Object* object, uint32_t index) {
    PLATFORM_ASSERT(index <= arr->count, "Invalid index. Out of bounds");
    ccArrayEnsureExtraCapacity(arr, 1);
    // ensureRoom may move the elements, so items is read only after it.
    std::memmove(arr->items + index + 1, arr->items + index, (arr->count - index) * sizeof(Object*));
    retainObject(object);
    arr->items[index] = object;
    arr->count++;
}

void ccArrayRemoveAllObjects(ccArray* arr) {
    // Take each element out before releasing it, so a destructor that looks at the array sees it consistent.
    while (arr->count > 0)
        releaseObject(arr->items[--arr->count]);
}

void ccArrayRemoveObjectAtIndex(ccArray* arr, uint32_t index) {
    PLATFORM_ASSERT(index < arr->count, "Invalid index. Out of bounds");
    Object* removed = arr->items[index];
    // Example: with count 5, index 1 moves one element forward (items[0] to items[1]) and advances
    // items; index 3 moves only items[4] back.
    if (index < arr->count / 2) {
        // The front is shorter: it moves up one slot and the room stays at the front.
        std::memmove(arr->items + 1, arr->items, index * sizeof(Object*));
        arr->items++;
        arr->head++;
        arr->count--;
    } else {
        arr->count--;
        std::memmove(arr->items + index, arr->items + index + 1, (arr->count - index) * sizeof(Object*));
    }
    // Released only after the slots are consistent, so a destructor that reaches the array sees it
    // without the removed element.
    releaseObject(removed);
}

void ccArrayFastRemoveObjectAtIndex(ccArray* arr, uint32_t index) {
    PLATFORM_ASSERT(index < arr->count, "Invalid index. Out of bounds");
    Object* removed = arr->items[index];
    // When index is the last slot, the element is copied onto itself and only count drops.
    arr->items[index] = arr->items[--arr->count];
    releaseObject(removed);
}

void ccArrayFastRemoveObject(ccArray* arr, const Object* object) {
    uint32_t index = ccArrayGetIndexOfObject(arr, object);
    if (index != CC_INVALID_INDEX) ccArrayFastRemoveObjectAtIndex(arr, index);
}

void ccArrayRemoveObject(ccArray* arr, const Object* object) {
    uint32_t index = ccArrayGetIndexOfObject(arr, object);
    if (index != CC_INVALID_INDEX) ccArrayRemoveObjectAtIndex(arr, index);
}

void ccArrayRemoveArray(ccArray* arr, const ccArray* minusArr) {
    // Each removal searches arr from the start, so the cost is the count of arr times the count of
    // minusArr.
    for (uint32_t i = 0; i < minusArr->count; ++i)
        ccArrayRemoveObject(arr, minusArr->items[i]);
}

void ccArrayFullRemoveArray(ccArray* arr, const ccArray* minusArr) {
    uint32_t kept = 0;
    const uint32_t n = arr->count;
    // Removed objects are gathered here and released after count is final; n ? n : 1 keeps the
    // allocation non-zero for an empty array.
    Object** removed = static_cast<Object**>(std::malloc((n ? n : 1) * sizeof(Object*)));
    uint32_t removedCount = 0;
    for (uint32_t i = 0; i < n; ++i) {
        Object* o = arr->items[i];
        // An element held several times is removed each time, and each of its references is
        // released.
        if (ccArrayContainsObject(minusArr, o))
            removed[removedCount++] = o;
        else
            arr->items[kept++] = o;
    }
    arr->count = kept;
    for (uint32_t i = 0; i < removedCount; ++i)
        releaseObject(removed[i]);
    std::free(removed);
}

void ccArrayMakeObjectsPerformSelector(ccArray* arr, const platform::Selector<>& sel) {
    for (uint32_t i = 0; i < arr->count; ++i)
        if (Object* o = arr->items[i]) sel(o);
}

void ccArrayMakeObjectsPerformSelector(ccArray* arr, const platform::Selector<Object*>& sel, Object* object) {
    for (uint32_t i = 0; i < arr->count; ++i)
        if (Object* o = arr->items[i]) sel(o, object);
}

ccCArray* ccCArrayNew(uint32_t capacity) {
    if (capacity == 0) capacity = 1;
    auto* arr = static_cast<ccCArray*>(std::malloc(sizeof(ccCArray)));
    arr->count = 0;
    arr->capacity = capacity;
    arr->items = static_cast<void**>(std::malloc(capacity * sizeof(void*)));
    return arr;
}

void ccCArrayFree(ccCArray* arr) {
    if (!arr) return;
    std::free(arr->items);
    std::free(arr);
}

void ccCArrayDoubleCapacity(ccCArray* arr) {
    // ccCArray has no movable front, so growTo works on items directly.
    growTo(arr->capacity, arr->items, uint64_t(arr->capacity) * 2);
}

void ccCArrayEnsureExtraCapacity(ccCArray* arr, uint32_t extra) {
    growTo(arr->capacity, arr->items, uint64_t(arr->count) + extra);
}

uint32_t ccCArrayGetIndexOfValue(const ccCArray* arr, const void* value) {
    for (uint32_t i = 0; i < arr->count; ++i)
        if (arr->items[i] == value) return i;
    return CC_INVALID_INDEX;
}

bool ccCArrayContainsValue(const ccCArray* arr, const void* value) {
    return ccCArrayGetIndexOfValue(arr, value) != CC_INVALID_INDEX;
}

void ccCArrayInsertValueAtIndex(ccCArray* arr, void* value, uint32_t index) {
    PLATFORM_ASSERT(index <= arr->count, "Invalid index. Out of bounds");
    ccCArrayEnsureExtraCapacity(arr, 1);
    std::memmove(arr->items + index + 1, arr->items + index, (arr->count - index) * sizeof(void*));
    arr->items[index] = value;
    arr->count++;
}

void ccCArrayAppendValue(ccCArray* arr, void* value) {
    PLATFORM_ASSERT(arr->count < arr->capacity, "Array is full");
    arr->items[arr->count++] = value;
}

void ccCArrayAppendValueWithResize(ccCArray* arr, void* value) {
    ccCArrayEnsureExtraCapacity(arr, 1);
    ccCArrayAppendValue(arr, value);
}

void ccCArrayRemoveAllValues(ccCArray* arr) {
    // Nothing is owned, so dropping the count is the whole job; the slots keep their old pointers.
    arr->count = 0;
}

void ccCArrayRemoveValueAtIndex(ccCArray* arr, uint32_t index) {
    PLATFORM_ASSERT(index < arr->count, "Invalid index. Out of bounds");
    arr->count--;
    // count is decremented first, so count - index is the number of values after the removed one.
    std::memmove(arr->items + index, arr->items + index + 1, (arr->count - index) * sizeof(void*));
}

void ccCArrayFastRemoveValueAtIndex(ccCArray* arr, uint32_t index) {
    PLATFORM_ASSERT(index < arr->count, "Invalid index. Out of bounds");
    arr->items[index] = arr->items[--arr->count];
}

void ccCArrayRemoveValue(ccCArray* arr, const void* value) {
    uint32_t index = ccCArrayGetIndexOfValue(arr, value);
    if (index != CC_INVALID_INDEX) ccCArrayRemoveValueAtIndex(arr, index);
}
