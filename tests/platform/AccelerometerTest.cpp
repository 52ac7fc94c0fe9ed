/*
 * Tests the shared accelerometer's delivery of readings. The test feeds raw x, y, z values through
 * feed, which returns whether a delegate was told, and a Listener keeps each Acceleration it
 * receives. A ScopedManualClock sets the time, so timestamps and update-interval throttling can be
 * checked against exact clock advances. SetUp and TearDown reset the shared instance so no
 * delegate or interval leaks between tests.
 */
#include "platform/ui/Accelerometer.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"

namespace accelerometer_test {

using namespace platform;

struct Listener : Object, AccelerometerDelegate {
    void accelerometer(Accelerometer* sender, Acceleration* reading) override {
        EXPECT_EQ(sender, Accelerometer::sharedAccelerometer());
        // Holds a Ref to each reading so it can be inspected after feed returns.
        readings.push_back(platform::Ref<platform::Acceleration>(reading));
    }
    std::vector<Ref<Acceleration>> readings;
};

class AccelerometerTest : public ::testing::Test {
protected:
    void SetUp() override { Accelerometer::resetSharedAccelerometer(); }
    void TearDown() override { Accelerometer::resetSharedAccelerometer(); }
    static Accelerometer* accelerometer() { return Accelerometer::sharedAccelerometer(); }

    // Clock::now moves only when the test calls advance, which makes the interval cases exact.
    ScopedManualClock clock;
};

TEST_F(AccelerometerTest, TheDelegateGetsEachReadingWithTheTimeItWasTaken) {
    EXPECT_FALSE(accelerometer()->feed(0, 0, -1)); // nobody listening
    auto listener = make<Listener>();
    accelerometer()->setDelegate(listener.get());
    EXPECT_EQ(accelerometer()->delegate(), listener.get());
    clock.advance(0.5);
    EXPECT_TRUE(accelerometer()->feed(0.25, -0.5, -1));
    ASSERT_EQ(listener->readings.size(), 1u);
    const Acceleration& reading = *listener->readings[0];
    EXPECT_EQ(reading.x(), 0.25);
    EXPECT_EQ(reading.y(), -0.5);
    EXPECT_EQ(reading.z(), -1);
    EXPECT_EQ(reading.timestamp(), Clock::now());
}

TEST_F(AccelerometerTest, ReadingsComeAtMostOncePerUpdateInterval) {
    struct Case {
        double interval;
        std::vector<double> steps; // clock advance before each reading
        std::vector<bool> delivered;
    };
    // Trace of the 0.1 case: readings come at t = 0, 0.05, 0.10, 0.15 and 0.25, and they are
    // delivered, skipped, delivered, skipped and delivered. Elapsed time counts from the last
    // delivered reading, not the last one fed. The 1/60 case shows that a reading exactly one
    // interval later is delivered.
    const Case cases[] = {
        {0, {0, 0, 0.001}, {true, true, true}},
        {0.1, {0, 0.05, 0.05, 0.05, 0.1}, {true, false, true, false, true}},
        {1.0 / 60, {0, 1.0 / 60, 1.0 / 60, 1.0 / 120}, {true, true, true, false}},
        {-1, {0, 0}, {true, true}}, // negative is 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        // Reset per case so the previous case's last delivery cannot throttle this case's first
        // reading.
        Accelerometer::resetSharedAccelerometer();
        auto listener = make<Listener>();
        accelerometer()->setDelegate(listener.get());
        accelerometer()->setUpdateInterval(c.interval);
        std::vector<bool> delivered;
        for (double step : c.steps) {
            clock.advance(step);
            delivered.push_back(accelerometer()->feed(1, 0, 0));
        }
        EXPECT_EQ(delivered, c.delivered);
        EXPECT_EQ(listener->readings.size(), size_t(std::count(delivered.begin(), delivered.end(), true)));
    }
}

TEST_F(AccelerometerTest, TheDelegateIsNotHeldAndANewOneIsServedAtOnce) {
    accelerometer()->setUpdateInterval(10);
    auto first = make<Listener>(), second = make<Listener>();
    accelerometer()->setDelegate(first.get());
    EXPECT_TRUE(accelerometer()->feed(0, 1, 0));
    accelerometer()->setDelegate(second.get());
    EXPECT_TRUE(accelerometer()->feed(0, 1, 0)); // within the interval, but the first for this delegate
    EXPECT_EQ(first->readings.size(), 1u);
    EXPECT_EQ(second->readings.size(), 1u);

    // Only the test's Ref holds the second listener, so setDelegate took no ownership.
    EXPECT_EQ(second->retainCount(), 1u);
    second = nullptr;
    // Once the listener is destroyed, the delegate reads back as null and feed reports no
    // delivery.
    EXPECT_EQ(accelerometer()->delegate(), nullptr);
    EXPECT_FALSE(accelerometer()->feed(0, 1, 0));
}

} // namespace accelerometer_test
