// The tab bar: tabs made from items, the selection and what the delegate hears, and the two layouts
// (fitted tabs, or tabs sharing the bar's width).
#include "uitoolkit/ui/TTTabBar.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Renderer.h"
#include "tests/support/RenderFixtures.h"
#include "uitoolkit/style/TTBoxStyle.h"
#include "uitoolkit/style/TTStyleSheet.h"

namespace tt_tab_bar_test {

using namespace platform;

// Records every index the bar reports through tabBar, in call order, so a test can compare the
// whole sequence of notifications at once.
struct Delegate : Object, TTTabDelegate {
    void tabBar(TTTabBar*, int selectedIndex) override { selections.push_back(selectedIndex); }
    std::vector<int> selections;
};

// Takes the titles by value so each string can be moved into its item; one new item per title, in
// the same order.
std::vector<Ref<TTTabItem>> itemsTitled(std::vector<std::string> titles) {
    std::vector<Ref<TTTabItem>> items;
    for (std::string& title : titles) {
        items.push_back(make<TTTabItem>());
        items.back()->initWithTitle(std::move(title));
    }
    return items;
}

// Gives each tab a style that fits it to exactly the given width in every state.
void fitTabsTo(TTTabBar* bar, const std::vector<float>& widths) {
    // Half the width goes on each side, so the two paddings add up to widths[i]. Both states get
    // the same style, so selecting a tab never changes its size. Tabs are indexed without a bounds
    // check, so callers must pass no more widths than the bar has tabs.
    for (size_t i = 0; i < widths.size(); ++i) {
        Ref<TTStyle> style =
            TTBoxStyle::styleWithPadding(EdgeInsets{0, widths[i] / 2, 0, widths[i] / 2}, nullptr);
        for (unsigned state : {ControlStateNormal, ControlStateSelected})
            bar->tabViews()[i]->setStyle(style.get(), state);
    }
}

// Frames are gathered in tabViews order so they can be compared as a whole with the expected
// rects.
std::vector<Rect> tabFrames(TTTabBar* bar) {
    std::vector<Rect> frames;
    for (const Ref<TTTab>& tab : bar->tabViews())
        frames.push_back(tab->frame());
    return frames;
}

TEST(TTTabBarTest, NewItemsMakeStyledTabsAndSelectTheFirst) {
    Ref<TTTabBar> bar = makeView<TTTabBar>(makeRect(0, 0, 320, 40));
    EXPECT_EQ(bar->style(), TTStyleSheet::globalStyleSheet()->styleWithSelector("tabBar").get());
    // Before any items are set there is no selection, so the index is kNotFoundIndex and there is
    // no selected tab.
    EXPECT_EQ(bar->selectedTabIndex(), TTTabBar::kNotFoundIndex);
    EXPECT_FALSE(bar->selectedTabView());
    Ref<Delegate> delegate = make<Delegate>();
    bar->setDelegate(delegate.get());

    bar->setTabItems(itemsTitled({"One", "Two", "Three"}));
    ASSERT_EQ(bar->tabViews().size(), 3u);
    EXPECT_EQ(bar->selectedTabIndex(), 0);
    EXPECT_TRUE(bar->tabViews()[0]->isSelected());
    EXPECT_FALSE(bar->tabViews()[1]->isSelected());
    EXPECT_EQ(bar->tabViews()[1]->titleForState(ControlStateNormal), "Two");
    EXPECT_EQ(bar->tabViews()[1]->superview(), bar.get());
    EXPECT_EQ(bar->tabViews()[2]->styleForState(ControlStateSelected),
              TTStyleSheet::globalStyleSheet()->styleWithSelector("tab:", ControlStateSelected).get());
    EXPECT_TRUE(delegate->selections.empty()) << "setting items tells nobody";

    // Moving the selection to 2 before replacing the items shows that new items reset the
    // selection to the first tab. Index 2 would be out of range for the two new items.
    bar->setSelectedTabIndex(2);
    // Holds a reference to the old first tab so it stays alive and its superview can be checked
    // after the replacement.
    Ref<TTTab> old = bar->tabViews()[0];
    bar->setTabItems(itemsTitled({"A", "B"}));
    EXPECT_EQ(bar->selectedTabIndex(), 0) << "the first again";
    EXPECT_TRUE(bar->tabViews()[0]->isSelected());
    EXPECT_FALSE(old->superview()) << "old tabs leave the bar";
    EXPECT_EQ(bar->selectedTabItem(), bar->tabItems()[0].get());
}

TEST(TTTabBarTest, SelectingMovesTheSelectionAndTellsTheDelegateOfChangesOnly) {
    Ref<TTTabBar> bar = makeView<TTTabBar>(makeRect(0, 0, 320, 40));
    bar->setTabItems(itemsTitled({"One", "Two", "Three"}));
    Ref<Delegate> delegate = make<Delegate>();
    // The delegate is attached only after the items are set, so the sequence below starts empty.
    bar->setDelegate(delegate.get());
    // Reads every tab's selected flag fresh on each call, in tab order.
    auto selected = [&] {
        std::vector<bool> flags;
        for (const Ref<TTTab>& tab : bar->tabViews())
            flags.push_back(tab->isSelected());
        return flags;
    };

    bar->setSelectedTabIndex(0);
    EXPECT_TRUE(delegate->selections.empty()) << "the same index";
    bar->setSelectedTabIndex(2);
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, true}));
    bar->setSelectedTabIndex(TTTabBar::kNotFoundIndex);
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(bar->selectedTabView());
    EXPECT_FALSE(bar->selectedTabItem());
    bar->setSelectedTabItem(bar->tabItems()[1].get());
    EXPECT_EQ(bar->selectedTabView(), bar->tabViews()[1].get());
    bar->tabViews()[2]->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(bar->selectedTabIndex(), 2) << "a tapped tab is selected";
    Ref<TTTabItem> stranger = make<TTTabItem>();
    bar->setSelectedTabItem(stranger.get());
    // The calls are traced in order. Index 0 is already selected, so nothing is reported. Index 2
    // reports 2, and kNotFoundIndex reports itself. Item 1 reports 1 and the tap on tab 2 reports
    // 2. An item that is not in the bar clears the selection and reports kNotFoundIndex.
    EXPECT_EQ(delegate->selections,
              (std::vector<int>{2, TTTabBar::kNotFoundIndex, 1, 2, TTTabBar::kNotFoundIndex}));

    // Hiding and showing change only visibility; the tab keeps its place at index 1 in tabViews.
    bar->hideTabAtIndex(1);
    EXPECT_TRUE(bar->tabViews()[1]->isHidden());
    bar->showTabAtIndex(1);
    EXPECT_FALSE(bar->tabViews()[1]->isHidden());
}

TEST(TTTabBarTest, TabsFitOrShareTheBarsWidth) {
    // fitted is the width each tab is given by fitTabsTo; xs and widths are the expected frames;
    // end is the width layoutTabs returns.
    struct Case {
        const char* name;
        ViewContentMode mode;
        float barWidth;
        std::vector<float> fitted;
        std::vector<float> xs, widths;
        float end;
    } cases[] = {
        {"fitted (not scale-to-fill)",
         ViewContentMode::Redraw,
         200,
         {60, 80, 100},
         {10, 70, 150},
         {60, 80, 100},
         250},
        {"shrunk by their text",
         ViewContentMode::ScaleToFill,
         200,
         {60, 85, 100},
         {10, 56, 119},
         {46, 63, 72},
         191},
        {"averaged", ViewContentMode::ScaleToFill, 320, {60, 80, 100}, {10, 110, 210}, {100, 100, 100}, 310},
        {"one wider than the average, all fitting: kept",
         ViewContentMode::ScaleToFill,
         320,
         {45, 50, 200},
         {10, 55, 105},
         {45, 50, 200},
         305},
        {"one wider, room to spare: averaged",
         ViewContentMode::ScaleToFill,
         320,
         {40, 40, 160},
         {10, 110, 210},
         {100, 100, 100},
         310},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<TTTabBar> bar = makeView<TTTabBar>(makeRect(0, 0, c.barWidth, 40));
        bar->setContentMode(c.mode);
        bar->setTabItems(itemsTitled({"a", "b", "c"}));
        fitTabsTo(bar.get(), c.fitted);
        // The returned width is the right edge of the last tab, and the height is the bar's
        // height.
        EXPECT_EQ(bar->layoutTabs(), (Size{c.end, 40}));
        std::vector<Rect> expected;
        for (size_t i = 0; i < c.xs.size(); ++i)
            expected.push_back(makeRect(c.xs[i], 0, c.widths[i], 40));
        EXPECT_EQ(tabFrames(bar.get()), expected);
    }
}

TEST(TTTabBarTest, WithoutTabsNothingIsPlaced) {
    for (ViewContentMode mode : {ViewContentMode::ScaleToFill, ViewContentMode::Redraw}) {
        Ref<TTTabBar> bar = makeView<TTTabBar>(makeRect(0, 0, 320, 40));
        bar->setContentMode(mode);
        Ref<View> other = makeView<View>(makeRect(1, 2, 3, 4));
        bar->addSubview(other.get());
        // With no tabs, layoutTabs returns a width of just kTabMargin. The layout pass must leave
        // a subview that is not a tab where it was.
        bar->setTabItems({});
        EXPECT_EQ(bar->layoutTabs(), (Size{kTabMargin, 40}));
        bar->layoutIfNeeded();
        EXPECT_EQ(other->frame(), makeRect(1, 2, 3, 4));
    }
}

// The bar is rendered to an image and saved so the result can be looked at, then the pixels around
// the badge are sampled.
TEST(TTTabBarTest, ADrawnBarShowsTheBadgeInItsTabsCorner) {
    Ref<TTTabBar> bar = makeView<TTTabBar>(makeRect(0, 0, 320, 44));
    bar->setContentMode(ViewContentMode::ScaleToFill);
    bar->setTabItems(itemsTitled({"News", "Mail", "Settings"}));
    bar->tabItems()[1]->setBadgeNumber(5);
    bar->layoutIfNeeded();
    Ref<Image> drawn = Renderer::renderView(bar.get());
    fixtures::saveRender(drawn.get(), "tab-bar-badge");
    // The badge's bounds are converted from its own coordinates into the bar's, so they match
    // pixel positions in the bar's render.
    Rect badge =
        bar->tabViews()[1]->badge()->convertRectToView(bar->tabViews()[1]->badge()->bounds(), bar.get());
    // Stops the test here if the badge has no width, before any pixels are read from a zero-size
    // rect.
    ASSERT_GT(badge.size.width, 0);
    // The badge is a red blot; the bar beside it is not.
    fixtures::Rgba8 inBadge = fixtures::pixelAt(drawn.get(), int(rectMidX(badge)), int(badge.origin.y + 3));
    fixtures::Rgba8 beside =
        fixtures::pixelAt(drawn.get(), int(badge.origin.x - 30), int(badge.origin.y + 3));
    // Red must exceed blue by more than 60, and the two samples must differ by more than the
    // tolerance of 40 passed to near.
    EXPECT_GT(inBadge.r, inBadge.b + 60);
    EXPECT_FALSE(fixtures::near(inBadge, beside, 40));
}

} // namespace tt_tab_bar_test
