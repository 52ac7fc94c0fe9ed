/*
 * Checks MenuGrid, a menu that lays its items out in rows or columns. Items are spaced by a
 * padding and start from the grid's own position. The grid numbers each child's tag and z order by
 * index and accepts only menu items. It claims touches at menu priority, tracks one finger across
 * items and activates the item under the finger when it lifts. It also passes colour and opacity
 * on to its children.
 */
#include "QuibExtensions/ClassesFreeSourceCode/MenuGrid.h"

#include <string>
#include <vector>

#include "engine/CCMenu.h"
#include "engine/CCSprite.h"
#include "tests/extensions/ExtensionsTestSupport.h"

namespace menu_grid_test {

using platform::make;
using platform::Ref;

class Presses : public platform::Object {
public:
    // Records the tag of each item that is activated, so the tests can tell which item fired.
    void pressed(CCMenuItem* sender) { tags.push_back(sender->tag()); }
    std::vector<int> tags;
};

class MenuGridTest : public ExtensionsTest {
protected:
    // `n` items of 40 × 30 pixels that report their tag to `presses`.
    Ref<CCArray> items(int n) {
        // The tags are left unset here. The grid assigns them itself, as the layout test checks.
        Ref<CCArray> array = CCArray::array();
        for (int i = 0; i < n; ++i) {
            Ref<CCMenuItem> item = CCMenuItem::itemWithTarget(presses.get(), SEL(Presses, pressed));
            item->setContentSize(CGSize{40, 30});
            array->addObject(item.get());
        }
        return array;
    }
    static CCMenuItem* child(MenuGrid* grid, unsigned i) {
        return static_cast<CCMenuItem*>(grid->children()->objectAtIndex(i));
    }

    Ref<Presses> presses = make<Presses>();
};

TEST_F(MenuGridTest, ItemsAreLaidOutInRowsOrColumnsFromTheGridsPosition) {
    using Points = std::vector<CGPoint>;
    struct Case {
        const char* name;
        int style, limit;
        CGPoint gridAt;
        Points expected;
    };
    // Padding (50, 40) moves x by 50 per column and y by -40 per row. For "rows of 3", item 4 is
    // at row 1, column 1, which gives (50, -40). With limit 2 and the grid at (10, 300), item 3 is
    // at row 1, column 1, which gives (60, 260).
    const Case cases[] = {
        {"rows of 3",
         kMenuGridFillRows,
         3,
         {0, 0},
         Points{{0, 0}, {50, 0}, {100, 0}, {0, -40}, {50, -40}, {100, -40}, {0, -80}}},
        {"columns of 3",
         kMenuGridFillColumns,
         3,
         {0, 0},
         Points{{0, 0}, {0, -40}, {0, -80}, {50, 0}, {50, -40}, {50, -80}, {100, 0}}},
        {"any other style fills columns",
         7,
         4,
         {0, 0},
         Points{{0, 0}, {0, -40}, {0, -80}, {0, -120}, {50, 0}, {50, -40}, {50, -80}}},
        {"rows start at the grid's position",
         kMenuGridFillRows,
         2,
         {10, 300},
         Points{{10, 300}, {60, 300}, {10, 260}, {60, 260}, {10, 220}, {60, 220}, {10, 180}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every grid is first laid out as rows of 3 and then laid out again in the case's style.
        // Only the second layout should show.
        Ref<MenuGrid> grid = MenuGrid::menuWithArray(items(7).get(), kMenuGridFillRows, 3, CGPoint{50, 40});
        grid->setPosition(c.gridAt);
        grid->layoutWithStyle(c.style, c.limit);
        Points got;
        for (unsigned i = 0; i < 7; ++i) {
            got.push_back(child(grid.get(), i)->position());
            EXPECT_EQ(child(grid.get(), i)->tag(), int(i));
            // The z order, like the tag, follows the index in the array.
            EXPECT_EQ(child(grid.get(), i)->zOrder(), int(i));
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(MenuGridTest, ANewPaddingWaitsForTheNextLayout) {
    Ref<MenuGrid> grid = MenuGrid::menuWithArray(items(2).get(), kMenuGridFillRows, 3, CGPoint{50, 40});
    EXPECT_EQ(grid->padding(), (CGPoint{50, 40}));
    EXPECT_TRUE(grid->isTouchEnabled());
    // A new padding is only stored. Item 1 stays at (50, 0) until the next layout puts it at (20,
    // 0).
    grid->setPadding(CGPoint{20, 10});
    EXPECT_EQ(child(grid.get(), 1)->position(), (CGPoint{50, 0}));
    grid->layoutWithStyle(kMenuGridFillRows, 3);
    EXPECT_EQ(child(grid.get(), 1)->position(), (CGPoint{20, 0}));
}

TEST_F(MenuGridTest, OnlyMenuItemsMayBeChildren) {
    const std::string message = "MenuGrid only supports MenuItem objects as children";
    Ref<CCArray> array = items(1);
    // A CCNode that is not a menu item is rejected when the grid is built.
    array->addObject(CCNode::node().get());
    EXPECT_EQ(test::assertionMessage(
                  [&] { MenuGrid::menuWithArray(array.get(), kMenuGridFillRows, 3, CGPoint{}); }),
              message);
    Ref<MenuGrid> grid = MenuGrid::menuWithArray(items(1).get(), kMenuGridFillRows, 3, CGPoint{});
    // The same check guards addChild on a grid that already exists.
    EXPECT_EQ(test::assertionMessage([&] { grid->addChild(CCNode::node().get(), 0, 0); }), message);
}

TEST_F(MenuGridTest, ATouchSlidingToTheSecondItemActivatesOnlyIt) {
    // Items of 40 × 30 centred at (100, 200) and (150, 200) in GL points.
    Ref<MenuGrid> grid = MenuGrid::menuWithArray(items(3).get(), kMenuGridFillRows, 3, CGPoint{50, 40});
    grid->setPosition(CGPoint{100, 200});
    scene->addChild(grid.get());
    // Adding the grid to a running scene registers it as a targeted touch handler, first in the
    // list and at menu priority.
    ASSERT_FALSE(dispatcher()->targetedHandlers().empty());
    EXPECT_EQ(dispatcher()->targetedHandlers().front()->delegate(), grid.get());
    EXPECT_EQ(dispatcher()->targetedHandlers().front()->priority(), kCCMenuTouchPriority);

    // Item 0 spans x 80–120 and y 185–215, so (105, 205) hits it. State 1 means a touch is being
    // tracked.
    down(CGPoint{105, 205});
    EXPECT_EQ(grid->state(), 1);
    EXPECT_EQ(grid->selectedItem(), child(grid.get(), 0));
    EXPECT_TRUE(child(grid.get(), 0)->isSelected());
    // x 125 lies between item 0's right edge at 120 and item 1's left edge at 130.
    move(CGPoint{125, 200}); // the gap between the items: nothing selected
    EXPECT_EQ(grid->selectedItem(), nullptr);
    EXPECT_FALSE(child(grid.get(), 0)->isSelected());
    // (160, 190) falls inside item 1, which spans x 130–170 and y 185–215.
    move(CGPoint{160, 190});
    EXPECT_EQ(grid->selectedItem(), child(grid.get(), 1));
    EXPECT_TRUE(child(grid.get(), 1)->isSelected());
    // Only the item under the finger when it lifts is activated, so tag 1 fires once and item 0
    // never does.
    up();
    EXPECT_EQ(presses->tags, std::vector<int>{1});
    EXPECT_FALSE(child(grid.get(), 1)->isSelected());
    EXPECT_EQ(grid->state(), 0);

    // Disabled and invisible items are still found; a touch off every item is not claimed.
    child(grid.get(), 2)->setVisible(false);
    EXPECT_EQ(grid->state(), 0);
    // (200, 200) is the centre of the hidden item 2. The touch is still claimed there.
    down(CGPoint{200, 200});
    EXPECT_EQ(grid->state(), 1);
    up();
    // (300, 100) is off every item, so the touch is left unclaimed and the state stays 0.
    down(CGPoint{300, 100});
    EXPECT_EQ(grid->state(), 0);
    up();
}

TEST_F(MenuGridTest, TouchPhasesOutOfTurnAreProgrammingErrors) {
    Ref<MenuGrid> grid = MenuGrid::menuWithArray(items(1).get(), kMenuGridFillRows, 3, CGPoint{});
    test::TouchDriver fingers(clock);
    Ref<platform::Touch> touch = fingers.down(platform::Point{0, 0});
    // These phases are called directly while the grid is in state 0, with no touch begun.
    EXPECT_EQ(test::assertionMessage([&] { grid->ccTouchMoved(touch.get(), nullptr); }),
              "[Menu ccTouchMoved] -- invalid state");
    EXPECT_EQ(test::assertionMessage([&] { grid->ccTouchEnded(touch.get(), nullptr); }),
              "[Menu ccTouchEnded] -- invalid state");
    EXPECT_EQ(test::assertionMessage([&] { grid->ccTouchCancelled(touch.get(), nullptr); }),
              "[Menu ccTouchCancelled] -- invalid state");
}

TEST_F(MenuGridTest, ACancelledTouchActivatesNothingAndLeavingTheStageForgetsTheTouch) {
    Ref<MenuGrid> grid = MenuGrid::menuWithArray(items(1).get(), kMenuGridFillRows, 3, CGPoint{});
    grid->setPosition(CGPoint{100, 200});
    scene->addChild(grid.get());

    down(CGPoint{100, 200});
    // The up phase for finger 0 is sent as a cancel. This clears the selection without activating
    // the item, and the tags later show that item 0 fired only for the tap.
    Ref<platform::Touch> touch = driver.up(0);
    dispatcher()->touchesCancelled(platform::TouchSet{touch.get()}, nullptr);
    EXPECT_EQ(grid->state(), 0);
    EXPECT_FALSE(child(grid.get(), 0)->isSelected());

    down(CGPoint{100, 200});
    // Leaving the scene while the finger is down resets the state and deselects the item. The
    // later up then reaches no grid.
    scene->removeChild(grid.get(), false);
    EXPECT_EQ(grid->state(), 0);
    EXPECT_FALSE(child(grid.get(), 0)->isSelected());
    up();
    scene->addChild(grid.get());
    // After being added again, the grid takes a fresh tap normally.
    tap(CGPoint{100, 200});
    EXPECT_EQ(presses->tags, std::vector<int>{0});
}

TEST_F(MenuGridTest, ColourAndOpacityReachEveryChild) {
    Ref<CCArray> array = CCArray::array();
    Ref<CCMenuItemSprite> a = CCMenuItemSprite::itemFromNormalSprite(CCSprite::node().get(), nullptr);
    // An item with no colour or opacity of its own is included. Setting colour and opacity on the
    // grid must still work with it among the children.
    Ref<CCMenuItem> plain = CCMenuItem::itemWithTarget(nullptr, {});
    array->addObject(a.get());
    array->addObject(plain.get());
    Ref<MenuGrid> grid = MenuGrid::menuWithArray(array.get(), kMenuGridFillRows, 3, CGPoint{});
    EXPECT_EQ(grid->opacity(), 255);
    grid->setOpacity(90);
    grid->setColor(ccColor3B{1, 2, 3});
    EXPECT_EQ(grid->opacity(), 90);
    EXPECT_EQ(grid->color(), (ccColor3B{1, 2, 3}));
    EXPECT_EQ(a->opacity(), 90);
    EXPECT_EQ(a->color(), (ccColor3B{1, 2, 3}));
}

} // namespace menu_grid_test
