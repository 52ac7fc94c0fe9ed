// Every shared instance of the platform: a purge lets go of the instance (a caller's reference keeps it
// alive), a second purge finds nothing to release, and the next use makes a new one.
#include <functional>

#include <gtest/gtest.h>

#include "platform/audio/AudioSession.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Accelerometer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "tests/support/TouchDriver.h"

namespace shared_instances_test {

using namespace platform;

// One row per platform singleton: a name for failure messages, an accessor returning the instance
// as an Object pointer, and the static function that drops it.
struct Shared {
    const char* name;
    std::function<Object*()> get;
    std::function<void()> purge;
};

class SharedInstancesTest : public test::UITest {};

// Each entry is checked the same way, so adding a singleton only needs one more row.
TEST_F(SharedInstancesTest, APurgeLetsGoOnceAndTheNextUseMakesANewInstance) {
    const Shared shared[] = {
        {"application", [] { return Application::sharedApplication(); },
         &Application::resetSharedApplication},
        {"accelerometer", [] { return Accelerometer::sharedAccelerometer(); },
         &Accelerometer::resetSharedAccelerometer},
        {"screen", [] { return Screen::mainScreen(); }, &Screen::resetMainScreen},
        {"device", [] { return Device::currentDevice(); }, &Device::resetCurrentDevice},
        {"audio session", [] { return &AudioSession::shared(); }, &AudioSession::purgeShared},
        {"run loop", [] { return &RunLoop::main(); }, &RunLoop::purgeMain},
        {"notification centre", [] { return &NotificationCenter::defaultCenter(); },
         &NotificationCenter::purgeDefaultCenter},
        {"main bundle", [] { return Bundle::main().get(); }, &Bundle::purgeMain},
        {"user defaults", [] { return UserDefaults::standardUserDefaults().get(); },
         &UserDefaults::resetStandardUserDefaults},
    };
    // For each singleton the test holds the instance and purges twice. It expects only the held
    // reference to remain, then expects the next use to make a different object and keep returning
    // it.
    for (const Shared& s : shared) {
        // Names the row in any failure message raised inside this iteration.
        SCOPED_TRACE(s.name);
        Ref<Object> held(s.get());
        ASSERT_TRUE(held);
        s.purge();
        s.purge();
        EXPECT_EQ(held->retainCount(), 1u); // only the caller's reference is left
        Object* fresh = s.get();
        ASSERT_NE(fresh, nullptr);
        // held is still alive, so the fresh instance cannot share its address and must differ.
        EXPECT_NE(fresh, held.get());
        EXPECT_EQ(s.get(), fresh);
        held = nullptr;
        // Drops the fresh instance so later tests start with no singleton.
        s.purge();
    }
}

} // namespace shared_instances_test
