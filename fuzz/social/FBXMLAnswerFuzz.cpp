// REST answers are untrusted: any body either parses into a value or gives exactly one error, never both.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/foundation/Log.h"
#include "social/FBRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    platform::Ref<platform::Error> error;
    platform::Value value = FBRequest::parseXMLResponse(platform::Bytes(data, data + size), &error);
    if (error && !value.isNull()) std::abort();
    return 0;
}
