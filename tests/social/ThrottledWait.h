// Waiting for Facebook calls on the manual clock. The session holds back calls past a burst until its
// window ends, so the clock has to move for them to go out; but calls on their way time out by the same
// clock while the loopback answers in real time, so moving it on without bound fails them at random.
#pragma once

#include <functional>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "social/FBSession.h"

namespace test {

// Runs the main loop until `done` (false after `realSeconds`), moving `clock` on in small steps until one
// burst window has passed, and then no further.
inline bool runPastThrottle(platform::ManualClock& clock, const std::function<bool()>& done,
                            double realSeconds = 30) {
    double moved = 0;
    return platform::RunLoop::main().runUntil(
        [&] {
            if (moved < FBSession::kBurstDuration + 1) {
                clock.advance(0.1);
                moved += 0.1;
            }
            return done();
        },
        realSeconds);
}

} // namespace test
