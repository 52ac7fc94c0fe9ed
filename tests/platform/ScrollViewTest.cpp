#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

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

} // namespace scroll_view_test
