/*
 * Scrolling may cancel an icon's touch only while content touches are not delayed.
 */
#include "uitoolkit/ui/TTLauncherScrollView.h"

bool TTLauncherScrollView::touchesShouldCancelInContentView(platform::View*) {
    return !delaysContentTouches();
}
