// The paged scroll layer: pages laid out a page width apart, swipes beyond 100 units changing the page,
// shorter ones and swipes towards a missing page snapping back, the finger followed while it moves, and a
// button on a page taken by its menu.
#include <gtest/gtest.h>

#include "engine/CCMenu.h"
#include "engine/CCTouchDispatcher.h"
#include "game/CCScrollLayer.h"
#include "platform/ui/Window.h"
#include "tests/support/engine/DirectorFixture.h"
#include "tests/support/TouchDriver.h"

namespace cc_scroll_layer_test {

using platform::Ref;
using platform::Touch;
using platform::TouchSet;

// Counts the presses reaching the menu item's target.
struct Pressed : platform::Object {
    int count = 0;
    void press(platform::Object*) { ++count; }
};

class CCScrollLayerTest : public test::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        // A 480 by 320 key window; the touch helpers below convert coordinates within its height
        // of 320.
        window = platform::makeView<platform::Window>(platform::makeRect(0, 0, 480, 320));
        window->makeKeyAndVisible();
        for (auto& page : pages)
            page = CCLayer::node();
        auto item = CCMenuItem::itemWithTarget(pressed.get(), SEL(Pressed, press));
        // The content size gives the item an area that the button's touches can hit.
        item->setContentSize(CGSize{60, 40});
        button = CCMenu::menuWithItems({item.get()});
        button->setPosition(CGPoint{100, 150});
        pages[0]->addChild(button.get());
        scene = CCScene::node();
        // The second argument is 230; the first test expects a scroll width of 250 for this
        // setting.
        scroll = CCScrollLayer::layerWithLayers({pages[0].get(), pages[1].get(), pages[2].get()}, 230);
        ASSERT_TRUE(scroll);
        scene->addChild(scroll.get());
        director->runWithScene(scene.get());
        // One refresh lets the scene enter, so its layers take part in touch handling.
        refreshes(1);
    }
    void TearDown() override {
        // The scroll layer is released before the director fixture tears down.
        scroll = nullptr;
        DirectorFixture::TearDown();
    }

    // Converts GL coordinates, with y pointing up, to window points, with y pointing down. For
    // example, y = 280 becomes 40.
    static platform::Point at(float x, float y) { return platform::Point{x, 320 - y}; }
    static CCTouchDispatcher* dispatcher() { return CCTouchDispatcher::sharedDispatcher(); }
    // A swipe of `dx` GL units starting at x = `from`, at a height with no button.
    void swipe(float from, float dx, float y = 280) {
        Ref<Touch> touch = driver.down(at(from, y));
        dispatcher()->touchesBegan(TouchSet{touch.get()}, nullptr);
        // A midpoint move makes sure touchesMoved is sent between the begin and the end.
        touch = driver.move(at(from + dx / 2, y));
        dispatcher()->touchesMoved(TouchSet{touch.get()}, nullptr);
        touch = driver.up(at(from + dx, y));
        dispatcher()->touchesEnded(TouchSet{touch.get()}, nullptr);
        refreshes(30); // past the 0.3 s move
    }

    Ref<platform::Window> window;
    Ref<CCLayer> pages[3];
    Ref<CCMenu> button;
    Ref<CCScene> scene;
    Ref<CCScrollLayer> scroll;
    Ref<Pressed> pressed = platform::make<Pressed>();
    test::TouchDriver driver{clock};
};

TEST_F(CCScrollLayerTest, PagesLieAPageWidthApartFromPageOne) {
    EXPECT_EQ(scroll->scrollWidth(), 250);
    EXPECT_EQ(scroll->totalScreens(), 3);
    // Screens are counted from 1.
    EXPECT_EQ(scroll->currentScreen(), 1);
    for (int i = 0; i < 3; ++i) {
        // Page i sits at x = 250 × i with its anchor at the bottom left, so pages 0, 1 and 2 lie
        // at 0, 250 and 500.
        EXPECT_EQ(pages[i]->position(), (CGPoint{250.0f * i, 0}));
        EXPECT_EQ(pages[i]->anchorPoint(), (CGPoint{0, 0}));
    }
}

TEST_F(CCScrollLayerTest, SwipesBeyondAHundredUnitsTurnThePageAndOthersSnapBack) {
    struct Case {
        const char* name;
        int startPage;
        float dx;
        int page;
    } cases[] = {
        {"-101 from page 1", 1, -101, 2}, {"-100 from page 1", 1, -100, 1}, {"+101 from page 2", 2, 101, 1},
        {"+100 from page 2", 2, 100, 2},  {"-300 on the last", 3, -300, 3}, {"+300 on the first", 1, 300, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first settles on its start page, so the previous case does not affect it.
        scroll->moveToPage(c.startPage);
        refreshes(30);
        // Leftward swipes start at 400 and rightward ones at 60, so even a 300-unit swipe stays
        // inside the 480-unit window.
        swipe(c.dx < 0 ? 400 : 60, c.dx);
        EXPECT_EQ(scroll->currentScreen(), c.page);
        // A resting page p puts the layer at x = -250 × (p - 1); for example, page 2 gives -250.
        EXPECT_FLOAT_EQ(scroll->position().x, -250.0f * (c.page - 1));
        EXPECT_FLOAT_EQ(scroll->position().y, 0);
    }
}

TEST_F(CCScrollLayerTest, ThePagesFollowTheFingerWithoutLimits) {
    Ref<Touch> touch = driver.down(at(100, 280));
    dispatcher()->touchesBegan(TouchSet{touch.get()}, nullptr);
    touch = driver.move(at(400, 280));
    dispatcher()->touchesMoved(TouchSet{touch.get()}, nullptr);
    // A 300-unit drag to the right moves the layer by exactly 300, with no clamp at the first
    // page.
    EXPECT_FLOAT_EQ(scroll->position().x, 300) << "beyond the first page";
    touch = driver.up(at(400, 280));
    dispatcher()->touchesEnded(TouchSet{touch.get()}, nullptr);
    // Lifting the finger does not change the page; after the move finishes, the layer is back at
    // 0.
    EXPECT_EQ(scroll->currentScreen(), 1);
    refreshes(30);
    EXPECT_FLOAT_EQ(scroll->position().x, 0);
}

TEST_F(CCScrollLayerTest, ATouchOnAButtonIsTakenByItsMenu) {
    // A touch that begins on the button is claimed by its menu, so dragging it 200 units to the
    // left neither scrolls nor turns the page.
    Ref<Touch> touch = driver.down(at(100, 150));
    dispatcher()->touchesBegan(TouchSet{touch.get()}, nullptr);
    touch = driver.move(at(-100, 150));
    dispatcher()->touchesMoved(TouchSet{touch.get()}, nullptr);
    touch = driver.up(at(-100, 150));
    dispatcher()->touchesEnded(TouchSet{touch.get()}, nullptr);
    refreshes(30);
    EXPECT_EQ(scroll->currentScreen(), 1);
    EXPECT_FLOAT_EQ(scroll->position().x, 0);

    EXPECT_EQ(pressed->count, 0) << "lifted away from the button";
    touch = driver.down(at(100, 150));
    dispatcher()->touchesBegan(TouchSet{touch.get()}, nullptr);
    touch = driver.up(at(100, 150));
    dispatcher()->touchesEnded(TouchSet{touch.get()}, nullptr);
    // A tap that starts and ends on the button presses it exactly once.
    EXPECT_EQ(pressed->count, 1);
}

TEST_F(CCScrollLayerTest, LeavingTheStageEndsItsTouches) {
    // Once another scene has replaced it, the scroll layer is off stage and stops receiving
    // touches, so a 300-unit swipe to the left leaves it on page 1.
    director->replaceScene(CCScene::node().get());
    refreshes(2);
    Ref<Touch> touch = driver.down(at(400, 280));
    dispatcher()->touchesBegan(TouchSet{touch.get()}, nullptr);
    touch = driver.up(at(100, 280));
    dispatcher()->touchesEnded(TouchSet{touch.get()}, nullptr);
    EXPECT_EQ(scroll->currentScreen(), 1);
}

} // namespace cc_scroll_layer_test
