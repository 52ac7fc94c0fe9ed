#include "tests/support/ManualClockFixture.h"

void ManualClockFixture::resetSingletons() {
    platform::RunLoop& loop = platform::RunLoop::main();
    loop.adoptCurrentThread();
    loop.reset();
}
