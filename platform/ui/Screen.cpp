#include "platform/ui/Screen.h"

#include <algorithm>

#include "platform/foundation/SharedInstance.h"
#include "platform/ui/Application.h"

namespace platform {

namespace {
SharedInstance<Screen>& sharedSlot() {
    return SharedInstance<Screen>::lasting();
}
} // namespace

Screen* Screen::mainScreen() {
    return sharedSlot().get([] { return adopt(new Screen()); });
}

void Screen::resetMainScreen() {
    sharedSlot().purge();
}

Rect Screen::applicationFrame() const {
    Rect frame = bounds_;
    // The bar's depth is the short side of its frame, whichever way it is turned; zero while hidden.
    Size bar = Application::sharedApplication()->statusBarFrame().size;
    float depth = std::min(bar.width, bar.height);
    frame.origin.y += depth;
    frame.size.height -= depth;
    return frame;
}

} // namespace platform
