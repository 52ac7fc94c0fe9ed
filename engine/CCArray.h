// A growable array of counted object references: the node tree's children and the batch node's
// descendants live in one. Elements are compared by identity, never by equality.
//
// Ownership: the array holds one reference to each element it stores (a null element is stored without
// one); accessors hand out raw pointers valid while the element stays in the array. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Support/ccCArray.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Selector.h"

// Archived under the class name "CCArray" with its elements as a platform array under "nsarray"; the
// elements must be archivable themselves.
class CCArray : public platform::Object, public platform::Coding {
public:
    // The platform's array form, for conversions in and out.
    using PlatformArray = std::vector<platform::Ref<platform::Object>>;

    // No autorelease pool exists: the factories hand the caller its reference.
    static platform::Ref<CCArray> array();                              // capacity 2
    static platform::Ref<CCArray> arrayWithCapacity(unsigned capacity); // 0 becomes 1
    static platform::Ref<CCArray> arrayWithArray(const CCArray* other);
    static platform::Ref<CCArray> arrayWithNSArray(const PlatformArray& other);

    // A constructed array is already an empty array of capacity 2; the initialisers start over.
    CCArray();
    ~CCArray() override;
    CCArray(const CCArray&) = delete;
    CCArray& operator=(const CCArray&) = delete;

    bool init();
    bool initWithCapacity(unsigned capacity);
    bool initWithArray(const CCArray* other);
    bool initWithNSArray(const PlatformArray& other);

    unsigned count() const { return data_->count; }
    unsigned capacity() const { return data_->capacity; }
    // CC_INVALID_INDEX when absent.
    unsigned indexOfObject(const platform::Object* object) const;
    bool containsObject(const platform::Object* object) const;
    // Throws platform::Exception (kRangeException) when index >= count.
    platform::Object* objectAtIndex(unsigned index) const;
    // Null when empty.
    platform::Object* lastObject() const;

    void addObject(platform::Object* object);
    void addObjectsFromArray(const CCArray* other);
    void addObjectsFromNSArray(const PlatformArray& other);
    // index <= count, asserted.
    void insertObject(platform::Object* object, unsigned index);

    // The removals assert a valid index (and a non-empty array for removeLastObject).
    void removeObjectAtIndex(unsigned index);
    void removeObject(const platform::Object* object);
    void removeObjectsInArray(const CCArray* other);
    void removeLastObject();
    // Releases from the last element to the first; capacity stays.
    void removeAllObjects();
    // Order not kept: the last element fills the hole.
    void fastRemoveObjectAtIndex(unsigned index);
    void fastRemoveObject(const platform::Object* object);

    // Index 0 upward, re-reading the count before each element: callbacks may remove elements.
    void makeObjectsPerformSelector(const platform::Selector<>& sel);
    void makeObjectsPerformSelector(const platform::Selector<platform::Object*>& sel,
                                    platform::Object* object);

    PlatformArray getNSArray() const;
    // Shallow copy: the elements are shared and retained once more.
    platform::Ref<CCArray> copy() const;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // A decoded array has capacity == count (at least 1). An "nsarray" entry that is missing, not an array,
    // or holds anything but objects (or nulls) rejects the archive (logged).
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

    // Iteration over the live slot block. The array must not change while a range-for walks it (a growth
    // moves the block); use forEach when the body may add or remove elements.
    platform::Object** begin() const { return data_->items; }
    platform::Object** end() const { return data_->items + data_->count; }

    // The same walk with every element cast to T (the caller knows what the array holds).
    template <class T> struct TypedRange {
        platform::Object** first;
        platform::Object** last;
        struct iterator {
            platform::Object** p;
            T* operator*() const { return static_cast<T*>(*p); }
            iterator& operator++() {
                ++p;
                return *this;
            }
            bool operator!=(const iterator& o) const { return p != o.p; }
            bool operator==(const iterator& o) const { return p == o.p; }
        };
        iterator begin() const { return {first}; }
        iterator end() const { return {last}; }
    };
    template <class T> TypedRange<T> as() const { return {begin(), end()}; }

    // Walks by index, reading the count anew before each element, so `fn` may mutate the array.
    template <class Fn> void forEach(Fn&& fn) const {
        for (unsigned i = 0; i < data_->count; ++i)
            fn(data_->items[i]);
    }

    // The underlying record, for code that walks it directly.
    ccArray* data() const { return data_; }

private:
    void reset(unsigned capacity);
    ccArray* data_ = nullptr;
};
