#include "platform/foundation/Object.h"

#include <cxxabi.h>
#include <cstdlib>
#include <map>
#include <string>
#include <typeinfo>

namespace platform {

namespace {
// References taken on this thread by destructors of their own object, and the last such class.
thread_local unsigned resurrections = 0;
thread_local std::string resurrectedClass;
} // namespace

void Object::destroy() const {
    refs_.store(kDying, std::memory_order_relaxed);
    // Weak reads see the object gone from here on, before any destructor runs.
    if (detail::WeakControl* ctl = weak_.load(std::memory_order_acquire))
        ctl->object.store(nullptr, std::memory_order_release);
    unsigned before = resurrections;
    delete this;
    if (resurrections != before) {
        resurrections = before;
        PLATFORM_ASSERT(false, "An object of class %s took a new reference to itself in its destructor.",
                        resurrectedClass.c_str());
    }
}

void Object::retainedWhileDying() const noexcept {
    ++resurrections;
    try {
        resurrectedClass.assign(className());
    } catch (...) { // out of memory: the assertion still fires, without the name
        resurrectedClass.clear();
    }
}

Object::~Object() {
    if (detail::WeakControl* ctl = weak_.load(std::memory_order_acquire)) {
        {
            // Waits for a `lock` that is reading the count.
            std::lock_guard<std::mutex> lock(ctl->mutex);
            ctl->object.store(nullptr, std::memory_order_release);
        }
        ctl->release();
    }
}

std::string_view Object::className() const {
    return detail::className(typeid(*this));
}

std::string_view detail::className(const std::type_info& type) {
    // Demangled once per type; the cache lives for the process.
    static std::mutex mutex;
    static std::map<const std::type_info*, std::string> names;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = names.find(&type);
    if (it == names.end()) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        it = names.emplace(&type, status == 0 && demangled ? demangled : type.name()).first;
        std::free(demangled);
    }
    return it->second;
}

detail::WeakControl* Object::weakControl() const {
    detail::WeakControl* ctl = weak_.load(std::memory_order_acquire);
    if (ctl) return ctl;
    auto* fresh = new detail::WeakControl;
    // A reference made while the object is dying reads null from the start.
    fresh->object.store(alive() ? const_cast<Object*>(this) : nullptr, std::memory_order_relaxed);
    if (weak_.compare_exchange_strong(ctl, fresh, std::memory_order_acq_rel)) return fresh;
    delete fresh;
    return ctl;
}

bool Object::tryRetain() const noexcept {
    unsigned n = refs_.load(std::memory_order_relaxed);
    while (n != 0 && n < kDying) {
        if (refs_.compare_exchange_weak(n, n + 1, std::memory_order_acq_rel)) return true;
    }
    return false;
}

} // namespace platform
