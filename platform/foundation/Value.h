// Property-list values: null, boolean, integer, real, string, data, date, array, dictionary, object.
//
// Error model: reading never fails. A value of another type, a missing key or an index out of range
// answers the accessor's fallback (or a shared empty value), so data read from files can be walked
// without checks. Mutating a value of the wrong kind (appending to a string) changes nothing and logs.
//
// A Value owns its contents (copies are deep) except an object, which is a counted reference. Dictionaries
// keep insertion order and look keys up through a hash index. Not thread-safe: share copies, not one value.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/foundation/Object.h"

namespace platform {

using Bytes = std::vector<std::uint8_t>;

// Seconds from the Unix epoch to 2001-01-01T00:00:00Z, the reference date of property lists and archives.
inline constexpr double kReferenceDateOffset = 978307200.0;

// A moment in time as seconds since the Unix epoch (UTC), the same scale as Clock::wallTime().
struct Date {
    double unixSeconds = 0;
    static Date fromReferenceDate(double secondsSince2001) {
        return Date{secondsSince2001 + kReferenceDateOffset};
    }
    double sinceReferenceDate() const { return unixSeconds - kReferenceDateOffset; }
    friend bool operator==(const Date&, const Date&) = default;
};

class Value {
public:
    enum class Type : std::uint8_t {
        Null,
        Boolean,
        Integer,
        Real,
        String,
        Data,
        Date,
        Array,
        Dictionary,
        Object
    };

    using Array = std::vector<Value>;

    // Ordered by insertion; replacing a key keeps its place, a new key goes to the end.
    class Dictionary {
    public:
        using Entry = std::pair<std::string, Value>;
        using const_iterator = std::vector<Entry>::const_iterator;

        Dictionary();
        Dictionary(std::initializer_list<Entry> entries);
        Dictionary(const Dictionary&);
        Dictionary(Dictionary&&) noexcept;
        Dictionary& operator=(const Dictionary&);
        Dictionary& operator=(Dictionary&&) noexcept;
        ~Dictionary();

        std::size_t size() const { return entries_.size(); }
        bool empty() const { return entries_.empty(); }
        const Value* find(std::string_view key) const;
        Value* find(std::string_view key);
        bool contains(std::string_view key) const { return find(key) != nullptr; }
        // The shared null value when missing.
        const Value& operator[](std::string_view key) const;
        // Answers the stored value.
        Value& set(std::string key, Value value);
        bool remove(std::string_view key);
        void clear();
        void reserve(std::size_t n);

        std::vector<std::string> keys() const;
        const Entry& entryAt(std::size_t i) const { return entries_[i]; }
        Value& valueAt(std::size_t i) { return entries_[i].second; }
        const_iterator begin() const { return entries_.begin(); }
        const_iterator end() const { return entries_.end(); }

        // Same keys with equal values, in any order.
        bool operator==(const Dictionary& o) const;

    private:
        std::ptrdiff_t indexOf(std::string_view key) const;
        void rebuildIndex();
        void indexInsert(std::uint32_t entry);

        std::vector<Entry> entries_;
        // Open addressing over entries_ (slot holds entry index + 1, 0 is empty); unused for small sizes.
        std::vector<std::uint32_t> index_;
    };

    Value() noexcept = default;
    Value(std::nullptr_t) noexcept {}
    Value(bool b) : v_(b) {}
    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    Value(I i) : v_(static_cast<std::int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(float f) : v_(static_cast<double>(f)) {}
    Value(const char* s) : v_(std::string(s ? s : "")) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Bytes data) : v_(std::move(data)) {}
    Value(Date d) : v_(d) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Dictionary d) : v_(std::move(d)) {}
    Value(Ref<Object> o);
    template <class T, std::enable_if_t<std::is_base_of_v<Object, T>, int> = 0>
    Value(const Ref<T>& o) : Value(Ref<Object>(o.get())) {}
    template <class T, std::enable_if_t<std::is_base_of_v<Object, T>, int> = 0>
    Value(T* o) : Value(Ref<Object>(o)) {}
    // Other pointers would silently become booleans.
    template <class T,
              std::enable_if_t<!std::is_base_of_v<Object, T> && !std::is_same_v<std::remove_cv_t<T>, char>,
                               int> = 0>
    Value(T*) = delete;

    Value(const Value&) = default;
    Value& operator=(const Value&) = default;
    // A moved-from value is null.
    Value(Value&& o) noexcept : v_(std::move(o.v_)) { o.v_ = std::monostate{}; }
    Value& operator=(Value&& o) noexcept {
        if (this != &o) {
            v_ = std::move(o.v_);
            o.v_ = std::monostate{};
        }
        return *this;
    }

    static Value array() { return Value(Array{}); }
    static Value dictionary() { return Value(Dictionary{}); }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isBoolean() || isInteger() || isReal(); }
    bool isString() const { return type() == Type::String; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isObject() const { return type() == Type::Object; }

    // Numbers convert among themselves (reals truncate toward zero, clamped); strings are read the way the
    // platform's string scanning does ("12abc" is 12, "YES"/"true"/"1" are true); anything else answers
    // the fallback.
    bool boolValue(bool fallback = false) const;
    std::int64_t integerValue(std::int64_t fallback = 0) const;
    int intValue(int fallback = 0) const;
    double doubleValue(double fallback = 0) const;
    // Beyond float's range a finite number clamps to the largest float; infinities stay; NaN is the fallback.
    float floatValue(float fallback = 0) const;
    // A string, or a number written out; otherwise the fallback.
    std::string stringValue(std::string_view fallback = {}) const;
    // Unix seconds of a date; otherwise the fallback.
    double dateValue(double fallback = 0) const;

    // Borrowed views: the shared empty value when the type differs. Valid while this value is unchanged.
    const std::string& asString() const;
    const Bytes& asData() const;
    const Array& asArray() const;
    const Dictionary& asDictionary() const;
    // Null when not an array/dictionary.
    Array* mutableArray();
    Dictionary* mutableDictionary();

    Ref<Object> object() const;
    template <class T> Ref<T> objectAs() const {
        if (auto* o = std::get_if<Ref<Object>>(&v_)) return Ref<T>(dynamic_cast<T*>(o->get()));
        return nullptr;
    }

    // Lookups answer the shared null value when missing or of another type.
    const Value& operator[](std::string_view key) const;
    const Value& operator[](const char* key) const { return (*this)[std::string_view(key ? key : "")]; }
    const Value& operator[](const std::string& key) const { return (*this)[std::string_view(key)]; }
    template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
    const Value& operator[](I) const = delete; // use at(i)
    const Value& at(std::size_t i) const;
    bool contains(std::string_view key) const;
    // Elements of an array or entries of a dictionary; 0 for anything else.
    std::size_t size() const;

    // A null value becomes a dictionary (set) or an array (append) first.
    void set(std::string key, Value value);
    void append(Value value);
    bool remove(std::string_view key);

    // Same type and equal contents; objects by identity. Numbers of different types are not equal.
    friend bool operator==(const Value& a, const Value& b);
    friend bool operator!=(const Value& a, const Value& b) { return !(a == b); }

    // A readable rendering for logs and test failures: {a = 1; b = (x, y);}
    std::string description() const;

    static const Value& null();

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Bytes, Date, Array, Dictionary,
                 Ref<Object>>
        v_;
};

const char* typeName(Value::Type type);

} // namespace platform
