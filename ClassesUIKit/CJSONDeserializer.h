// Reading JSON from bytes: any value, an object or an array. Text after the first complete value is
// ignored.
//
// Errors: absent or empty data gives no value and an Error of "CJSONDeserializerErrorDomain", code -1,
// with no text; otherwise the scanner's error (see CJSONScanner.h). A text that starts no value gives no
// value and no error. One thread at a time.
#pragma once

#include <optional>

#include "platform/foundation/Value.h"
#include "platform/net/Error.h"

inline constexpr const char* kJSONDeserializerErrorDomain = "CJSONDeserializerErrorDomain";

class CJSONDeserializer : public platform::Object {
public:
    static platform::Ref<CJSONDeserializer> deserializer();

    std::optional<platform::Value> deserialize(const platform::Bytes* data,
                                               platform::Ref<platform::Error>* error);
    // The object must start at the first byte (no white space before it).
    std::optional<platform::Value> deserializeAsDictionary(const platform::Bytes* data,
                                                           platform::Ref<platform::Error>* error);
    // The array must start at the first byte (no white space before it).
    std::optional<platform::Value> deserializeAsArray(const platform::Bytes* data,
                                                      platform::Ref<platform::Error>* error);
};
