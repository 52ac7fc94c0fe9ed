// Classes named in data: a class by its name, its superclass and a factory; its operations by their full
// keyword name ("initWithPhotoId:query:") with one type code per argument and for the result; its
// properties with their type codes; and calls of an operation with arguments bound by position.
//
// Only classes that the system names in data (URL maps, saved navigation history, table cell classes) are
// defined here, by the code that owns them, before they are looked up.
//
// Type codes are one character: 'v' nothing, 'B' bool, 'c' 'C' char, 's' 'S' short, 'i' 'I' int, 'q' 'Q'
// 64-bit integer, 'f' float, 'd' double, '@' anything else (text, a Value, a dictionary, an array, a counted
// object). Upper case is unsigned.
//
// Error model: asking for an unknown class, operation or property answers null. A call binds each argument
// given as a Value to its parameter's C++ type: a null or missing argument gives zero, empty or null; a
// value that does not fit (a dictionary for a number, a text for an object) is not passed, with a log line,
// and the parameter gets zero or empty the same way. Calling an instance operation on an object that is not
// of its class is a programming error and asserts.
//
// Threads: define classes on the main thread before anything looks them up; lookups and calls may then
// come from any thread (the registry's tables are locked, a class's own tables are not changed again).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {

namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using element = T; };
} // namespace detail

// The type code of a C++ parameter or result type (references and const are ignored).
template <class T> constexpr char typeCode() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_void_v<U>)
        return 'v';
    else if constexpr (std::is_same_v<U, bool>)
        return 'B';
    else if constexpr (std::is_same_v<U, char> || std::is_same_v<U, signed char>)
        return 'c';
    else if constexpr (std::is_same_v<U, unsigned char>)
        return 'C';
    else if constexpr (std::is_integral_v<U> && sizeof(U) == 2)
        return std::is_signed_v<U> ? 's' : 'S';
    else if constexpr (std::is_integral_v<U> && sizeof(U) == 4)
        return std::is_signed_v<U> ? 'i' : 'I';
    else if constexpr (std::is_integral_v<U> && sizeof(U) == 8)
        return std::is_signed_v<U> ? 'q' : 'Q';
    else if constexpr (std::is_same_v<U, float>)
        return 'f';
    else if constexpr (std::is_same_v<U, double>)
        return 'd';
    else
        return '@';
}

class Class;

// An operation of a class. Owned by its class.
class Method {
public:
    using Invoker = std::function<Value(Object* receiver, const std::vector<Value>& arguments)>;
    Method(std::string name, bool classMethod, char returnType, std::string argumentTypes, Invoker invoker);

    // The full keyword name: one ":" per argument.
    const std::string& name() const { return name_; }
    bool isClassMethod() const { return classMethod_; }
    std::size_t argumentCount() const { return argumentTypes_.size(); }
    // One type code per argument, in order.
    const std::string& argumentTypes() const { return argumentTypes_; }
    // '\0' past the last argument.
    char argumentType(std::size_t index) const {
        return index < argumentTypes_.size() ? argumentTypes_[index] : '\0';
    }
    char returnType() const { return returnType_; }

    // Calls the operation: `receiver` is the instance (of the class or a subclass) for an instance
    // operation and is ignored by a class operation. Extra arguments are ignored. Answers the result (an
    // object result as a counted reference), null for 'v'.
    Value invoke(Object* receiver, const std::vector<Value>& arguments = {}) const;

private:
    std::string name_;
    bool classMethod_;
    char returnType_;
    std::string argumentTypes_;
    Invoker invoker_;
};

// A declared property: its attribute text is "T" followed by the type code ("Ti", "T@").
class Property {
public:
    Property(std::string name, char type) : name_(std::move(name)), attributes_(std::string("T") + type) {}
    const std::string& name() const { return name_; }
    const std::string& attributes() const { return attributes_; }
    char typeCode() const { return attributes_[1]; }

private:
    std::string name_, attributes_;
};

// A class as the registry knows it. A class is an object itself, so that it can stand where an object may
// (a URL map's target). It lives as long as someone holds it, even after the registry forgot it.
class Class final : public Object {
public:
    using Factory = std::function<Ref<Object>()>;
    using InstanceTest = bool (*)(const Object*);

    const std::string& name() const { return name_; }
    Class* superclass() const { return superclass_.get(); }
    // The receiver itself, or one of its superclasses, is `other`.
    bool isSubclassOfClass(const Class* other) const;
    // The object is an instance of this class or of a subclass of it (by its C++ type).
    bool isInstance(const Object* object) const { return object && instanceTest_(object); }

    // A new instance, not yet initialised (its initialiser is an operation like any other); null when the
    // class cannot be made (abstract, or no default constructor).
    Ref<Object> newInstance() const { return factory_ ? factory_() : nullptr; }
    bool canMakeInstances() const { return static_cast<bool>(factory_); }

    // Lookups through the superclasses; null when no class in the chain has it.
    const Method* instanceMethod(std::string_view name) const;
    const Method* classMethod(std::string_view name) const;
    const Property* property(std::string_view name) const;
    bool instancesRespondToSelector(std::string_view name) const { return instanceMethod(name) != nullptr; }
    bool respondsToSelector(std::string_view name) const { return classMethod(name) != nullptr; }

    std::string_view className() const override { return "Class"; }

private:
    template <class T> friend class ClassBuilder;
    friend class ClassRegistry;
    Class(std::string name, Class* superclass, Factory factory, InstanceTest test)
        : name_(std::move(name)), superclass_(superclass), factory_(std::move(factory)), instanceTest_(test) {
    }
    void addMethod(std::unique_ptr<Method> method);

    std::string name_;
    Ref<Class> superclass_;
    Factory factory_;
    InstanceTest instanceTest_;
    std::unordered_map<std::string, std::unique_ptr<Method>> instanceMethods_, classMethods_;
    std::unordered_map<std::string, std::unique_ptr<Property>> properties_;
};

namespace detail {

void logArgumentRefused(std::string_view method, std::size_t index, char code, const Value& value);

// How a parameter of type P is held during a call and read from a Value.
template <class P> struct Argument {
    using U = std::remove_cvref_t<P>;
    static_assert(!std::is_same_v<U, std::string_view> && !std::is_same_v<U, const char*>,
                  "take text as std::string: a view would outlive the argument");
    using Stored =
        std::conditional_t<std::is_pointer_v<U>, Ref<std::remove_cv_t<std::remove_pointer_t<U>>>, U>;

    // False when the value does not fit (the parameter then gets `Stored{}`).
    static bool read(const Value& v, Stored& out) {
        if (v.isNull()) return true;
        if constexpr (std::is_same_v<U, bool>) {
            if (!v.isNumber()) return false;
            out = v.boolValue();
        } else if constexpr (std::is_integral_v<U>) {
            if (!v.isNumber()) return false;
            out = static_cast<U>(v.integerValue());
        } else if constexpr (std::is_floating_point_v<U>) {
            if (!v.isNumber()) return false;
            out = static_cast<U>(v.doubleValue());
        } else if constexpr (std::is_same_v<U, std::string>) {
            if (!v.isString()) return false;
            out = v.asString();
        } else if constexpr (std::is_same_v<U, Value>) {
            out = v;
        } else if constexpr (std::is_same_v<U, Value::Dictionary>) {
            if (!v.isDictionary()) return false;
            out = v.asDictionary();
        } else if constexpr (std::is_same_v<U, Value::Array>) {
            if (!v.isArray()) return false;
            out = v.asArray();
        } else if constexpr (std::is_pointer_v<U> || IsRef<U>::value) {
            using E = typename IsRef<Stored>::element;
            static_assert(std::is_base_of_v<Object, E>, "object parameters are platform::Object types");
            if (!v.isObject()) return false;
            Ref<Object> o = v.object();
            E* cast = dynamic_cast<E*>(o.get());
            if (!cast) return false;
            out = Ref<E>(cast);
        } else {
            static_assert(sizeof(U) == 0, "no Value conversion for this parameter type");
        }
        return true;
    }
    static decltype(auto) pass(Stored& s) {
        if constexpr (std::is_pointer_v<U>)
            return s.get();
        else
            return (s);
    }
};

template <class R> Value resultValue(R&& r) {
    using U = std::remove_cvref_t<R>;
    if constexpr (std::is_pointer_v<U>) {
        return r ? Value(Ref<Object>(static_cast<Object*>(r))) : Value();
    } else if constexpr (IsRef<U>::value) {
        return r ? Value(Ref<Object>(r.get())) : Value();
    } else if constexpr (std::is_same_v<U, bool>) {
        return Value(r);
    } else if constexpr (std::is_integral_v<U>) {
        return Value(static_cast<std::int64_t>(r));
    } else if constexpr (std::is_floating_point_v<U>) {
        return Value(static_cast<double>(r));
    } else {
        return Value(std::forward<R>(r));
    }
}

template <class... P> std::string argumentTypeCodes() {
    return std::string{typeCode<P>()...};
}

// Reads the arguments, then calls `f` with them.
template <class... P, class F>
decltype(auto) callWith(std::string_view name, const std::vector<Value>& args, F&& f) {
    std::tuple<typename Argument<P>::Stored...> stored{};
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((I < args.size() && !Argument<P>::read(args[I], std::get<I>(stored))
              ? (logArgumentRefused(name, I, typeCode<P>(), args[I]),
                 std::get<I>(stored) = typename Argument<P>::Stored{}, 0)
              : 0),
         ...);
    }
    (std::index_sequence_for<P...>{});
    return std::apply([&](auto&... s) -> decltype(auto) { return f(Argument<P>::pass(s)...); }, stored);
}

std::size_t colonCount(std::string_view name);
void checkArity(std::string_view name, std::size_t arguments);

} // namespace detail

// Adds operations and properties to a class being defined; answered by ClassRegistry::define.
template <class T> class ClassBuilder {
public:
    explicit ClassBuilder(Ref<Class> cls) : class_(std::move(cls)) {}

    // An initialiser `bool T::init...(...)`: its result is the receiver when it answers true, else null.
    template <class C, class... P> ClassBuilder& initializer(std::string name, bool (C::*init)(P...)) {
        static_assert(std::is_base_of_v<C, T>, "an operation of the class or of a base");
        detail::checkArity(name, sizeof...(P));
        std::string n = name;
        add(name, false, '@', detail::argumentTypeCodes<P...>(),
            [n, init](Object* receiver, const std::vector<Value>& args) -> Value {
                T* self = cast(receiver, n);
                bool ok = detail::callWith<P...>(n, args, [&](auto&&... a) { return (self->*init)(a...); });
                return ok ? Value(Ref<Object>(static_cast<Object*>(self))) : Value();
            });
        return *this;
    }

    // An instance operation.
    template <class C, class R, class... P> ClassBuilder& method(std::string name, R (C::*m)(P...)) {
        static_assert(std::is_base_of_v<C, T>, "an operation of the class or of a base");
        return instanceOperation<R, P...>(std::move(name),
                                          [m](T* self, auto&&... a) { return (self->*m)(a...); });
    }
    template <class C, class R, class... P> ClassBuilder& method(std::string name, R (C::*m)(P...) const) {
        static_assert(std::is_base_of_v<C, T>, "an operation of the class or of a base");
        return instanceOperation<R, P...>(std::move(name),
                                          [m](T* self, auto&&... a) { return (self->*m)(a...); });
    }

    // A class operation (a static member or a free function).
    template <class R, class... P> ClassBuilder& classMethod(std::string name, R (*f)(P...)) {
        detail::checkArity(name, sizeof...(P));
        std::string n = name;
        add(name, true, typeCode<R>(), detail::argumentTypeCodes<P...>(),
            [n, f](Object*, const std::vector<Value>& args) -> Value {
                if constexpr (std::is_void_v<R>) {
                    detail::callWith<P...>(n, args, [&](auto&&... a) { f(a...); });
                    return Value();
                } else {
                    return detail::resultValue(
                        detail::callWith<P...>(n, args, [&](auto&&... a) -> R { return f(a...); }));
                }
            });
        return *this;
    }

    // A declared property read by a getter, which is also an instance operation of the same name.
    template <class C, class R> ClassBuilder& property(std::string name, R (C::*getter)() const) {
        class_->properties_[name] = std::make_unique<Property>(name, typeCode<R>());
        return method(std::move(name), getter);
    }

    Class* get() const { return class_.get(); }

private:
    static T* cast(Object* receiver, const std::string& name) {
        T* self = dynamic_cast<T*>(receiver);
        PLATFORM_ASSERT(self, "The operation %s was called on an object that is not a %s.", name.c_str(),
                        detail::className(typeid(T)).data());
        return self;
    }
    template <class R, class... P, class F> ClassBuilder& instanceOperation(std::string name, F call) {
        detail::checkArity(name, sizeof...(P));
        std::string n = name;
        add(name, false, typeCode<R>(), detail::argumentTypeCodes<P...>(),
            [n, call](Object* receiver, const std::vector<Value>& args) -> Value {
                T* self = cast(receiver, n);
                if constexpr (std::is_void_v<R>) {
                    detail::callWith<P...>(n, args, [&](auto&&... a) { call(self, a...); });
                    return Value();
                } else {
                    return detail::resultValue(
                        detail::callWith<P...>(n, args, [&](auto&&... a) -> R { return call(self, a...); }));
                }
            });
        return *this;
    }
    void add(const std::string& name, bool isClass, char result, std::string types, Method::Invoker invoker) {
        class_->addMethod(
            std::make_unique<Method>(name, isClass, result, std::move(types), std::move(invoker)));
    }

    Ref<Class> class_;
};

class ClassRegistry : public Object {
public:
    static ClassRegistry& shared();

    // Defines (or replaces) the class `name` for the C++ type T. Define a superclass before its subclasses.
    template <class T> ClassBuilder<T> define(std::string name, Class* superclass = nullptr) {
        static_assert(std::is_base_of_v<Object, T>, "registered classes derive from platform::Object");
        Class::Factory factory;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            factory = [] { return Ref<Object>(adopt(static_cast<Object*>(new T()))); };
        Ref<Class> cls =
            adopt(new Class(std::move(name), superclass, std::move(factory),
                            [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; }));
        add(cls, std::type_index(typeid(T)));
        return ClassBuilder<T>(std::move(cls));
    }

    // Null when unknown.
    Class* classNamed(std::string_view name) const;
    template <class T> Class* classFor() const { return classForType(std::type_index(typeid(T))); }
    // The class of the object's own C++ type, else the one named by its className(); null when neither is
    // defined. A Class given here answers null: ask it for its class operations instead.
    Class* classOf(const Object* object) const;
    // Forgets the class (tests); its holders keep it alive.
    void remove(std::string_view name);

    // The operation that `receiver` answers under `name`: a class operation when the receiver is a Class,
    // else an instance operation of its class. Null when it answers none.
    const Method* methodFor(const Object* receiver, std::string_view name) const;

private:
    Class* classForType(std::type_index type) const;
    void add(const Ref<Class>& cls, std::type_index type);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, Ref<Class>> byName_;
    std::unordered_map<std::type_index, Ref<Class>> byType_;
};

} // namespace platform
