#include "QuibExtensions/ClassesFreeSourceCode/ShakeHelper.h"

#include <gtest/gtest.h>

#include "tests/support/TouchDriver.h"

namespace shake_helper_test {

using namespace platform;

struct Shakes : Object, ShakeHelperDelegate {
    void onShake() override { ++count; }
    int count = 0;
};

class ShakeHelperTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Accelerometer::resetSharedAccelerometer();
        helper = ShakeHelper::shakeHelperWithDelegate(shakes.get());
    }
    void TearDown() override {
        helper = nullptr;
        Accelerometer::resetSharedAccelerometer();
        UITest::TearDown();
    }
    void feed(double x, double y, double z = 0) { Accelerometer::sharedAccelerometer()->feed(x, y, z); }
    Ref<Shakes> shakes = make<Shakes>();
    Ref<ShakeHelper> helper;
};

TEST_F(ShakeHelperTest, OneShakePerBurstAndReArmingOnlyWhenCalm) {
    feed(5, 5, 5); // the first sample has nothing to differ from
    EXPECT_EQ(shakes->count, 0);
    feed(6, 5, 5); // 1.0 on x alone
    EXPECT_EQ(shakes->count, 0);
    feed(6.9, 5.9, 5);
    EXPECT_EQ(shakes->count, 1);
    feed(6.0, 5.0, 5); // still shaking hard: no second report
    feed(6.9, 5.9, 5);
    feed(6.6, 5.6, 5); // 0.3 on two axes: not calm yet
    EXPECT_EQ(shakes->count, 1);
    EXPECT_TRUE(helper->histeresisExcited());
    feed(6.5, 5.5, 5); // 0.1 on two axes: calm, re-armed
    EXPECT_FALSE(helper->histeresisExcited());
    feed(7.4, 5.5, 5.9); // 0.9 on x and z
    EXPECT_EQ(shakes->count, 2);
}

TEST_F(ShakeHelperTest, AHelperThatWentIsNotCalled) {
    feed(0, 0, 0);
    helper = nullptr; // gone between two samples
    EXPECT_EQ(Accelerometer::sharedAccelerometer()->delegate(), nullptr);
    EXPECT_FALSE(Accelerometer::sharedAccelerometer()->feed(1, 1, 1));
    EXPECT_EQ(shakes->count, 0);

    // A helper replaced as the accelerometer's delegate leaves the new one in place when it goes.
    Ref<ShakeHelper> first = ShakeHelper::shakeHelperWithDelegate(shakes.get());
    Ref<ShakeHelper> second = ShakeHelper::shakeHelperWithDelegate(shakes.get());
    first = nullptr;
    EXPECT_EQ(Accelerometer::sharedAccelerometer()->delegate(), second.get());
}

} // namespace shake_helper_test
