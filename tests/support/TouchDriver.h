// Drives touches for UI tests: down, move and up per finger, taps and drags, in screen points. Every step
// advances the manual clock first (one 60 Hz frame by default), so timestamps and tap counts are exact.
#pragma once

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/ui/TouchInput.h"

namespace test {

class TouchDriver {
public:
    explicit TouchDriver(platform::ManualClock& clock, double step = 1.0 / 60);

    platform::Ref<platform::Touch> down(platform::Point point, int finger = 0);
    platform::Ref<platform::Touch> move(platform::Point point, int finger = 0);
    platform::Ref<platform::Touch> up(platform::Point point, int finger = 0);
    // Lifts the finger where it is.
    platform::Ref<platform::Touch> up(int finger = 0);
    // Down and up at the same place.
    platform::Ref<platform::Touch> tap(platform::Point point, int finger = 0);
    // Down at `from`, `steps` moves ending at `to`, up there.
    platform::Ref<platform::Touch> drag(platform::Point from, platform::Point to, int steps = 4,
                                        int finger = 0);
    void cancelAll();

    platform::TouchInput& input() { return input_; }

private:
    void advance() { clock_.advance(step_); }

    platform::ManualClock& clock_;
    double step_;
    platform::TouchInput input_;
    std::map<int, platform::Point> where_;
};

// A UI test: the manual clock, the main run loop owned by the test's thread and a fresh application,
// screen and device, and no visible alert, before and after each test.
class UITest : public ::testing::Test {
protected:
    void SetUp() override { resetUI(); }
    void TearDown() override { resetUI(); }
    static void resetUI();

    platform::ScopedManualClock clock;
    TouchDriver touches{clock};
};

} // namespace test
