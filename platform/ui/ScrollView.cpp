/*
 * Scrolls by moving its bounds origin, the content offset, between limits set by the content size
 * and insets. touchesBegan starts tracking one touch and may hold it back from the content under
 * the finger until a timer runs out. touchesMoved relays the touch to that content, or, past a
 * drag threshold, cancels it in the content and begins dragging. touchesEnded settles a drag, with
 * paging, or hands a tap to the content. relaying_ makes this view ignore the touches it relays
 * while they pass back up the responder chain, and the delegate is told at each stage.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Touch.h"

namespace platform {

bool ScrollView::initWithFrame(Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    // Clips so content scrolled outside the bounds is hidden.
    setClipsToBounds(true);
    return true;
}

bool ScrollView::scrollToTop() {
    if (!scrollsToTop_) return false;
    Ref<ScrollViewDelegate> delegate = delegate_.lock();
    if (delegate && !delegate->scrollViewShouldScrollToTop(this)) return false;
    // x is kept and y goes to the top limit, the top inset negated.
    setContentOffset(Point{contentOffset().x, minimumContentOffset().y}, true);
    if (delegate) delegate->scrollViewDidScrollToTop(this);
    return true;
}

void ScrollView::setContentSize(Size size) {
    // The offset is not adjusted here, so it can lie past a new, smaller maximum until it next
    // changes.
    contentSize_ = size;
}

Point ScrollView::minimumContentOffset() const {
    // Insets let the offset go negative: a top inset of 20 gives a minimum y of -20.
    return Point{-contentInset_.left, -contentInset_.top};
}

Point ScrollView::maximumContentOffset() const {
    Size b = bounds().size;
    Point low = minimumContentOffset();
    // Content height 1000, no bottom inset and a view height of 320 give a maximum y of 680;
    // content shorter than the view gives the minimum.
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

// The flag is ignored: the offset is applied at once.
void ScrollView::setContentOffset(Point offset, bool) {
    Rect b = bounds();
    if (b.origin.x == offset.x && b.origin.y == offset.y) return;
    // Holds the view in case the delegate releases it while being told of the scroll.
    Ref<ScrollView> keep(this);
    b.origin = offset;
    setBounds(b);
    contentOffsetChanged();
    if (Ref<ScrollViewDelegate> delegate = delegate_.lock()) delegate->scrollViewDidScroll(this);
}

ScrollView::~ScrollView() {
    if (decelerationTimer_) decelerationTimer_->invalidate();
    if (contentTouchTimer_) contentTouchTimer_->invalidate();
}

bool ScrollView::touchesShouldCancelInContentView(View*) {
    return true;
}

View* ScrollView::hitTest(Point point, Event* event) {
    View* hit = View::hitTest(point, event);
    // While content touches are delayed, a hit inside the content is remembered and this view
    // takes the touch instead; during tracking the hit is returned as found.
    if (!delaysContentTouches_ || !hit || hit == this || tracking_) return hit;
    hitContent_.reset(hit);
    return this;
}

bool ScrollView::bouncesAxis(bool horizontal) const {
    if (!bounces_) return false;
    Point low = minimumContentOffset(), high = maximumContentOffset();
    // An axis bounces when bouncing is on and either the content scrolls along it or that axis is
    // told to always bounce.
    return horizontal ? (alwaysBounceHorizontal_ || high.x > low.x)
                      : (alwaysBounceVertical_ || high.y > low.y);
}

Point ScrollView::dragOffset(float dx, float dy) const {
    Point low = minimumContentOffset(), high = maximumContentOffset();
    // Past an end a bouncing axis follows the finger at half speed.
    auto axis = [](float raw, float lo, float hi, bool bounce) {
        if (!bounce) return std::clamp(raw, lo, hi);
        // With lo 0, dragging 40 points past the end gives an offset of -20.
        if (raw < lo) return lo - (lo - raw) / 2;
        if (raw > hi) return hi + (raw - hi) / 2;
        return raw;
    };
    return Point{axis(offsetStart_.x - dx, low.x, high.x, bouncesAxis(true)),
                 axis(offsetStart_.y - dy, low.y, high.y, bouncesAxis(false))};
}

Point ScrollView::settledOffset(Point offset, Point velocity) const {
    Point low = minimumContentOffset(), high = maximumContentOffset();
    Size page = bounds().size;
    // The finger moving towards lower coordinates shows later pages.
    auto axis = [this](float value, float pageLength, float speed) {
        if (!pagingEnabled_ || pageLength <= 0) return value;
        float pos = value / pageLength;
        // Page 320 and offset 400 give a position of 1.25: a fast negative speed goes to 640, a
        // fast positive one to 320, and a slower one rounds to 320.
        if (speed < -kPagingFlickSpeed) return std::ceil(pos) * pageLength;
        if (speed > kPagingFlickSpeed) return std::floor(pos) * pageLength;
        return std::round(pos) * pageLength;
    };
    return Point{std::clamp(axis(offset.x, page.width, velocity.x), low.x, high.x),
                 std::clamp(axis(offset.y, page.height, velocity.y), low.y, high.y)};
}

void ScrollView::stopDecelerating() {
    if (!decelerationTimer_) return;
    decelerationTimer_->invalidate();
    decelerationTimer_ = nullptr;
}

void ScrollView::endDrag(Point velocity) {
    Ref<ScrollView> keep(this);
    dragging_ = false;
    Point now = contentOffset();
    Point target = settledOffset(now, velocity);
    // Paging always decelerates, even when already on a page.
    bool decelerate = pagingEnabled_ || target.x != now.x || target.y != now.y;
    Ref<ScrollViewDelegate> delegate = delegate_.lock();
    if (delegate) delegate->scrollViewDidEndDragging(this, decelerate);
    if (!decelerate) return;
    if (delegate) delegate->scrollViewWillBeginDecelerating(this);
    stopDecelerating();
    // The offset jumps straight to the target; the timer only reports the end of deceleration
    // after kDecelerationDuration.
    setContentOffset(target, true);
    decelerationTimer_ =
        RunLoop::main().scheduleTimer(kDecelerationDuration, false, this, SEL(ScrollView, decelerationTimer));
}

void ScrollView::decelerationTimer(Timer*) {
    Ref<ScrollView> keep(this);
    // Cleared before the delegate is called, so a drag the delegate starts finds no timer to stop.
    decelerationTimer_ = nullptr;
    if (Ref<ScrollViewDelegate> delegate = delegate_.lock()) delegate->scrollViewDidEndDecelerating(this);
}

void ScrollView::contentTouchTimer(Timer*) {
    // The timer has fired, so it is dropped without being invalidated.
    contentTouchTimer_ = nullptr;
    deliverContentTouch();
}

void ScrollView::deliverContentTouch() {
    if (contentTouchTimer_) {
        contentTouchTimer_->invalidate();
        contentTouchTimer_ = nullptr;
    }
    Ref<Touch> touch = touch_.lock();
    Ref<View> content = hitContent_;
    // Nothing happens without a live touch and content, or when the content already has the touch.
    if (!touch || !content || contentHasTouch_) return;
    Ref<ScrollView> keep(this);
    Ref<Event> event = pendingEvent_;
    contentHasTouch_ = true;
    // While relaying, this view ignores the touch when the content passes it back up to its
    // superviews.
    relaying_ = true;
    content->touchesBegan(TouchSet{touch.get()}, event.get());
    relaying_ = false;
}

void ScrollView::releaseContentTouch() {
    if (contentTouchTimer_) {
        contentTouchTimer_->invalidate();
        contentTouchTimer_ = nullptr;
    }
    hitContent_ = nullptr;
    pendingEvent_ = nullptr;
    contentHasTouch_ = false;
}

void ScrollView::touchesBegan(const TouchSet& touches, Event* event) {
    if (relaying_) return;
    Touch* touch = touches.anyObject();
    if (!touch) return;
    if (tracking_) {
        // A touch whose end went to another responder (its content moved elsewhere) is over all the same.
        Ref<Touch> old = touch_.lock();
        // A new touch is ignored while the tracked touch is still live.
        if (old && old->phase() != TouchPhase::Ended && old->phase() != TouchPhase::Cancelled) return;
        releaseContentTouch();
        dragging_ = false;
    }
    stopDecelerating();
    tracking_ = true;
    dragging_ = false;
    yielded_ = false;
    touch_ = touch;
    touchStart_ = lastLocation_ = touch->locationInView(nullptr);
    lastTime_ = touch->timestamp();
    velocity_ = Point{};
    offsetStart_ = contentOffset();
    // The touch belongs to this view only when hitTest claimed it for delayed content; otherwise
    // the content got it directly and this view hears of it through the chain.
    if (touch->view() == this) {
        // Delayed: the content under the finger hears of the touch once it is held.
        contentHasTouch_ = false;
        if (hitContent_) {
            pendingEvent_.reset(event);
            contentTouchTimer_ = RunLoop::main().scheduleTimer(kContentTouchDelay, false, this,
                                                               SEL(ScrollView, contentTouchTimer));
        }
    } else {
        hitContent_.reset(touch->view());
        contentHasTouch_ = true;
    }
}

void ScrollView::touchesMoved(const TouchSet& touches, Event* event) {
    if (relaying_) return;
    Ref<Touch> touch = touch_.lock();
    if (!touch || !touches.contains(touch.get()) || !tracking_) return;
    Ref<ScrollView> keep(this);
    Point now = touch->locationInView(nullptr);
    double dt = touch->timestamp() - lastTime_;
    // A zero time step keeps the last velocity rather than dividing by zero.
    if (dt > 0)
        velocity_ = Point{static_cast<float>((now.x - lastLocation_.x) / dt),
                          static_cast<float>((now.y - lastLocation_.y) / dt)};
    lastLocation_ = now;
    lastTime_ = touch->timestamp();
    Ref<View> content = hitContent_;
    // Relayed only when this view holds the touch; content that got it directly has it already.
    bool relay = content && contentHasTouch_ && touch->view() == this;
    if (relay) {
        relaying_ = true;
        content->touchesMoved(TouchSet{touch.get()}, event);
        relaying_ = false;
    }
    // The finger's move in this view's (untransformed) axes.
    float dx = now.x - touchStart_.x, dy = now.y - touchStart_.y;
    if (!dragging_) {
        // Moves of kDragThreshold points or less, measured from where the touch began, do not
        // start a drag.
        if (yielded_ || !scrollEnabled_ || std::hypot(dx, dy) <= kDragThreshold) return;
        if (content && contentHasTouch_) {
            if (!touchesShouldCancelInContentView(content.get())) {
                // The content keeps the touch, and this view stops scrolling for the rest of it.
                yielded_ = true;
                return;
            }
            relaying_ = true;
            content->touchesCancelled(TouchSet{touch.get()}, event);
            relaying_ = false;
        }
        releaseContentTouch();
        dragging_ = true;
        if (Ref<ScrollViewDelegate> delegate = delegate_.lock()) delegate->scrollViewWillBeginDragging(this);
        if (!dragging_) return; // the delegate cancelled the touches
    }
    // The offset follows the finger from where it was when the touch began.
    setContentOffset(dragOffset(dx, dy));
}

void ScrollView::touchesEnded(const TouchSet& touches, Event* event) {
    if (relaying_) return;
    Ref<Touch> touch = touch_.lock();
    if (!touch || !touches.contains(touch.get()) || !tracking_) return;
    Ref<ScrollView> keep(this);
    tracking_ = false;
    // A drag ends with settling and paging; the content has already lost the touch.
    if (dragging_) {
        touch_ = nullptr;
        releaseContentTouch();
        endDrag(velocity_);
        return;
    }
    if (touch->view() == this && hitContent_) {
        // Lifted before the delay ran out: the content gets the whole tap now.
        Ref<View> content = hitContent_;
        // Lifted before the delay ran out: the content is sent touchesBegan first, so it sees a
        // whole tap.
        if (!contentHasTouch_) {
            pendingEvent_.reset(event);
            deliverContentTouch();
        }
        relaying_ = true;
        content->touchesEnded(TouchSet{touch.get()}, event);
        relaying_ = false;
        touch_ = nullptr;
        releaseContentTouch();
        return;
    }
    touch_ = nullptr;
    releaseContentTouch();
    // A tap on this view's own area that no content claimed.
    touchTapped(touch->locationInView(this));
}

void ScrollView::touchesCancelled(const TouchSet& touches, Event* event) {
    if (relaying_) return;
    Ref<ScrollView> keep(this);
    Ref<Touch> touch = touch_.lock();
    tracking_ = false;
    touch_ = nullptr;
    // Cancelled only in content that has the touch and got it through this view.
    if (touch && touch->view() == this && hitContent_ && contentHasTouch_) {
        Ref<View> content = hitContent_;
        relaying_ = true;
        content->touchesCancelled(touches, event);
        relaying_ = false;
    }
    releaseContentTouch();
    // A cancelled drag ends without deceleration.
    if (dragging_) {
        dragging_ = false;
        if (Ref<ScrollViewDelegate> delegate = delegate_.lock())
            delegate->scrollViewDidEndDragging(this, false);
    }
}

} // namespace platform
