/*
 * Keeps the registry's name and C++-type tables under one mutex, plus method and property lookups
 * that walk a class's superclass chain. An object's class is resolved by its exact type, then its
 * className, then its nearest registered ancestor. methodFor joins these: class operations for a
 * Class receiver, instance operations otherwise.
 */
#include "platform/foundation/ClassRegistry.h"

#include <algorithm>

#include "platform/foundation/SharedInstance.h"

namespace platform {

namespace detail {

std::size_t colonCount(std::string_view name) {
    return static_cast<std::size_t>(std::count(name.begin(), name.end(), ':'));
}

void checkArity(std::string_view name, std::size_t arguments) {
    // Each keyword part ends in a colon, so "initWithPhotoId:query:" must be registered with
    // exactly two parameters.
    PLATFORM_ASSERT(colonCount(name) == arguments, "The operation name %.*s does not name %zu arguments.",
                    static_cast<int>(name.size()), name.data(), arguments);
}

void logArgumentRefused(std::string_view method, std::size_t index, char code, const Value& value) {
    log("ClassRegistry: argument %zu of %.*s (type %c) cannot take a value of type %d; left empty", index,
        static_cast<int>(method.size()), method.data(), code, static_cast<int>(value.type()));
}

} // namespace detail

Method::Method(std::string name, bool classMethod, char returnType, std::string argumentTypes,
               Invoker invoker)
    : name_(std::move(name)), classMethod_(classMethod), returnType_(returnType),
      argumentTypes_(std::move(argumentTypes)), invoker_(std::move(invoker)) {}

Value Method::invoke(Object* receiver, const std::vector<Value>& arguments) const {
    return invoker_(receiver, arguments);
}

bool Class::isSubclassOfClass(const Class* other) const {
    // Includes the receiver itself and follows registered superclasses, not C++ inheritance.
    for (const Class* c = this; c; c = c->superclass())
        if (c == other) return true;
    return false;
}

void Class::addMethod(std::unique_ptr<Method> method) {
    auto& table = method->isClassMethod() ? classMethods_ : instanceMethods_;
    std::string name = method->name();
    // A name already in the table is replaced, which destroys its earlier Method.
    table[name] = std::move(method);
}

const Method* Class::instanceMethod(std::string_view name) const {
    // The first class up the chain that has the name wins, so a subclass entry hides its
    // superclass's.
    for (const Class* c = this; c; c = c->superclass())
        if (auto it = c->instanceMethods_.find(std::string(name)); it != c->instanceMethods_.end())
            return it->second.get();
    return nullptr;
}

const Method* Class::classMethod(std::string_view name) const {
    for (const Class* c = this; c; c = c->superclass())
        if (auto it = c->classMethods_.find(std::string(name)); it != c->classMethods_.end())
            return it->second.get();
    return nullptr;
}

const Property* Class::property(std::string_view name) const {
    for (const Class* c = this; c; c = c->superclass())
        if (auto it = c->properties_.find(std::string(name)); it != c->properties_.end())
            return it->second.get();
    return nullptr;
}

ClassRegistry& ClassRegistry::shared() {
    return *SharedInstance<ClassRegistry>::lasting().get();
}

void ClassRegistry::add(const Ref<Class>& cls, std::type_index type) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Redefining a name or a type overwrites the earlier entry.
    byName_[cls->name()] = cls;
    byType_[type] = cls;
}

Class* ClassRegistry::classNamed(std::string_view name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

Class* ClassRegistry::classForType(std::type_index type) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second.get();
}

Class* ClassRegistry::classOf(const Object* object) const {
    // Class objects are excluded, so a class never reports a class of its own.
    if (!object || dynamic_cast<const Class*>(object)) return nullptr;
    if (Class* c = classForType(std::type_index(typeid(*object)))) return c;
    if (Class* c = classNamed(object->className())) return c;
    // A subclass nobody defined answers as its nearest defined ancestor.
    std::lock_guard<std::mutex> lock(mutex_);
    // classForType and classNamed each lock and unlock the non-recursive mutex, so the scan locks
    // only after they return.
    Class* best = nullptr;
    for (const auto& [name, cls] : byName_)
        if (cls->isInstance(object) && (!best || cls->isSubclassOfClass(best))) best = cls.get();
    return best;
}

void ClassRegistry::remove(std::string_view name) {
    // Declared before the lock, so it is destroyed after the unlock, releasing what may be the
    // class's last reference outside the mutex.
    Ref<Class> gone;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return;
    gone = it->second;
    byName_.erase(it);
    // Drops every type entry that points at the removed class.
    std::erase_if(byType_, [&](const auto& entry) { return entry.second == gone; });
}

const Method* ClassRegistry::methodFor(const Object* receiver, std::string_view name) const {
    if (!receiver) return nullptr;
    if (auto* cls = dynamic_cast<const Class*>(receiver)) return cls->classMethod(name);
    const Class* cls = classOf(receiver);
    return cls ? cls->instanceMethod(name) : nullptr;
}

} // namespace platform
