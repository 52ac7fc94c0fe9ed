// Writing values as JSON text: the bytes of CJSONDataSerializer read as UTF-8. Errors as there.
#pragma once

#include <optional>
#include <string>

#include "ClassesUIKit/CJSONDataSerializer.h"

class CJSONSerializer : public platform::Object {
public:
    CJSONSerializer();
    static platform::Ref<CJSONSerializer> serializer();

    std::optional<std::string> serializeObject(const platform::Value& value);
    std::optional<std::string> serializeArray(const platform::Value::Array& array);
    std::optional<std::string> serializeDictionary(const platform::Value::Dictionary& dictionary);

private:
    platform::Ref<CJSONDataSerializer> serializer_;
};
