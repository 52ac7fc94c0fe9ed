// Target-action callbacks: a member function of the target's class plus its name.
//
// Two selectors are equal when they name the same member function of the same class. Invoking one on a
// null target or on a target of another class is a programming error: the target's class is checked before
// the call and a mismatch asserts. Invoking an empty (default-made) selector asserts too.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Object.h"

namespace platform {

template <class... Args> class Selector {
public:
    Selector() = default;

    template <class C> Selector(void (C::*method)(Args...), const char* name) : name_(name) {
        static_assert(std::is_base_of_v<Object, C>, "selector targets derive from platform::Object");
        static_assert(sizeof(method) <= sizeof(storage_), "member pointer too large");
        std::memcpy(storage_, &method, sizeof(method));
        invoker_ = [](Object* target, const unsigned char* storage, const char* name, Args... args) {
            PLATFORM_ASSERT(target, "The selector %s was sent to a null target.", name ? name : "");
            // The exact class is the common case and needs no walk through the hierarchy.
            C* checked = typeid(*target) == typeid(C) ? static_cast<C*>(target) : dynamic_cast<C*>(target);
            PLATFORM_ASSERT(checked, "The selector %s of %s was sent to an object of class %s.",
                            name ? name : "", detail::className(typeid(C)).data(),
                            std::string(target->className()).c_str());
            void (C::*m)(Args...);
            std::memcpy(&m, storage, sizeof(m));
            (checked->*m)(std::forward<Args>(args)...);
        };
    }

    void operator()(Object* target, Args... args) const {
        PLATFORM_ASSERT(invoker_, "An empty selector was sent to an object of class %s.",
                        target ? std::string(target->className()).c_str() : "(null)");
        invoker_(target, storage_, name_, std::forward<Args>(args)...);
    }

    std::string_view name() const { return name_ ? name_ : ""; }
    explicit operator bool() const { return invoker_ != nullptr; }

    bool operator==(const Selector& o) const {
        return invoker_ == o.invoker_ && std::memcmp(storage_, o.storage_, sizeof(storage_)) == 0;
    }
    bool operator!=(const Selector& o) const { return !(*this == o); }

private:
    using Invoker = void (*)(Object*, const unsigned char*, const char*, Args...);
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
