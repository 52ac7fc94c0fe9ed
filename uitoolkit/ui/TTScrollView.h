// A horizontally paging view: one page at a time from a data source, dragged between pages, pinched or
// double-tapped to zoom the centre page, and turned to any interface orientation. It tracks up to two
// touches itself and moves the pages by the displacement of the centre page's edges ("page edges", in
// the upright page's coordinates: left and right across, top and bottom down), damping movement past
// the ends and finishing every release with an eased animation stepped by a 5 ms timer.
//
// Only the centre page and its two neighbours exist as views; pages leaving that window go to a queue
// that `dequeueReusablePage` hands back. Distances are points, times seconds. Main thread only. The view
// keeps its data source and delegate weakly; a missing one is never called.
#pragma once

#include <map>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "uitoolkit/ui/TTScrollViewDataSource.h"
#include "uitoolkit/ui/TTScrollViewDelegate.h"

class TTScrollView : public platform::View {
public:
    ~TTScrollView() override;
    bool initWithFrame(platform::Rect frame) override;

    TTScrollViewDataSource* dataSource() const { return dataSource_.get(); }
    // Reloads.
    void setDataSource(TTScrollViewDataSource* dataSource);
    TTScrollViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TTScrollViewDelegate* delegate) { delegate_ = delegate; }

    // Recycles every page, forgets the touches and the page edges; the next layout reports the centre.
    void reloadData();
    // 0 without a data source.
    int numberOfPages();

    int centerPageIndex() const { return centerPageIndex_; }
    // Moves there; the edges start over unless a touch is being tracked.
    void setCenterPageIndex(int index);
    void moveToPageAtIndex(int index, bool resetEdges);
    // The centre page, made if needed; null without pages.
    platform::View* centerPage();
    // The page's view if it exists now (centre or a neighbour), else null.
    platform::View* pageAtIndex(int index) { return pageAtIndex(index, false); }
    // The centre and its existing neighbours by index, made if needed.
    std::map<int, platform::View*> visiblePages();
    // A recycled page, handed over to the caller; null when none waits.
    platform::Ref<platform::View> dequeueReusablePage();

    platform::InterfaceOrientation orientation() const { return orientation_; }
    void setOrientation(platform::InterfaceOrientation orientation) { setOrientation(orientation, true); }
    // Values outside 1..4 and the current one are ignored.
    void setOrientation(platform::InterfaceOrientation orientation, bool animated);

    bool zoomed() const { return edgesAreZoomed(pageEdges_); }
    bool holding() const { return holding_; }
    bool scrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool zoomEnabled() const { return zoomEnabled_; }
    void setZoomEnabled(bool enabled) { zoomEnabled_ = enabled; }
    bool rotateEnabled() const { return rotateEnabled_; }
    void setRotateEnabled(bool enabled) { rotateEnabled_ = enabled; }
    float pageSpacing() const { return pageSpacing_; }
    void setPageSpacing(float spacing) { pageSpacing_ = spacing; }
    // A finger kept still this long enters holding (0: never).
    double holdsAfterTouchingForInterval() const { return holdsAfterTouchingForInterval_; }
    void setHoldsAfterTouchingForInterval(double seconds) { holdsAfterTouchingForInterval_ = seconds; }

    // Current displacement of the centre page's edges; all zero at rest.
    const platform::EdgeInsets& pageEdges() const { return pageEdges_; }
    bool isAnimating() const { return animationTimer_ != nullptr; }

    void cancelTouches();
    // Animates back to rest size.
    void zoomToFit();
    // Animates every edge `distance` points outward.
    void zoomToDistance(float distance);
    // `edges` spread evenly so the page is `width` wide, its height at the page's aspect ratio.
    platform::EdgeInsets constrainEdges(platform::EdgeInsets edges, float width);
    // The first page pulled right or the last pulled left.
    bool draggingFromEdge();

    // Where a double tap at (x, y) in page coordinates sends the edges: 2.5 times the width, no gap.
    platform::EdgeInsets zoomPageEdgesTo(platform::Point point);
    // The frame a page rests at, centred in the view.
    platform::Rect frameOfPageAtIndex(int index);

    void didMoveToSuperview() override;
    void layoutSubviews() override;
    void touchesBegan(const platform::TouchSet& touches, platform::Event* event) override;
    void touchesMoved(const platform::TouchSet& touches, platform::Event* event) override;
    void touchesEnded(const platform::TouchSet& touches, platform::Event* event) override;
    void touchesCancelled(const platform::TouchSet& touches, platform::Event* event) override;

private:
    using EdgeInsets = platform::EdgeInsets;

    bool flipped() const;
    bool landscape() const;
    float pageWidth() const;
    float pageHeight() const;
    platform::Point touchLocation(platform::Touch* touch);
    platform::Point offsetForOrientation(float x, float y) const;
    static bool edgesAreZoomed(const EdgeInsets& edges);
    bool pinched() const;
    bool pulled() const;
    float zoomFactor() const;
    bool isFirstPage() const { return centerPageIndex_ == 0; }
    bool isLastPage();
    bool hasGeometry();

    int arrayIndexForPageIndex(int index, int relativeTo);
    platform::View* pageAtIndex(int index, bool create);
    void enqueuePageAtIndex(int index);
    void enqueueAllPages();
    void adjustPageEdgesForPageAtIndex(int index);
    float overflowForFrame(platform::Rect frame) const;
    void placePage(platform::View* page, platform::Rect frame, float scale);
    void layoutPage();
    void layoutAdjacentPages();

    void acquireTouch(platform::Touch* touch);
    platform::Touch* removeTouch(platform::Touch* touch);
    static EdgeInsets touchEdgesForPoint(platform::Point point);
    static EdgeInsets stretchTouchEdges(EdgeInsets edges, platform::Point point);
    EdgeInsets squareTouchEdges(EdgeInsets edges) const;
    float resist(float from, float to, float max) const;
    EdgeInsets resistPageEdges(EdgeInsets edges);
    bool canZoom();
    void updateZooming(const EdgeInsets& edges);
    void stopDragging(bool willDecelerate);
    void startTapTimer(platform::Touch* touch);
    void cancelTapTimer();
    void cancelHoldingTimer();
    void beginHolding();
    void endHolding();

    bool flicked();
    int realPageIndex();
    EdgeInsets pageEdgesForAnimation();
    void startAnimation(EdgeInsets change, double duration);
    void animator();
    void stopAnimation(bool resetEdges);
    void rotationDidStop();

    platform::Weak<TTScrollViewDelegate> delegate_;
    platform::Weak<TTScrollViewDataSource> dataSource_;
    int centerPageIndex_ = 0;
    int visiblePageIndex_ = -1;
    bool scrollEnabled_ = true, zoomEnabled_ = true, rotateEnabled_ = true;
    float pageSpacing_ = 40;
    double holdsAfterTouchingForInterval_ = 0;
    platform::InterfaceOrientation orientation_ = platform::InterfaceOrientation::Portrait;
    static constexpr int kMaxPages = 3;
    platform::Ref<platform::View> pages_[kMaxPages]; // the ring; null is an empty slot
    std::vector<platform::Ref<platform::View>> pageQueue_;
    int pageArrayIndex_ = 0;
    platform::Ref<platform::Timer> tapTimer_, holdingTimer_, animationTimer_;
    double animationStartTime_ = 0, animationDuration_ = 0;
    EdgeInsets animateEdges_, pageEdges_, pageStartEdges_, touchEdges_, touchStartEdges_;
    unsigned touchCount_ = 0;
    // Held until removed, so a finger cancelled elsewhere never leaves a dangling touch.
    platform::Ref<platform::Touch> touch1_, touch2_;
    bool dragging_ = false, zooming_ = false, holding_ = false;
};
