/*
 * Clamps the requested scroll offset so that an autoresizing view scrolls only to show the end of
 * overflowed text.
 */
#include "uitoolkit/ui/TTTextView.h"

#include <algorithm>

using platform::Point;

void TTTextView::setContentOffset(Point offset, bool animated) {
    if (autoresizesToText_) {
        if (overflowed_)
            offset.y = std::max(0.0f, contentSize().height - bounds().size.height);
        else
            offset = Point{0, 0};
    }
    platform::TextView::setContentOffset(offset, animated);
}
