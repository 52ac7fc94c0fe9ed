// The paging scroll view driven by the touch driver on the manual clock: drags, flicks and their eased
// release animations, resistance at the ends, the mirrored orientations, taps and double-tap zoom, pinches,
// the ring of three recycled pages, and the degenerate views that must ignore everything.
#include "uitoolkit/ui/TTScrollView.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"

namespace tt_scroll_view_test {

using namespace platform;

// Pages are plain views tagged with their index; recycled ones are reused.
struct Pages : Object, TTScrollViewDataSource {
    // Reported as the page count; the empty-view test swaps in a Pages whose count is 0.
    int count = 5;
    // Counts only views built here, not recycled ones, so tests can tell reuse from creation;
    // SetUp's layout leaves it at 2, for pages 0 and 1.
    int made = 0;
    std::vector<Size> sizes; // by index; missing means none given
    int numberOfPagesInScrollView(TTScrollView*) override { return count; }
    // Takes a recycled page when the scroll view has one and builds a new view only otherwise; the
    // tag is set on every call, so a reused view carries its new index.
    Ref<View> scrollViewPageAtIndex(TTScrollView* scrollView, int index) override {
        Ref<View> page = scrollView->dequeueReusablePage();
        if (!page) {
            page = makeView<View>(makeRect(0, 0, 10, 10));
            ++made;
        }
        page->setTag(index);
        return page;
    }
    // Indices past the end of sizes give SizeZero, and the sizing test shows that a zero side
    // makes the page take the view's own size.
    Size scrollViewSizeOfPageAtIndex(TTScrollView*, int index) override {
        return index < int(sizes.size()) ? sizes[size_t(index)] : SizeZero;
    }
};

// Turns each delegate callback into a short string in call order, so tests can compare whole
// sequences; count tallies exact matches.
struct Recorder : Object, TTScrollViewDelegate {
    std::vector<std::string> log;
    void scrollViewDidMoveToPageAtIndex(TTScrollView*, int index) override {
        log.push_back("move " + std::to_string(index));
    }
    void scrollViewWillBeginDragging(TTScrollView*) override { log.push_back("drag"); }
    void scrollViewDidEndDragging(TTScrollView*, bool decelerate) override {
        log.push_back(decelerate ? "end drag decelerating" : "end drag");
    }
    void scrollViewDidEndDecelerating(TTScrollView*) override { log.push_back("stopped"); }
    void scrollViewDidBeginZooming(TTScrollView*) override { log.push_back("zoom"); }
    void scrollViewDidEndZooming(TTScrollView*) override { log.push_back("end zoom"); }
    void scrollViewTouchedDown(TTScrollView*, Touch*) override { log.push_back("down"); }
    void scrollViewTouchedUpInside(TTScrollView*, Touch*) override { log.push_back("up"); }
    void scrollViewTapped(TTScrollView*, Touch*) override { log.push_back("tapped"); }
    void scrollViewDidBeginHolding(TTScrollView*) override { log.push_back("hold"); }
    void scrollViewDidEndHolding(TTScrollView*) override { log.push_back("end hold"); }
    int count(const std::string& what) const { return int(std::count(log.begin(), log.end(), what)); }
};

class TTScrollViewTest : public test::UITest {
protected:
    // Every test gets a 320x480 screen and window, a scroll view of the same size, and a fresh
    // data source and recorder; settling once here means the first layout and its "move 0" have
    // already happened.
    void SetUp() override {
        UITest::SetUp();
        Screen::mainScreen()->setBounds(makeRect(0, 0, 320, 480));
        window = makeView<Window>(makeRect(0, 0, 320, 480));
        scroll = makeView<TTScrollView>(makeRect(0, 0, 320, 480));
        pages = make<Pages>();
        recorder = make<Recorder>();
        scroll->setDelegate(recorder.get());
        scroll->setDataSource(pages.get());
        window->addSubview(scroll.get());
        window->makeKeyAndVisible();
        settle();
    }
    void TearDown() override {
        // Cancelling any fingers still down first keeps an unfinished gesture from reaching the
        // next test.
        touches.cancelAll();
        scroll->removeFromSuperview();
        window = nullptr;
        UITest::TearDown();
    }
    // Lets time pass and runs the loop (timers, then the window's layout).
    void wait(double seconds) {
        // The clock moves first, so timers due by then fire in runOnce, and layoutIfNeeded then
        // applies the frames they changed before the test reads them.
        clock.advance(seconds);
        RunLoop::main().runOnce();
        window->layoutIfNeeded();
    }
    void settle() { wait(0); }
    // Negative dx pulls the content left, toward the next page in portrait.
    void dragBy(float dx, float dy = 0, Point from = makePoint(160, 240)) {
        touches.drag(from, makePoint(from.x + dx, from.y + dy));
    }
    Rect frameOf(int index) {
        View* page = scroll->pageAtIndex(index);
        // A page that is not loaded gives RectZero, so comparisons work without a null check.
        return page ? page->frame() : RectZero;
    }
    // Every subview of the scroll view counts as a loaded page view.
    int pageViews() const { return int(scroll->subviews().size()); }

    Ref<Window> window;
    Ref<TTScrollView> scroll;
    Ref<Pages> pages;
    Ref<Recorder> recorder;
};

TEST_F(TTScrollViewTest, StartsOnTheFirstPageWithItsNeighbourAndReportsIt) {
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"move 0"}));
    // Only pages 0 and 1 are loaded, because page 0 has no page on its left.
    EXPECT_EQ(pageViews(), 2);
    EXPECT_EQ(frameOf(0), makeRect(0, 0, 320, 480));
    EXPECT_EQ(frameOf(1), makeRect(360, 0, 320, 480)); // a page width and the 40-point spacing over
    EXPECT_EQ(scroll->pageAtIndex(2), nullptr);
}

TEST_F(TTScrollViewTest, ADragOfSixtyPointsSnapsBackInThreeTenths) {
    // Page 2 has neighbours on both sides, so the release is not slowed by resistance at an end.
    scroll->setCenterPageIndex(2);
    settle();
    recorder->log.clear();
    dragBy(-60);
    // pageEdges holds the centre page's offset from its resting frame; a left of -60 means it
    // followed the finger exactly 60 points.
    EXPECT_EQ(scroll->pageEdges().left, -60);
    EXPECT_TRUE(scroll->isAnimating());
    // Still moving at 0.29 s and stopped by 0.31 s: the snap-back takes about 0.3 s.
    wait(0.29);
    EXPECT_TRUE(scroll->isAnimating());
    EXPECT_GT(frameOf(2).origin.x, -60);
    EXPECT_LT(frameOf(2).origin.x, 0);
    wait(0.02);
    EXPECT_FALSE(scroll->isAnimating());
    EXPECT_EQ(scroll->centerPageIndex(), 2);
    EXPECT_EQ(scroll->pageEdges(), EdgeInsets{});
    EXPECT_EQ(frameOf(2), makeRect(0, 0, 320, 480));
    // A snap-back still reports decelerating and then stopped, but no move, since the page never
    // changed.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"down", "drag", "end drag decelerating", "stopped"}));
}

// One point past 60 turns the page, but the index changes only when the 0.4-second animation ends.
TEST_F(TTScrollViewTest, ADragOfMoreThanSixtyMovesToTheNextPageInFourTenthsAndReportsItOnce) {
    recorder->log.clear();
    dragBy(-61);
    wait(0.39);
    EXPECT_TRUE(scroll->isAnimating());
    EXPECT_EQ(scroll->centerPageIndex(), 0);
    wait(0.02);
    EXPECT_FALSE(scroll->isAnimating());
    EXPECT_EQ(scroll->centerPageIndex(), 1);
    EXPECT_NEAR(scroll->pageEdges().left, 0, 0.01);
    EXPECT_NEAR(frameOf(1).origin.x, 0, 0.01);
    // The neighbours rest one page width plus the 40-point spacing away, 360 points on each side.
    EXPECT_NEAR(frameOf(0).origin.x, -360, 0.01);
    EXPECT_NEAR(frameOf(2).origin.x, 360, 0.01);
    wait(1);
    EXPECT_EQ(recorder->count("move 1"), 1);
    EXPECT_EQ(recorder->count("stopped"), 1);
    // Page 1 has neighbours on both sides, so three views are now loaded.
    EXPECT_EQ(pageViews(), 3);
}

TEST_F(TTScrollViewTest, PullingTheFirstPageOutwardLagsTheFingerThenSpringsBack) {
    // The finger starts near the left edge of the first page and pulls outward, where there is no
    // page before it.
    touches.down(makePoint(5, 240));
    float before = 0;
    for (float dx : {40.0f, 100.0f, 200.0f, 300.0f}) {
        touches.move(makePoint(5 + dx, 240));
        float now = scroll->pageEdges().left;
        EXPECT_GT(now, before) << dx;
        // Each step gains at most 15% of the gap between the finger and the previous offset; the
        // first move to 40 can shift the page by at most 6 points.
        EXPECT_LE(now - before, 0.15f * (dx - before) + 1e-3f) << dx;
        // Equal left and right offsets mean the page moved as a whole and was not stretched.
        EXPECT_EQ(scroll->pageEdges().right, now) << dx; // moved, not stretched
        before = now;
    }
    touches.move(makePoint(5 + 320, 240)); // a full page width out: nothing more
    EXPECT_EQ(scroll->pageEdges().left, before);
    touches.up();
    // The release springs back like a snap-back: still out at 0.29 s, home by 0.31 s.
    wait(0.29);
    EXPECT_GT(scroll->pageEdges().left, 0);
    wait(0.02);
    EXPECT_EQ(scroll->pageEdges(), EdgeInsets{});
    EXPECT_EQ(scroll->centerPageIndex(), 0);
}

// Upside down, the next page lies 360 points to the left; in landscape left it lies 520 points
// above, the 480-point height plus the spacing, so a positive drag of 61 reaches it.
TEST_F(TTScrollViewTest, UpsideDownAndLandscapeLeftMirrorTheNextPage) {
    struct Case {
        InterfaceOrientation orientation;
        Point drag;     // toward the positive side of the page axis
        Rect nextFrame; // the next page before the drag
    } cases[] = {
        {InterfaceOrientation::PortraitUpsideDown, makePoint(61, 0), makeRect(-360, 0, 320, 480)},
        {InterfaceOrientation::LandscapeLeft, makePoint(0, 61), makeRect(0, -520, 320, 480)},
    };
    for (const Case& c : cases) {
        // Each case goes back to portrait and page 0 without animation, so both cases start from
        // the same state.
        scroll->setOrientation(InterfaceOrientation::Portrait, false);
        scroll->setCenterPageIndex(0);
        scroll->setOrientation(c.orientation, false);
        settle();
        Rect next = frameOf(1);
        EXPECT_NEAR(next.origin.x, c.nextFrame.origin.x, 0.01) << int(c.orientation);
        EXPECT_NEAR(next.origin.y, c.nextFrame.origin.y, 0.01) << int(c.orientation);
        EXPECT_NEAR(next.size.width, c.nextFrame.size.width, 0.01) << int(c.orientation);
        EXPECT_NEAR(next.size.height, c.nextFrame.size.height, 0.01) << int(c.orientation);
        dragBy(c.drag.x, c.drag.y);
        wait(0.41);
        EXPECT_EQ(scroll->centerPageIndex(), 1) << int(c.orientation);
        EXPECT_NEAR(frameOf(1).origin.x, 0, 0.01);
        EXPECT_NEAR(frameOf(1).origin.y, 0, 0.01);
        // The extra second lets the turn and its callbacks finish before the next case resets.
        wait(1);
    }
}

// down and up are reported at once, but tapped only after 0.2 s; a second tap within that time
// becomes a double tap instead, as the next test shows.
TEST_F(TTScrollViewTest, ATapIsTouchedUpAtOnceAndTappedTwoTenthsLater) {
    recorder->log.clear();
    touches.tap(makePoint(100, 100));
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"down", "up"}));
    wait(0.19);
    EXPECT_EQ(recorder->count("tapped"), 0);
    wait(0.02);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"down", "up", "tapped"}));
}

TEST_F(TTScrollViewTest, ADoubleTapZoomsAroundThePointAndASecondOneFitsAgain) {
    recorder->log.clear();
    touches.tap(makePoint(160, 240));
    touches.tap(makePoint(160, 240));
    wait(0.41);
    // 2.5 times the width with the tapped centre kept in the middle.
    EXPECT_EQ(frameOf(0), makeRect(-240, -360, 800, 1200));
    EXPECT_TRUE(scroll->zoomed());
    // The zoomed page takes no touches of its own; fitting it again gives them back.
    EXPECT_FALSE(scroll->pageAtIndex(0)->isUserInteractionEnabled());
    wait(1);
    touches.tap(makePoint(160, 240));
    touches.tap(makePoint(160, 240));
    wait(0.31);
    EXPECT_EQ(frameOf(0), makeRect(0, 0, 320, 480));
    EXPECT_FALSE(scroll->zoomed());
    EXPECT_TRUE(scroll->pageAtIndex(0)->isUserInteractionEnabled());
    wait(1);
    // Neither double tap reports a single tap, and the zoom-in and zoom-out share one pair of zoom
    // callbacks.
    EXPECT_EQ(recorder->count("tapped"), 0);
    EXPECT_EQ(recorder->count("zoom"), 1);
    EXPECT_EQ(recorder->count("end zoom"), 1);
}

// zoomPageEdgesTo only returns the target offsets, listed as top, left, bottom, right; at the
// centre, 320 + 240 + 240 = 800 wide and 480 + 360 + 360 = 1200 high match the zoomed frame above.
TEST_F(TTScrollViewTest, ADoubleTapTargetLeavesNoGapAtAnyEdge) {
    struct Case {
        Point at;
        EdgeInsets edges;
    } cases[] = {
        {makePoint(160, 240), EdgeInsets{-360, -240, 360, 240}},
        {makePoint(0, 0), EdgeInsets{0, -80, 720, 400}},
        {makePoint(320, 480), EdgeInsets{-720, -400, 0, 80}},
    };
    for (const Case& c : cases) {
        EdgeInsets edges = scroll->zoomPageEdgesTo(c.at);
        EXPECT_EQ(edges, c.edges) << c.at.x << "," << c.at.y;
        // Every target keeps the width at 800 and keeps the page covering the view, with no gap on
        // any side.
        EXPECT_EQ(320 - edges.left + edges.right, 800);
        EXPECT_LE(edges.left, 0);
        EXPECT_GE(edges.right, 0);
        EXPECT_LE(edges.top, 0);
        EXPECT_GE(edges.bottom, 0);
    }
}

TEST_F(TTScrollViewTest, AJumpOfThreePagesRecyclesEveryPageAndReportsOnce) {
    ASSERT_EQ(pages->made, 2);
    recorder->log.clear();
    // Pages 2, 3 and 4 are needed and none of them was loaded, so the old views of pages 0 and 1
    // are reused and one more is built, which takes made from 2 to 3.
    scroll->setCenterPageIndex(3);
    settle();
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"move 3"}));
    EXPECT_EQ(pages->made, 3); // two recycled, one new
    EXPECT_EQ(pageViews(), 3);
    for (int index : {2, 3, 4})
        ASSERT_TRUE(scroll->pageAtIndex(index)) << index;
    EXPECT_EQ(scroll->pageAtIndex(3)->tag(), 3);
    EXPECT_EQ(scroll->pageAtIndex(0), nullptr);
    EXPECT_EQ(scroll->visiblePages().size(), 3u);
    EXPECT_EQ(frameOf(3), makeRect(0, 0, 320, 480));
}

TEST_F(TTScrollViewTest, PagesTakeTheirSizeOrTheViewsWhenASideIsZero) {
    // Page 0 has a zero width, page 1 is 4:3 and page 2 is 1:4; the pages after these have no size
    // at all.
    pages->sizes = {makeSize(0, 100), makeSize(640, 480), makeSize(100, 400)};
    scroll->reloadData();
    scroll->setCenterPageIndex(1);
    settle();
    // Wider than high: the view's width, centred down.
    EXPECT_EQ(frameOf(1), makeRect(0, 120, 320, 240));
    scroll->setCenterPageIndex(0);
    settle();
    EXPECT_EQ(frameOf(0), makeRect(0, 0, 320, 480));
    scroll->setCenterPageIndex(2);
    settle();
    // Taller than wide: the view's height, centred across.
    EXPECT_EQ(frameOf(2), makeRect(100, 0, 120, 480));
}

TEST_F(TTScrollViewTest, APinchSmallerResistsAndSpringsBackWithTheNeighboursHidden) {
    scroll->setCenterPageIndex(2);
    settle();
    // Two fingers 120 points apart move 30 points inward each, pinching the page smaller.
    touches.down(makePoint(100, 240), 0);
    touches.down(makePoint(220, 240), 1);
    touches.move(makePoint(130, 240), 0);
    touches.move(makePoint(190, 240), 1);
    settle();
    EdgeInsets edges = scroll->pageEdges();
    EXPECT_GT(edges.left, 0);
    // The page moves in by less than a third of what the fingers asked for, and the neighbours are
    // hidden while the pinch lasts.
    EXPECT_LT(edges.left, 10); // the fingers asked for 30
    EXPECT_LT(edges.right, 0);
    EXPECT_LT(frameOf(2).size.width, 320);
    EXPECT_TRUE(scroll->pageAtIndex(1)->isHidden());
    EXPECT_TRUE(scroll->pageAtIndex(3)->isHidden());
    touches.up(1);
    touches.up(0);
    // The neighbours stay hidden through the roughly 0.3-second spring-back and reappear only when
    // it ends.
    wait(0.15);
    EXPECT_TRUE(scroll->pageAtIndex(1)->isHidden());
    wait(0.16);
    EXPECT_FALSE(scroll->isAnimating());
    EXPECT_EQ(scroll->centerPageIndex(), 2);
    EXPECT_EQ(frameOf(2), makeRect(0, 0, 320, 480));
    EXPECT_FALSE(scroll->pageAtIndex(1)->isHidden());
    EXPECT_FALSE(scroll->pageAtIndex(3)->isHidden());
}

TEST_F(TTScrollViewTest, AFingerHeldStillHoldsWithoutScrollingUntilItLifts) {
    // A finger held still for 0.5 s starts holding; while holding, moving it does not scroll.
    scroll->setHoldsAfterTouchingForInterval(0.5);
    recorder->log.clear();
    touches.down(makePoint(160, 240));
    wait(0.49);
    EXPECT_FALSE(scroll->holding());
    wait(0.02);
    EXPECT_TRUE(scroll->holding());
    touches.move(makePoint(60, 240));
    EXPECT_EQ(scroll->pageEdges(), EdgeInsets{});
    touches.up();
    EXPECT_FALSE(scroll->holding());
    wait(1);
    // Lifting ends the hold before up is reported, and because nothing was dragged the touch still
    // counts as a tap.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"down", "hold", "end hold", "up", "tapped"}));
}

TEST_F(TTScrollViewTest, AThirdFingerIsNotTracked) {
    recorder->log.clear();
    touches.down(makePoint(100, 200), 0);
    touches.down(makePoint(200, 200), 1);
    // Only the first two fingers are tracked: the third finger's moves never scroll, even after
    // the other two lift, and only the first finger reports down.
    touches.down(makePoint(150, 300), 2);
    touches.move(makePoint(60, 300), 2);
    EXPECT_EQ(scroll->pageEdges(), EdgeInsets{});
    touches.up(0);
    touches.up(1);
    touches.move(makePoint(20, 300), 2);
    EXPECT_EQ(scroll->pageEdges(), EdgeInsets{});
    EXPECT_EQ(recorder->count("down"), 1);
}

TEST_F(TTScrollViewTest, CancelledFingersAreForgottenAndTheNextDragWorks) {
    touches.down(makePoint(200, 240));
    touches.move(makePoint(150, 240));
    // Cancelling drops the offset back to zero at once, and a later drag of 100 crosses the
    // 60-point threshold and turns the page within 0.41 s.
    touches.cancelAll();
    EXPECT_EQ(scroll->pageEdges(), EdgeInsets{});
    dragBy(-100);
    wait(0.41);
    EXPECT_EQ(scroll->centerPageIndex(), 1);
}

TEST_F(TTScrollViewTest, NeverMoreThanThreePageViewsWhileFlickingThroughAll) {
    // Six flicks through five pages: the last flick finds no next page, so the view stays on page
    // 4 and springs back.
    for (int i = 0; i < 6; ++i) {
        dragBy(-100);
        wait(0.41);
        EXPECT_LE(pageViews(), 3);
    }
    EXPECT_EQ(scroll->centerPageIndex(), 4); // the last page stays
    wait(1);
    EXPECT_EQ(scroll->pageEdges(), EdgeInsets{});
}

TEST_F(TTScrollViewTest, WithoutPagesOrAreaItLaysOutNothingAndIgnoresGestures) {
    // With no pages, drags and taps produce no callbacks at all, not even down, and no views are
    // laid out.
    Ref<Pages> none = make<Pages>();
    none->count = 0;
    scroll->setDataSource(none.get());
    settle();
    recorder->log.clear();
    dragBy(-100);
    touches.tap(makePoint(100, 100));
    wait(1);
    EXPECT_TRUE(recorder->log.empty());
    EXPECT_EQ(pageViews(), 0);
    EXPECT_EQ(scroll->centerPage(), nullptr);

    // A view of zero area lays out no pages, even with five pages to show.
    Ref<TTScrollView> flat = makeView<TTScrollView>(makeRect(0, 0, 0, 0));
    flat->setDataSource(pages.get());
    flat->layoutIfNeeded();
    EXPECT_TRUE(flat->subviews().empty());
}

TEST_F(TTScrollViewTest, ConstrainingSpreadsTheEdgesEvenlyAtThePageAspect) {
    // Spread to a width of 640 at the page's 320:480 shape, the page is 960 high; the extra 320
    // across and 480 down are split evenly, ±160 and ±240.
    EdgeInsets edges = scroll->constrainEdges(EdgeInsets{}, 640);
    EXPECT_EQ(edges, (EdgeInsets{-240, -160, 240, 160}));
}

TEST_F(TTScrollViewTest, RotationTellsTheDelegateAndIgnoresTheSameOrABadOrientation) {
    // Adds the rotation callbacks to the recorder.
    struct Rotations : Recorder {
        void scrollViewWillRotate(TTScrollView*, InterfaceOrientation o) override {
            log.push_back("will " + std::to_string(int(o)));
        }
        void scrollViewDidRotate(TTScrollView*) override { log.push_back("did"); }
    };
    Ref<Rotations> rotations = make<Rotations>();
    scroll->setDelegate(rotations.get());
    // Rotating to the orientation the view already has, or to the out-of-range value 7, reports
    // nothing.
    scroll->setOrientation(InterfaceOrientation::Portrait);
    scroll->setOrientation(InterfaceOrientation(7));
    EXPECT_TRUE(rotations->log.empty());
    scroll->setOrientation(InterfaceOrientation::LandscapeRight);
    // The will-rotate callback arrives at once and did-rotate about 0.3 s later; a rotation
    // without animation reports both at once, making four entries.
    EXPECT_EQ(rotations->log, (std::vector<std::string>{"will 3"}));
    wait(0.31);
    EXPECT_EQ(rotations->log, (std::vector<std::string>{"will 3", "did"}));
    scroll->setOrientation(InterfaceOrientation::Portrait, false);
    EXPECT_EQ(rotations->log.back(), "did");
    EXPECT_EQ(rotations->log.size(), 4u);
}

} // namespace tt_scroll_view_test
