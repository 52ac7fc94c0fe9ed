// Waiting for loopback answers. The loop sleeps until a connection hands an answer over, so a wait lasts as
// long as the answer takes and no longer, with no real-time cap that a slow machine could run into: a hang
// is ended by ctest's time-out, with the running test named in the output.
//
// Facebook calls on the manual clock: the session holds back calls past a burst until its window ends, so
// the clock has to move for them to go out; but calls on their way time out by the same clock while the
// loopback answers in real time, so moving it on without bound fails them at random.
#pragma once

#include <functional>
#include <limits>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "social/FBSession.h"

namespace test {

// Runs the main loop until `done`.
inline bool runUntilAnswered(const std::function<bool()>& done) {
    return platform::RunLoop::main().runUntil(done, std::numeric_limits<double>::infinity());
}

// Runs the main loop until `done`, moving `clock` on in small steps until one burst window has passed, and
// then no further.
inline bool runPastThrottle(platform::ManualClock& clock, const std::function<bool()>& done) {
    double moved = 0;
    return runUntilAnswered([&] {
        if (moved < FBSession::kBurstDuration + 1) {
            clock.advance(0.1);
            moved += 0.1;
        }
        return done();
    });
}

} // namespace test
