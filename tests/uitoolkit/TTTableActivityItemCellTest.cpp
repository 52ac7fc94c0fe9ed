/*
 * Checks that an activity item cell stretches its activity label over the whole content view in a
 * plain table, and one point past each edge in a grouped table. Each pass of the loop builds a
 * fresh table and cell, sets the item, adds the cell to the table and forces layout before reading
 * any frame, so the table's style is in place when the cell lays out. It also checks the label's
 * text and gray style, the object identity and that the row cannot be selected.
 */
#include "uitoolkit/ui/TTTableActivityItemCell.h"

#include <gtest/gtest.h>

#include "tests/support/TouchDriver.h"

namespace tt_table_activity_item_cell_test {

using platform::Rect;
using platform::Ref;

class TTTableActivityItemCellTest : public test::UITest {
protected:
    void TearDown() override {
        // Clears the global style sheet after each test so no sheet carries into the next one.
        TTStyleSheet::setGlobalStyleSheet(nullptr);
        UITest::TearDown();
    }
};

TEST_F(TTTableActivityItemCellTest, TheLabelFillsTheRowAndReachesOverAGroupedBorder) {
    for (platform::TableViewStyle style :
         {platform::TableViewStyle::Plain, platform::TableViewStyle::Grouped}) {
        auto table = platform::make<platform::TableView>();
        table->initWithFrame(Rect{{0, 0}, {320, 480}}, style);
        auto shown = platform::make<TTTableActivityItemCell>();
        shown->initWithStyle(platform::TableViewCellStyle::Default, "cell");
        auto item = TTTableActivityItem::itemWithText("Loading...");
        shown->setObject(item.get());
        shown->setFrame(Rect{{0, 0}, {320, 44}});
        table->addSubview(shown.get());
        shown->layoutIfNeeded();
        Rect content = shown->contentView()->bounds();
        // Grouped tables add one point on every side: for content W wide and H high the label is
        // expected at (-1, -1), sized W+2 by H+2, while a plain table expects exactly the content
        // bounds.
        float grow = style == platform::TableViewStyle::Plain ? 0 : 1;
        EXPECT_EQ(shown->activityLabel()->frame(),
                  (Rect{{-grow, -grow}, {content.size.width + 2 * grow, content.size.height + 2 * grow}}));
        EXPECT_EQ(shown->activityLabel()->text(), "Loading...");
        EXPECT_EQ(shown->activityLabel()->style(), TTActivityLabelStyleGray);
        EXPECT_EQ(shown->object(), item.get());
        EXPECT_EQ(shown->selectionStyle(), platform::TableViewCellSelectionStyle::None);
    }
}

} // namespace tt_table_activity_item_cell_test
