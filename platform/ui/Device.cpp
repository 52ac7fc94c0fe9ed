/*
 * Keeps the shared Device, posts orientation changes while observers have asked for them, and
 * makes and stores a lasting random identifier. currentDevice creates the Device through the
 * shared slot, and resetCurrentDevice purges that slot. uniqueIdentifier keeps its value in the
 * Device after the first call, so the file is read or written at most once per Device.
 */
#include "platform/ui/Device.h"

#include <cctype>
#include <random>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SharedInstance.h"

namespace platform {

namespace {
// 8-4-4-4-12 hexadecimal digits.
bool isUUID(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Dashes at 8, 13, 18 and 23 give the 8-4-4-4-12 groups; every other character must be a
        // hexadecimal digit of either case.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// A version 4 (random) UUID in upper case.
std::string randomUUID() {
    std::random_device source;
    std::uniform_int_distribution<int> nibble(0, 15);
    static const char* digits = "0123456789ABCDEF";
    std::string uuid;
    for (int i = 0; i < 32; ++i) {
        int v = nibble(source);
        if (i == 12) v = 4;           // the version
        if (i == 16) v = 8 | (v & 3); // the variant
        // A dash before digits 8, 12, 16 and 20 puts the dashes at 8, 13, 18 and 23, as isUUID
        // expects; digit 12 leads the third group and digit 16 the fourth, where 8 | (v & 3) gives
        // 8, 9, A or B.
        if (i == 8 || i == 12 || i == 16 || i == 20) uuid += '-';
        uuid += digits[v];
    }
    return uuid;
}

SharedInstance<Device>& sharedSlot() {
    return SharedInstance<Device>::lasting();
}
} // namespace

Device* Device::currentDevice() {
    // Being inside a member function, the lambda may call the private constructor.
    return sharedSlot().get([] { return adopt(new Device()); });
}

void Device::resetCurrentDevice() {
    sharedSlot().purge();
}

void Device::setOrientation(DeviceOrientation orientation) {
    // Setting the same orientation again posts nothing.
    if (orientation_ == orientation) return;
    orientation_ = orientation;
    if (isGeneratingDeviceOrientationNotifications())
        NotificationCenter::defaultCenter().postNotificationName(kDeviceOrientationDidChangeNotification,
                                                                 this);
}

} // namespace platform

namespace platform {

const std::string& Device::uniqueIdentifier() {
    // An empty identifier means none has been loaded or made yet for this Device.
    if (!uniqueIdentifier_.empty()) return uniqueIdentifier_;
    std::string path = Sandbox::preferences() + "/DeviceIdentifier";
    if (auto bytes = readFile(path)) {
        std::string stored(bytes->begin(), bytes->end());
        // A valid stored value is kept as it is, lower case included.
        if (isUUID(stored)) return uniqueIdentifier_ = stored;
        log("Device: the stored identifier in %s is not valid; making a new one", path.c_str());
    }
    uniqueIdentifier_ = randomUUID();
    if (!writeFileAtomically(path, std::string_view(uniqueIdentifier_)))
        log("Device: cannot keep the identifier in %s", path.c_str());
    return uniqueIdentifier_;
}

} // namespace platform
