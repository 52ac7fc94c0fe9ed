// Keyed archives: object graphs written as the standard keyed-archive binary property list ($archiver,
// $version, $objects with "$null" first, $top, references as UIDs, classes as $classname/$classes
// dictionaries), so archives from the platform read here and ours read there.
//
// Objects take part by implementing platform::Coding and registering their class name once
// (registerCodingClass<T>("CCArray")) from their library's registration call, made at start-up or on the
// class's first use: never from a static initialiser in a unit of its own, which the linker drops with a
// static library's unit nothing references. Classes whose archives are read before their first use (launcher
// and table items) register from a static initialiser in the unit that defines them. Strings, numbers,
// data, dates, arrays, dictionaries and null travel as platform::Value; an archived object comes back as a
// Value holding the object.
//
// Object graphs are trees and shared objects, never cycles: counted objects holding each other would never
// be freed, so a reference back to an object whose contents are being encoded is written as nil (logged),
// and an archive holding a cycle is refused.
//
// Error model: encoding cannot fail; a value that cannot be archived (an object that does not implement
// Coding, a string that is not UTF-8 text or holds a NUL) is written as nil and logged. Decoding never
// trusts the archive: a malformed or truncated archive, a reference out of range, a cycle, an unknown
// class, text that is not UTF-8 or a failed initWithCoder answers nil (a null Value / null Ref / 0) and
// logs one line; it never asserts.
// One archiver or unarchiver is used by one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {

class KeyedArchiver;
class KeyedUnarchiver;

// An object that archives itself with keys. The class must also derive from platform::Object and be
// registered under the name its className() answers.
class Coding {
public:
    virtual ~Coding() = default;
    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
    // Called on a freshly constructed object; false rejects the archive (the object is dropped).
    virtual bool initWithCoder(KeyedUnarchiver& coder) = 0;
};

using CodingFactory = std::function<Ref<Object>()>;
// Thread-safe; a later registration of the same name replaces the earlier one.
void registerCodingClass(std::string name, CodingFactory factory);
template <class T> bool registerCodingClass(std::string name) {
    static_assert(std::is_base_of_v<Object, T> && std::is_base_of_v<Coding, T>,
                  "archivable classes derive from platform::Object and platform::Coding");
    registerCodingClass(std::move(name), [] { return Ref<Object>::adopt(new T()); });
    return true;
}
bool isCodingClassRegistered(std::string_view name);

class KeyedArchiver {
public:
    KeyedArchiver();
    ~KeyedArchiver();
    KeyedArchiver(const KeyedArchiver&) = delete;
    KeyedArchiver& operator=(const KeyedArchiver&) = delete;

    // Encodes into the object being archived (at the outermost level: the archive's $top).
    // A Value holding an object archives that object; the same object encoded twice is archived once.
    void encodeValue(const Value& value, std::string_view key);
    void encodeObject(const Object* object, std::string_view key);
    void encodeBool(bool value, std::string_view key);
    void encodeInt(std::int64_t value, std::string_view key);
    void encodeDouble(double value, std::string_view key);
    void encodeFloat(float value, std::string_view key) { encodeDouble(value, key); }
    void encodeBytes(const Bytes& bytes, std::string_view key) { encodeValue(Value(bytes), key); }

    // Ends the archive and answers its bytes (binary property list). Encoding afterwards is a programming
    // error.
    Bytes finishEncoding();

    // An archive whose $top holds `root` under "root".
    static Bytes archivedDataWithRootObject(const Value& root);
    // Writes it atomically.
    static bool archiveRootObject(const Value& root, const std::string& path);

private:
    struct State;
    std::unique_ptr<State> state_;
};

class KeyedUnarchiver {
public:
    KeyedUnarchiver();
    ~KeyedUnarchiver();
    KeyedUnarchiver(const KeyedUnarchiver&) = delete;
    KeyedUnarchiver& operator=(const KeyedUnarchiver&) = delete;

    // False (and a log line) when the bytes are not a keyed archive.
    bool initForReadingWithData(const Bytes& data);

    // Read from the object being decoded (at the outermost level: $top). Missing keys answer null/0.
    bool containsValueForKey(std::string_view key) const;
    Value decodeValue(std::string_view key);
    // The archived object under `key`, or null when missing, not an object, or not a T.
    Ref<Object> decodeObject(std::string_view key);
    template <class T> Ref<T> decodeObjectOfClass(std::string_view key) {
        Ref<Object> o = decodeObject(key);
        return Ref<T>(dynamic_cast<T*>(o.get()));
    }
    bool decodeBool(std::string_view key);
    std::int64_t decodeInt64(std::string_view key);
    int decodeInt(std::string_view key);
    double decodeDouble(std::string_view key);
    float decodeFloat(std::string_view key) { return Value(decodeDouble(key)).floatValue(); }
    void finishDecoding() {}

    // The value under "root", or null when the archive is malformed.
    static Value unarchiveObjectWithData(const Bytes& data);
    static Value unarchiveObjectWithFile(const std::string& path);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform
