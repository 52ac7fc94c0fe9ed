/*
 * Turns a platform::Value into compact JSON bytes. serializeObject switches on the value's kind,
 * hands each kind to its own writer, and recurses through arrays and dictionaries. A kind writer
 * answers an empty optional when it cannot write a value. serializeObject turns that, and any kind
 * JSON cannot hold, into an exception, so the container writers can dereference a nested call's
 * result.
 */
#include "ClassesUIKit/CJSONDataSerializer.h"

#include <charconv>
#include <cmath>

#include "ClassesUIKit/CSerializedJSONData.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Strings.h"

using platform::Bytes;
using platform::Value;

namespace {

// The three constant texts, made once (thread-safe initialisation) and shared.
const Bytes& constantText(int which) {
    // Index 0 is null, 1 false, 2 true; serializeNumber picks 2 or 1 from a boolean.
    static const Bytes texts[] = {Bytes{'n', 'u', 'l', 'l'}, Bytes{'f', 'a', 'l', 's', 'e'},
                                  Bytes{'t', 'r', 'u', 'e'}};
    return texts[which];
}

void append(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace

std::optional<Bytes> CJSONDataSerializer::serializeObject(const Value& value) {
    std::optional<Bytes> result;
    switch (value.type()) {
    case Value::Type::Null:
        result = serializeNull(value);
        break;
    // Booleans go to serializeNumber, which writes them as true or false before any numeric path.
    case Value::Type::Boolean:
    case Value::Type::Integer:
    case Value::Type::Real:
        result = serializeNumber(value);
        break;
    case Value::Type::String:
        result = serializeString(value.asString());
        break;
    case Value::Type::Array:
        result = serializeArray(value.asArray());
        break;
    case Value::Type::Dictionary:
        result = serializeDictionary(value.asDictionary());
        break;
    case Value::Type::Data: {
        const Bytes& bytes = value.asData();
        // Data is written as a JSON string of its bytes read as UTF-8, not in an encoded binary
        // form; the UTF-16 round trip yields valid UTF-8 before escaping.
        std::string text = platform::utf8FromUtf16(platform::utf16FromUtf8(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
        result = serializeString(text);
        break;
    }
    case Value::Type::Object:
        // Wrapped serialized data is copied in as it stands, without being checked or escaped.
        if (auto wrapped = value.objectAs<CSerializedJSONData>()) {
            result = wrapped->data();
            break;
        }
        throw platform::Exception(
            kGenericException,
            platform::format("Cannot serialize data of type '%s'",
                             value.object() ? std::string(value.object()->className()).c_str() : "null"));
    case Value::Type::Date:
        throw platform::Exception(kGenericException, platform::format("Cannot serialize data of type '%s'",
                                                                      platform::typeName(value.type())));
    }
    // Only a writer that answered nothing reaches here, such as serializeNumber given NaN, so a
    // non-finite real raises with the value's description.
    if (!result)
        throw platform::Exception(kGenericException, platform::format("Could not serialize object '%s'",
                                                                      value.description().c_str()));
    return result;
}

std::optional<Bytes> CJSONDataSerializer::serializeNull(const Value&) {
    return constantText(0);
}

std::optional<Bytes> CJSONDataSerializer::serializeNumber(const Value& value) {
    if (value.isBoolean()) return constantText(value.boolValue() ? 2 : 1);
    // 64 bytes holds the shortest form of any integer or double; a buffer that is too small would
    // show up in r.ec and give an empty answer.
    char buffer[64];
    std::to_chars_result r{};
    if (value.isInteger()) {
        r = std::to_chars(buffer, buffer + sizeof buffer, value.integerValue());
    } else {
        double d = value.doubleValue();
        if (!std::isfinite(d)) return std::nullopt;
        // With no format argument, to_chars writes the shortest text that reads back exactly: 0.1
        // gives "0.1", and 1e300 gives "1e+300".
        r = std::to_chars(buffer, buffer + sizeof buffer, d);
    }
    if (r.ec != std::errc()) return std::nullopt;
    Bytes out(buffer, r.ptr);
    // "1e+300" is valid JSON, but a reader of number characters stops at the "+": write "1e300".
    std::erase(out, static_cast<std::uint8_t>('+'));
    return out;
}

std::string CJSONDataSerializer::escapedString(std::string_view text, bool escapeSlash) {
    std::string out;
    out.reserve(text.size());
    // Bytes at or above 0x80 fall to the default and are copied unchanged, so UTF-8 sequences pass
    // through whole.
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '/':
            out += escapeSlash ? "\\/" : "/";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += platform::format("\\u%04X", static_cast<unsigned>(c));
            else
                out += c;
        }
    }
    return out;
}

std::optional<Bytes> CJSONDataSerializer::serializeString(std::string_view text) {
    // Uses the default escapeSlash, so "a/b" is written as "a\/b".
    const std::string escaped = escapedString(text);
    Bytes out;
    out.reserve(escaped.size() + 2);
    out.push_back('"');
    append(out, escaped);
    out.push_back('"');
    return out;
}

std::optional<Bytes> CJSONDataSerializer::serializeArray(const Value::Array& array) {
    Bytes out{'['};
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (i) out.push_back(',');
        // serializeObject throws rather than answer nothing, so this dereference always has a
        // value; a NaN inside the array raises from the nested call.
        Bytes element = *serializeObject(array[i]);
        out.insert(out.end(), element.begin(), element.end());
    }
    out.push_back(']');
    return out;
}

std::optional<Bytes> CJSONDataSerializer::serializeDictionary(const Value::Dictionary& dictionary) {
    Bytes out{'{'};
    bool first = true;
    for (const auto& [key, value] : dictionary) {
        if (!first) out.push_back(',');
        first = false;
        // Keys get the same escaping as string values, and a comma goes before every pair but the
        // first.
        Bytes k = *serializeString(key);
        out.insert(out.end(), k.begin(), k.end());
        out.push_back(':');
        Bytes v = *serializeObject(value);
        out.insert(out.end(), v.begin(), v.end());
    }
    out.push_back('}');
    return out;
}
