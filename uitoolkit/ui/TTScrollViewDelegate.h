// What a paging scroll view tells its delegate. Every operation is optional (empty, or the answer that
// changes nothing, by default). The implementer derives from platform::Object; the view holds it weakly.
#pragma once

#include "platform/ui/Application.h"
#include "platform/ui/Touch.h"

class TTScrollView;

class TTScrollViewDelegate {
public:
    virtual ~TTScrollViewDelegate() = default;
    // Once per new centre page, from the layout that first shows it.
    virtual void scrollViewDidMoveToPageAtIndex(TTScrollView*, int pageIndex) { (void)pageIndex; }
    virtual void scrollViewWillRotate(TTScrollView*, platform::InterfaceOrientation toOrientation) {
        (void)toOrientation;
    }
    virtual void scrollViewDidRotate(TTScrollView*) {}
    virtual void scrollViewWillBeginDragging(TTScrollView*) {}
    virtual void scrollViewDidEndDragging(TTScrollView*, bool willDecelerate) { (void)willDecelerate; }
    // The release animation finished.
    virtual void scrollViewDidEndDecelerating(TTScrollView*) {}
    virtual bool scrollViewShouldZoom(TTScrollView*) { return true; }
    virtual void scrollViewDidBeginZooming(TTScrollView*) {}
    virtual void scrollViewDidEndZooming(TTScrollView*) {}
    virtual void scrollViewTouchedDown(TTScrollView*, platform::Touch* touch) { (void)touch; }
    virtual void scrollViewTouchedUpInside(TTScrollView*, platform::Touch* touch) { (void)touch; }
    // A single tap, once the time for a second one has passed.
    virtual void scrollViewTapped(TTScrollView*, platform::Touch* touch) { (void)touch; }
    virtual void scrollViewDidBeginHolding(TTScrollView*) {}
    virtual void scrollViewDidEndHolding(TTScrollView*) {}
    // For the client's controller; the scroll view never asks it.
    virtual bool scrollViewShouldAutorotateToInterfaceOrientation(TTScrollView*,
                                                                  platform::InterfaceOrientation) {
        return true;
    }
};
