// Property lists (XML or binary) from untrusted bytes: any input is read or refused, and what is read
// writes back in both forms to a list that reads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    platform::Value value = platform::readPropertyList(data, size, "input");
    if (value.isNull()) return 0;
    platform::Bytes binary = platform::writePropertyList(value, platform::PropertyListFormat::Binary);
    if (binary.empty() || platform::readPropertyList(binary).isNull()) std::abort();
    platform::Bytes xml = platform::writePropertyList(value, platform::PropertyListFormat::XML);
    if (xml.empty() || platform::readPropertyList(xml).isNull()) std::abort();
    return 0;
}
