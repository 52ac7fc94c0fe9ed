// A view whose content is larger than itself: the content offset is the bounds' origin, and a finger
// dragged over the view moves it, kept between the minimum and maximum offsets: (0, 0) and the content
// size less the bounds' size, each widened by the content inset (a negative inset narrows them). A touch
// becomes a drag once it moved more than kDragThreshold points; a touch that never did is a tap
// (`touchTapped`).
//
// Bouncing lets a drag pass either end by half the finger's overshoot; paging makes a released drag settle
// on a whole page (the bounds' size), the next one in the direction of a quick flick. There is no momentum:
// a released drag that must settle (back into range, or onto a page) takes its final offset at once and
// is decelerating for kDecelerationDuration, then the delegate hears `scrollViewDidEndDecelerating`.
//
// Content touches: a content view may pass its touches on to the scroll view (its next responder), which
// then scrolls too; when that drag begins it asks `touchesShouldCancelInContentView` whether to take the
// touch over (cancelling it in the content view, which the window still hands the touch's later phases,
// so that it can pass them on) or to leave it to the content and not scroll. With
// `delaysContentTouches`, the scroll view takes every touch itself and hands it to the content view under
// the finger only once it was held kContentTouchDelay without becoming a drag (or lifted first).
//
// See Responder.h for the UI layer's error model; main thread only.
#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace platform {

class ScrollView;

// Every operation is optional. Implementers derive from platform::Object too (held weakly).
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* scrollView) { (void)scrollView; }
    virtual void scrollViewWillBeginDragging(ScrollView* scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDragging(ScrollView* scrollView, bool willDecelerate) {
        (void)scrollView;
        (void)willDecelerate;
    }
    virtual void scrollViewWillBeginDecelerating(ScrollView* scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDecelerating(ScrollView* scrollView) { (void)scrollView; }
    // Asked before a status-bar tap scrolls the view to its top.
    virtual bool scrollViewShouldScrollToTop(ScrollView* scrollView) {
        (void)scrollView;
        return true;
    }
    virtual void scrollViewDidScrollToTop(ScrollView* scrollView) { (void)scrollView; }
};

class ScrollView : public View {
public:
    static constexpr float kDragThreshold = 10;          // points
    static constexpr double kDecelerationDuration = 0.3; // seconds
    static constexpr double kContentTouchDelay = 0.15;   // seconds
    // A released drag this fast (points per second) across a page goes on to the next page.
    static constexpr float kPagingFlickSpeed = 300;

    ~ScrollView() override;

    bool initWithFrame(Rect frame) override;

    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    // Any offset is taken as given (a drag keeps it in range; see above). Every change of the offset,
    // the view's own included, goes through the two-argument form, which subclasses may override (and
    // which then applies the offset through ScrollView's). Animated changes end at once, like every
    // animation here.
    void setContentOffset(Point offset) { setContentOffset(offset, false); }
    virtual void setContentOffset(Point offset, bool animated);
    // Room around the content that scrolling reaches too.
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets inset) { contentInset_ = inset; }
    // The smallest and largest offsets a drag or `scrollRectToVisible` reaches; the largest is never below
    // the smallest.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    // Scrolls the least that brings `rect` (content coordinates) into the bounds, within the offsets'
    // range; a rectangle larger than the bounds shows its top left. Nothing when it is in sight already.
    void scrollRectToVisible(Rect rect, bool animated);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerationTimer_ != nullptr; }
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    // Off by default here, so that a drag stops at either end; the "always" flags bounce an axis whose
    // content fits too (with `bounces` on).
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool always) { alwaysBounceHorizontal_ = always; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool always) { alwaysBounceVertical_ = always; }
    // Off by default here: existing content (cells, fields) gets its touches at once.
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool delays) { delaysContentTouches_ = delays; }
    // Whether a drag may take over a touch that the content view already has. Default: true.
    virtual bool touchesShouldCancelInContentView(View* view);
    // A finger is down on the view (dragging or not yet).
    bool isTracking() const { return tracking_; }
    bool showsVerticalScrollIndicator() const { return showsVerticalScrollIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVerticalScrollIndicator_ = shows; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontalScrollIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalScrollIndicator_ = shows; }
    // Whether a tap on the status bar should scroll this view to its top; kept for the window backend.
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool scrolls) { scrollsToTop_ = scrolls; }
    // The status bar was tapped: with scrollsToTop on and the delegate agreeing, scrolls to the smallest
    // offset and tells the delegate. Answers whether it scrolled.
    bool scrollToTop();
    // Shows the indicators for a moment; counted, as nothing draws them here.
    void flashScrollIndicators() { ++indicatorFlashes_; }
    int indicatorFlashes() const { return indicatorFlashes_; }

    ScrollViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;
    // With delayed content touches: this view for any point inside it (the content's view is kept).
    View* hitTest(Point point, Event* event) override;

protected:
    // After the offset changed, before the delegate hears of it. Empty by default.
    virtual void contentOffsetChanged() {}
    // A touch that ended without dragging, at `point` (this view's coordinates). Empty by default.
    virtual void touchTapped(Point point) { (void)point; }

private:
    Size contentSize_;
    EdgeInsets contentInset_;
    bool scrollsToTop_ = true;
    int indicatorFlashes_ = 0;
    bool scrollEnabled_ = true, dragging_ = false, tracking_ = false;
    bool showsVerticalScrollIndicator_ = true, showsHorizontalScrollIndicator_ = true;
    Point touchStart_; // window coordinates: the bounds move under the finger
    Point offsetStart_;
    Weak<ScrollViewDelegate> delegate_;
    bool pagingEnabled_ = false, bounces_ = false;
    bool alwaysBounceHorizontal_ = false, alwaysBounceVertical_ = false;
    bool delaysContentTouches_ = false;

    // A released drag: where it settles, with the finger's last speed (points per second).
    void endDrag(Point velocity);
    Point settledOffset(Point offset, Point velocity) const;
    void decelerationTimer(Timer* timer);
    void stopDecelerating();
    Point dragOffset(float dx, float dy) const;
    bool bouncesAxis(bool horizontal) const;
    // Delayed content touches.
    void contentTouchTimer(Timer* timer);
    void deliverContentTouch();
    void releaseContentTouch();

    Ref<Timer> decelerationTimer_;
    Point lastLocation_, velocity_;
    double lastTime_ = 0;
    // The touch this view follows; a touch its content passes back while relaying it is not taken twice.
    Weak<Touch> touch_;
    Ref<View> hitContent_;         // the content view under a delayed touch
    bool contentHasTouch_ = false; // the content view got the touch (delivered, or from the window)
    Ref<Timer> contentTouchTimer_;
    Ref<Event> pendingEvent_;
    bool relaying_ = false;
    bool yielded_ = false; // the content kept this touch: no scrolling until it lifts
};

} // namespace platform
