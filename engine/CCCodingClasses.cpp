/*
 * Registers CCArray with the keyed unarchiver; std::call_once runs the registration only once,
 * however many threads call it.
 */
#include "engine/CCCodingClasses.h"

#include <mutex>

#include "engine/CCArray.h"
#include "platform/foundation/KeyedArchiver.h"

void CCRegisterCodingClasses() {
    static std::once_flag once;
    std::call_once(once, [] { platform::registerCodingClass<CCArray>("CCArray"); });
}
