// The root object: an intrusive, atomic reference count that starts at 1.
//
// Ownership: `new T` hands the caller one reference; `Ref<T>` owns exactly one; `Weak<T>` owns none and
// reads as null once the object is gone. Any thread may retain, release or lock a weak reference.
//
// A new object is taken with `make<T>(...)` or `adopt(new T)`; `Ref<T>(p)` retains an object someone else
// already owns. A destructor must not take a new reference to its own object: the object is going anyway,
// so the reference would dangle; the release that destroyed it asserts afterwards (when that release is a
// Ref's, which cannot throw, the assertion ends the process after its log line).
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/foundation/Exception.h"

namespace platform {

class Object;

namespace detail {
// Shared between an object and its weak references; outlives the object while weak references exist.
// `object` turns null, once, when the object starts dying (its count reached 0, or its destructor ran):
// a weak read is one atomic load of it and never touches the object's memory, which may be gone. `mutex`
// serialises only `lock` with the destructor, since taking a reference must read the object's count.
struct WeakControl {
    std::atomic<unsigned> refs{1};
    std::mutex mutex;
    std::atomic<Object*> object{nullptr};
    void release() noexcept {
        if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
};
} // namespace detail

class Object {
public:
    Object() = default;
    // A copy is a new object with its own count.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    void retain() const noexcept {
        if (refs_.fetch_add(1, std::memory_order_relaxed) >= kDying) retainedWhileDying();
    }
    // Asserts after the object is gone when its destructor took a new reference to it.
    void release() const {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy();
    }
    unsigned retainCount() const noexcept {
        unsigned n = refs_.load(std::memory_order_relaxed);
        return n >= kDying ? n - kDying : n;
    }

    // The class's name as the system knows it (archives, descriptions). Defaults to the demangled C++ name.
    virtual std::string_view className() const;

private:
    template <class T> friend class Weak;
    // Marks the count while the destructor runs, so that a reference taken there cannot bring it back to 0
    // and destroy the object a second time.
    static constexpr unsigned kDying = 1u << 31;

    void destroy() const;
    void retainedWhileDying() const noexcept;
    bool alive() const noexcept {
        unsigned n = refs_.load(std::memory_order_relaxed);
        return n != 0 && n < kDying;
    }
    detail::WeakControl* weakControl() const;
    // Takes a reference unless the count already reached 0 (the object is being destroyed).
    bool tryRetain() const noexcept;

    mutable std::atomic<unsigned> refs_{1};
    mutable std::atomic<detail::WeakControl*> weak_{nullptr};
};

namespace detail {
// The demangled C++ name of a type; the text lives for the process.
std::string_view className(const std::type_info& type);

// Protocol types are abstract classes that do not derive from Object; the object behind them does.
template <class T> const Object* objectOf(T* p) {
    if constexpr (std::is_base_of_v<Object, T>)
        return static_cast<const Object*>(p);
    else
        return dynamic_cast<const Object*>(p);
}
} // namespace detail

// Owns one reference. Constructing from a raw pointer retains it, so it is explicit: `Ref<T> r = new T`
// would keep a second reference and leak; `adopt` takes over the one `new` hands out. There is no
// conversion to `T*` (so `delete r` does not compile): `get()` answers the pointer.
template <class T> class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    explicit Ref(T* p) noexcept : p_(p) { retainPtr(p_); }
    Ref(const Ref& o) noexcept : p_(o.p_) { retainPtr(p_); }
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) noexcept : p_(o.get()) {
        retainPtr(p_);
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : p_(o.detach()) {}
    ~Ref() { releasePtr(p_); }

    Ref& operator=(const Ref& o) noexcept {
        reset(o.p_);
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            T* old = std::exchange(p_, std::exchange(o.p_, nullptr));
            releasePtr(old);
        }
        return *this;
    }
    Ref& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref& operator=(const Ref<U>& o) noexcept {
        reset(o.get());
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref& operator=(Ref<U>&& o) noexcept {
        T* old = std::exchange(p_, static_cast<T*>(o.detach()));
        releasePtr(old);
        return *this;
    }

    static Ref adopt(T* p) noexcept {
        Ref r;
        r.p_ = p;
        return r;
    }

    // Retains the new object before releasing the old, so `r = r->child` is safe.
    void reset(T* p = nullptr) noexcept {
        retainPtr(p);
        T* old = std::exchange(p_, p);
        releasePtr(old);
    }
    // Gives up ownership without releasing.
    [[nodiscard]] T* detach() noexcept { return std::exchange(p_, nullptr); }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    template <class U> bool operator==(const Ref<U>& o) const noexcept { return p_ == o.get(); }
    template <class U> bool operator==(U* p) const noexcept { return p_ == p; }
    bool operator==(std::nullptr_t) const noexcept { return p_ == nullptr; }
    template <class U> auto operator<=>(const Ref<U>& o) const noexcept { return p_ <=> o.get(); }

private:
    static void retainPtr(T* p) noexcept {
        if (p) detail::objectOf(p)->retain();
    }
    static void releasePtr(T* p) noexcept {
        if (p) detail::objectOf(p)->release();
    }
    T* p_ = nullptr;
};

template <class T, class... A> Ref<T> make(A&&... args) {
    return Ref<T>::adopt(new T(std::forward<A>(args)...));
}
template <class T> Ref<T> adopt(T* p) noexcept {
    return Ref<T>::adopt(p);
}

// A zeroing reference: `get()` answers null once the object has died. `lock()` answers a strong
// reference (or null) and is the only safe way to use the object from another thread.
template <class T> class Weak {
public:
    Weak() noexcept = default;
    Weak(std::nullptr_t) noexcept {}
    Weak(T* p) { assign(p); }
    Weak(const Ref<T>& r) { assign(r.get()); }
    Weak(const Weak& o) noexcept : ctl_(o.ctl_), p_(o.p_) {
        if (ctl_) ctl_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    Weak(Weak&& o) noexcept : ctl_(std::exchange(o.ctl_, nullptr)), p_(std::exchange(o.p_, nullptr)) {}
    ~Weak() {
        if (ctl_) ctl_->release();
    }
    Weak& operator=(const Weak& o) {
        if (this != &o) {
            Weak tmp(o);
            swap(tmp);
        }
        return *this;
    }
    Weak& operator=(Weak&& o) noexcept {
        Weak tmp(std::move(o));
        swap(tmp);
        return *this;
    }
    Weak& operator=(T* p) {
        Weak tmp(p);
        swap(tmp);
        return *this;
    }
    Weak& operator=(const Ref<T>& r) { return *this = r.get(); }

    // Lock-free: one acquire load of the control block's object pointer.
    T* get() const noexcept { return ctl_ && ctl_->object.load(std::memory_order_acquire) ? p_ : nullptr; }
    Ref<T> lock() const noexcept {
        if (!ctl_ || !ctl_->object.load(std::memory_order_acquire)) return nullptr;
        std::lock_guard<std::mutex> lock(ctl_->mutex);
        // Under the lock the destructor has not finished, so the object's count can still be read.
        Object* object = ctl_->object.load(std::memory_order_acquire);
        if (!object || !object->tryRetain()) return nullptr;
        return Ref<T>::adopt(p_);
    }
    T* operator->() const noexcept { return get(); }
    explicit operator bool() const noexcept { return get() != nullptr; }
    // Identity of the referent as it was when assigned, valid even after it died (for removal by key).
    const void* identity() const noexcept { return p_; }
    void swap(Weak& o) noexcept {
        std::swap(ctl_, o.ctl_);
        std::swap(p_, o.p_);
    }

private:
    void assign(T* p) {
        if (!p) return;
        const Object* obj = detail::objectOf(p);
        // Without an object behind it the reference would read null forever and its user never be called.
        PLATFORM_ASSERT(obj, "A weak reference was given an implementer that is not a platform::Object.");
        ctl_ = obj->weakControl();
        ctl_->refs.fetch_add(1, std::memory_order_relaxed);
        p_ = p;
    }
    detail::WeakControl* ctl_ = nullptr;
    T* p_ = nullptr;
};

} // namespace platform
