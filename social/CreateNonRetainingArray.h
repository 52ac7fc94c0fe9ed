// A list of delegates that does not keep its elements alive. Each element is a zeroing weak reference, so
// one that goes without removing itself reads as gone instead of dangling. Main thread only.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/foundation/Object.h"

template <class T> class FBNonRetainingArray {
public:
    // Adding an element twice keeps one entry.
    void addObject(T* object) {
        if (object && !containsObject(object)) items_.emplace_back(object);
    }
    void removeObject(T* object) {
        std::erase_if(items_, [&](const platform::Weak<T>& w) { return w.identity() == object; });
    }
    bool containsObject(T* object) const {
        return std::any_of(items_.begin(), items_.end(),
                           [&](const platform::Weak<T>& w) { return w.identity() == object && w.get(); });
    }
    // The live elements in list order, held for the duration of a round of calls (an element may remove
    // itself or others meanwhile).
    std::vector<platform::Ref<T>> snapshot() {
        std::erase_if(items_, [](const platform::Weak<T>& w) { return !w.get(); });
        std::vector<platform::Ref<T>> live;
        for (const auto& w : items_) {
            if (platform::Ref<T> r = w.lock()) live.push_back(std::move(r));
        }
        return live;
    }
    std::size_t count() { return snapshot().size(); }

private:
    std::vector<platform::Weak<T>> items_;
};

template <class T> FBNonRetainingArray<T> CreateNonRetainingArray() {
    return {};
}
