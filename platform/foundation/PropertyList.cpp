/*
 * Converts between property-list bytes, XML or binary, and Value trees through libplist. Reading
 * runs parseNode, which screens the raw bytes for string text the library would mangle and then
 * parses, followed by valueFromNode, which walks the node tree and keeps the first problem it
 * finds. Writing runs nodeFromValue, which builds a node tree and refuses values the format cannot
 * hold, followed by serializeNode. The public entry points log why they failed and answer a null
 * Value or empty Bytes, and free each node tree they obtain with plist_free.
 */
#include "platform/foundation/PropertyList.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include <plist/plist.h>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyListNodes.h"
#include "platform/foundation/Strings.h"

namespace platform {

// Refuses any NUL byte and any malformed UTF-8; the loop has no increment of its own and relies on
// decodeUtf8 moving i past each sequence.
bool propertyListCanHoldString(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\0') return false;
        std::size_t start = i;
        // A malformed sequence decodes as U+FFFD one byte long; the real U+FFFD takes three.
        if (decodeUtf8(text, i) == kReplacementCharacter && i - start != 3) return false;
    }
    return true;
}

namespace detail {

namespace {
// Deepest nesting accepted on both read and write; the root is depth 0, and anything deeper fails
// instead of recursing further.
constexpr int kMaxDepth = 512;

// Most significant byte first: {0x01, 0x02} with width 2 gives 0x0102.
std::uint64_t readBigEndian(const std::uint8_t* p, unsigned width) {
    std::uint64_t v = 0;
    for (unsigned i = 0; i < width; ++i)
        v = v << 8 | p[i];
    return v;
}

// What is wrong with the text of a binary property list's strings, or null. The library cuts a string
// holding a NUL short (and a key like that aborts its dictionary walk), and reads UTF-16 with an unpaired
// surrogate as an empty string, so such lists are refused before it parses them. Malformed tables are
// left for the library to refuse. Linear in the size however the objects overlap: counts of NUL bytes,
// NUL units and unpaired surrogates are summed ahead, each UTF-16 count over the positions of one parity.
const char* binaryTextProblem(const std::uint8_t* p, std::size_t n) {
    // A binary list opens with an 8-byte header and ends with a 32-byte trailer: byte 6 holds the
    // offset-table entry width, bytes 8 to 15 the object count, bytes 24 to 31 the table's start.
    // Shorter input, or a table that would run past the end, skips the screen.
    constexpr std::size_t kTrailer = 32;
    if (n < 8 + kTrailer) return nullptr;
    const std::uint8_t* trailer = p + n - kTrailer;
    unsigned offsetSize = trailer[6];
    if (offsetSize < 1 || offsetSize > 8) return nullptr;
    std::uint64_t count = readBigEndian(trailer + 8, 8);
    std::uint64_t table = readBigEndian(trailer + 24, 8);
    if (table >= n || count > (n - table) / offsetSize) return nullptr;
    // The big-endian 16-bit unit starting at i; a unit that would run past the end reads as
    // 0x10000, which is neither zero nor a surrogate.
    auto unit = [&](std::size_t i) { return i + 1 < n ? unsigned(p[i]) << 8 | p[i + 1] : 0x10000u; };
    auto high = [&](std::size_t i) { return (unit(i) & 0xFC00) == 0xD800; };
    auto low = [&](std::size_t i) { return (unit(i) & 0xFC00) == 0xDC00; };
    // Prefix sums: zeros[j] counts NUL bytes before j, while nulUnits and unpaired step by two, so
    // entry j sums the units at j-2, j-4 and so on. The difference of two entries of one parity
    // then covers a string at any offset in constant time.
    std::vector<std::uint32_t> zeros(n + 1, 0), nulUnits(n + 2, 0), unpaired(n + 2, 0);
    for (std::size_t i = 0; i < n; ++i) {
        zeros[i + 1] = zeros[i] + (p[i] == 0);
        nulUnits[i + 2] = nulUnits[i] + (unit(i) == 0);
        // Judged against the whole buffer: a high surrogate without a low one two bytes later, or
        // a low one without a high one two bytes before.
        bool alone = (high(i) && !low(i + 2)) || (low(i) && !(i >= 2 && high(i - 2)));
        unpaired[i + 2] = unpaired[i] + alone;
    }
    for (std::uint64_t k = 0; k < count; ++k) {
        // Entries outside the buffer, or of a type other than string, are left for the library.
        std::uint64_t offset = readBigEndian(p + table + k * offsetSize, offsetSize);
        if (offset >= n) continue;
        unsigned type = p[offset] >> 4;
        if (type != 5 && type != 6) continue; // ASCII and UTF-16 strings
        // The marker's low nibble is the length; 0xF means an integer object follows, marker 0x1n
        // with 2^n bytes, holding the real length, as with 0x10 for one byte.
        std::uint64_t length = p[offset] & 0xF;
        std::size_t pos = static_cast<std::size_t>(offset) + 1;
        if (length == 0xF) {
            if (pos >= n || (p[pos] >> 4) != 1) continue;
            unsigned width = 1u << (p[pos] & 0xF);
            if (width > 8 || width > n - pos - 1) continue;
            length = readBigEndian(p + pos + 1, width);
            pos += 1 + width;
        }
        // The length counts bytes for ASCII strings and 16-bit units for UTF-16 ones; empty or
        // overrunning strings are skipped.
        if (length == 0 || length > (n - pos) / (type == 5 ? 1 : 2)) continue;
        if (type == 5) {
            // A NUL anywhere in [pos, pos + length) makes the two prefix counts differ.
            if (zeros[pos + length] != zeros[pos]) return "a NUL character";
            continue;
        }
        std::size_t end = pos + static_cast<std::size_t>(2 * length);
        if (nulUnits[end] != nulUnits[pos]) return "a NUL character";
        // The first and last units pair only inside the string; the others are counted ahead.
        if (low(pos) || high(end - 2) || unpaired[end - 2] != unpaired[pos + 2])
            return "UTF-16 text with an unpaired surrogate";
    }
    return nullptr;
}
} // namespace

// A null Value means failure, so a container fails as soon as any child does. Each writer of
// problem first checks that it is empty, so the first reason found is kept; a null node fails
// without a reason and the caller logs a generic one.
Value valueFromNode(plist_t node, int depth, std::string* problem) {
    if (!node || depth > kMaxDepth) {
        if (problem && problem->empty() && node) *problem = "nesting too deep";
        return Value();
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return Value(b != 0);
    }
    case PLIST_UINT: {
        std::uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return Value(static_cast<std::int64_t>(v));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return Value(d);
    }
    case PLIST_STRING: {
        std::uint64_t length = 0;
        const char* s = plist_get_string_ptr(node, &length);
        // Built from pointer and length, so bytes after an embedded NUL still reach the check.
        std::string text(s ? s : "", s ? length : 0);
        if (!propertyListCanHoldString(text)) {
            if (problem && problem->empty()) *problem = "a string that is not UTF-8 text";
            return Value();
        }
        return Value(std::move(text));
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* p = plist_get_data_ptr(node, &length);
        const auto* b = reinterpret_cast<const std::uint8_t*>(p);
        return Value(p ? Bytes(b, b + length) : Bytes());
    }
    case PLIST_DATE: {
        std::int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Seconds plus microseconds: sec 10 and usec 500000 give 10.5 seconds after the reference
        // date.
        return Value(Date::fromReferenceDate(sec + usec / 1e6));
    }
    case PLIST_ARRAY: {
        Value::Array a;
        std::uint32_t n = plist_array_get_size(node);
        a.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            Value e = valueFromNode(plist_array_get_item(node, i), depth + 1, problem);
            if (e.isNull()) return Value();
            a.push_back(std::move(e));
        }
        return Value(std::move(a));
    }
    case PLIST_DICT: {
        Value::Dictionary d;
        d.reserve(plist_dict_get_size(node));
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            // Values first, then their key node: asking the walk for keys trusts their stored length.
            plist_t item = nullptr;
            plist_dict_next_item(node, it, nullptr, &item);
            if (!item) break;
            char* key = nullptr;
            // The key comes from the item's own key node and is copied before the library's buffer
            // is freed.
            plist_get_key_val(plist_dict_item_get_key(item), &key);
            std::string k(key ? key : "");
            std::free(key);
            bool goodKey = propertyListCanHoldString(k);
            if (!goodKey && problem && problem->empty()) *problem = "a key that is not UTF-8 text";
            Value e = goodKey ? valueFromNode(item, depth + 1, problem) : Value();
            if (e.isNull()) {
                // The iterator is freed with std::free on both the failing and the finished path.
                std::free(it);
                return Value();
            }
            d.set(std::move(k), std::move(e));
        }
        std::free(it);
        return Value(std::move(d));
    }
    case PLIST_UID: {
        // A keyed archive read as a plain property list: the reference as its XML spelling has it.
        std::uint64_t uid = 0;
        plist_get_uid_val(node, &uid);
        // Turned into the dictionary {"CF$UID": n}.
        return Value(Value::Dictionary{{"CF$UID", Value(static_cast<std::int64_t>(uid))}});
    }
    default:
        if (problem && problem->empty()) *problem = "a value of an unknown type";
        return Value();
    }
}

// Builds the tree bottom-up; on failure it frees any partial container, leaves the reason in
// problem and answers nullptr.
plist_t nodeFromValue(const Value& value, std::string& problem, int depth) {
    if (depth > kMaxDepth) {
        problem = "nesting too deep";
        return nullptr;
    }
    switch (value.type()) {
    case Value::Type::Boolean:
        return plist_new_bool(value.boolValue() ? 1 : 0);
    case Value::Type::Integer:
        return plist_new_uint(static_cast<std::uint64_t>(value.integerValue()));
    case Value::Type::Real:
        return plist_new_real(value.doubleValue());
    case Value::Type::String:
        // The library takes C strings: a NUL would cut the text short on disk.
        if (!propertyListCanHoldString(value.asString())) {
            problem = "a string that is not UTF-8 text or holds a NUL";
            return nullptr;
        }
        return plist_new_string(value.asString().c_str());
    case Value::Type::Data: {
        const Bytes& b = value.asData();
        return plist_new_data(reinterpret_cast<const char*>(b.data()), b.size());
    }
    case Value::Type::Date: {
        double ref = Date{value.dateValue()}.sinceReferenceDate();
        constexpr double lo = std::numeric_limits<std::int32_t>::min();
        constexpr double hi = std::numeric_limits<std::int32_t>::max();
        // Clamped to what int32 seconds can hold before the split into seconds and microseconds.
        if (!(ref >= lo)) ref = lo; // also NaN
        if (ref > hi) ref = hi;
        // floor rather than truncation keeps usec non-negative before the reference date: -1.25
        // gives sec -2 and usec 750000.
        double whole = std::floor(ref);
        auto usec = static_cast<std::int32_t>(std::lround((ref - whole) * 1e6));
        auto sec = static_cast<std::int32_t>(whole);
        // Rounding may reach a full second: 12.9999996 gives usec 1000000, which becomes sec 13
        // and usec 0.
        if (usec >= 1000000 && sec < std::numeric_limits<std::int32_t>::max()) {
            ++sec;
            usec = 0;
        }
        return plist_new_date(sec, usec);
    }
    case Value::Type::Array: {
        plist_t a = plist_new_array();
        for (const Value& e : value.asArray()) {
            plist_t n = nodeFromValue(e, problem, depth + 1);
            if (!n) {
                plist_free(a);
                return nullptr;
            }
            plist_array_append_item(a, n);
        }
        return a;
    }
    case Value::Type::Dictionary: {
        plist_t d = plist_new_dict();
        for (const auto& [key, e] : value.asDictionary()) {
            if (!propertyListCanHoldString(key)) {
                problem = "a key that is not UTF-8 text or holds a NUL";
                plist_free(d);
                return nullptr;
            }
            plist_t n = nodeFromValue(e, problem, depth + 1);
            if (!n) {
                // Only the innermost failing key is named, because outer dictionaries see " under
                // " already present: a failure two levels down reads as "a null value under
                // "inner"".
                if (problem.find(" under ") == std::string::npos) problem += " under \"" + key + "\"";
                plist_free(d);
                return nullptr;
            }
            plist_dict_set_item(d, key.c_str(), n);
        }
        return d;
    }
    case Value::Type::Null:
        problem = "a null value";
        return nullptr;
    case Value::Type::Object:
        problem = "an object";
        return nullptr;
    }
    // Reached only for a type value outside the enumerators.
    return nullptr;
}

plist_t parseNode(const void* bytes, std::size_t length, std::string_view source) {
    // Empty or missing input fails before the library sees it.
    if (!bytes || length == 0) {
        log("PropertyList: %.*s is empty", static_cast<int>(source.size()), source.data());
        return nullptr;
    }
    // The parser is given a uint32_t length, so larger input is refused instead of cut short.
    if (length > std::numeric_limits<std::uint32_t>::max()) {
        log("PropertyList: %.*s is too large (%zu bytes)", static_cast<int>(source.size()), source.data(),
            length);
        return nullptr;
    }
    const char* p = static_cast<const char*>(bytes);
    // Text editors may leave a byte-order mark the XML parser does not expect.
    if (length >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) {
        p += 3;
        length -= 3;
    }
    auto n = static_cast<std::uint32_t>(length);
    plist_t root = nullptr;
    // The format picks the screen: binary input goes through binaryTextProblem, while XML input is
    // refused on any NUL byte.
    bool binary = plist_is_binary(p, n);
    const auto* u = reinterpret_cast<const std::uint8_t*>(p);
    const char* problem = binary                                 ? binaryTextProblem(u, length)
                          : std::memchr(p, 0, length) != nullptr ? "a NUL character"
                                                                 : nullptr;
    if (problem) {
        log("PropertyList: %.*s holds %s in its text (%zu bytes)", static_cast<int>(source.size()),
            source.data(), problem, length);
        return nullptr;
    }
    if (binary)
        plist_from_bin(p, n, &root);
    else
        plist_from_xml(p, n, &root);
    // A parse failure is logged here and answered as a null root.
    if (!root)
        log("PropertyList: %.*s is not a valid property list (%zu bytes)", static_cast<int>(source.size()),
            source.data(), length);
    return root;
}

// Copies the library's output into Bytes and frees it with the free call matching its format; no
// output answers empty Bytes.
Bytes serializeNode(plist_t node, PropertyListFormat format) {
    char* out = nullptr;
    std::uint32_t length = 0;
    Bytes bytes;
    if (format == PropertyListFormat::Binary) {
        plist_to_bin(node, &out, &length);
        if (out) bytes.assign(out, out + length);
        plist_to_bin_free(out);
    } else {
        plist_to_xml(node, &out, &length);
        if (out) bytes.assign(out, out + length);
        plist_to_xml_free(out);
    }
    return bytes;
}

} // namespace detail

Value readPropertyList(const void* bytes, std::size_t length, std::string_view source) {
    plist_t root = detail::parseNode(bytes, length, source);
    if (!root) return Value();
    std::string problem;
    Value v = detail::valueFromNode(root, 0, &problem);
    plist_free(root);
    // A null Value is the failure signal; without a recorded reason the log uses a generic one.
    if (v.isNull())
        log("PropertyList: %.*s holds %s", static_cast<int>(source.size()), source.data(),
            problem.empty() ? "a value that cannot be read" : problem.c_str());
    return v;
}

Value readPropertyList(const Bytes& bytes, std::string_view source) {
    return readPropertyList(bytes.data(), bytes.size(), source);
}

// An unreadable file logs its path and answers a null Value; the path also names the source in
// parse messages.
Value readPropertyListFile(const std::string& path) {
    std::optional<Bytes> bytes = readFile(path);
    if (!bytes) {
        log("PropertyList: cannot read %s", path.c_str());
        return Value();
    }
    return readPropertyList(*bytes, path);
}

Bytes writePropertyList(const Value& value, PropertyListFormat format) {
    std::string problem;
    plist_t node = detail::nodeFromValue(value, problem, 0);
    if (!node) {
        log("PropertyList: cannot write %s", problem.c_str());
        return Bytes();
    }
    Bytes bytes = detail::serializeNode(node, format);
    plist_free(node);
    // Serialization that yields nothing is logged and answered as empty Bytes, which callers treat
    // as failure.
    if (bytes.empty()) log("PropertyList: the writer produced nothing");
    return bytes;
}

bool writePropertyListFile(const std::string& path, const Value& value, PropertyListFormat format) {
    Bytes bytes = writePropertyList(value, format);
    // Writes only when serialization produced bytes; empty Bytes answer false without touching the
    // file.
    if (bytes.empty()) return false;
    return writeFileAtomically(path, bytes);
}

} // namespace platform
