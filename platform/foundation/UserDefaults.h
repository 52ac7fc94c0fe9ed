// User defaults: the application's small persistent settings, one property list per application in
// <home>/Library/Preferences/<bundle identifier, or "parkdash">.plist.
//
// Error model: getters never fail (a missing key or another type answers 0, false, "" or a null Value).
// setObject refuses (and logs) values a property list cannot hold: null inside a collection, objects.
// A malformed preferences file is logged and read as empty; it is only replaced when something is set
// and synchronized. synchronize writes atomically and answers false (with a log line) when it cannot.
// Any thread may call every operation.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {

class UserDefaults : public Object {
public:
    // Reads `path` when it exists.
    explicit UserDefaults(std::string path);

    // The shared instance for the current sandbox and bundle identifier; a new one is made when either
    // changed since the last call.
    static Ref<UserDefaults> standardUserDefaults();
    // Drops the shared instance without writing it (tests).
    static void resetStandardUserDefaults();

    const std::string& path() const { return path_; }

    // The stored value, else the registered default, else null.
    Value objectForKey(std::string_view key) const;
    // A null value removes the key; a value canStore refuses is not stored (logged), the key keeps what
    // it held.
    void setObject(const Value& value, std::string_view key);
    // Whether setObject stores the value: no null inside a collection, no object, and every text and key
    // UTF-8 without NUL. A null value answers false.
    static bool canStore(const Value& value);
    void removeObjectForKey(std::string_view key);

    // A string, or a number written as one.
    std::string stringForKey(std::string_view key) const;
    // Null unless the value is of that kind.
    Value arrayForKey(std::string_view key) const;
    Value dictionaryForKey(std::string_view key) const;
    Bytes dataForKey(std::string_view key) const;
    // Numbers, or strings holding one; 0 / false otherwise.
    std::int64_t integerForKey(std::string_view key) const;
    bool boolForKey(std::string_view key) const;
    float floatForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;

    void setInteger(std::int64_t value, std::string_view key) { setObject(Value(value), key); }
    void setBool(bool value, std::string_view key) { setObject(Value(value), key); }
    void setFloat(float value, std::string_view key) { setObject(Value(value), key); }
    void setDouble(double value, std::string_view key) { setObject(Value(value), key); }

    // Fallback values answered for keys that were never set; not written to disk.
    void registerDefaults(const Value& dictionary);
    // Stored values over registered defaults.
    Value dictionaryRepresentation() const;

    // Writes the stored values when they changed since the last write.
    bool synchronize();

private:
    std::string path_;
    mutable std::mutex mutex_;
    std::mutex writeMutex_;
    Value::Dictionary values_, registered_;
    bool dirty_ = false;
};

} // namespace platform
