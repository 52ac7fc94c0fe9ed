/*
 * Registers the font library's three archivable classes with the keyed archiver under their own
 * class names, behind a once-only guard.
 */
#include "external/zfont/ZCodingClasses.h"

#include <mutex>

#include "external/zfont/ZAttributeRun.h"
#include "external/zfont/ZAttributedString.h"
#include "external/zfont/ZMutableAttributedString.h"
#include "platform/foundation/KeyedArchiver.h"

void ZRegisterCodingClasses() {
    static std::once_flag once;
    // Concurrent callers wait until the first call finishes, so none returns before all three are
    // registered.
    std::call_once(once, [] {
        platform::registerCodingClass<ZAttributedString>("ZAttributedString");
        platform::registerCodingClass<ZMutableAttributedString>("ZMutableAttributedString");
        platform::registerCodingClass<ZAttributeRun>("ZAttributeRun");
    });
}
