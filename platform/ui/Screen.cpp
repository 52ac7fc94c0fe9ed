#include "platform/ui/Screen.h"

#include <mutex>

#include "platform/ui/Application.h"

namespace platform {

namespace {
std::mutex gMutex;
Ref<Screen> gMain;
} // namespace

Screen* Screen::mainScreen() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gMain) gMain = adopt(new Screen());
    return gMain.get();
}

void Screen::resetMainScreen() {
    std::lock_guard<std::mutex> lock(gMutex);
    gMain = adopt(new Screen());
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
