/*
 * Tests CCMenu inside a running scene: its size and place in the window, how it claims touches
 * from the shared CCTouchDispatcher, which item a touch hits and activates, how colour and opacity
 * reach its items, what its label items draw, and the alignment helpers with their count checks.
 * The fixture purges the shared dispatcher around each test, runs a 480 × 320 window with a
 * Fallback layer behind the menus, and feeds touches from a TouchDriver straight into the
 * dispatcher. A touch the menu does not claim therefore shows up in the fallback's count. Every
 * helper item reports to one Recorder.
 */
#include "engine/CCMenu.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Assertions.h"

#include "MenuTestSupport.h"
#include "engine/CCScene.h"
#include "engine/CCTouchDispatcher.h"
#include "platform/foundation/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/support/engine/DirectorFixture.h"
#include "tests/support/TouchDriver.h"

namespace cc_menu_test {

using menutest::FakeLabel;
using menutest::Log;
using menutest::Recorder;
using platform::make;
using platform::Ref;
using platform::Touch;
using platform::TouchSet;

// A layer behind the menus that claims every touch it is offered, to see what the menu let through.
class Fallback : public CCLayer {
public:
    // Registers at priority 0 and swallows the touch. The menu's kCCMenuTouchPriority puts it at
    // the front of the dispatcher's list, so the fallback is offered only the touches the menu
    // refused.
    void registerWithTouchDispatcher() override {
        CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, 0, true);
    }
    // Because every touch is claimed here, began counts exactly the touches that got past the
    // menu.
    bool ccTouchBegan(Touch*, platform::Event*) override {
        ++began;
        return true;
    }
    int began = 0;
};

class CCMenuTest : public test::DirectorFixture {
protected:
    void SetUp() override {
        // Purged before the director starts, so the fallback registers with a fresh dispatcher
        // rather than one still holding the last test's delegates.
        CCTouchDispatcher::purgeSharedDispatcher();
        DirectorFixture::SetUp();
        // A full-screen game: the menus fill the window (their placement under a status bar is tested alone).
        platform::Application::sharedApplication()->setStatusBarHidden(true);
        window = platform::makeView<platform::Window>(platform::makeRect(0, 0, 480, 320));
        window->makeKeyAndVisible();
        scene = CCScene::node();
        fallback = make<Fallback>();
        fallback->init();
        fallback->setIsTouchEnabled(true);
        scene->addChild(fallback.get());
        director->runWithScene(scene.get());
        refreshes(1);
    }
    void TearDown() override {
        // Purged again after the director fixture is torn down, so no delegate outlives the test
        // in the shared dispatcher.
        DirectorFixture::TearDown();
        CCTouchDispatcher::purgeSharedDispatcher();
    }

    Ref<CCMenuItem> item(int tag, float width, float height, CGPoint position) {
        // Every helper item calls the shared Recorder with itself as sender, so an activation logs
        // "target:" followed by its tag.
        auto item = CCMenuItem::itemWithTarget(target.get(), SEL(Recorder, pressed));
        item->setTag(tag);
        item->setContentSize(CGSize{width, height});
        item->setPosition(position);
        return item;
    }

    // Fingers at GL points (the view is 480 × 320 points, y up in GL).
    static platform::Point screen(CGPoint gl) { return platform::Point{gl.x, 320 - gl.y}; }
    static CCTouchDispatcher* dispatcher() { return CCTouchDispatcher::sharedDispatcher(); }
    // Converts the GL point to screen space, where y runs down (GL (200, 220) is screen (200,
    // 100)), gets a touch for that finger from the driver and hands the dispatcher a one-touch set
    // with no event.
    void down(CGPoint gl, int finger = 0) {
        Ref<Touch> touch = driver.down(screen(gl), finger);
        dispatcher()->touchesBegan(TouchSet{touch.get()}, nullptr);
    }
    void move(CGPoint gl, int finger = 0) {
        Ref<Touch> touch = driver.move(screen(gl), finger);
        dispatcher()->touchesMoved(TouchSet{touch.get()}, nullptr);
    }
    void up(int finger = 0) {
        Ref<Touch> touch = driver.up(finger);
        dispatcher()->touchesEnded(TouchSet{touch.get()}, nullptr);
    }

    Ref<platform::Window> window;
    Ref<CCScene> scene;
    Ref<Fallback> fallback;
    Ref<Recorder> target = make<Recorder>();
    // The driver stamps its touches with the fixture's clock.
    test::TouchDriver driver{clock};
};

TEST_F(CCMenuTest, AMenuIsAWindowSizedLayerCentredInTheWindowWithItemsInListOrder) {
    auto a = item(1, 10, 10, {}), b = item(2, 10, 10, {}), c = item(3, 10, 10, {});
    auto menu = CCMenu::menuWithItems({a.get(), b.get(), c.get()});
    // The menu is centred in the 480 × 320 window and is as big as the window. With a relative
    // anchor point off, its position is the origin its items are placed from, so an item at (0, 0)
    // sits at the window's centre.
    EXPECT_EQ(menu->position(), (CGPoint{240, 160}));
    EXPECT_EQ(menu->contentSize(), (CGSize{480, 320}));
    EXPECT_EQ(menu->anchorPoint(), (CGPoint{0.5f, 0.5f}));
    EXPECT_FALSE(menu->isRelativeAnchorPoint());
    EXPECT_TRUE(menu->isTouchEnabled());
    EXPECT_EQ(menu->state(), kCCMenuStateWaiting);
    // Items get z orders 0, 1 and 2 from their place in the list.
    EXPECT_EQ((std::vector<int>{a->zOrder(), b->zOrder(), c->zOrder()}), (std::vector<int>{0, 1, 2}));

    // Adding the menu to the running scene registers it at the front of the targeted handlers,
    // ahead of the fallback, at priority INT32_MIN + 1.
    scene->addChild(menu.get());
    ASSERT_FALSE(dispatcher()->targetedHandlers().empty());
    const auto& first = dispatcher()->targetedHandlers().front();
    EXPECT_EQ(first->delegate(), menu.get());
    EXPECT_EQ(first->priority(), kCCMenuTouchPriority);
    EXPECT_EQ(kCCMenuTouchPriority, INT32_MIN + 1);

    // Only menu items may be added; any other node fails an assertion.
    EXPECT_EQ(test::assertionMessage([&] { menu->addChild(CCNode::node().get()); }),
              "Menu only supports MenuItem objects as children");
    try {
        // init is refused just like the item's, so menus must come from menuWithItems.
        make<CCMenu>()->init();
        ADD_FAILURE() << "init accepted";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.name(), "MenuInit");
        EXPECT_EQ(e.reason(), "Use initWithItems instead");
    }
}

TEST_F(CCMenuTest, AShownStatusBarIsTakenOffTheWindowHeightInEveryOrientation) {
    struct Case {
        int orientation;
        bool hidden;
        CGPoint position;
    };
    // The window is 480 x 320 upright and 320 x 480 in landscape.
    const Case cases[] = {
        {kCCDeviceOrientationPortrait, false, {240, 150}},
        {kCCDeviceOrientationPortraitUpsideDown, false, {240, 150}},
        // Landscape: the upright status-bar frame is 20 wide and 480 high; its width is the depth.
        {kCCDeviceOrientationLandscapeLeft, false, {160, 230}},
        {kCCDeviceOrientationLandscapeRight, false, {160, 230}},
        {kCCDeviceOrientationLandscapeLeft, true, {160, 240}},
        {kCCDeviceOrientationPortrait, true, {240, 160}},
    };
    auto* app = platform::Application::sharedApplication();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << (c.hidden ? " hidden" : " shown"));
        // The director turns the status bar only on a change of its own orientation: turn both.
        director->setDeviceOrientation(c.orientation);
        app->setStatusBarOrientation(static_cast<platform::InterfaceOrientation>(c.orientation));
        app->setStatusBarHidden(c.hidden);
        // Placement is read when the menu is made, so each case builds its own. Upright, a shown
        // bar 20 deep leaves 300 of the 320, so the centre is 150. In landscape the height is 480
        // and the bar's width of 20 comes off, leaving 460, so the centre is 230 and x is 160.
        auto menu = CCMenu::menuWithItems({});
        EXPECT_EQ(menu->position(), c.position);
    }
}

TEST_F(CCMenuTest, TheHitTestPrefersEarlierItemsAndSkipsInvisibleAndDisabledOnes) {
    // Menu origin at (240, 160). A covers x 190..290, y 140..180; B x 240..340 over the same rows;
    // C (invisible) and E share x 190..290, y 200..240; D (disabled) y 80..120.
    auto a = item(1, 100, 40, {0, 0}), b = item(2, 100, 40, {50, 0});
    auto c = item(3, 100, 40, {0, 60}), e = item(5, 100, 40, {0, 60}), d = item(4, 100, 40, {0, -60});
    c->setVisible(false);
    d->setIsEnabled(false);
    auto menu = CCMenu::menuWithItems({a.get(), b.get(), c.get(), e.get(), d.get()});
    scene->addChild(menu.get());

    struct Case {
        CGPoint at;
        const char* activated; // "" when the menu does not claim the touch
    };
    // Boxes are half-open: the origin edges are inside and the far edges outside, so (290, 160)
    // misses A and lands on B, while (339.5, 179.5) is still inside B.
    const Case cases[] = {
        {{190, 140}, "target:1"}, // A's origin corner is inside
        {{260, 160}, "target:1"}, // where A and B overlap, the earlier item wins
        {{290, 160}, "target:2"}, // A's far edge is outside
        {{339.5f, 179.5f}, "target:2"},
        {{340, 160}, ""},
        {{200, 180}, ""},         // A's top edge is outside
        {{200, 220}, "target:5"}, // the invisible item lets the touch through to the next one
        {{200, 100}, ""},         // the disabled item is never hit
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.at.x << "," << k.at.y);
        target->log.clear();
        fallback->began = 0;
        down(k.at);
        up();
        // An empty activated string means the menu must refuse the touch, which then reaches the
        // fallback instead.
        bool claimed = *k.activated != 0;
        EXPECT_EQ(target->log, claimed ? Log{k.activated} : Log{});
        EXPECT_EQ(fallback->began, claimed ? 0 : 1) << "a touch the menu does not claim goes on";
        // After every release the menu is back in the waiting state, ready for the next touch.
        EXPECT_EQ(menu->state(), kCCMenuStateWaiting);
    }
}

TEST_F(CCMenuTest, SlidingFromOneItemToAnotherActivatesTheSecond) {
    // Relative to the menu origin at 240, A spans x 90..190 and B spans 290..390, so the move to x
    // 250 falls in the gap between them.
    auto a = item(1, 100, 40, {-100, 0}), b = item(2, 100, 40, {100, 0});
    auto menu = CCMenu::menuWithItems({a.get(), b.get()});
    scene->addChild(menu.get());

    down({140, 160});
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(menu->selectedItem(), a.get());
    move({250, 160}); // between the two: nothing selected
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(menu->selectedItem(), nullptr);
    move({340, 160});
    EXPECT_TRUE(b->isSelected());
    // Release activates the item under the finger at the end, B, not the one first touched.
    up();
    EXPECT_EQ(target->log, Log{"target:2"});
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(b->isSelected());

    target->log.clear();
    // This touch begins on A but leaves every item before release, so nothing is activated, yet
    // the menu keeps the touch it claimed at the start.
    down({140, 160});
    move({240, 300}); // off every item
    up();
    EXPECT_TRUE(target->log.empty());
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(fallback->began, 0) << "the touch stayed the menu's";
}

TEST_F(CCMenuTest, OneTouchAtATimeAndNoneWhileTheMenuIsHidden) {
    auto a = item(1, 100, 40, {-100, 0}), b = item(2, 100, 40, {100, 0});
    auto menu = CCMenu::menuWithItems({a.get(), b.get()});
    scene->addChild(menu.get());

    down({140, 160}, 0);
    down({340, 160}, 1); // a second finger is not the menu's
    EXPECT_EQ(fallback->began, 1);
    EXPECT_FALSE(b->isSelected());
    up(1);
    up(0);
    EXPECT_EQ(target->log, Log{"target:1"});

    // A hidden menu claims no touch, so it goes straight to the fallback, whose count reaches 2.
    menu->setVisible(false);
    down({140, 160});
    up();
    EXPECT_EQ(fallback->began, 2);
    EXPECT_EQ(target->log, Log{"target:1"});

    using Phase = void (CCMenu::*)(Touch*, platform::Event*);
    // Calling moved, ended or cancelled while the menu waits, with no touch begun, fails an
    // assertion that names the phase.
    const std::pair<const char*, Phase> phases[] = {{"ccTouchMoved", &CCMenu::ccTouchMoved},
                                                    {"ccTouchEnded", &CCMenu::ccTouchEnded},
                                                    {"ccTouchCancelled", &CCMenu::ccTouchCancelled}};
    for (const auto& [name, phase] : phases)
        EXPECT_EQ(test::assertionMessage([&] { (menu.get()->*phase)(nullptr, nullptr); }),
                  std::string("[Menu ") + name + "] -- invalid state");
}

TEST_F(CCMenuTest, CancellingOrLeavingTheStageMidTouchActivatesNothing) {
    auto a = item(1, 100, 40, {0, 0});
    auto menu = CCMenu::menuWithItems({a.get()});
    scene->addChild(menu.get());

    // A cancel unselects the item and resets the state without activating anything, as the single
    // final log entry confirms.
    down({240, 160});
    Ref<Touch> touch = driver.up(0);
    dispatcher()->touchesCancelled(TouchSet{touch.get()}, nullptr);
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(menu->state(), kCCMenuStateWaiting);

    down({240, 160});
    menu->removeFromParentAndCleanup(false); // the finger is still down
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(menu->state(), kCCMenuStateWaiting);
    // The finger lifts while the menu is off stage, and the menu is re-added only afterwards.
    up();
    // Once re-added, the menu registers again, and the next tap activates A, which is the only
    // entry in the log.
    scene->addChild(menu.get());
    down({240, 160});
    up();
    EXPECT_EQ(target->log, Log{"target:1"}) << "the menu takes touches again";
}

TEST_F(CCMenuTest, OpacityAndColourReachEveryItemThatHasThem) {
    // Only the label item has a label to pass colour and opacity on to; the plain item is in the
    // list to show that the menu passes over an item without them.
    auto label = FakeLabel::make("Go");
    auto labelItem = CCMenuItemLabel::itemWithLabel(label.get());
    auto plain = item(1, 10, 10, {});
    auto menu = CCMenu::menuWithItems({labelItem.get(), plain.get()});
    menu->setOpacity(80);
    menu->setColor(ccORANGE);
    EXPECT_EQ(menu->opacity(), 80);
    EXPECT_EQ(menu->color(), ccORANGE);
    EXPECT_EQ(label->opacity(), 80);
    EXPECT_EQ(label->color(), ccORANGE);
}

TEST_F(CCMenuTest, LabelItemsDrawTheirTextWhereTheMenuPlacesThem) {
    // Helvetica is used for these two items only, then the class-wide default that the other tests
    // expect is put back.
    CCMenuItemFont::setFontName("Helvetica");
    auto play = CCMenuItemFont::itemFromString("Play");
    auto quit = CCMenuItemFont::itemFromString("Quit");
    CCMenuItemFont::setFontName("Marker Felt");
    quit->setIsEnabled(false);
    auto menu = CCMenu::menuWithItems({play.get(), quit.get()});
    menu->alignItemsVertically();
    scene->addChild(menu.get());
    // One frame renders the menu so that pixels() can be read.
    refreshes(1);
    auto frame = pixels();

    // Brightest pixel inside each item's box (top row first in the frame).
    auto brightest = [&](CCMenuItem* item) {
        // Item rects are relative to the menu origin (240, 160), hence the offsets; 319 − y turns
        // a GL row into a frame row, and only green is compared.
        CGRect box = item->rect();
        int best = 0;
        for (int y = int(160 + box.origin.y); y < int(160 + box.origin.y + box.size.height); ++y)
            for (int x = int(240 + box.origin.x); x < int(240 + box.origin.x + box.size.width); ++x)
                best = std::max<int>(best, frame.at(x, 319 - y).g);
        return best;
    };
    EXPECT_GT(brightest(play.get()), 240) << "white text";
    // The disabled label is drawn in the grey 126 that disabled label items use, within 2.
    EXPECT_NEAR(brightest(quit.get()), 126, 2) << "the disabled colour";
    EXPECT_EQ(frame.at(40, 160).g, 0) << "nothing away from the items";
}

// ---- Alignment

TEST_F(CCMenuTest, AlignmentTables) {
    // sizes gives each item's width and height in order, align runs one helper, and expected holds
    // each item's position afterwards.
    struct Case {
        const char* name;
        std::vector<CGSize> sizes;
        std::function<void(CCMenu*)> align;
        std::vector<CGPoint> expected;
    };
    // Horizontally with padding 5, the widths add up to 100 + 60 + 5 = 165, so the row starts at
    // −82.5 and the centres are −82.5 + 50 = −32.5 and −82.5 + 100 + 5 + 30 = 52.5.
    const Case cases[] = {
        {"horizontally, padding 5",
         {{100, 10}, {60, 30}},
         [](CCMenu* m) { m->alignItemsHorizontally(); },
         {{-32.5f, 0}, {52.5f, 0}}},
        {"vertically, padding 5, scaled height counts",
         {{10, 40}, {10, 30}, {10, 20}},
         [](CCMenu* m) { m->alignItemsVertically(); },
         {{0, 40}, {0, 0}, {0, -40}}},
        {"vertically, padding 0",
         {{10, 40}, {10, 30}, {10, 20}},
         [](CCMenu* m) { m->alignItemsVerticallyWithPadding(0); },
         {{0, 35}, {0, 0}, {0, -35}}},
        {"in columns 2, 1",
         {{10, 40}, {10, 30}, {10, 50}},
         [](CCMenu* m) {
             // Rows 40 and 50 high with padding 5 give 95, halved to a whole 47. Row one's centres
             // sit 160 and 330 across the 480, which gives x of −80 and 90, and y is 47 minus half
             // each height, 27 and 32. Row two starts 45 lower at 2, with its item centred at 0
             // and y of 2 − 25 = −23.
             m->alignItemsInColumns({2, 1});
         },
         {{-80, 27}, {90, 32}, {0, -23}}},
        {"in rows 2, 1",
         {{50, 40}, {70, 30}, {60, 20}},
         [](CCMenu* m) {
             // The first column's heights, 40 and 30 with padding 5, make 75, and (75 + 320) / 2 −
             // 160 = 37.5 places the first item; the next is 40 + 10 lower at −12.5. The second
             // column is 20 high, so (20 + 320) / 2 − 160 = 10.
             m->alignItemsInRows({2, 1});
         },
         {{-35, 37.5f}, {-35, -12.5f}, {35, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto menu = CCMenu::menuWithItems({});
        std::vector<Ref<CCMenuItem>> items;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            // Items start far off at (999, 999), so a position the helper failed to set would show
            // up.
            items.push_back(item(int(i), c.sizes[i].width, c.sizes[i].height, {999, 999}));
            menu->addChild(items.back().get(), int(i));
        }
        // Stretching the third vertical item to 2 × 20 makes the heights 40, 30, 40. With padding
        // 5 the column is 120 tall, giving centres 60 − 20 = 40, 0 and −40; with padding 0 it is
        // 110, giving 35, 0 and −35.
        if (c.sizes.size() == 3 && std::string(c.name).starts_with("vertically")) items[2]->setScaleY(2);
        c.align(menu.get());
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i]->position(), c.expected[i]) << "item " << i;
    }
}

TEST_F(CCMenuTest, GridAlignmentsCheckTheCountsAgainstTheItems) {
    struct Case {
        const char* name;
        int items;
        std::function<void(CCMenu*)> align;
        const char* message;
    };
    // Each case pairs a number of items with counts that don't fit them: items left over once
    // every count is used, a last row or column not filled, or a zero count.
    const Case cases[] = {
        {"columns: items left over", 3,
         [](CCMenu* m) {
             m->alignItemsInColumns({1, 1});
         },
         "Too many menu items for the amount of rows/columns."},
        {"columns: row not filled", 2, [](CCMenu* m) { m->alignItemsInColumns({3}); },
         "Too many rows/columns for available menu items."},
        {"columns: empty row", 2,
         [](CCMenu* m) {
             m->alignItemsInColumns({0, 2});
         },
         "Can't have zero columns on a row"},
        {"rows: items left over", 2, [](CCMenu* m) { m->alignItemsInRows({1}); },
         "Too many menu items for the amount of rows/columns."},
        {"rows: column not filled", 1, [](CCMenu* m) { m->alignItemsInRows({2}); },
         "Too many rows/columns for available menu items."},
        {"rows: empty column", 1, [](CCMenu* m) { m->alignItemsInRows({0}); },
         "Can't have zero rows on a column"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto menu = CCMenu::menuWithItems({});
        for (int i = 0; i < c.items; ++i)
            menu->addChild(item(i, 10, 10, {}).get());
        EXPECT_EQ(test::assertionMessage([&] { c.align(menu.get()); }), c.message);
    }
}

} // namespace cc_menu_test
