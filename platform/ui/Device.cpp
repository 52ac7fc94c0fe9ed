#include "platform/ui/Device.h"

#include <mutex>

#include "platform/foundation/NotificationCenter.h"

namespace platform {

namespace {
std::mutex gMutex;
Ref<Device> gCurrent;
} // namespace

Device* Device::currentDevice() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gCurrent) gCurrent = adopt(new Device());
    return gCurrent.get();
}

void Device::resetCurrentDevice() {
    std::lock_guard<std::mutex> lock(gMutex);
    gCurrent = adopt(new Device());
}

void Device::setOrientation(DeviceOrientation orientation) {
    if (orientation_ == orientation) return;
    orientation_ = orientation;
    if (isGeneratingDeviceOrientationNotifications())
        NotificationCenter::defaultCenter().postNotificationName(kDeviceOrientationDidChangeNotification,
                                                                 this);
}

} // namespace platform
