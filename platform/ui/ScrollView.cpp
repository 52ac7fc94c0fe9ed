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

Point ScrollView::minimumContentOffset() const {
    return Point{-contentInset_.left, -contentInset_.top};
}

Point ScrollView::maximumContentOffset() const {
    Size b = bounds().size;
    Point low = minimumContentOffset();
    return Point{std::max(low.x, contentSize_.width + contentInset_.right - b.width),
                 std::max(low.y, contentSize_.height + contentInset_.bottom - b.height)};
}

void ScrollView::scrollRectToVisible(Rect rect, bool animated) {
    Rect b = bounds();
    // Per axis: the least move that shows the span, its start when it is longer than the view.
    auto axis = [](float offset, float length, float start, float span) {
        if (span >= length || start < offset) return start;
        if (start + span > offset + length) return start + span - length;
        return offset;
    };
    Point low = minimumContentOffset(), high = maximumContentOffset();
    Point offset{std::clamp(axis(b.origin.x, b.size.width, rect.origin.x, rect.size.width), low.x, high.x),
                 std::clamp(axis(b.origin.y, b.size.height, rect.origin.y, rect.size.height), low.y, high.y)};
    if (offset.x != b.origin.x || offset.y != b.origin.y) setContentOffset(offset, animated);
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
    Point low = minimumContentOffset(), high = maximumContentOffset();
    Point offset{std::clamp(offsetStart_.x - dx, low.x, high.x),
                 std::clamp(offsetStart_.y - dy, low.y, high.y)};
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
