/*
 * Keeps the one `TwitterConnect` in a lasting shared slot, which is handed out by `sharedInstance`
 * and dropped by `purgeSharedInstance`.
 */
#include "social/TwitterConnect.h"

#include "platform/foundation/SharedInstance.h"

namespace {

platform::SharedInstance<TwitterConnect>& slot() {
    return platform::SharedInstance<TwitterConnect>::lasting();
}

} // namespace

TwitterConnect* TwitterConnect::sharedInstance() {
    return slot().get();
}

void TwitterConnect::purgeSharedInstance() {
    slot().purge();
}
