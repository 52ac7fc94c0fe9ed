/*
 * A paged, zoomable view that shows one centre page with its two neighbours and drives them
 * through its own touch handling. All position lives in pageEdges_, which records how far each
 * edge of the centre page has moved from its resting frame: equal left and right moves are a pan,
 * unequal ones a zoom. Touches turn finger boxes into proposed edges, resistPageEdges damps them
 * at the limits, and layoutSubviews places the pages from them. On release, an eased timer
 * animation settles the edges, and stopAnimation re-centres on the page they ended at.
 */
#include "uitoolkit/ui/TTScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "uitoolkit/ui/TTScreenMetrics.h"

using platform::EdgeInsets;
using platform::InterfaceOrientation;
using platform::Point;
using platform::Rect;
using platform::Ref;
using platform::Size;
using platform::Touch;
using platform::TouchSet;
using platform::View;

namespace {
constexpr float kFlickDistance = 60;
constexpr double kTapInterval = 0.2;
constexpr double kAnimationStep = 0.005;
constexpr double kFlickDuration = 0.4, kSnapDuration = 0.3, kZoomDuration = 0.3, kDoubleTapDuration = 0.4;
constexpr EdgeInsets kZeroEdges{};
} // namespace

TTScrollView::~TTScrollView() {
    // All three timers are invalidated here, so none is left scheduled once the view is gone.
    for (Ref<platform::Timer>* timer : {&animationTimer_, &tapTimer_, &holdingTimer_})
        if (*timer) (*timer)->invalidate();
}

bool TTScrollView::initWithFrame(Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    setClipsToBounds(true);
    setMultipleTouchEnabled(true);
    setUserInteractionEnabled(true);
    return true;
}

void TTScrollView::setDataSource(TTScrollViewDataSource* dataSource) {
    dataSource_ = dataSource;
    reloadData();
}

void TTScrollView::reloadData() {
    // Without a data source nothing is reset. Otherwise every page goes to the reuse queue, and
    // visiblePageIndex_ becomes −1 so that the next layout reports the centre page to the delegate
    // again; centerPageIndex_ itself is kept.
    if (!dataSource_) return;
    enqueueAllPages();
    visiblePageIndex_ = -1;
    pageEdges_ = pageStartEdges_ = kZeroEdges;
    cancelTouches();
    setNeedsLayout();
}

int TTScrollView::numberOfPages() {
    TTScrollViewDataSource* source = dataSource_.get();
    // A negative count from the data source is treated as no pages.
    return source ? std::max(0, source->numberOfPagesInScrollView(this)) : 0;
}

void TTScrollView::setCenterPageIndex(int index) {
    // While a finger is down, the edges are kept and re-expressed relative to the new centre, so
    // the drag goes on; otherwise the page comes to rest.
    moveToPageAtIndex(index, touchCount_ == 0);
}

platform::View* TTScrollView::centerPage() {
    return pageAtIndex(centerPageIndex_, true);
}

std::map<int, platform::View*> TTScrollView::visiblePages() {
    std::map<int, View*> pages;
    // Indices outside the pages (−1 before the first page, or the count after the last) yield no
    // view and are left out of the map.
    for (int index : {centerPageIndex_ - 1, centerPageIndex_, centerPageIndex_ + 1})
        if (View* page = pageAtIndex(index, true)) pages[index] = page;
    return pages;
}

Ref<View> TTScrollView::dequeueReusablePage() {
    // Pages come back last in, first out; the queue is filled by enqueuePageAtIndex and
    // enqueueAllPages.
    if (pageQueue_.empty()) return nullptr;
    Ref<View> page = std::move(pageQueue_.back());
    pageQueue_.pop_back();
    return page;
}

// ---- geometry

bool TTScrollView::landscape() const {
    // In landscape the view keeps its portrait bounds and only the pages are rotated, so the page
    // axes are the view's axes swapped.
    return orientation_ == InterfaceOrientation::LandscapeRight ||
           orientation_ == InterfaceOrientation::LandscapeLeft;
}

bool TTScrollView::flipped() const {
    // In these two orientations a rightward move in view coordinates leads towards the next page,
    // so the code below swaps first and last, and previous and next, when flipped.
    return orientation_ == InterfaceOrientation::PortraitUpsideDown ||
           orientation_ == InterfaceOrientation::LandscapeLeft;
}

float TTScrollView::pageWidth() const {
    return landscape() ? bounds().size.height : bounds().size.width;
}

float TTScrollView::pageHeight() const {
    return landscape() ? bounds().size.width : bounds().size.height;
}

Point TTScrollView::touchLocation(Touch* touch) {
    Point p = touch->locationInView(this);
    // Swapping here puts touch points on the page's axes, the same ones pageWidth and pageHeight
    // use.
    return landscape() ? Point{p.y, p.x} : p;
}

Point TTScrollView::offsetForOrientation(float x, float y) const {
    return landscape() ? Point{y, x} : Point{x, y};
}

bool TTScrollView::edgesAreZoomed(const EdgeInsets& edges) {
    // A pan moves opposite edges by the same amount, so any difference between them changes the
    // page's size.
    return edges.left != edges.right || edges.top != edges.bottom;
}

bool TTScrollView::pinched() const {
    // The page is narrower than at rest; pinched pages always spring back and hide their
    // neighbours.
    return pageEdges_.right - pageEdges_.left < 0;
}

bool TTScrollView::pulled() const {
    // True for any pan off rest as well, since panning left makes right negative and panning right
    // makes left positive.
    return pageEdges_.left > 0 || pageEdges_.top > 0 || pageEdges_.right < 0 || pageEdges_.bottom < 0;
}

float TTScrollView::zoomFactor() const {
    float w = pageWidth();
    // Example: a 320-wide page with left −40 and right 40 is 400 wide, a factor of 1.25; a zero
    // width answers 1.
    return w > 0 ? (w - pageEdges_.left + pageEdges_.right) / w : 1;
}

bool TTScrollView::isLastPage() {
    // This is also true when there are no pages at all.
    return centerPageIndex_ + 1 >= numberOfPages();
}

// Without pages or without an area there is nothing to lay out or drag, and the zoom factor would divide
// by zero.
bool TTScrollView::hasGeometry() {
    return pageWidth() > 0 && pageHeight() > 0 && numberOfPages() > 0;
}

Rect TTScrollView::frameOfPageAtIndex(int index) {
    float viewWidth = bounds().size.width, viewHeight = bounds().size.height;
    Size size = platform::SizeZero;
    if (TTScrollViewDataSource* source = dataSource_.get())
        size = source->scrollViewSizeOfPageAtIndex(this, index);
    // An unknown or non-positive size falls back to the page area, which fills the view exactly.
    if (!(size.width > 0) || !(size.height > 0)) size = Size{pageWidth(), pageHeight()};
    float w = size.width, h = size.height;
    Size frame;
    // Example, portrait view 320 by 480: a 640 by 480 page becomes 320 by 240 at (0, 120); a 400
    // by 500 page becomes 384 by 480 at (−32, 0), which overflowForFrame reports as 32.
    if (!landscape())
        frame = w > h ? Size{viewWidth, viewWidth * h / w} : Size{viewHeight * w / h, viewHeight};
    else
        frame = w > h ? Size{viewHeight * h / w, viewHeight} : Size{viewWidth, viewWidth * w / h};
    return Rect{{-(frame.width - viewWidth) / 2, -(frame.height - viewHeight) / 2}, frame};
}

float TTScrollView::overflowForFrame(Rect frame) const {
    float overflow = landscape() ? -frame.origin.y : -frame.origin.x;
    return overflow > 0 ? overflow : 0;
}

// ---- the ring of pages

int TTScrollView::arrayIndexForPageIndex(int index, int relativeTo) {
    int count = numberOfPages();
    // Only the centre given by relativeTo and its two neighbours have slots; anything further away
    // or out of range answers −1.
    if (count <= 0 || index < 0 || index >= count || std::abs(index - relativeTo) > 1) return -1;
    int slot = pageArrayIndex_ + (index - relativeTo);
    // The slots form a ring, so the neighbour of the first or last slot wraps to the other end.
    if (slot >= kMaxPages) slot -= kMaxPages;
    if (slot < 0) slot += kMaxPages;
    return slot;
}

View* TTScrollView::pageAtIndex(int index, bool create) {
    int slot = arrayIndexForPageIndex(index, centerPageIndex_);
    if (slot < 0) return nullptr;
    // A cached page is returned even when create is false; a null from the data source is not
    // cached, so the source is asked again on the next call.
    if (pages_[slot] || !create) return pages_[slot].get();
    TTScrollViewDataSource* source = dataSource_.get();
    Ref<View> page = source ? source->scrollViewPageAtIndex(this, index) : nullptr;
    if (!page) return nullptr;
    page->setMultipleTouchEnabled(true);
    // Interaction is switched back on because updateZooming turns it off on the centre page while
    // zooming.
    page->setUserInteractionEnabled(true);
    addSubview(page.get());
    pages_[slot] = page;
    return page.get();
}

void TTScrollView::enqueuePageAtIndex(int index) {
    int slot = arrayIndexForPageIndex(index, centerPageIndex_);
    if (slot < 0 || !pages_[slot]) return;
    Ref<View> page = std::move(pages_[slot]);
    pages_[slot] = nullptr;
    page->removeFromSuperview();
    pageQueue_.push_back(std::move(page));
}

void TTScrollView::enqueueAllPages() {
    for (Ref<View>& page : pages_) {
        if (!page) continue;
        page->removeFromSuperview();
        pageQueue_.push_back(std::move(page));
        page = nullptr;
    }
}

void TTScrollView::moveToPageAtIndex(int index, bool resetEdges) {
    if (resetEdges) {
        pageEdges_ = pageStartEdges_ = kZeroEdges;
        zooming_ = false;
        setNeedsLayout();
        if (index == centerPageIndex_) return;
    } else {
        if (index == centerPageIndex_) return;
        adjustPageEdgesForPageAtIndex(index);
        zooming_ = false;
    }
    int oldCenter = centerPageIndex_;
    // Moving one step left frees the old right neighbour and vice versa; a longer jump keeps
    // nothing and reloads every page.
    if (std::abs(index - oldCenter) > 1)
        reloadData();
    else if (index == oldCenter - 1)
        enqueuePageAtIndex(oldCenter + 1);
    else
        enqueuePageAtIndex(oldCenter - 1);
    int slot = arrayIndexForPageIndex(index, oldCenter);
    // After a jump there is no slot: the new centre starts in the last one.
    pageArrayIndex_ = slot < 0 ? slot + kMaxPages : slot;
    centerPageIndex_ = index;
    setNeedsLayout();
}

// Re-expresses the drag relative to the new centre, so that it goes on without a jump.
void TTScrollView::adjustPageEdgesForPageAtIndex(int index) {
    // Example, not flipped, no overflow: after a drag left of 400 towards the next page, d = 400 +
    // pageSpacing_, and subtracting −d leaves left at pageSpacing_ relative to the new centre.
    float o = overflowForFrame(frameOfPageAtIndex(centerPageIndex_)) * zoomFactor();
    float e = overflowForFrame(frameOfPageAtIndex(index));
    float d = e + pageWidth() + pageSpacing_ + o;
    bool below = index < centerPageIndex_;
    const EdgeInsets& p = pageEdges_;
    EdgeInsets edges;
    if (!flipped()) {
        float g = below ? d : -d;
        edges.left = (p.left > 0 ? p.left : p.right) - g;
        edges.right = (p.right < 0 ? p.right : p.left) - g;
    } else {
        float g = below ? -d : d;
        edges.left = (p.right > 0 ? p.right : p.left) - g;
        edges.right = (p.left < 0 ? p.left : p.right) - g;
    }
    pageStartEdges_ = pageEdges_ = edges;
}

// ---- layout

// Gives the page the rotation (and scale) and a bounds whose turned, scaled box is exactly `frame`.
void TTScrollView::placePage(View* page, Rect frame, float scale) {
    platform::AffineTransform transform = TTRotateTransformForOrientation(orientation_);
    // The scale is applied after the rotation, and the bounds are divided by it, so the page keeps
    // its own coordinates while its box grows.
    if (scale != 1) transform = platform::affineTransformScale(transform, scale, scale);
    page->setTransform(transform);
    Size size{frame.size.width / scale, frame.size.height / scale};
    // A 90° rotation swaps the bounds' axes: a landscape frame 320 by 480 in the view needs bounds
    // 480 by 320.
    if (landscape()) std::swap(size.width, size.height);
    page->setBounds(Rect{page->bounds().origin, size});
    page->setCenter(Point{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2});
}

void TTScrollView::layoutPage() {
    View* page = centerPage();
    if (!page) return;
    Rect frame = frameOfPageAtIndex(centerPageIndex_);
    Point offset = offsetForOrientation(pageEdges_.left, pageEdges_.top);
    if (!zoomed()) {
        // Unzoomed, the page simply moves with the left and top edges, so a pan of −50 shifts it
        // 50 points left.
        placePage(page, platform::rectOffset(frame, offset.x, offset.y), 1);
    } else {
        float z = zoomFactor();
        if (!(z > 0)) return; // turned inside out: nothing sensible to show
        placePage(page,
                  Rect{{offset.x + frame.origin.x * z, offset.y + frame.origin.y * z},
                       {frame.size.width * z, frame.size.height * z}},
                  z);
    }
}

void TTScrollView::layoutAdjacentPages() {
    float o = overflowForFrame(frameOfPageAtIndex(centerPageIndex_)) * zoomFactor();
    // Neighbours sit one page width plus spacing away, plus both pages' overflow, and follow the
    // nearer edge of the centre page: the next page follows right, the previous one follows left
    // (swapped when flipped).
    float step = pageWidth() + pageSpacing_;
    bool hide = pinched();
    auto place = [&](int index, bool previous) {
        View* page = pageAtIndex(index, true);
        if (!page) return;
        Rect frame = frameOfPageAtIndex(index);
        float v = o + overflowForFrame(frame);
        float x;
        if (previous)
            x = flipped() ? step + pageEdges_.right + v : -step + pageEdges_.left - v;
        else
            x = flipped() ? -step + pageEdges_.left - v : step + pageEdges_.right + v;
        Point offset = offsetForOrientation(x, 0);
        placePage(page, platform::rectOffset(frame, offset.x, offset.y), 1);
        page->setHidden(hide);
    };
    place(centerPageIndex_ - 1, true);
    // The previous page needs no such test, since pageAtIndex yields nothing for index −1.
    if (centerPageIndex_ + 1 < numberOfPages()) place(centerPageIndex_ + 1, false);
}

void TTScrollView::layoutSubviews() {
    if (!hasGeometry()) return;
    layoutPage();
    layoutAdjacentPages();
    // The delegate hears about a new centre only once its page exists and has been laid out, and
    // only once per change.
    if (visiblePageIndex_ != centerPageIndex_ && pageAtIndex(centerPageIndex_, false)) {
        visiblePageIndex_ = centerPageIndex_;
        if (TTScrollViewDelegate* delegate = delegate_.get())
            delegate->scrollViewDidMoveToPageAtIndex(this, centerPageIndex_);
    }
}

void TTScrollView::didMoveToSuperview() {
    View::didMoveToSuperview();
    if (!superview()) stopAnimation(true);
}

void TTScrollView::setOrientation(InterfaceOrientation orientation, bool animated) {
    int value = static_cast<int>(orientation);
    // Values outside 1 to 4 (0 while unknown) and the current orientation are ignored.
    if (orientation == orientation_ || value < 1 || value > 4) return;
    // The view is kept alive across the delegate calls.
    Ref<TTScrollView> self(this);
    if (TTScrollViewDelegate* delegate = delegate_.get()) delegate->scrollViewWillRotate(this, orientation);
    orientation_ = orientation;
    if (animated) {
        platform::Weak<TTScrollView> weak(this);
        View::animateWithDuration(
            ttkDefaultTransitionDuration,
            [this] {
                if (hasGeometry()) layoutPage();
            },
            [weak](bool) {
                if (Ref<TTScrollView> view = weak.lock()) view->rotationDidStop();
            });
    } else {
        // Without animation the delegate hears of the end before the relayout, which happens at
        // the next layout pass.
        rotationDidStop();
        setNeedsLayout();
    }
}

void TTScrollView::rotationDidStop() {
    if (TTScrollViewDelegate* delegate = delegate_.get()) delegate->scrollViewDidRotate(this);
}

// ---- zoom targets

void TTScrollView::zoomToFit() {
    // The change is the negation of the current edges, so the animation ends with the page at
    // rest.
    startAnimation(EdgeInsets{-pageEdges_.top, -pageEdges_.left, -pageEdges_.bottom, -pageEdges_.right},
                   kZoomDuration);
}

void TTScrollView::zoomToDistance(float distance) {
    // This change is added to the current edges: on a 320-wide page at rest, distance 20 gives a
    // 280-wide page, factor 0.875.
    startAnimation(EdgeInsets{distance, distance, -distance, -distance}, kZoomDuration);
}

EdgeInsets TTScrollView::constrainEdges(EdgeInsets edges, float width) {
    float w = pageWidth(), h = pageHeight();
    // Example: w 320, h 480, edges at rest, width 640: f is 320, so left −160 and right +160; the
    // height follows to 960, so top −240 and bottom +240, growing about the centre.
    float f = width - (w - edges.left + edges.right);
    edges.left -= f / 2;
    edges.right += f / 2;
    float targetHeight = w > 0 ? width * h / w : 0;
    float g = targetHeight - (h - edges.top + edges.bottom);
    edges.top -= g / 2;
    edges.bottom += g / 2;
    return edges;
}

bool TTScrollView::draggingFromEdge() {
    return (pageEdges_.left < 0 && isLastPage()) || (pageEdges_.left > 0 && isFirstPage());
}

EdgeInsets TTScrollView::zoomPageEdgesTo(Point point) {
    float w = pageWidth(), h = pageHeight();
    if (!(w > 0)) return kZeroEdges;
    float c = 0.75f * w, q = h / w;
    float e = w / 2 - point.x, f = h / 2 - point.y;
    // The target is 2.5 times the page in each direction, centred on the point: tapping the middle
    // of a 320 by 480 page gives left −240, right 240, top −360, bottom 360.
    EdgeInsets edges{(f - c) * q, e - c, (f + c) * q, e + c};
    // An edge that would land inside the view is pinned at 0, and its excess is added to the
    // opposite edge.
    if (edges.left > 0) {
        edges.right += edges.left;
        edges.left = 0;
    } else if (edges.right < 0) {
        edges.left -= edges.right;
        edges.right = 0;
    }
    if (edges.top > 0) {
        edges.bottom += edges.top;
        edges.top = 0;
    } else if (edges.bottom < 0) {
        edges.top -= edges.bottom;
        edges.bottom = 0;
    }
    return edges;
}

// ---- touches

void TTScrollView::acquireTouch(Touch* touch) {
    if (!touch1_) {
        touch1_.reset(touch);
        // Only two fingers are tracked; a third leaves touchCount_ unchanged, which touchesBegan
        // uses to stop.
        ++touchCount_;
    } else if (!touch2_) {
        touch2_.reset(touch);
        ++touchCount_;
    }
}

// The answer is the other finger still held, if any, so the caller can rebase the drag on it.
Touch* TTScrollView::removeTouch(Touch* touch) {
    if (touch1_.get() == touch) {
        touch1_ = nullptr;
        --touchCount_;
        return touch2_.get();
    }
    if (touch2_.get() == touch) {
        touch2_ = nullptr;
        --touchCount_;
        return touch1_.get();
    }
    return nullptr;
}

EdgeInsets TTScrollView::touchEdgesForPoint(Point point) {
    return EdgeInsets{point.y, point.x, point.y, point.x};
}

// A field of 0 counts as not yet set.
EdgeInsets TTScrollView::stretchTouchEdges(EdgeInsets edges, Point point) {
    if (edges.top == 0 || edges.top > point.y) edges.top = point.y;
    if (edges.left == 0 || edges.left > point.x) edges.left = point.x;
    if (edges.bottom == 0 || edges.bottom < point.y) edges.bottom = point.y;
    if (edges.right == 0 || edges.right < point.x) edges.right = point.x;
    return edges;
}

// Two fingers make a square, so a pinch scales both axes alike.
EdgeInsets TTScrollView::squareTouchEdges(EdgeInsets edges) const {
    if (touchCount_ < 2) return edges;
    float w = edges.right - edges.left, h = edges.bottom - edges.top;
    // Example: fingers at (100, 100) and (160, 180) span 60 by 80 with a diagonal of 100, giving a
    // square from (80, 90) to (180, 190) about the centre (130, 140).
    float half = std::sqrt(w * w + h * h) / 2;
    float cx = edges.left + w / 2, cy = edges.top + h / 2;
    return EdgeInsets{cy - half, cx - half, cy + half, cx + half};
}

void TTScrollView::touchesBegan(const TouchSet& touches, platform::Event* event) {
    View::touchesBegan(touches, event);
    // The view is kept alive below because delegate calls may release it.
    if (touchCount_ == 2 || !hasGeometry()) return;
    Ref<TTScrollView> self(this);
    // Catching a moving page stops it where it is and, if it has passed a flick distance,
    // re-centres on that page without resetting the edges.
    stopAnimation(false);
    for (const Ref<Touch>& held : touches) {
        Touch* touch = held.get();
        if (touch == touch1_.get() || touch == touch2_.get()) continue;
        unsigned before = touchCount_;
        acquireTouch(touch);
        if (touchCount_ == before) break; // a third finger
        if (touchCount_ == 1) {
            if (TTScrollViewDelegate* delegate = delegate_.get())
                delegate->scrollViewTouchedDown(this, touch);
            if (holdsAfterTouchingForInterval_ != 0) {
                cancelHoldingTimer();
                platform::Weak<TTScrollView> weak(this);
                holdingTimer_ = platform::RunLoop::main().scheduleTimer(
                    holdsAfterTouchingForInterval_, false, [weak](platform::Timer*) {
                        if (Ref<TTScrollView> view = weak.lock()) {
                            view->holdingTimer_ = nullptr;
                            view->beginHolding();
                        }
                    });
            }
            if (scrollEnabled_ && !holding_) {
                touchEdges_ = touchStartEdges_ = touchEdgesForPoint(touchLocation(touch));
                pageStartEdges_ = pageEdges_;
            }
        } else if (scrollEnabled_ && !holding_) {
            // A second finger rebases all three baselines, so the pinch starts from the current
            // position without a jump.
            touchEdges_ = squareTouchEdges(stretchTouchEdges(touchEdges_, touchLocation(touch)));
            touchStartEdges_ = touchEdges_;
            pageStartEdges_ = pageEdges_;
        }
        // A second tap cancels the pending single-tap report, so a double tap is not also reported
        // as a tap.
        if (touch->tapCount() == 2) cancelTapTimer();
    }
}

void TTScrollView::touchesMoved(const TouchSet& touches, platform::Event* event) {
    View::touchesMoved(touches, event);
    // Any movement cancels a pending hold; holding needs the finger to stay still.
    cancelHoldingTimer();
    if (!scrollEnabled_ || holding_ || touchCount_ == 0 || animationTimer_ || !hasGeometry()) return;
    Ref<TTScrollView> self(this);
    if (!dragging_) {
        dragging_ = true;
        cancelTapTimer();
        if (TTScrollViewDelegate* delegate = delegate_.get()) delegate->scrollViewWillBeginDragging(this);
    }
    // The box starts at all zeros, which stretchTouchEdges treats as unset, and collects only the
    // tracked fingers.
    EdgeInsets box;
    auto stretchTo = [&](Touch* touch) {
        if (touch && (touch == touch1_.get() || touch == touch2_.get()))
            box = stretchTouchEdges(box, touchLocation(touch));
    };
    if (event)
        for (const Ref<Touch>& touch : event->allTouches())
            stretchTo(touch.get());
    else
        for (const Ref<Touch>& touch : touches)
            stretchTo(touch.get());
    touchEdges_ = box;
    EdgeInsets s = squareTouchEdges(box);

    EdgeInsets proposed = pageEdges_;
    // Edges follow the change in the finger box: one finger moving from x 200 to 150 moves left
    // and right by −50, a pan; spreading two fingers moves them apart, a zoom.
    proposed.left = pageStartEdges_.left + (s.left - touchStartEdges_.left);
    proposed.right = pageStartEdges_.right + (s.right - touchStartEdges_.right);
    if ((touchCount_ == 2 || zoomed()) && zoomEnabled_ && !holding_) {
        proposed.top = pageStartEdges_.top + (s.top - touchStartEdges_.top);
        proposed.bottom = pageStartEdges_.bottom + (s.bottom - touchStartEdges_.bottom);
    }
    EdgeInsets resisted = resistPageEdges(proposed);
    // A zoom the delegate refuses leaves the page where it was, although touchEdges_ already holds
    // the new box.
    if (edgesAreZoomed(resisted) && !canZoom()) return;
    pageEdges_ = resisted;
    updateZooming(resisted);
    setNeedsLayout();
}

void TTScrollView::touchesEnded(const TouchSet& touches, platform::Event* event) {
    View::touchesEnded(touches, event);
    Ref<TTScrollView> self(this);
    cancelHoldingTimer();
    if (holding_) endHolding();
    for (const Ref<Touch>& held : touches) {
        Touch* touch = held.get();
        if (touch != touch1_.get() && touch != touch2_.get()) continue;
        // The touch is held so that it stays usable for tapCount after removeTouch drops it.
        Ref<Touch> ended(touch);
        Touch* other = removeTouch(touch);
        if (touchCount_ == 1 && other) {
            // With one finger left, the drag restarts from it, so lifting one of two fingers
            // causes no jump.
            touchEdges_ = touchStartEdges_ = touchEdgesForPoint(touchLocation(other));
            pageStartEdges_ = pageEdges_;
        } else if (touchCount_ == 0) {
            if (touch->tapCount() == 1 && !dragging_) {
                if (TTScrollViewDelegate* delegate = delegate_.get())
                    delegate->scrollViewTouchedUpInside(this, touch);
                // The tap is reported only after kTapInterval, and a second tap cancels it in
                // touchesBegan.
                startTapTimer(touch);
            } else if (touch->tapCount() == 2 && canZoom()) {
                if (zoomed())
                    zoomToFit();
                else
                    startAnimation(zoomPageEdgesTo(touchLocation(touch)), kDoubleTapDuration);
            }
            stopDragging(true);
        }
        // startAnimation ignores a call while an animation runs, so after a double-tap zoom this
        // settle does nothing.
        if (scrollEnabled_ && (pinched() || (touchCount_ == 0 && pulled())))
            startAnimation(pageEdgesForAnimation(), flicked() ? kFlickDuration : kSnapDuration);
    }
}

void TTScrollView::touchesCancelled(const TouchSet& touches, platform::Event* event) {
    View::touchesCancelled(touches, event);
    Ref<TTScrollView> self(this);
    cancelHoldingTimer();
    for (const Ref<Touch>& touch : touches)
        removeTouch(touch.get());
    if (touchCount_ == 0) {
        // Here the edges drop to rest at once, without animation, and the zoom state ends.
        stopAnimation(true);
        stopDragging(false);
        pageEdges_ = kZeroEdges;
        updateZooming(kZeroEdges);
        setNeedsLayout();
    }
}

void TTScrollView::cancelTouches() {
    stopAnimation(true);
    stopDragging(false);
    updateZooming(kZeroEdges);
    // The tap and hold timers are left as they are.
    touch1_ = touch2_ = nullptr;
    touchCount_ = 0;
}

void TTScrollView::stopDragging(bool willDecelerate) {
    if (!dragging_) return;
    dragging_ = false;
    if (TTScrollViewDelegate* delegate = delegate_.get())
        delegate->scrollViewDidEndDragging(this, willDecelerate);
}

void TTScrollView::startTapTimer(Touch* touch) {
    cancelTapTimer();
    platform::Weak<TTScrollView> weak(this);
    Ref<Touch> held(touch);
    // The view is held weakly and the touch strongly, so a destroyed view gets no callback while
    // the touch is still there to report.
    tapTimer_ = platform::RunLoop::main().scheduleTimer(kTapInterval, false, [weak, held](platform::Timer*) {
        if (Ref<TTScrollView> view = weak.lock()) {
            view->tapTimer_ = nullptr;
            if (TTScrollViewDelegate* delegate = view->delegate_.get())
                delegate->scrollViewTapped(view.get(), held.get());
        }
    });
}

void TTScrollView::cancelTapTimer() {
    if (tapTimer_) tapTimer_->invalidate();
    tapTimer_ = nullptr;
}

void TTScrollView::cancelHoldingTimer() {
    if (holdingTimer_) holdingTimer_->invalidate();
    holdingTimer_ = nullptr;
}

void TTScrollView::beginHolding() {
    holding_ = true;
    if (TTScrollViewDelegate* delegate = delegate_.get()) delegate->scrollViewDidBeginHolding(this);
}

void TTScrollView::endHolding() {
    holding_ = false;
    if (TTScrollViewDelegate* delegate = delegate_.get()) delegate->scrollViewDidEndHolding(this);
}

// ---- resistance and zooming

// Movement past a limit passes at most 15 %, falling to nothing as the target reaches `max`.
float TTScrollView::resist(float from, float to, float max) const {
    if (!(max > 0)) return from;
    // Example: moving from 0 towards 100 with max 320 gives k = 0.15 × (1 − 0.3125) ≈ 0.103, so
    // the edge reaches about 10.3.
    float k = std::clamp(0.15f * (1 - std::fabs(to) / max), 0.0f, 1.0f);
    return from + (to - from) * k;
}

EdgeInsets TTScrollView::resistPageEdges(EdgeInsets e) {
    float w = pageWidth(), h = pageHeight();
    const EdgeInsets& p = pageEdges_;
    bool two = touchCount_ == 2;
    // When the page is inverted, such as after a pinch below rest, every edge is damped against
    // the zoomed size and the page is neither panned nor pulled.
    if (e.right - e.left < 0 || e.bottom - e.top < 0) {
        float z = zoomFactor();
        e.left = resist(p.left, e.left, w * z);
        e.right = resist(p.right, e.right, w * z);
        e.top = resist(p.top, e.top, h * z);
        e.bottom = resist(p.bottom, e.bottom, h * z);
        return e;
    }
    if (two || zoomed()) {
        bool moved = false;
        if (e.top > 0) {
            e.top = resist(p.top, e.top, h);
            // The other vertical edge moves by the same damped amount; with two fingers it keeps
            // the proposed span, and with one it keeps the previous span.
            e.bottom = (e.top - p.top) + (two ? e.bottom : p.bottom);
            moved = true;
        } else if (e.bottom < 0) {
            e.bottom = resist(p.bottom, e.bottom, h);
            e.top = (e.bottom - p.bottom) + (two ? e.top : p.top);
            moved = true;
        }
        if (moved) {
            // The width is then set to keep the page's aspect: for w 320 and h 480 with a new
            // height of 600, the width becomes 400, so if it was 380, d is 20 and each side moves
            // 10.
            float d = w / h * (h - e.top + e.bottom) - (w - e.left + e.right);
            e.left -= d / 2;
            e.right += d / 2;
        }
    }
    if (!zoomed()) {
        bool moved = false;
        bool firstOut = flipped() ? e.left < 0 : e.left > 0;
        bool lastOut = flipped() ? e.right > 0 : e.right < 0;
        // Past the first or last page, the horizontal pull is damped the same way, and the height
        // is then set to keep the aspect.
        if (isFirstPage() && firstOut) {
            e.left = resist(p.left, e.left, w);
            e.right = (e.left - p.left) + (two ? e.right : p.right);
            moved = true;
        } else if (isLastPage() && lastOut) {
            e.right = resist(p.right, e.right, w);
            e.left = (e.right - p.right) + (two ? e.left : p.left);
            moved = true;
        }
        if (moved) {
            float d = h / w * (w - e.left + e.right) - (h - e.top + e.bottom);
            e.top -= d / 2;
            e.bottom += d / 2;
        }
    }
    return e;
}

bool TTScrollView::canZoom() {
    if (!zoomEnabled_ || holding_) return false;
    // Once zooming has begun, the delegate is not asked again mid-gesture; without a delegate,
    // zooming is allowed.
    if (zooming_) return true;
    TTScrollViewDelegate* delegate = delegate_.get();
    return delegate ? delegate->scrollViewShouldZoom(this) : true;
}

void TTScrollView::updateZooming(const EdgeInsets& edges) {
    // The given edges matter only for entering the zooming state, so a proposed or animated zoom
    // can start it before pageEdges_ changes.
    if (!zooming_ && (zoomed() || edgesAreZoomed(edges))) {
        zooming_ = true;
        // The centre page stops taking touches while zooming and gets them back when zooming ends.
        if (View* page = pageAtIndex(centerPageIndex_, false)) page->setUserInteractionEnabled(false);
        if (TTScrollViewDelegate* delegate = delegate_.get()) delegate->scrollViewDidBeginZooming(this);
    } else if (zooming_ && !zoomed()) {
        zooming_ = false;
        if (View* page = pageAtIndex(centerPageIndex_, false)) page->setUserInteractionEnabled(true);
        if (TTScrollViewDelegate* delegate = delegate_.get()) delegate->scrollViewDidEndZooming(this);
    }
}

// ---- release

bool TTScrollView::flicked() {
    bool leftOut = pageEdges_.left > kFlickDistance, rightOut = pageEdges_.right < -kFlickDistance;
    // More than 60 points towards a page that exists counts as a flick; not flipped, left above 60
    // leads to the previous page.
    if (!flipped()) return (leftOut && !isFirstPage()) || (rightOut && !isLastPage());
    return (leftOut && !isLastPage()) || (rightOut && !isFirstPage());
}

int TTScrollView::realPageIndex() {
    // A pinched page never changes pages.
    if (pinched()) return centerPageIndex_;
    bool leftOut = pageEdges_.left > kFlickDistance, rightOut = pageEdges_.right < -kFlickDistance;
    if (!flipped()) {
        if (leftOut && !isFirstPage()) return centerPageIndex_ - 1;
        if (rightOut && !isLastPage()) return centerPageIndex_ + 1;
    } else {
        if (leftOut && !isLastPage()) return centerPageIndex_ + 1;
        if (rightOut && !isFirstPage()) return centerPageIndex_ - 1;
    }
    return centerPageIndex_;
}

EdgeInsets TTScrollView::pageEdgesForAnimation() {
    const EdgeInsets& p = pageEdges_;
    if (pinched()) return EdgeInsets{-p.top, -p.left, -p.bottom, -p.right};
    if (flicked()) {
        float o = overflowForFrame(frameOfPageAtIndex(centerPageIndex_)) * zoomFactor();
        float s = pageWidth() + pageSpacing_;
        float change;
        // For a flick the change brings the neighbour into the centre. Not flipped, a pan with
        // left and right at 100 gives e 100 and change s − 100 + v, so left ends at s + v, which
        // adjustPageEdgesForPageAtIndex turns back into 0 for the new centre.
        if (p.left < 0) {
            int neighbour = flipped() ? centerPageIndex_ - 1 : centerPageIndex_ + 1;
            float v = overflowForFrame(frameOfPageAtIndex(neighbour)) + o;
            float e = std::fabs(pageStartEdges_.left) >= std::fabs(p.right) ? p.right : p.left;
            change = -(s + e + v);
        } else {
            int neighbour = flipped() ? centerPageIndex_ + 1 : centerPageIndex_ - 1;
            float v = overflowForFrame(frameOfPageAtIndex(neighbour)) + o;
            float e = std::fabs(p.left) >= std::fabs(p.right) ? p.right : p.left;
            change = s - e + v;
        }
        return EdgeInsets{0, change, 0, change};
    }
    // Otherwise whichever edge is out is pulled back: left at +30 on the first page gives −30
    // across, moving both sides back to rest.
    float across = p.left > 0 ? -p.left : p.right < 0 ? -p.right : 0;
    float down = p.top > 0 ? -p.top : p.bottom < 0 ? -p.bottom : 0;
    return EdgeInsets{down, across, down, across};
}

// ---- animation

void TTScrollView::startAnimation(EdgeInsets change, double duration) {
    // The call is ignored while an animation runs or without geometry; the edges animate from
    // their current values by change.
    if (animationTimer_ || !hasGeometry()) return;
    pageStartEdges_ = pageEdges_;
    updateZooming(change);
    cancelTapTimer();
    animateEdges_ = change;
    animationDuration_ = duration;
    animationStartTime_ = platform::Clock::now();
    platform::Weak<TTScrollView> weak(this);
    // The timer repeats every 5 ms until animator sees the end; the callback holds the view
    // weakly.
    animationTimer_ = platform::RunLoop::main().scheduleTimer(kAnimationStep, true, [weak](platform::Timer*) {
        if (Ref<TTScrollView> view = weak.lock()) view->animator();
    });
}

void TTScrollView::animator() {
    Ref<TTScrollView> self(this);
    double t = platform::Clock::now() - animationStartTime_;
    // The cubic ease-out's share of the way done.
    double p = 0;
    // Example: halfway through, p = 1 + (0.5 − 1)³ = 0.875; a zero duration finishes at once, and
    // a negative elapsed time stays at 0.
    if (t > 0) p = animationDuration_ > 0 ? std::min(1.0, 1 + std::pow(t / animationDuration_ - 1, 3)) : 1;
    auto step = [&](float start, float change) { return float(start + change * p); };
    pageEdges_.top = step(pageStartEdges_.top, animateEdges_.top);
    pageEdges_.left = step(pageStartEdges_.left, animateEdges_.left);
    pageEdges_.bottom = step(pageStartEdges_.bottom, animateEdges_.bottom);
    pageEdges_.right = step(pageStartEdges_.right, animateEdges_.right);
    setNeedsLayout();
    if (p >= 1) {
        // The final position is laid out at once, before stopAnimation may move the centre and
        // re-express the edges.
        layoutIfNeeded();
        stopAnimation(false);
        if (TTScrollViewDelegate* delegate = delegate_.get()) delegate->scrollViewDidEndDecelerating(this);
    }
}

void TTScrollView::stopAnimation(bool resetEdges) {
    if (!animationTimer_) return;
    animationTimer_->invalidate();
    animationTimer_ = nullptr;
    updateZooming(kZeroEdges);
    int real = realPageIndex();
    // After a flick, the edges are re-expressed for the new centre. For a pinched page the index
    // stays, but a reset brings the page back to rest.
    if (real != centerPageIndex_ || pinched()) moveToPageAtIndex(real, resetEdges);
}
