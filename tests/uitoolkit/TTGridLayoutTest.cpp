/*
 * Checks that the grid layout splits the container's width into equal columns and asks each cell
 * for its height at the column width. It also checks that every row starts below the tallest cell
 * of the row before, and that the layout returns the size it used. Column counts below one are
 * treated as one.
 */
#include "uitoolkit/style/TTGridLayout.h"

#include <vector>

#include <gtest/gtest.h>

namespace tt_grid_layout_test {

using namespace platform;

// Answers a fixed height for any width, as a grid cell would.
struct FixedHeight : View {
    float height = 0;
    // The width asked for is handed back, so the frame width comes from the grid and only the
    // height comes from the cell.
    Size sizeThatFits(Size size) const override { return Size{size.width, height}; }
};

Ref<View> container(float width) {
    return makeView(makeRect(7, 9, width, 300));
}

std::vector<Ref<View>> cells(std::vector<float> heights) {
    std::vector<Ref<View>> views;
    for (float h : heights) {
        // The cells start 1 by 1, so any other frame size was set by the layout.
        Ref<FixedHeight> v = makeView<FixedHeight>(makeRect(0, 0, 1, 1));
        v->height = h;
        views.push_back(v);
    }
    return views;
}

TEST(TTGridLayoutTest, GivesEveryCellAColumnWidthRoundedUp) {
    Ref<TTGridLayout> grid = make<TTGridLayout>();
    ASSERT_TRUE(grid->init());
    grid->setColumnCount(3);
    auto views = cells({20, 20, 20, 20});
    // 100 / 3 is 33.3, rounded up to 34, so the three columns span 102, which is reported as the
    // width although the container is 100.
    EXPECT_EQ(grid->layoutSubviews(views, container(100).get()), (Size{102, 40}));
    EXPECT_EQ(views[0]->frame(), makeRect(0, 0, 34, 20));
    EXPECT_EQ(views[2]->frame(), makeRect(68, 0, 34, 20));
    EXPECT_EQ(views[3]->frame(), makeRect(0, 20, 34, 20));
}

TEST(TTGridLayoutTest, RowsStartBelowTheTallestOfTheRowBeforeAfterPaddingAndSpacing) {
    Ref<TTGridLayout> grid = make<TTGridLayout>();
    ASSERT_TRUE(grid->init());
    grid->setColumnCount(2);
    grid->setPadding(10);
    grid->setSpacing(5);
    auto views = cells({15, 40, 25, 5});
    EXPECT_EQ(grid->layoutSubviews(views, container(110).get()), (Size{120, 75}));
    // The column width is (110 - 2 × 10) / 2 = 45. The first row starts at padding plus spacing,
    // 15, and the second at 15 + 40 + 5 = 60, below the taller cell of 40.
    EXPECT_EQ(views[0]->frame(), makeRect(10, 15, 45, 15));
    EXPECT_EQ(views[1]->frame(), makeRect(60, 15, 45, 40));
    EXPECT_EQ(views[2]->frame(), makeRect(10, 60, 45, 25));
    EXPECT_EQ(views[3]->frame(), makeRect(60, 60, 45, 5));
}

TEST(TTGridLayoutTest, ColumnCountBelowOneCountsAsOne) {
    for (int count : {0, -2}) {
        Ref<TTGridLayout> grid = make<TTGridLayout>();
        ASSERT_TRUE(grid->init());
        grid->setColumnCount(count);
        auto views = cells({10, 10});
        EXPECT_EQ(grid->layoutSubviews(views, container(50).get()), (Size{50, 20})) << count;
        // One column of the full 50 width puts the second cell straight under the first.
        EXPECT_EQ(views[1]->frame(), makeRect(0, 10, 50, 10)) << count;
    }
}

} // namespace tt_grid_layout_test
