// The device: facts the program asks about, as settings with defaults (system version "4.3", the phone
// idiom, landscape). Main thread only.
#pragma once

#include <string>

#include "platform/foundation/Object.h"

namespace platform {

enum class UserInterfaceIdiom { Phone = 0, Pad = 1 };

// The numbers are the platform's (the engine stores them as integers).
enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

// The platform's notification name for a change of `Device::orientation`.
inline constexpr const char* kDeviceOrientationDidChangeNotification =
    "UIDeviceOrientationDidChangeNotification";

class Device final : public Object {
public:
    static Device* currentDevice();
    // Back to the defaults (tests).
    static void resetCurrentDevice();

    const std::string& systemVersion() const { return systemVersion_; }
    void setSystemVersion(std::string version) { systemVersion_ = std::move(version); }
    // The device's and its system's names as the system reports them ("iPhone", "iPhone OS" by default).
    const std::string& model() const { return model_; }
    void setModel(std::string model) { model_ = std::move(model); }
    const std::string& systemName() const { return systemName_; }
    void setSystemName(std::string name) { systemName_ = std::move(name); }
    // A random UUID made on first use and kept in the sandbox (Library/Preferences/DeviceIdentifier), so it
    // stays the same across launches and never identifies the machine. A stored value that is not a UUID
    // is replaced (with a log line); a failed write is logged and the identifier still serves this run.
    const std::string& uniqueIdentifier();
    UserInterfaceIdiom userInterfaceIdiom() const { return idiom_; }
    void setUserInterfaceIdiom(UserInterfaceIdiom idiom) { idiom_ = idiom; }

    DeviceOrientation orientation() const { return orientation_; }
    // The device turned (the window backend or a test). A change is posted while someone asked for it.
    void setOrientation(DeviceOrientation orientation);
    void beginGeneratingDeviceOrientationNotifications() { ++orientationObservers_; }
    void endGeneratingDeviceOrientationNotifications() {
        if (orientationObservers_ > 0) --orientationObservers_;
    }
    bool isGeneratingDeviceOrientationNotifications() const { return orientationObservers_ > 0; }

private:
    Device() = default;
    std::string systemVersion_ = "4.3";
    std::string model_ = "iPhone", systemName_ = "iPhone OS", uniqueIdentifier_;
    UserInterfaceIdiom idiom_ = UserInterfaceIdiom::Phone;
    DeviceOrientation orientation_ = DeviceOrientation::LandscapeLeft;
    int orientationObservers_ = 0;
};

} // namespace platform
