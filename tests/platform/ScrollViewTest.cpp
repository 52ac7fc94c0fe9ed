#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"

namespace scroll_view_test {

using namespace platform;

struct Watcher : Object, ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView* view) override {
        calls.push_back("scroll " + std::to_string(static_cast<int>(view->contentOffset().y)));
    }
    void scrollViewWillBeginDragging(ScrollView*) override { calls.push_back("begin"); }
    void scrollViewDidEndDragging(ScrollView*, bool) override { calls.push_back("end"); }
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

} // namespace scroll_view_test
