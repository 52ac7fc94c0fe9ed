// Target-action callbacks: a member function of the target's class plus its name.
//
// Two selectors are equal when they name the same member function of the same class. Invoking one on a
// target of another class is a programming error the caller must avoid (the cast is not checked).
#pragma once

#include <cstring>
#include <string_view>
#include <type_traits>

#include "platform/foundation/Object.h"

namespace platform {

template <class... Args> class Selector {
public:
    Selector() = default;

    template <class C> Selector(void (C::*method)(Args...), const char* name) : name_(name) {
        static_assert(std::is_base_of_v<Object, C>, "selector targets derive from platform::Object");
        static_assert(sizeof(method) <= sizeof(storage_), "member pointer too large");
        std::memcpy(storage_, &method, sizeof(method));
        invoker_ = [](Object* target, const unsigned char* storage, Args... args) {
            void (C::*m)(Args...);
            std::memcpy(&m, storage, sizeof(m));
            (static_cast<C*>(target)->*m)(std::forward<Args>(args)...);
        };
    }

    void operator()(Object* target, Args... args) const {
        invoker_(target, storage_, std::forward<Args>(args)...);
    }

    std::string_view name() const { return name_ ? name_ : ""; }
    explicit operator bool() const { return invoker_ != nullptr; }

    bool operator==(const Selector& o) const {
        return invoker_ == o.invoker_ && std::memcmp(storage_, o.storage_, sizeof(storage_)) == 0;
    }
    bool operator!=(const Selector& o) const { return !(*this == o); }

private:
    using Invoker = void (*)(Object*, const unsigned char*, Args...);
    Invoker invoker_ = nullptr;
    alignas(void*) unsigned char storage_[2 * sizeof(void*)] = {};
    const char* name_ = nullptr;
};

template <class C, class... Args>
Selector<Args...> makeSelector(void (C::*method)(Args...), const char* name) {
    return Selector<Args...>(method, name);
}

} // namespace platform

// SEL(CCNode, update) is the selector of CCNode::update, named "update". For an overloaded operation
// spell the argument types: platform::Selector<float>(&CCNode::update, "update").
#define SEL(Class, method) ::platform::makeSelector(&Class::method, #method)
