#include "platform/ui/Device.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstance.h"

namespace platform {

namespace {
SharedInstance<Device>& sharedSlot() {
    return SharedInstance<Device>::lasting();
}
} // namespace

Device* Device::currentDevice() {
    return sharedSlot().get([] { return adopt(new Device()); });
}

void Device::resetCurrentDevice() {
    sharedSlot().purge();
}

void Device::setOrientation(DeviceOrientation orientation) {
    if (orientation_ == orientation) return;
    orientation_ = orientation;
    if (isGeneratingDeviceOrientationNotifications())
        NotificationCenter::defaultCenter().postNotificationName(kDeviceOrientationDidChangeNotification,
                                                                 this);
}

} // namespace platform
