// What the toolkit asks of any object: its URL text, and a call fanned out over a list of delegates.
#pragma once

#include <string>
#include <vector>

#include "platform/foundation/Object.h"

// An object that has a URL text of its own; the caller asks whether the object answers it first
// (dynamic_cast). Empty for none.
class TTURLValue {
public:
    virtual ~TTURLValue() = default;
    virtual std::string URLValue() = 0;
};

// An object mapped under different URLs for different names ("TTThumbsViewController"); empty for none.
class TTURLValueWithName {
public:
    virtual ~TTURLValueWithName() = default;
    virtual std::string URLValueWithName(const std::string& name) = 0;
};

// Calls `operation` with `args` on every element of `list` that is still there and answers it (is an I),
// in list order. Elements are held for the call, and a list changed by a callee does not change who is
// called.
template <class I, class T, class... Params, class... Args>
void TTPerform(const std::vector<platform::Weak<T>>& list, void (I::*operation)(Params...), Args&&... args) {
    std::vector<platform::Ref<T>> held;
    held.reserve(list.size());
    for (const platform::Weak<T>& element : list)
        if (platform::Ref<T> strong = element.lock()) held.push_back(std::move(strong));
    for (const platform::Ref<T>& element : held)
        if (I* answering = dynamic_cast<I*>(element.get())) (answering->*operation)(args...);
}
