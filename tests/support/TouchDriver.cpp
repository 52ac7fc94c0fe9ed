/*
 * Makes touch sequences for UI tests. Every call advances the manual clock by one step before it
 * reaches TouchInput, and where_ keeps each finger's last point, so up(finger) can lift a finger
 * where it is. tap and drag are built from down, move and up. UITest resets the main run loop and
 * the shared UI singletons around each test.
 */
#include "tests/support/TouchDriver.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"

namespace test {

using platform::Point;
using platform::Ref;
using platform::Touch;

TouchDriver::TouchDriver(platform::ManualClock& clock, double step) : clock_(clock), step_(step) {}

Ref<Touch> TouchDriver::down(Point point, int finger) {
    advance();
    where_[finger] = point;
    return input_.down(finger, point);
}

Ref<Touch> TouchDriver::move(Point point, int finger) {
    advance();
    where_[finger] = point;
    return input_.move(finger, point);
}

Ref<Touch> TouchDriver::up(Point point, int finger) {
    advance();
    where_.erase(finger);
    return input_.up(finger, point);
}

Ref<Touch> TouchDriver::up(int finger) {
    auto it = where_.find(finger);
    // A finger that is not down lifts at the origin.
    return up(it == where_.end() ? Point{} : it->second, finger);
}

Ref<Touch> TouchDriver::tap(Point point, int finger) {
    // Each half advances the clock, so the down and the up are one step apart.
    down(point, finger);
    return up(point, finger);
}

Ref<Touch> TouchDriver::drag(Point from, Point to, int steps, int finger) {
    down(from, finger);
    for (int i = 1; i <= steps; ++i) {
        // t runs from 1/steps to 1, so the last move lands exactly on `to`. For example, (0,0) to
        // (40,0) in 4 steps moves through x = 10, 20, 30 and 40. With steps at 0 the loop is
        // skipped and never divides.
        float t = static_cast<float>(i) / steps;
        move(Point{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, finger);
    }
    return up(to, finger);
}

void TouchDriver::cancelAll() {
    advance();
    // Every finger's stored point is dropped, so a later up(finger) lifts at the origin.
    where_.clear();
    input_.cancelAll();
}

void UITest::resetUI() {
    platform::RunLoop& loop = platform::RunLoop::main();
    // The test's thread adopts the loop before reset, so the reset applies to the loop that this
    // thread runs.
    loop.adoptCurrentThread();
    loop.reset();
    platform::AlertView::resetVisibleAlerts();
    platform::ActionSheet::resetVisibleSheets();
    platform::Application::resetSharedApplication();
    platform::Screen::resetMainScreen();
    platform::Device::resetCurrentDevice();
    platform::Keyboard::resetSharedKeyboard();
    platform::Pasteboard::resetGeneralPasteboard();
}

} // namespace test
