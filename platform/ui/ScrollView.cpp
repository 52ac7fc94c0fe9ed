#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Touch.h"

namespace platform {

bool ScrollView::initWithFrame(Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    setClipsToBounds(true);
    return true;
}

void ScrollView::setContentSize(Size size) {
    contentSize_ = size;
}

Point ScrollView::maximumContentOffset() const {
    Size b = bounds().size;
    return Point{std::max(0.0f, contentSize_.width - b.width),
                 std::max(0.0f, contentSize_.height - b.height)};
}

void ScrollView::setContentOffset(Point offset, bool) {
    Rect b = bounds();
    if (b.origin.x == offset.x && b.origin.y == offset.y) return;
    Ref<ScrollView> keep(this);
    b.origin = offset;
    setBounds(b);
    contentOffsetChanged();
    if (Ref<ScrollViewDelegate> delegate = delegate_.lock()) delegate->scrollViewDidScroll(this);
}

void ScrollView::touchesBegan(const TouchSet& touches, Event*) {
    Touch* touch = touches.anyObject();
    if (!touch || tracking_) return;
    tracking_ = true;
    dragging_ = false;
    touchStart_ = touch->locationInView(nullptr);
    offsetStart_ = contentOffset();
}

void ScrollView::touchesMoved(const TouchSet& touches, Event*) {
    Touch* touch = touches.anyObject();
    if (!touch || !tracking_) return;
    Ref<ScrollView> keep(this);
    Point now = touch->locationInView(nullptr);
    // The finger's move in this view's (untransformed) axes.
    float dx = now.x - touchStart_.x, dy = now.y - touchStart_.y;
    if (!dragging_) {
        if (!scrollEnabled_ || std::hypot(dx, dy) <= kDragThreshold) return;
        dragging_ = true;
        if (Ref<ScrollViewDelegate> delegate = delegate_.lock()) delegate->scrollViewWillBeginDragging(this);
        if (!dragging_) return; // the delegate cancelled the touches
    }
    Point limit = maximumContentOffset();
    Point offset{std::clamp(offsetStart_.x - dx, 0.0f, limit.x),
                 std::clamp(offsetStart_.y - dy, 0.0f, limit.y)};
    setContentOffset(offset);
}

void ScrollView::touchesEnded(const TouchSet& touches, Event*) {
    Touch* touch = touches.anyObject();
    if (!touch || !tracking_) return;
    Ref<ScrollView> keep(this);
    tracking_ = false;
    if (dragging_) {
        dragging_ = false;
        if (Ref<ScrollViewDelegate> delegate = delegate_.lock())
            delegate->scrollViewDidEndDragging(this, false);
        return;
    }
    touchTapped(touch->locationInView(this));
}

void ScrollView::touchesCancelled(const TouchSet&, Event*) {
    Ref<ScrollView> keep(this);
    tracking_ = false;
    if (dragging_) {
        dragging_ = false;
        if (Ref<ScrollViewDelegate> delegate = delegate_.lock())
            delegate->scrollViewDidEndDragging(this, false);
    }
}

} // namespace platform
