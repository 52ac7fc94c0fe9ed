/*
 * Makes the calling thread own the main run loop, then empties it and the default notification
 * centre.
 */
#include "tests/support/ManualClockFixture.h"

#include "platform/foundation/NotificationCenter.h"

void ManualClockFixture::resetSingletons() {
    platform::RunLoop& loop = platform::RunLoop::main();
    loop.adoptCurrentThread();
    loop.reset();
    platform::NotificationCenter::defaultCenter().reset();
}
