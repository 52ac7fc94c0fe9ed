#include "social/FacebookFanManager.h"

#include <gtest/gtest.h>

namespace facebook_fan_manager_test {

using platform::make;
using platform::Ref;

// Owns its fan manager and is its delegate, as the login button is.
struct Owner : platform::Object, FacebookFanDelegate {
    ~Owner() override { *gone = true; }
    void obtainFanCancelResults(const platform::Value&) override { ++cancels; }
    Ref<FacebookFanManager> manager = make<FacebookFanManager>();
    bool* gone = nullptr;
    int cancels = 0;
};

TEST(FacebookFanManagerTest, AnOwnerThatIsItsDelegateGoesWithItsLastReference) {
    bool gone = false;
    Ref<Owner> owner = make<Owner>();
    owner->gone = &gone;
    owner->manager->setDelegate(owner.get());
    Ref<FacebookFanManager> manager = owner->manager;
    manager->dialogDidCancel(nullptr);
    EXPECT_EQ(owner->cancels, 1);

    owner = nullptr;
    EXPECT_TRUE(gone) << "the manager does not keep its delegate";
    EXPECT_EQ(manager->delegate(), nullptr);
    // An outcome arriving afterwards reaches nobody.
    manager->dialogDidCancel(nullptr);
    manager->dialogDidSucceed(nullptr);
}

} // namespace facebook_fan_manager_test
