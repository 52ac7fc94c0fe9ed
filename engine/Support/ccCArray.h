// Plain growable arrays under CCArray, the scheduler and the action manager.
//
// `ccArray` holds counted references: every element in slots 0 ... count - 1 carries one reference taken
// by the array (null elements may be stored and are neither retained nor released). `ccCArray` holds plain
// values and owns nothing. Both are owned by whoever made them (ccArrayNew / ccArrayFree). Capacity is never
// below 1, grows by doubling and never shrinks. Main thread only, like everything that uses them.
//
// Walking the slot block while the array changes is the caller's problem: a growth moves the block.
#pragma once

#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/Selector.h"

// Answered by the index lookups when nothing matches.
inline constexpr uint32_t CC_INVALID_INDEX = 0x7FFFFFFF;

// `capacity` counts the slots of the whole block; `items` starts `head` slots into it, where removals near
// the front leave their room (so taking the oldest elements out one by one does not move all the others).
struct ccArray {
    uint32_t count;
    uint32_t capacity;
    platform::Object** items;
    uint32_t head;
};

// Capacity 0 becomes 1.
ccArray* ccArrayNew(uint32_t capacity);
// Releases the elements from the last to the first, then frees the block and the record. Null is ignored.
void ccArrayFree(ccArray* arr);

void ccArrayDoubleCapacity(ccArray* arr);
// Doubles until there is room for `extra` more elements.
void ccArrayEnsureExtraCapacity(ccArray* arr, uint32_t extra);

// First index holding this very object (identity), or CC_INVALID_INDEX.
uint32_t ccArrayGetIndexOfObject(const ccArray* arr, const platform::Object* object);
bool ccArrayContainsObject(const ccArray* arr, const platform::Object* object);

// Appends without growing: the caller made room.
void ccArrayAppendObject(ccArray* arr, platform::Object* object);
void ccArrayAppendObjectWithResize(ccArray* arr, platform::Object* object);
void ccArrayAppendArray(ccArray* arr, const ccArray* plusArr);
// Grows once for the whole batch.
void ccArrayAppendArrayWithResize(ccArray* arr, const ccArray* plusArr);
// index <= count; index == count appends. Grows when full.
void ccArrayInsertObjectAtIndex(ccArray* arr, platform::Object* object, uint32_t index);

// Releases from the last element to the first; capacity stays.
void ccArrayRemoveAllObjects(ccArray* arr);
// Keeps the order of the elements; moves whichever side of the index is shorter. The index must be valid.
void ccArrayRemoveObjectAtIndex(ccArray* arr, uint32_t index);
// Moves the last element into the freed slot. The index must be valid.
void ccArrayFastRemoveObjectAtIndex(ccArray* arr, uint32_t index);
// First occurrence only; nothing when absent.
void ccArrayFastRemoveObject(ccArray* arr, const platform::Object* object);
void ccArrayRemoveObject(ccArray* arr, const platform::Object* object);
// For each element of minusArr in order, removes its first occurrence.
void ccArrayRemoveArray(ccArray* arr, const ccArray* minusArr);
// Removes every element that occurs anywhere in minusArr.
void ccArrayFullRemoveArray(ccArray* arr, const ccArray* minusArr);

// Calls the operation on each element from index 0 upward, re-reading the count before each one, so a
// callback that removes elements does not run past the end. Null elements are skipped.
void ccArrayMakeObjectsPerformSelector(ccArray* arr, const platform::Selector<>& sel);
void ccArrayMakeObjectsPerformSelector(ccArray* arr, const platform::Selector<platform::Object*>& sel,
                                       platform::Object* object);

// Plain values, nothing retained.
struct ccCArray {
    uint32_t count;
    uint32_t capacity;
    void** items;
};

ccCArray* ccCArrayNew(uint32_t capacity);
void ccCArrayFree(ccCArray* arr);
void ccCArrayDoubleCapacity(ccCArray* arr);
void ccCArrayEnsureExtraCapacity(ccCArray* arr, uint32_t extra);
uint32_t ccCArrayGetIndexOfValue(const ccCArray* arr, const void* value);
bool ccCArrayContainsValue(const ccCArray* arr, const void* value);
void ccCArrayInsertValueAtIndex(ccCArray* arr, void* value, uint32_t index);
void ccCArrayAppendValue(ccCArray* arr, void* value);
void ccCArrayAppendValueWithResize(ccCArray* arr, void* value);
void ccCArrayRemoveAllValues(ccCArray* arr);
void ccCArrayRemoveValueAtIndex(ccCArray* arr, uint32_t index);
void ccCArrayFastRemoveValueAtIndex(ccCArray* arr, uint32_t index);
void ccCArrayRemoveValue(ccCArray* arr, const void* value);
