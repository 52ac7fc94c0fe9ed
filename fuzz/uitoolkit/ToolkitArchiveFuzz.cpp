// Keyed archives of the toolkit's archivable classes from untrusted bytes (saved launcher items, table
// items and the styled text they hold): decoded or refused, never a crash, a hang or a leak (a styled node
// linked into a second list could come to own itself), and what is decoded archives again to an archive
// that decodes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"
#include "uitoolkit/style/TTStyledText.h"
#include "uitoolkit/ui/TTLauncherItem.h"
#include "uitoolkit/ui/TTTableItem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        TTLauncherItem::registerCodingClass();
        TTTableItem::registerCodingClasses();
        TTStyledText::registerCodingClasses();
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
