/*
 * Three entry points share one guard, read, and differ only in which CJSONScanner scan they run on
 * a fresh scanner over the given bytes. Each answers the scanned value, or nothing, together with
 * the error set by the guard or the scanner.
 */
#include "ClassesUIKit/CJSONDeserializer.h"

#include "ClassesUIKit/CJSONScanner.h"

using platform::Bytes;
using platform::Error;
using platform::Ref;
using platform::Value;

namespace {

template <class Scan> std::optional<Value> read(const Bytes* data, Ref<Error>* error, Scan scan) {
    // The error is cleared first, so a caller sees null after a success. Null or empty data gets
    // code -1 with an empty message, and no scanner is made.
    if (error) *error = nullptr;
    if (!data || data->empty()) {
        if (error) *error = Error::make(kJSONDeserializerErrorDomain, -1, "");
        return std::nullopt;
    }
    Ref<CJSONScanner> scanner = CJSONScanner::scannerWithData(*data);
    return scan(*scanner, error);
}

} // namespace

Ref<CJSONDeserializer> CJSONDeserializer::deserializer() {
    return platform::make<CJSONDeserializer>();
}

std::optional<Value> CJSONDeserializer::deserialize(const Bytes* data, Ref<Error>* error) {
    return read(data, error, [](CJSONScanner& scanner, Ref<Error>* e) -> std::optional<Value> {
        std::optional<Value> value;
        // scanJSONObject fills an optional value, which is passed on as it is when the scan
        // succeeds.
        if (!scanner.scanJSONObject(&value, e)) return std::nullopt;
        return value;
    });
}

std::optional<Value> CJSONDeserializer::deserializeAsDictionary(const Bytes* data, Ref<Error>* error) {
    return read(data, error, [](CJSONScanner& scanner, Ref<Error>* e) -> std::optional<Value> {
        Value value;
        if (!scanner.scanJSONDictionary(&value, e)) return std::nullopt;
        return value;
    });
}

std::optional<Value> CJSONDeserializer::deserializeAsArray(const Bytes* data, Ref<Error>* error) {
    return read(data, error, [](CJSONScanner& scanner, Ref<Error>* e) -> std::optional<Value> {
        Value value;
        if (!scanner.scanJSONArray(&value, e)) return std::nullopt;
        return value;
    });
}
