/*
 * Gives the JSON of a value, array or dictionary as a string. A CJSONDataSerializer, made once per
 * instance, produces the bytes, which are copied into text; when it gives no bytes, no string
 * comes back.
 */
#include "ClassesUIKit/CJSONSerializer.h"

using platform::Bytes;

namespace {
std::optional<std::string> text(const std::optional<Bytes>& bytes) {
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}
} // namespace

CJSONSerializer::CJSONSerializer() : serializer_(platform::make<CJSONDataSerializer>()) {}

platform::Ref<CJSONSerializer> CJSONSerializer::serializer() {
    return platform::make<CJSONSerializer>();
}

std::optional<std::string> CJSONSerializer::serializeObject(const platform::Value& value) {
    return text(serializer_->serializeObject(value));
}

std::optional<std::string> CJSONSerializer::serializeArray(const platform::Value::Array& array) {
    return text(serializer_->serializeArray(array));
}

std::optional<std::string>
CJSONSerializer::serializeDictionary(const platform::Value::Dictionary& dictionary) {
    return text(serializer_->serializeDictionary(dictionary));
}
