// The tab grid: styles by place, rows, layout and the size it asks for.
#include "uitoolkit/ui/TTTabGrid.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "uitoolkit/style/TTStyleSheet.h"

namespace tt_tab_grid_test {

using namespace platform;

// Titles run "Tab 0" to "Tab count-1".
std::vector<Ref<TTTabItem>> items(int count) {
    std::vector<Ref<TTTabItem>> made;
    for (int i = 0; i < count; ++i) {
        made.push_back(make<TTTabItem>());
        made.back()->initWithTitle("Tab " + std::to_string(i));
    }
    return made;
}

// The style selector each tab of the grid got, by comparing with the sheet's.
std::vector<std::string> styleNames(TTTabGrid* grid) {
    // Each tab's normal style is matched by identity against the sheet's style for each of these
    // seven selectors. A tab that matches none keeps "?" and fails the comparison.
    static const char* const kNames[] = {
        "tabGridTabTopLeft:", "tabGridTabTopRight:", "tabGridTabBottomLeft:", "tabGridTabBottomRight:",
        "tabGridTabLeft:",    "tabGridTabRight:",    "tabGridTabCenter:"};
    std::vector<std::string> names;
    for (const Ref<TTTab>& tab : grid->tabViews()) {
        std::string found = "?";
        for (const char* name : kNames)
            if (tab->styleForState(ControlStateNormal) ==
                TTStyleSheet::globalStyleSheet()->styleWithSelector(name, ControlStateNormal).get())
                found = name;
        names.push_back(found);
    }
    return names;
}

TEST(TTTabGridTest, EachTabIsStyledByItsPlace) {
    // rows is the expected rowCount; styles lists the selector found for each tab, in tab order.
    struct Case {
        int columns, tabs, rows;
        std::vector<std::string> styles;
    } cases[] = {
        {3,
         7,
         3,
         {"tabGridTabTopLeft:", "tabGridTabCenter:", "tabGridTabTopRight:", "tabGridTabCenter:",
          "tabGridTabCenter:", "tabGridTabCenter:", "tabGridTabBottomLeft:"}},
        {2,
         4,
         2,
         {"tabGridTabTopLeft:", "tabGridTabTopRight:", "tabGridTabBottomLeft:", "tabGridTabBottomRight:"}},
        {3, 3, 1, {"tabGridTabLeft:", "tabGridTabCenter:", "tabGridTabRight:"}},
        {3, 2, 1, {"tabGridTabLeft:", "tabGridTabCenter:"}},
        {0, 2, 2, {"tabGridTabTopLeft:", "tabGridTabBottomLeft:"}}, // 0 columns are 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.tabs));
        Ref<TTTabGrid> grid = makeView<TTTabGrid>(makeRect(0, 0, 320, 200));
        grid->setColumnCount(c.columns);
        grid->setTabItems(items(c.tabs));
        EXPECT_EQ(grid->rowCount(), c.rows);
        EXPECT_EQ(styleNames(grid.get()), c.styles);
    }
}

TEST(TTTabGridTest, TabsFillTheGridAndTheGridAsksForTheirRows) {
    Ref<TTTabGrid> grid = makeView<TTTabGrid>(makeRect(0, 0, 302, 200));
    EXPECT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->style(), TTStyleSheet::globalStyleSheet()->styleWithSelector("tabGrid").get());
    // With no tabs, sizeThatFits hands back the size it was given.
    EXPECT_EQ(grid->sizeThatFits(Size{100, 50}), (Size{100, 50})) << "no tabs";
    grid->setTabItems(items(5));
    grid->layoutIfNeeded();
    float tabHeight = grid->tabViews()[0]->sizeThatFits(SizeZero).height;
    ASSERT_GT(tabHeight, 0);
    // A width of 302 minus 1 on each side leaves 300, so each of the three default columns is 100
    // wide. Tab 4 is in row 1, column 1 (counting from 0), at x 1+100=101.
    EXPECT_EQ(grid->tabViews()[0]->frame().origin, (Point{1, 1}));
    EXPECT_EQ(grid->tabViews()[0]->frame().size.width, 100);
    EXPECT_EQ(grid->tabViews()[4]->frame().origin.x, 101) << "second row, second column";
    EXPECT_GT(grid->tabViews()[4]->frame().origin.y, 1);

    // The qualified call skips the grid's own sizeThatFits and returns only the height from the
    // base view. Five tabs in three columns take two rows, so the grid asks for two tab heights
    // plus that.
    float styleHeight = grid->TTView::sizeThatFits(SizeZero).height;
    EXPECT_EQ(grid->sizeThatFits(Size{250, 0}), (Size{250, tabHeight * 2 + styleHeight}));

    // A grid of zero height returns its own size from layoutTabs and leaves every tab frame at
    // zero.
    Ref<TTTabGrid> flat = makeView<TTTabGrid>(makeRect(0, 0, 302, 0));
    flat->setTabItems(items(2));
    EXPECT_EQ(flat->layoutTabs(), (Size{302, 0})) << "no height: nothing moves";
    EXPECT_EQ(flat->tabViews()[0]->frame(), RectZero);
}

} // namespace tt_tab_grid_test
