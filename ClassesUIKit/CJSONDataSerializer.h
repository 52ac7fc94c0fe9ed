// Writing values as JSON bytes, with no white space anywhere.
//
// Errors: a value of a kind JSON cannot hold (a date, an object other than CSerializedJSONData) raises
// platform::Exception "NSGenericException" "Cannot serialize data of type '<type>'"; a value its kind's
// writer cannot write (a number that is not finite) raises "Could not serialize object '<value>'". The
// kind operations answer nothing in that case instead. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

inline constexpr const char* kGenericException = "NSGenericException";

class CJSONDataSerializer : public platform::Object {
public:
    std::optional<platform::Bytes> serializeObject(const platform::Value& value);
    std::optional<platform::Bytes> serializeNull(const platform::Value& value);
    // A boolean is true or false; an integer its decimal text; a real the shortest text that reads back
    // exactly; NaN and the infinities nothing.
    std::optional<platform::Bytes> serializeNumber(const platform::Value& value);
    // Backslash, double quote, slash and the control characters escaped (\b \f \n \r \t, the others
    // \u00XX, so the text stays valid JSON).
    std::optional<platform::Bytes> serializeString(std::string_view text);
    // The same escaping without the quotes, for callers that build JSON text around it; `escapeSlash`
    // false leaves "/" as it is (both are valid JSON, and the feed texts keep their links readable).
    static std::string escapedString(std::string_view text, bool escapeSlash = true);
    std::optional<platform::Bytes> serializeArray(const platform::Value::Array& array);
    // Keys in the dictionary's order.
    std::optional<platform::Bytes> serializeDictionary(const platform::Value::Dictionary& dictionary);
};
