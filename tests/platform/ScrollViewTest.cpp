#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"

namespace scroll_view_test {

using namespace platform;

struct Watcher : Object, ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView* view) override {
        calls.push_back("scroll " + std::to_string(static_cast<int>(view->contentOffset().y)));
    }
    void scrollViewWillBeginDragging(ScrollView*) override { calls.push_back("begin"); }
    void scrollViewDidEndDragging(ScrollView*, bool decelerate) override {
        calls.push_back(decelerate ? "end, decelerating" : "end");
    }
    void scrollViewDidEndDecelerating(ScrollView*) override { calls.push_back("stopped"); }
    std::vector<std::string> calls;
};

// Keeps every offset on whole multiples of 100 down, as a subclass may; records the animated flag.
struct Stepped : ScrollView {
    using ScrollView::setContentOffset;
    void setContentOffset(Point offset, bool animated) override {
        flags.push_back(animated);
        ScrollView::setContentOffset(Point{offset.x, std::floor(offset.y / 100) * 100}, animated);
    }
    std::vector<bool> flags;
};

class ScrollViewTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        window = makeView<Window>(makeRect(0, 0, 320, 480));
        scroll = makeView<ScrollView>(makeRect(0, 0, 320, 400));
        scroll->setContentSize(Size{320, 1000});
        scroll->setDelegate(watcher.get());
        window->addSubview(scroll.get());
        window->makeKeyAndVisible();
    }
    Ref<Watcher> watcher = make<Watcher>();
    Ref<Window> window;
    Ref<ScrollView> scroll;
};

TEST_F(ScrollViewTest, ADragMovesTheContentWithinItsSize) {
    touches.down(Point{100, 300});
    touches.move(Point{100, 292}); // within the threshold: not a drag yet
    EXPECT_FALSE(scroll->isDragging());
    touches.move(Point{100, 250});
    EXPECT_TRUE(scroll->isDragging());
    touches.move(Point{100, 100});
    touches.up();
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_EQ(watcher->calls, (std::vector<std::string>{"begin", "scroll 50", "scroll 200", "end"}));

    // Past either end the offset stops at the limit.
    touches.drag(Point{100, 390}, Point{100, 0}, 3);
    touches.drag(Point{100, 390}, Point{100, 0}, 3);
    EXPECT_EQ(scroll->contentOffset().y, 600);
    touches.drag(Point{100, 0}, Point{100, 390}, 3);
    touches.drag(Point{100, 0}, Point{100, 390}, 3);
    EXPECT_EQ(scroll->contentOffset().y, 0);

    // Scrolling off: touches move nothing.
    scroll->setScrollEnabled(false);
    touches.drag(Point{100, 400}, Point{100, 100}, 3);
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(ScrollViewTest, TheContentInsetWidensOrNarrowsTheRange) {
    scroll->setContentInset(EdgeInsets{30, 0, 50, 0});
    EXPECT_EQ(scroll->minimumContentOffset(), (Point{0, -30}));
    EXPECT_EQ(scroll->maximumContentOffset(), (Point{0, 650}));
    touches.drag(Point{100, 10}, Point{100, 390}, 3);
    EXPECT_EQ(scroll->contentOffset().y, -30);
    for (int i = 0; i < 3; ++i)
        touches.drag(Point{100, 390}, Point{100, 0}, 3);
    EXPECT_EQ(scroll->contentOffset().y, 650);

    // A negative inset narrows it; a range that closes keeps the largest at the smallest.
    scroll->setContentInset(EdgeInsets{-6, 0, -6, 0});
    EXPECT_EQ(scroll->minimumContentOffset(), (Point{0, 6}));
    EXPECT_EQ(scroll->maximumContentOffset(), (Point{0, 594}));
    scroll->setContentSize(Size{320, 100});
    EXPECT_EQ(scroll->maximumContentOffset(), (Point{0, 6}));
}

TEST_F(ScrollViewTest, ScrollRectToVisibleMovesTheLeast) {
    struct Case {
        float from;
        Rect rect;
        float to;
    };
    const Case cases[] = {
        {0, makeRect(0, 100, 10, 10), 0},     // in sight: no move
        {0, makeRect(0, 450, 10, 50), 100},   // below: its bottom at the view's bottom
        {300, makeRect(0, 250, 10, 10), 250}, // above: its top at the view's top
        {0, makeRect(0, 200, 10, 600), 200},  // taller than the view: its top
        {0, makeRect(0, 999, 1, 1), 600},     // the content's last point
        {300, makeRect(0, -50, 10, 10), 0},   // beyond the content: the range's end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        scroll->setContentOffset(Point{0, c.from});
        scroll->scrollRectToVisible(c.rect, false);
        EXPECT_EQ(scroll->contentOffset(), (Point{0, c.to}));
    }
}

TEST_F(ScrollViewTest, EveryOffsetChangeGoesThroughTheOverridableSetter) {
    Ref<Stepped> stepped = makeView<Stepped>(makeRect(0, 0, 320, 400));
    stepped->setContentSize(Size{320, 1000});
    scroll->removeFromSuperview();
    window->addSubview(stepped.get());
    touches.drag(Point{100, 390}, Point{100, 140}, 3);
    EXPECT_EQ(stepped->contentOffset().y, 200) << "a drag of 250 lands on a step";
    stepped->flags.clear();
    stepped->scrollRectToVisible(makeRect(0, 750, 10, 10), true);
    EXPECT_EQ(stepped->contentOffset().y, 300);
    stepped->setContentOffset(Point{0, 520});
    EXPECT_EQ(stepped->contentOffset().y, 500);
    EXPECT_EQ(stepped->flags, (std::vector<bool>{true, false}));
}

// Content that records its touches and passes them on, as a view that lets its scroll view follow does.
struct Content : View {
    void touchesBegan(const TouchSet& t, Event* e) override { record("began"), View::touchesBegan(t, e); }
    void touchesMoved(const TouchSet& t, Event* e) override { record("moved"), View::touchesMoved(t, e); }
    void touchesEnded(const TouchSet& t, Event* e) override { record("ended"), View::touchesEnded(t, e); }
    void touchesCancelled(const TouchSet& t, Event* e) override {
        record("cancelled"), View::touchesCancelled(t, e);
    }
    void record(const std::string& what) {
        if (seen.empty() || seen.back() != what) seen.push_back(what);
    }
    std::vector<std::string> seen; // repeats folded
};

struct Keeping : ScrollView {
    bool touchesShouldCancelInContentView(View*) override { return false; }
};

class PagingScrollViewTest : public ScrollViewTest {
protected:
    void SetUp() override {
        ScrollViewTest::SetUp();
        scroll->setContentSize(Size{960, 400});
        scroll->setPagingEnabled(true);
    }
    // A drag along x with a pause before lifting: no flick.
    void slowDrag(float from, float to) {
        touches.down(Point{from, 200});
        touches.move(Point{(from + to) / 2, 200});
        touches.move(Point{to, 200});
        clock.advance(1);
        touches.move(Point{to, 200});
        touches.up();
    }
    void settle() {
        clock.advance(ScrollView::kDecelerationDuration);
        RunLoop::main().runOnce();
    }
};

TEST_F(PagingScrollViewTest, AReleasedDragSettlesOnAPageAndEndsDecelerating) {
    struct Case {
        float start, from, to;
        bool flick;
        float page;
    };
    const Case cases[] = {
        {0, 300, 100, false, 320},  // past half a page
        {0, 300, 200, false, 0},    // short of half: back
        {0, 300, 250, true, 320},   // a quick flick goes on however short
        {320, 100, 250, true, 0},   // and back
        {640, 100, 20, true, 640},  // never past the last page
        {640, 20, 300, false, 320}, // three quarters back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from - c.to);
        scroll->setContentOffset(Point{c.start, 0});
        watcher->calls.clear();
        if (c.flick)
            touches.drag(Point{c.from, 200}, Point{c.to, 200}, 2);
        else
            slowDrag(c.from, c.to);
        EXPECT_EQ(scroll->contentOffset(), (Point{c.page, 0}));
        EXPECT_TRUE(scroll->isDecelerating());
        settle();
        EXPECT_FALSE(scroll->isDecelerating());
        EXPECT_EQ(watcher->calls.back(), "stopped");
        EXPECT_EQ(std::count(watcher->calls.begin(), watcher->calls.end(), "end, decelerating"), 1);
    }
}

TEST_F(PagingScrollViewTest, BouncingFollowsAtHalfSpeedPastTheEndThenReturns) {
    scroll->setContentSize(Size{320, 400}); // fits: only an "always" axis bounces
    scroll->setBounces(true);
    scroll->setAlwaysBounceHorizontal(true);
    touches.down(Point{100, 100});
    touches.move(Point{160, 100});
    touches.move(Point{200, 200});
    EXPECT_EQ(scroll->contentOffset(), (Point{-50, 0})) << "x follows at half speed, y stays";
    clock.advance(1);
    touches.up();
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    settle();
    EXPECT_EQ(watcher->calls.back(), "stopped");

    scroll->setBounces(false);
    touches.down(Point{100, 100});
    touches.move(Point{200, 100});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    touches.up();
}

TEST_F(ScrollViewTest, ADragTakesOverContentTouchesUnlessTheScrollViewDeclines) {
    for (bool keeps : {false, true}) {
        SCOPED_TRACE(keeps);
        Ref<ScrollView> view = keeps ? Ref<ScrollView>(makeView<Keeping>(makeRect(0, 0, 320, 400)))
                                     : makeView<ScrollView>(makeRect(0, 0, 320, 400));
        view->setContentSize(Size{320, 1000});
        Ref<Content> content = makeView<Content>(makeRect(0, 0, 320, 1000));
        view->addSubview(content.get());
        window->addSubview(view.get());
        touches.drag(Point{100, 300}, Point{100, 100}, 4);
        if (keeps) {
            EXPECT_EQ(content->seen, (std::vector<std::string>{"began", "moved", "ended"}));
            EXPECT_EQ(view->contentOffset().y, 0);
        } else {
            // The window still hands the content the touch's later phases, which a cancelled control
            // ignores and passes on: that is how its scroll view keeps following.
            EXPECT_EQ(content->seen,
                      (std::vector<std::string>{"began", "moved", "cancelled", "moved", "ended"}));
            EXPECT_EQ(view->contentOffset().y, 200);
        }
        view->removeFromSuperview();
    }
}

TEST_F(ScrollViewTest, DelayedContentTouchesReachTheContentOnlyWhenHeldOrTapped) {
    Ref<Content> content = makeView<Content>(makeRect(0, 0, 320, 1000));
    scroll->addSubview(content.get());
    scroll->setDelaysContentTouches(true);

    // A quick drag: the content never hears of it.
    touches.drag(Point{100, 300}, Point{100, 200}, 4);
    RunLoop::main().runOnce();
    EXPECT_TRUE(content->seen.empty());
    EXPECT_EQ(scroll->contentOffset().y, 100);

    // A tap: the whole of it, at the lift.
    touches.tap(Point{100, 300});
    EXPECT_EQ(content->seen, (std::vector<std::string>{"began", "ended"}));

    // A hold: the touch once the delay ran out, then its moves; a drag afterwards takes it over.
    content->seen.clear();
    touches.down(Point{100, 300});
    RunLoop::main().runOnce();
    EXPECT_TRUE(content->seen.empty());
    clock.advance(ScrollView::kContentTouchDelay);
    RunLoop::main().runOnce();
    EXPECT_EQ(content->seen, (std::vector<std::string>{"began"}));
    touches.move(Point{100, 295});
    touches.move(Point{100, 250});
    touches.up();
    EXPECT_EQ(content->seen, (std::vector<std::string>{"began", "moved", "cancelled"}));
    EXPECT_EQ(scroll->contentOffset().y, 150);
}

} // namespace scroll_view_test
