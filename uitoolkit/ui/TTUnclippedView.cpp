/*
 * On every move into or out of a superview, this view and all views above it stop clipping.
 */
#include "uitoolkit/ui/TTUnclippedView.h"

void TTUnclippedView::didMoveToSuperview() {
    for (platform::View* view = this; view; view = view->superview())
        view->setClipsToBounds(false);
}
