// A tab shows its item's title, icon and badge, and follows the item's badge number.
#include "uitoolkit/ui/TTTab.h"

#include <gtest/gtest.h>

#include "uitoolkit/style/TTStyleSheet.h"
#include "uitoolkit/ui/TTTabBar.h"

namespace tt_tab_test {

using namespace platform;

// Makes an item with the given title; the tests share one item across all their checks.
Ref<TTTabItem> itemTitled(const char* title) {
    Ref<TTTabItem> item = make<TTTabItem>();
    item->initWithTitle(title);
    return item;
}

TEST(TTTabTest, TheBadgeShowsTheNumberUpTo99AndHidesAtZero) {
    Ref<TTTabItem> item = itemTitled("Inbox");
    Ref<TTTab> tab = make<TTTab>();
    ASSERT_TRUE(tab->initWithItem(item.get(), nullptr));
    tab->setFrame(makeRect(0, 0, 100, 40));
    // The badge view is made only once a positive number needs showing.
    EXPECT_FALSE(tab->badge()) << "no badge until one is needed";
    // stored is what badgeNumber reads back. A null text means the badge must be missing or
    // hidden.
    struct Case {
        int number;
        int stored;
        const char* text; // null: hidden
    } cases[] = {
        {5, 5, "5"}, {99, 99, "99"}, {100, 100, "99+"}, {0, 0, nullptr}, {150, 150, "99+"}, {-3, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        item->setBadgeNumber(c.number);
        EXPECT_EQ(item->badgeNumber(), c.stored);
        if (!c.text) {
            EXPECT_TRUE(!tab->badge() || tab->badge()->isHidden());
            continue;
        }
        ASSERT_TRUE(tab->badge());
        EXPECT_FALSE(tab->badge()->isHidden());
        EXPECT_EQ(tab->badge()->text(), c.text);
        EXPECT_EQ(tab->badge()->style(), TTStyleSheet::globalStyleSheet()->styleWithSelector("badge").get());
        EXPECT_FALSE(tab->badge()->isUserInteractionEnabled());
        Rect badge = tab->badge()->frame();
        EXPECT_GT(badge.size.width, 0);
        // The badge sits 1 in from the tab's top and right edges: for a 100-wide tab its x is 100
        // minus its width minus 1.
        EXPECT_EQ(badge.origin, (Point{100 - badge.size.width - 1, 1})) << "in the top right corner";
    }
    // The corner follows the tab's width.
    item->setBadgeNumber(7);
    tab->setFrame(makeRect(0, 0, 60, 40));
    tab->layoutIfNeeded();
    // After shrinking the tab to 60, layout moves the badge so its right edge is at 60-1=59.
    EXPECT_EQ(rectMaxX(tab->badge()->frame()), 59);
}

TEST(TTTabTest, ATabShowsItsItemAndLetsGoOfTheOldOne) {
    Ref<TTTabItem> first = itemTitled("First"), second = itemTitled("Second");
    first->setIcon("bundle://first.png");
    first->setBadgeNumber(3);
    Ref<TTTab> tab = make<TTTab>();
    ASSERT_TRUE(tab->initWithItem(first.get(), nullptr));
    EXPECT_EQ(tab->frame(), RectZero);
    EXPECT_EQ(tab->titleForState(ControlStateNormal), "First");
    EXPECT_EQ(tab->imageForState(ControlStateNormal), "bundle://first.png");
    // The item's tabBar link points back at the tab showing it.
    EXPECT_EQ(first->tabBar(), tab.get());
    ASSERT_TRUE(tab->badge());
    EXPECT_EQ(tab->badge()->text(), "3");

    tab->setTabItem(second.get());
    // Switching items clears the old item's link and sets the new one's.
    EXPECT_EQ(first->tabBar(), nullptr);
    EXPECT_EQ(second->tabBar(), tab.get());
    EXPECT_EQ(tab->titleForState(ControlStateNormal), "Second");
    EXPECT_TRUE(tab->badge()->isHidden()) << "the new item has no badge";
    first->setBadgeNumber(8);
    // The old item's badge changes no longer reach this tab, so its badge stays hidden.
    EXPECT_TRUE(tab->badge()->isHidden()) << "the old item no longer reaches the tab";
}

} // namespace tt_tab_test
