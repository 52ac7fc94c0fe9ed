/*
 * A mutex-guarded counter of open requests drives the indicator. showIndicator runs with the lock
 * held and hops to the main run loop when called from another thread.
 */
#include "uitoolkit/network/TTNetworkActivity.h"

#include <mutex>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"

namespace {

std::mutex gMutex;
int gCount = 0;

void showIndicator(bool visible) {
    auto set = [visible] {
        platform::Application::sharedApplication()->setNetworkActivityIndicatorVisible(visible);
    };
    if (platform::RunLoop::main().isCurrentThread())
        set();
    else
        platform::RunLoop::main().perform(set);
}

} // namespace

void TTNetworkRequestStarted() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gCount == 0) showIndicator(true);
    ++gCount;
}

void TTNetworkRequestStopped() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gCount > 0) --gCount;
    // Also runs when the count was already 0, so an extra stop hides the indicator again.
    if (gCount == 0) showIndicator(false);
}

int TTNetworkRequestCount() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gCount;
}
