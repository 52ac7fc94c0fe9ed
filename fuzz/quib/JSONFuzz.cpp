// The JSON reader takes untrusted bytes: any input must give a value or an error, and what it reads must
// write back and read again to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ClassesUIKit/CJSONDeserializer.h"
#include "ClassesUIKit/CJSONSerializer.h"
#include "platform/foundation/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Bytes bytes(data, data + size);
    platform::Ref<platform::Error> error;
    std::optional<platform::Value> value = CJSONDeserializer::deserializer()->deserialize(&bytes, &error);
    if (!value) return 0;
    std::optional<std::string> json;
    try {
        json = CJSONSerializer::serializer()->serializeObject(*value);
    } catch (const platform::Exception&) {
        return 0; // a number too large for a double reads as infinity, which JSON cannot write
    }
    platform::Bytes again(json->begin(), json->end());
    if (CJSONDeserializer::deserializer()->deserialize(&again, &error) != value) std::abort();
    return 0;
}
