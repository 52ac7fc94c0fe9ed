/*
 * Turns a shake on the window into a reload of the visible model screen, when the global navigator
 * allows shake-to-reload.
 */
#include "uitoolkit/ui/TTNavigatorWindow.h"

#include "uitoolkit/ui/TTNavigator.h"

using namespace platform;

void TTNavigatorWindow::motionBegan(EventSubtype motion) {
    if (motion != EventSubtype::MotionShake) return;
    // A shake makes no navigator.
    auto* navigator = dynamic_cast<TTNavigator*>(TTBaseNavigator::globalNavigator());
    if (navigator && navigator->supportsShakeToReload()) navigator->reload();
}
