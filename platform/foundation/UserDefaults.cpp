/*
 * Keeps one property-list file of settings in memory behind mutex_. The constructor loads the
 * stored dictionary, setters and removals edit values_ and mark it dirty, and synchronize writes a
 * binary snapshot back atomically. Reads look at values_ first, then at registered_, which is
 * never written. storable checks every value before it is kept, so whatever is kept can be
 * serialized again. standardUserDefaults shares one instance per computed preferences path.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SharedInstance.h"

namespace platform {

namespace {

// Null and object values are refused at any depth, and so is a string or dictionary key that
// propertyListCanHoldString rejects; booleans, numbers, data and dates always pass. A top-level
// null also answers false, which is why setObject handles null before calling canStore.
bool storable(const Value& v) {
    switch (v.type()) {
    case Value::Type::Null:
    case Value::Type::Object:
        return false;
    case Value::Type::Array:
        for (const Value& e : v.asArray())
            if (!storable(e)) return false;
        return true;
    case Value::Type::Dictionary:
        for (const auto& entry : v.asDictionary())
            if (!propertyListCanHoldString(entry.first) || !storable(entry.second)) return false;
        return true;
    case Value::Type::String:
        return propertyListCanHoldString(v.asString());
    default:
        return true;
    }
}

// Recomputed on every call from the current bundle identifier and preferences directory, so
// callers always get the path for the present state.
std::string standardPath() {
    std::string name = Bundle::main()->bundleIdentifier();
    if (name.empty()) name = "parkdash";
    return stringByAppendingPathComponent(Sandbox::preferences(), name + ".plist");
}

} // namespace

UserDefaults::UserDefaults(std::string path) : path_(std::move(path)) {
    if (!fileExists(path_)) return;
    Value stored = readPropertyListFile(path_);
    // A file that is not a dictionary leaves values_ empty and dirty_ false, so the bad file stays
    // on disk until a later set is synchronized.
    if (stored.isDictionary())
        values_ = std::move(*stored.mutableDictionary());
    else
        log("UserDefaults: %s does not hold a dictionary; starting empty", path_.c_str());
}

Ref<UserDefaults> UserDefaults::standardUserDefaults() {
    std::string path = standardPath();
    // The shared instance is matched by path; when none has this path, a new one is made and reads
    // the file there.
    return SharedInstance<UserDefaults>::lasting().getCurrent(
        [&](const UserDefaults& d) { return d.path_ == path; }, [&] { return make<UserDefaults>(path); });
}

void UserDefaults::resetStandardUserDefaults() {
    SharedInstance<UserDefaults>::lasting().purge();
}

Value UserDefaults::objectForKey(std::string_view key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (const Value* v = values_.find(key)) return *v;
    if (const Value* v = registered_.find(key)) return *v;
    return Value();
}

void UserDefaults::setObject(const Value& value, std::string_view key) {
    if (value.isNull()) {
        removeObjectForKey(key);
        return;
    }
    // Validation reads only the arguments, so it runs before mutex_ is taken and a refused value
    // never locks.
    if (!canStore(value) || !propertyListCanHoldString(key)) {
        // What is kept must write back readable, or the next synchronize would lose every preference.
        log("UserDefaults: cannot store a value holding null, an object or text that is not UTF-8 (or holds "
            "a "
            "NUL) under \"%.*s\"",
            static_cast<int>(key.size()), key.data());
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    values_.set(std::string(key), value);
    dirty_ = true;
}

bool UserDefaults::canStore(const Value& value) {
    return storable(value);
}

void UserDefaults::removeObjectForKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Removing an absent key leaves dirty_ alone, so it causes no write.
    if (values_.remove(key)) dirty_ = true;
}

std::string UserDefaults::stringForKey(std::string_view key) const {
    Value v = objectForKey(key);
    return v.isString() || v.isNumber() ? v.stringValue() : std::string();
}

Value UserDefaults::arrayForKey(std::string_view key) const {
    Value v = objectForKey(key);
    return v.isArray() ? v : Value();
}

Value UserDefaults::dictionaryForKey(std::string_view key) const {
    Value v = objectForKey(key);
    return v.isDictionary() ? v : Value();
}

Bytes UserDefaults::dataForKey(std::string_view key) const {
    return objectForKey(key).asData();
}
std::int64_t UserDefaults::integerForKey(std::string_view key) const {
    return objectForKey(key).integerValue();
}
bool UserDefaults::boolForKey(std::string_view key) const {
    return objectForKey(key).boolValue();
}
float UserDefaults::floatForKey(std::string_view key) const {
    return objectForKey(key).floatValue();
}
double UserDefaults::doubleForKey(std::string_view key) const {
    return objectForKey(key).doubleValue();
}

void UserDefaults::registerDefaults(const Value& dictionary) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Values storable refuses are skipped without a log line; keys are not checked, and nothing
    // here marks the object dirty.
    for (const auto& [key, value] : dictionary.asDictionary())
        if (storable(value)) registered_.set(key, value);
}

Value UserDefaults::dictionaryRepresentation() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Registered defaults are copied first so stored values overwrite them key by key.
    Value::Dictionary all = registered_;
    for (const auto& [key, value] : values_)
        all.set(key, value);
    return Value(std::move(all));
}

bool UserDefaults::synchronize() {
    // One writer at a time, so an older snapshot never lands after a newer one.
    std::lock_guard<std::mutex> writing(writeMutex_);
    // The snapshot is taken and dirty_ cleared under mutex_, then the lock is dropped for the disk
    // write: readers and setters are not held by I/O, and a set made during the write marks dirty_
    // again for the next call.
    Value snapshot;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!dirty_) return true;
        snapshot = Value(values_);
        dirty_ = false;
    }
    // Only this user may read the file: it holds sign-in tokens.
    Bytes bytes = writePropertyList(snapshot, PropertyListFormat::Binary);
    // An empty serialization counts as a failure.
    if (!bytes.empty() && writeFileAtomically(path_, bytes.data(), bytes.size(), 0600)) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    // Restoring dirty_ makes the next synchronize retry; the values stay in memory.
    dirty_ = true;
    log("UserDefaults: could not write %s", path_.c_str());
    return false;
}

} // namespace platform
