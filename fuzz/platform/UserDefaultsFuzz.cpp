// A preferences file from untrusted bytes: reading it never fails the program, and whatever was kept
// is written back to a file that reads again with every preference.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    std::string path = fuzzing::writeInput("defaults.plist", data, size);
    if (path.empty()) return 0;
    auto defaults = platform::make<platform::UserDefaults>(path);
    defaults->setInteger(1, "fuzz-written");
    if (!defaults->synchronize()) std::abort();
    platform::Value kept = defaults->dictionaryRepresentation();
    auto again = platform::make<platform::UserDefaults>(path);
    if (again->dictionaryRepresentation() != kept) std::abort();
    return 0;
}
