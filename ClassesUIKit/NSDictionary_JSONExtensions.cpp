/*
 * Each call makes a new deserializer and passes its result and error straight through.
 */
#include "ClassesUIKit/NSDictionary_JSONExtensions.h"

#include "ClassesUIKit/CJSONDeserializer.h"

std::optional<platform::Value> dictionaryWithJSONData(const platform::Bytes* data,
                                                      platform::Ref<platform::Error>* error) {
    return CJSONDeserializer::deserializer()->deserialize(data, error);
}
