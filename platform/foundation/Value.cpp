/*
 * Implements Value, a variant over null, boolean, integer, real, string, data, date, array,
 * dictionary and object, and its insertion-ordered Dictionary. Dictionary keeps entries in a
 * vector and, past kIndexThreshold entries, an open-addressing index of their positions; set and
 * remove keep the two in step. The converting getters are lenient: they read strings with the scan
 * helpers, saturate out-of-range numbers and answer the caller's fallback instead of failing.
 * description renders nested text through describe.
 */
#include "platform/foundation/Value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/foundation/Log.h"

namespace platform {

namespace {

constexpr std::size_t kIndexThreshold = 8; // below this a linear scan is faster than hashing

std::size_t hashKey(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view skipSpace(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    return s;
}

// Reads leading space, an optional sign and a run of digits, stopping at the first non-digit
// ("12abc" gives 12); false only when no digit follows the sign. Out-of-range text saturates:
// twenty nines give INT64_MAX, and with a "-" INT64_MIN.
bool scanInteger(std::string_view s, std::int64_t& out) {
    s = skipSpace(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s.front() < '0' || s.front() > '9') return false;
    // Accumulate as negative so INT64_MIN is reachable; saturate on overflow.
    std::int64_t v = 0;
    constexpr std::int64_t lo = std::numeric_limits<std::int64_t>::min();
    bool overflow = false;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        int d = c - '0';
        // The first test catches v * 10 overflowing, the second the subtraction: at v =
        // -922337203685477580, d = 9 would pass INT64_MIN while d = 8 lands on it exactly.
        if (!overflow && (v < lo / 10 || v * 10 < lo + d)) overflow = true;
        if (!overflow) v = v * 10 - d;
    }
    if (overflow) {
        out = negative ? lo : std::numeric_limits<std::int64_t>::max();
    } else if (negative) {
        out = v;
    } else {
        // A positive text of INT64_MIN's magnitude ends with v == lo, whose negation would
        // overflow, so it saturates to INT64_MAX.
        out = v == lo ? std::numeric_limits<std::int64_t>::max() : -v;
    }
    return true;
}

// Takes the sign itself and hands the rest to from_chars, which stops at the first character it
// cannot use, so "2.5kg" gives 2.5.
bool scanReal(std::string_view s, double& out) {
    s = skipSpace(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // A second sign is refused because from_chars accepts a "-" of its own and would read "+-5" as
    // -5.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) return false;
    // A lone "." or "." before a non-digit is no number; ".5" and "-.25" go on.
    if (!s.empty() && s.front() == '.' && (s.size() < 2 || s[1] < '0' || s[1] > '9')) return false;
    // from_chars wants a leading digit; ".5" is read as "0.5".
    std::string buffer;
    if (!s.empty() && s.front() == '.') {
        buffer = "0";
        buffer.append(s);
        // s now points into buffer, which lives until the function returns.
        s = buffer;
    }
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (end == s.data()) return false;
    (void)ec; // out-of-range answers the saturated value from_chars leaves, which is what we want
    out = negative ? -v : v;
    return true;
}

// Skips space, a sign and leading zeros, then judges one character: "007", "-3", "yes" and "True"
// give true; "", "0", "no" and "0.5" give false, the last because "." follows the zeros.
bool scanBool(std::string_view s) {
    s = skipSpace(s);
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    while (!s.empty() && s.front() == '0')
        s.remove_prefix(1);
    if (s.empty()) return false;
    char c = s.front();
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

// 9223372036854775807.0 rounds to 2^63 as a double, so >= catches every value the cast cannot
// hold; in range the cast truncates toward zero (-2.7 gives -2).
std::int64_t clampToInt64(double d) {
    if (d >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

// to_chars without a format writes the shortest text that reads back to the same double: 1.0 gives
// "1", 0.1 gives "0.1".
std::string formatReal(double d) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

const std::string& emptyString() {
    static const std::string s;
    return s;
}

// Empty text, and any character other than a letter, digit, "_", ".", "$", "/" or a byte of 0x80
// or above, needs quotes: a/b.c prints bare, a b is quoted.
bool needsQuotes(const std::string& s) {
    if (s.empty()) return true;
    for (unsigned char c : s)
        if (!(std::isalnum(c) || c == '_' || c == '.' || c == '$' || c == '/' || c >= 0x80)) return true;
    return false;
}

// Appends v's text to out; depth counts enclosing collections, and an array or dictionary nested
// deeper than 64 prints as "(...)" or "{...}".
void describe(const Value& v, std::string& out, int depth) {
    switch (v.type()) {
    case Value::Type::Null:
        out += "<null>";
        break;
    case Value::Type::Boolean:
    case Value::Type::Integer:
    case Value::Type::Real:
        out += v.stringValue();
        break;
    case Value::Type::String:
        if (needsQuotes(v.asString())) {
            out += '"';
            for (char c : v.asString()) {
                if (c == '"' || c == '\\') out += '\\';
                out += c;
            }
            out += '"';
        } else {
            out += v.asString();
        }
        break;
    case Value::Type::Data: {
        static const char hex[] = "0123456789abcdef";
        out += '<';
        const Bytes& b = v.asData();
        for (std::size_t i = 0; i < b.size(); ++i) {
            // A space after every four bytes: bytes 01 02 03 04 05 print as <01020304 05>.
            if (i && i % 4 == 0) out += ' ';
            out += hex[b[i] >> 4];
            out += hex[b[i] & 15];
        }
        out += '>';
        break;
    }
    case Value::Type::Date:
        out += "<date " + formatReal(v.dateValue()) + ">";
        break;
    case Value::Type::Array: {
        if (depth > 64) {
            out += "(...)";
            break;
        }
        out += '(';
        bool first = true;
        for (const Value& e : v.asArray()) {
            if (!first) out += ", ";
            first = false;
            describe(e, out, depth + 1);
        }
        out += ')';
        break;
    }
    case Value::Type::Dictionary: {
        if (depth > 64) {
            out += "{...}";
            break;
        }
        out += '{';
        // Each entry ends in "; " and the final space is dropped, giving {a = 1; b = 2;}; an empty
        // dictionary leaves "{" last and prints {}.
        for (const auto& [key, value] : v.asDictionary()) {
            describe(Value(key), out, depth + 1);
            out += " = ";
            describe(value, out, depth + 1);
            out += "; ";
        }
        if (out.back() == ' ') out.pop_back();
        out += '}';
        break;
    }
    case Value::Type::Object: {
        Ref<Object> o = v.object();
        out += '<';
        out += o->className();
        out += '>';
        break;
    }
    }
}

} // namespace

// ---- Dictionary

Value::Dictionary::Dictionary() = default;
Value::Dictionary::Dictionary(const Dictionary&) = default;
Value::Dictionary::Dictionary(Dictionary&&) noexcept = default;
Value::Dictionary& Value::Dictionary::operator=(const Dictionary&) = default;
Value::Dictionary& Value::Dictionary::operator=(Dictionary&&) noexcept = default;
Value::Dictionary::~Dictionary() = default;

// A key listed twice keeps its first position and its last value.
Value::Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    reserve(entries.size());
    for (const Entry& e : entries)
        set(e.first, e.second);
}

// Without an index the entries are scanned in order. With one, probing starts at the key's hash
// and steps one slot at a time; a slot holds the entry position plus one and 0 marks an empty
// slot, which ends the search. set and rebuildIndex keep the table at least twice the entry count,
// so an empty slot always exists.
std::ptrdiff_t Value::Dictionary::indexOf(std::string_view key) const {
    if (index_.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].first == key) return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
    std::size_t mask = index_.size() - 1;
    for (std::size_t slot = hashKey(key) & mask;; slot = (slot + 1) & mask) {
        std::uint32_t e = index_[slot];
        if (e == 0) return -1;
        if (entries_[e - 1].first == key) return static_cast<std::ptrdiff_t>(e - 1);
    }
}

void Value::Dictionary::indexInsert(std::uint32_t entry) {
    std::size_t mask = index_.size() - 1;
    std::size_t slot = hashKey(entries_[entry].first) & mask;
    while (index_[slot] != 0)
        slot = (slot + 1) & mask;
    index_[slot] = entry + 1;
}

void Value::Dictionary::rebuildIndex() {
    index_.clear();
    if (entries_.size() <= kIndexThreshold) return;
    // The smallest power of two from 16 that is at least twice the entry count, so the mask works:
    // 9 entries give 32 slots, 20 give 64.
    std::size_t slots = 16;
    while (slots < entries_.size() * 2)
        slots *= 2;
    index_.assign(slots, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        indexInsert(static_cast<std::uint32_t>(i));
}

const Value* Value::Dictionary::find(std::string_view key) const {
    std::ptrdiff_t i = indexOf(key);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].second;
}

Value* Value::Dictionary::find(std::string_view key) {
    std::ptrdiff_t i = indexOf(key);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].second;
}

const Value& Value::Dictionary::operator[](std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : Value::null();
}

// An existing key keeps its position and only its value changes. A new key is appended: the ninth
// entry builds the first index, and later ones are inserted until the count passes half the table
// (the 17th rebuilds at 64 slots). The returned reference can move on a later insertion.
Value& Value::Dictionary::set(std::string key, Value value) {
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return *existing;
    }
    entries_.emplace_back(std::move(key), std::move(value));
    if (entries_.size() > kIndexThreshold) {
        if (index_.empty() || entries_.size() * 2 > index_.size())
            rebuildIndex();
        else
            indexInsert(static_cast<std::uint32_t>(entries_.size() - 1));
    }
    return entries_.back().second;
}

bool Value::Dictionary::remove(std::string_view key) {
    std::ptrdiff_t i = indexOf(key);
    if (i < 0) return false;
    // Erasing shifts every later entry down one, so stored positions go stale and the index is
    // rebuilt, or dropped at 8 entries or fewer.
    entries_.erase(entries_.begin() + i);
    rebuildIndex();
    return true;
}

void Value::Dictionary::clear() {
    entries_.clear();
    index_.clear();
}

void Value::Dictionary::reserve(std::size_t n) {
    entries_.reserve(n);
}

std::vector<std::string> Value::Dictionary::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_)
        out.push_back(e.first);
    return out;
}

// Order does not matter: with equal sizes and unique keys, finding every key here with an equal
// value in o proves the same contents.
bool Value::Dictionary::operator==(const Dictionary& o) const {
    if (size() != o.size()) return false;
    for (const Entry& e : entries_) {
        const Value* other = o.find(e.first);
        if (!other || !(*other == e.second)) return false;
    }
    return true;
}

// ---- Value

Value::Value(Ref<Object> o) {
    // A null reference leaves the value null instead of holding an empty object.
    if (o) v_ = std::move(o);
}

const Value& Value::null() {
    static const Value v;
    return v;
}

bool Value::boolValue(bool fallback) const {
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(v_);
    case Type::Integer:
        return std::get<std::int64_t>(v_) != 0;
    case Type::Real:
        return std::get<double>(v_) != 0;
    case Type::String:
        return scanBool(std::get<std::string>(v_));
    default:
        return fallback;
    }
}

std::int64_t Value::integerValue(std::int64_t fallback) const {
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer:
        return std::get<std::int64_t>(v_);
    case Type::Real: {
        double d = std::get<double>(v_);
        // NaN has no integer and answers the fallback; infinities saturate through clampToInt64.
        return std::isnan(d) ? fallback : clampToInt64(d);
    }
    // scanInteger stops at the first non-digit, so "12.9" gives 12; scanReal is reached only when
    // no digit follows the sign, e.g. ".75e2" gives 75.
    case Type::String: {
        std::int64_t v;
        if (scanInteger(std::get<std::string>(v_), v)) return v;
        // "1.5e3" and similar: the platform reads the number, then truncates.
        double d;
        if (scanReal(std::get<std::string>(v_), d) && !std::isnan(d)) return clampToInt64(d);
        return fallback;
    }
    default:
        return fallback;
    }
}

int Value::intValue(int fallback) const {
    if (!isNumber() && !isString()) return fallback;
    std::int64_t v = integerValue(fallback);
    // Saturates the 64-bit result to int: 3000000000 gives INT_MAX.
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double Value::doubleValue(double fallback) const {
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer:
        return static_cast<double>(std::get<std::int64_t>(v_));
    case Type::Real:
        return std::get<double>(v_);
    case Type::String: {
        double d;
        return scanReal(std::get<std::string>(v_), d) ? d : fallback;
    }
    default:
        return fallback;
    }
}

// A finite double beyond float's range clamps, so 1e300 gives FLT_MAX; NaN answers the fallback.
float Value::floatValue(float fallback) const {
    if (!isNumber() && !isString()) return fallback;
    double d = doubleValue(fallback);
    if (std::isnan(d)) return fallback;
    if (std::isinf(d)) return static_cast<float>(d);
    // Narrowing a finite double beyond float's range is undefined.
    constexpr double high = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(d, -high, high));
}

// Booleans print as "1" and "0", reals through formatReal; data, dates, collections and objects
// answer the fallback.
std::string Value::stringValue(std::string_view fallback) const {
    switch (type()) {
    case Type::String:
        return std::get<std::string>(v_);
    case Type::Boolean:
        return std::get<bool>(v_) ? "1" : "0";
    case Type::Integer:
        return std::to_string(std::get<std::int64_t>(v_));
    case Type::Real:
        return formatReal(std::get<double>(v_));
    default:
        return std::string(fallback);
    }
}

double Value::dateValue(double fallback) const {
    if (auto* d = std::get_if<Date>(&v_)) return d->unixSeconds;
    return fallback;
}

// Each as- getter answers a function-local static empty value when the type differs, so the
// returned reference never points at a temporary.
const std::string& Value::asString() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    return emptyString();
}

const Bytes& Value::asData() const {
    static const Bytes empty;
    if (auto* b = std::get_if<Bytes>(&v_)) return *b;
    return empty;
}

const Value::Array& Value::asArray() const {
    static const Array empty;
    if (auto* a = std::get_if<Array>(&v_)) return *a;
    return empty;
}

const Value::Dictionary& Value::asDictionary() const {
    static const Dictionary empty;
    if (auto* d = std::get_if<Dictionary>(&v_)) return *d;
    return empty;
}

Value::Array* Value::mutableArray() {
    return std::get_if<Array>(&v_);
}
Value::Dictionary* Value::mutableDictionary() {
    return std::get_if<Dictionary>(&v_);
}

Ref<Object> Value::object() const {
    if (auto* o = std::get_if<Ref<Object>>(&v_)) return *o;
    return nullptr;
}

const Value& Value::operator[](std::string_view key) const {
    if (auto* d = std::get_if<Dictionary>(&v_)) return (*d)[key];
    return null();
}

const Value& Value::at(std::size_t i) const {
    if (auto* a = std::get_if<Array>(&v_))
        if (i < a->size()) return (*a)[i];
    return null();
}

bool Value::contains(std::string_view key) const {
    if (auto* d = std::get_if<Dictionary>(&v_)) return d->contains(key);
    return false;
}

std::size_t Value::size() const {
    if (auto* a = std::get_if<Array>(&v_)) return a->size();
    if (auto* d = std::get_if<Dictionary>(&v_)) return d->size();
    return 0;
}

// A null value becomes an empty dictionary first, so nested values can be built from nothing; any
// other type is left unchanged and logged.
void Value::set(std::string key, Value value) {
    if (isNull()) v_ = Dictionary{};
    if (auto* d = std::get_if<Dictionary>(&v_)) {
        d->set(std::move(key), std::move(value));
        return;
    }
    log("Value: cannot set key \"%s\" on a %s", key.c_str(), typeName(type()));
}

void Value::append(Value value) {
    if (isNull()) v_ = Array{};
    if (auto* a = std::get_if<Array>(&v_)) {
        a->push_back(std::move(value));
        return;
    }
    log("Value: cannot append to a %s", typeName(type()));
}

bool Value::remove(std::string_view key) {
    if (auto* d = std::get_if<Dictionary>(&v_)) return d->remove(key);
    return false;
}

// Values of different alternatives never compare equal, so integer 1, real 1.0 and true differ;
// reals use ==, so NaN differs from itself, and objects compare by identity.
bool operator==(const Value& a, const Value& b) {
    if (a.v_.index() != b.v_.index()) return false;
    switch (a.type()) {
    case Value::Type::Null:
        return true;
    case Value::Type::Boolean:
        return std::get<bool>(a.v_) == std::get<bool>(b.v_);
    case Value::Type::Integer:
        return std::get<std::int64_t>(a.v_) == std::get<std::int64_t>(b.v_);
    case Value::Type::Real:
        return std::get<double>(a.v_) == std::get<double>(b.v_);
    case Value::Type::String:
        return std::get<std::string>(a.v_) == std::get<std::string>(b.v_);
    case Value::Type::Data:
        return std::get<Bytes>(a.v_) == std::get<Bytes>(b.v_);
    case Value::Type::Date:
        return std::get<Date>(a.v_) == std::get<Date>(b.v_);
    case Value::Type::Array:
        return std::get<Value::Array>(a.v_) == std::get<Value::Array>(b.v_);
    case Value::Type::Dictionary:
        return std::get<Value::Dictionary>(a.v_) == std::get<Value::Dictionary>(b.v_);
    case Value::Type::Object:
        return std::get<Ref<Object>>(a.v_).get() == std::get<Ref<Object>>(b.v_).get();
    }
    return false;
}

std::string Value::description() const {
    std::string out;
    describe(*this, out, 0);
    return out;
}

const char* typeName(Value::Type type) {
    switch (type) {
    case Value::Type::Null:
        return "null";
    case Value::Type::Boolean:
        return "boolean";
    case Value::Type::Integer:
        return "integer";
    case Value::Type::Real:
        return "real";
    case Value::Type::String:
        return "string";
    case Value::Type::Data:
        return "data";
    case Value::Type::Date:
        return "date";
    case Value::Type::Array:
        return "array";
    case Value::Type::Dictionary:
        return "dictionary";
    case Value::Type::Object:
        return "object";
    }
    return "unknown";
}

} // namespace platform
