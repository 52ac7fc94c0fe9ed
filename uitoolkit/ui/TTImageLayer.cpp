/*
 * Each display either shows the override view's image as the layer's contents or falls back to the
 * ordinary layer display.
 */
#include "uitoolkit/ui/TTImageLayer.h"

#include "uitoolkit/ui/TTImageView.h"

void TTImageLayer::display() {
    if (override_) {
        setContents(override_->image());
    } else {
        // The view draws itself again.
        setContents(nullptr);
        Layer::display();
    }
}
