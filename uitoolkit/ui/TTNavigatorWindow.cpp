#include "uitoolkit/ui/TTNavigatorWindow.h"

#include "uitoolkit/ui/TTNavigator.h"

using namespace platform;

void TTNavigatorWindow::motionBegan(EventSubtype motion) {
    if (motion != EventSubtype::MotionShake) return;
    TTNavigator* navigator = TTNavigator::navigator();
    if (navigator && navigator->supportsShakeToReload()) navigator->reload();
}
