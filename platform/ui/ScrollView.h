// A view whose content is larger than itself: the content offset is the bounds' origin, and a finger
// dragged over the view moves it, kept between the minimum and maximum offsets: (0, 0) and the content
// size less the bounds' size, each widened by the content inset (a negative inset narrows them). A touch
// becomes a drag once it moved more than kDragThreshold points; a touch that never did is a tap
// (`touchTapped`). Bouncing, paging and deceleration are not offered yet: a drag stops where the finger
// leaves.
//
// See Responder.h for the UI layer's error model; main thread only.
#pragma once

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
};

class ScrollView : public View {
public:
    static constexpr float kDragThreshold = 10; // points

    bool initWithFrame(Rect frame) override;

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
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
    // A finger is down on the view (dragging or not yet).
    bool isTracking() const { return tracking_; }
    bool showsVerticalScrollIndicator() const { return showsVerticalScrollIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVerticalScrollIndicator_ = shows; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontalScrollIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalScrollIndicator_ = shows; }
    // Whether a tap on the status bar should scroll this view to its top; kept for the window backend.
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool scrolls) { scrollsToTop_ = scrolls; }

    ScrollViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

protected:
    // After the offset changed, before the delegate hears of it. Empty by default.
    virtual void contentOffsetChanged() {}
    // A touch that ended without dragging, at `point` (this view's coordinates). Empty by default.
    virtual void touchTapped(Point point) { (void)point; }

private:
    Size contentSize_;
    EdgeInsets contentInset_;
    bool scrollsToTop_ = true;
    bool scrollEnabled_ = true, dragging_ = false, tracking_ = false;
    bool showsVerticalScrollIndicator_ = true, showsHorizontalScrollIndicator_ = true;
    Point touchStart_; // window coordinates: the bounds move under the finger
    Point offsetStart_;
    Weak<ScrollViewDelegate> delegate_;
};

} // namespace platform
