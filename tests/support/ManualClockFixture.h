// A test with the manual clock installed, the main run loop owned by the test's thread, and the main run
// loop and the default notification centre emptied before and after the test.
#pragma once

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

class ManualClockFixture : public ::testing::Test {
protected:
    void SetUp() override { resetSingletons(); }
    void TearDown() override { resetSingletons(); }

    // Moves the clock by `seconds` and runs one pass of the main loop; answers whether anything ran.
    bool advanceAndRun(double seconds) {
        clock.advance(seconds);
        return platform::RunLoop::main().runOnce();
    }

    platform::ScopedManualClock clock;

private:
    static void resetSingletons();
};
