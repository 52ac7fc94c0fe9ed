#include "platform/ui/Screen.h"

#include "platform/ui/Application.h"
#include "platform/foundation/SharedInstance.h"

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
    if (!Application::sharedApplication()->isStatusBarHidden()) {
        frame.origin.y += kStatusBarHeight;
        frame.size.height -= kStatusBarHeight;
    }
    return frame;
}

} // namespace platform
