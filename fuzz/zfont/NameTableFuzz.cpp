// TrueType 'name' tables from untrusted bytes: every name the font library reads is found, missing or
// refused as malformed, and a found name is UTF-8.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "external/zfont/ZNameTable.h"
#include "platform/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (std::uint16_t id : {ZNameTable::kFamilyName, ZNameTable::kFullName, ZNameTable::kPostScriptName}) {
        ZNameTable::Result result = ZNameTable::copyEntryForID(data, size, id);
        std::string text = result.value;
        text.erase(std::remove(text.begin(), text.end(), '\0'), text.end()); // a name may hold U+0000
        if (result.status == ZNameTable::Status::found && !platform::propertyListCanHoldString(text))
            std::abort();
    }
    return 0;
}
