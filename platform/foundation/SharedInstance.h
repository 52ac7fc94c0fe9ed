// The one way to write a shared instance (a class operation answering the one object of its class).
//
// A `SharedInstance<T>` is a process-wide slot owning one reference. `get` makes the object on first use
// under a lock; `purge` clears the slot before it releases the object, so a caller still holding a `Ref`
// keeps a live object and a second purge finds nothing to release; the next `get` makes a new one. Tests
// call `purge` (or the class's own purge/reset) to leave no state behind.
//
// An initialiser that calls back into its own class operation (a director registering itself before it
// finishes) installs the object first with `install`; calling `get` again while making the object without
// that is a programming error and asserts, instead of making a second object.
//
// A class keeps its slot in `lasting()`, which is never destroyed: objects torn down while the process exits
// may still call the class operation, and the instance stays reachable to the end (leak checkers are quiet).
// A class whose instance belongs to a setting that can change (a folder, a path) asks with `getCurrent`.
//
// Threads: any thread may call any operation. `get` answers a raw pointer the slot owns: hold a `Ref` if
// the object must outlive a purge that another thread may make.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Object.h"

namespace platform {

template <class T> class SharedInstance {
public:
    SharedInstance() = default;
    // The slot of the class for the whole process (see above).
    static SharedInstance& lasting() {
        static auto* slot = new SharedInstance();
        return *slot;
    }
    SharedInstance(const SharedInstance&) = delete;
    SharedInstance& operator=(const SharedInstance&) = delete;
    // Process exit: the slot lets its object go without running any purge logic of the class.
    ~SharedInstance() = default;

    // Answers the instance, made by `make()` (an owned `Ref<T>`, or null when it cannot be made) on first
    // use.
    template <class Make> T* get(Make&& make) {
        if (T* p = ptr_.load(std::memory_order_acquire)) return p;
        std::unique_lock<std::recursive_mutex> lock(mutex_);
        if (T* p = ptr_.load(std::memory_order_acquire)) return p;
        Ref<T> made = makeGuarded(make);
        // The initialiser may have installed the object itself.
        if (T* p = ptr_.load(std::memory_order_acquire)) return p;
        if (made) {
            owned_ = std::move(made);
            ptr_.store(owned_.get(), std::memory_order_release);
        }
        return owned_.get();
    }
    T* get() {
        return get([] { return make<T>(); });
    }

    // The instance while `isCurrent(instance)` holds; otherwise (or when empty) `make()` takes its place.
    // Answers an owned reference, since another thread may replace the instance at any time; the replaced
    // one is released after the lock, and stays alive while a caller holds it.
    template <class IsCurrent, class Make> Ref<T> getCurrent(IsCurrent&& isCurrent, Make&& make) {
        Ref<T> replaced;
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (owned_ && isCurrent(*owned_)) return owned_;
        Ref<T> made = makeGuarded(make);
        replaced = std::exchange(owned_, std::move(made));
        ptr_.store(owned_.get(), std::memory_order_release);
        return owned_;
    }

    // The instance if there is one; never makes it.
    T* existing() const noexcept { return ptr_.load(std::memory_order_acquire); }

    // Puts `instance` in the empty slot (an initialiser registering itself, or a chosen subclass).
    void install(Ref<T> instance) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        PLATFORM_ASSERT(!owned_, "Attempted to allocate a second instance of a singleton.");
        owned_ = std::move(instance);
        ptr_.store(owned_.get(), std::memory_order_release);
    }

    // Puts `instance` (null: none) in the slot in one step and answers the reference it held, for the caller
    // to release outside the lock.
    [[nodiscard]] Ref<T> replace(Ref<T> instance) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        Ref<T> old = std::exchange(owned_, std::move(instance));
        ptr_.store(owned_.get(), std::memory_order_release);
        return old;
    }

    // Empties the slot and answers its reference (null when empty): the caller releases it, after any
    // tear-down of its own, outside the lock.
    [[nodiscard]] Ref<T> take() {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        ptr_.store(nullptr, std::memory_order_release);
        return std::exchange(owned_, nullptr);
    }

    // Empties the slot, then releases the instance.
    void purge() { Ref<T> gone = take(); }

private:
    // Called with the lock held.
    template <class Make> Ref<T> makeGuarded(Make& make) {
        PLATFORM_ASSERT(maker_ != std::this_thread::get_id(),
                        "A shared instance was asked for while it was being made.");
        maker_ = std::this_thread::get_id();
        try {
            Ref<T> made = make();
            maker_ = {};
            return made;
        } catch (...) {
            maker_ = {};
            throw;
        }
    }

    std::recursive_mutex mutex_;
    std::atomic<T*> ptr_{nullptr};
    Ref<T> owned_;
    std::thread::id maker_{};
};

} // namespace platform
