// Keyed archives from untrusted bytes, with every archivable class of the engine and the font library
// registered: decoded or refused, never a crash or a leak (a cycle of counted objects would leak), and
// what is decoded archives again to an archive that decodes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/CCCodingClasses.h"
#include "external/zfont/ZCodingClasses.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        CCRegisterCodingClasses();
        ZRegisterCodingClasses();
        return true;
    }();
    (void)registered;
    platform::LogCapture quiet;
    platform::Value root =
        platform::KeyedUnarchiver::unarchiveObjectWithData(platform::Bytes(data, data + size));
    if (root.isNull()) return 0;
    platform::Value again = platform::KeyedUnarchiver::unarchiveObjectWithData(
        platform::KeyedArchiver::archivedDataWithRootObject(root));
    if (again.isNull()) std::abort();
    return 0;
}
