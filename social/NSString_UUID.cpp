/*
 * Forwards to the platform's generator for a fresh UUID's text.
 */
#include "social/NSString_UUID.h"

#include "platform/crypto/UUID.h"

std::string stringWithNewUUID() {
    return platform::newUUIDString();
}
