/*
 * Checks the main screen's and current device's defaults, and that changes stick until the reset
 * calls restore them. Also checks that orientation changes notify observers only between begin and
 * end of generating notifications, and only when the value differs.
 */
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Device.h"
#include "tests/support/TouchDriver.h"

namespace screen_test {

using namespace platform;

class ScreenTest : public test::UITest {};

TEST_F(ScreenTest, DefaultsAreALandscapePhoneAtScaleOneAndAreSettings) {
    Screen* screen = Screen::mainScreen();
    EXPECT_EQ(screen->bounds(), makeRect(0, 0, 480, 320));
    EXPECT_EQ(screen->scale(), 1);
    Device* device = Device::currentDevice();
    EXPECT_EQ(device->systemVersion(), "4.3");
    EXPECT_EQ(device->userInterfaceIdiom(), UserInterfaceIdiom::Phone);
    EXPECT_EQ(device->orientation(), DeviceOrientation::LandscapeLeft);

    screen->setScale(2);
    device->setOrientation(DeviceOrientation::LandscapeRight);
    EXPECT_EQ(Screen::mainScreen()->scale(), 2);
    // Each reset restores the defaults for the reads that follow.
    Screen::resetMainScreen();
    Device::resetCurrentDevice();
    EXPECT_EQ(Screen::mainScreen()->scale(), 1);
    EXPECT_EQ(Device::currentDevice()->orientation(), DeviceOrientation::LandscapeLeft);
}

TEST_F(ScreenTest, OrientationChangesArePostedOnlyWhileAsked) {
    Device* device = Device::currentDevice();
    int posts = 0;
    Ref<Object> token = NotificationCenter::defaultCenter().addObserverForName(
        kDeviceOrientationDidChangeNotification, device, [&](Notification*) { ++posts; });
    // Notifications are not being generated yet, so this change posts nothing.
    device->setOrientation(DeviceOrientation::Portrait);
    EXPECT_EQ(posts, 0);
    device->beginGeneratingDeviceOrientationNotifications();
    device->setOrientation(DeviceOrientation::LandscapeRight);
    // Setting the orientation it already has posts nothing.
    device->setOrientation(DeviceOrientation::LandscapeRight); // no change
    EXPECT_EQ(posts, 1);
    device->endGeneratingDeviceOrientationNotifications();
    device->setOrientation(DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(posts, 1);
    // Removing the observer stops its block, which refers to a local counter, from being called
    // after the test returns.
    NotificationCenter::defaultCenter().removeObserver(token.get());
}

} // namespace screen_test
