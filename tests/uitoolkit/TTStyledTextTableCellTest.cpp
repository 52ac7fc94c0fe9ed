/*
 * Tests the styled-text table cells: the static height call, which sets the document's width from
 * the table width less margins and answers its height plus any padding, and how a laid-out cell
 * places and configures its label. The item cell takes its label insets from the item's padding
 * and its position from the item's margin. The bare cell shows a document directly and has no
 * selection style. Each test installs the default style sheet, which supplies the documents' font.
 */
#include "uitoolkit/ui/TTStyledTextTableCell.h"

#include <gtest/gtest.h>

#include "tests/support/TouchDriver.h"

namespace tt_styled_text_table_cell_test {

using platform::Rect;
using platform::Ref;

class TTStyledTextTableCellTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        TTStyleSheet::setGlobalStyleSheet(platform::make<TTDefaultStyleSheet>().get());
    }
    void TearDown() override {
        TTStyleSheet::setGlobalStyleSheet(nullptr);
        UITest::TearDown();
    }
    // The table style decides the extra grouped margin that the width checks below expect.
    static Ref<platform::TableView> table(platform::TableViewStyle style) {
        auto made = platform::make<platform::TableView>();
        made->initWithFrame(Rect{{0, 0}, {320, 480}}, style);
        return made;
    }
    // Initialises the cell, gives it its object and lays it out at 320×80, so the label's frame is
    // set before the test reads it.
    template <class Cell> static Ref<Cell> cell(platform::Object* object) {
        auto made = platform::make<Cell>();
        made->initWithStyle(platform::TableViewCellStyle::Default, "cell");
        made->setObject(object);
        made->setFrame(Rect{{0, 0}, {320, 80}});
        made->layoutIfNeeded();
        return made;
    }
};

TEST_F(TTStyledTextTableCellTest, AnItemWithAURLLeavesRoomForTheDisclosureMark) {
    auto plain = table(platform::TableViewStyle::Plain);
    auto bare =
        TTTableStyledTextItem::itemWithText(TTStyledText::textFromXHTML("some <b>styled</b> text").get());
    auto linked = TTTableStyledTextItem::itemWithText(
        TTStyledText::textFromXHTML("some <b>styled</b> text").get(), "tt://x");
    // Each height call also sets the item's text width: 320 less 12, and another 23 less when the
    // item has a URL; both heights are the text height plus 12.
    float bareHeight = TTStyledTextTableItemCell::tableView(plain.get(), bare.get());
    float linkedHeight = TTStyledTextTableItemCell::tableView(plain.get(), linked.get());
    EXPECT_FLOAT_EQ(bare->text()->width(), 320 - 12);
    EXPECT_FLOAT_EQ(linked->text()->width(), 320 - 12 - 23);
    EXPECT_FLOAT_EQ(bareHeight, bare->text()->height() + 12);
    EXPECT_FLOAT_EQ(linkedHeight, linked->text()->height() + 12);
    // The document got the sheet's font.
    ASSERT_TRUE(bare->text()->font());
    EXPECT_EQ(bare->text()->font()->pointSize(), 14);

    // A grouped table takes 20 more points off, so the width is 320 − 20 − 12 = 288.
    TTStyledTextTableItemCell::tableView(table(platform::TableViewStyle::Grouped).get(), bare.get());
    EXPECT_FLOAT_EQ(bare->text()->width(), 320 - 20 - 12);
}

TEST_F(TTStyledTextTableCellTest, ABareDocumentTakesTheTableWidthLessItsMargins) {
    auto text = TTStyledText::textFromXHTML("plain words");
    float height =
        TTStyledTextTableCell::tableView(table(platform::TableViewStyle::Grouped).get(), text.get());
    // A bare document in a grouped table gets 320 − 20 = 300 with no padding, and its height adds
    // nothing.
    EXPECT_FLOAT_EQ(text->width(), 300);
    EXPECT_FLOAT_EQ(height, text->height());
}

TEST_F(TTStyledTextTableCellTest, TheItemCellInsetsTheLabelByPaddingAndMovesItByMargin) {
    auto item = TTTableStyledTextItem::itemWithText(TTStyledText::textFromXHTML("words").get());
    item->setMargin({3, 7, 0, 0});
    item->setPadding({1, 2, 3, 4});
    auto shown = cell<TTStyledTextTableItemCell>(item.get());
    Rect content = shown->contentView()->bounds();
    EXPECT_EQ(shown->label()->text(), item->text());
    EXPECT_EQ(shown->label()->contentInset(), (platform::EdgeInsets{1, 2, 3, 4}));
    // The margin is 3 top and 7 left, so the label's origin is (7, 3) while its size stays the
    // content view's full size.
    EXPECT_EQ(shown->label()->frame(), (Rect{{7, 3}, content.size}));
    EXPECT_EQ(shown->label()->contentMode(), platform::ViewContentMode::Left);

    auto bare = cell<TTStyledTextTableCell>(item->text());
    EXPECT_EQ(bare->object(), item->text());
    EXPECT_EQ(bare->label()->frame(), bare->contentView()->bounds());
    EXPECT_EQ(bare->selectionStyle(), platform::TableViewCellSelectionStyle::None);
}

TEST_F(TTStyledTextTableCellTest, TheLabelTakesTheCellsBackgroundInATable) {
    auto shown = cell<TTStyledTextTableCell>(TTStyledText::textFromXHTML("words").get());
    auto red = platform::Color::redColor();
    shown->setBackgroundColor(red.get());
    auto holder = platform::makeView<platform::View>(Rect{{0, 0}, {320, 80}});
    holder->addSubview(shown.get());
    // The label's background follows the cell's once the cell sits in a view.
    EXPECT_EQ(shown->label()->backgroundColor(), red.get());
}

} // namespace tt_styled_text_table_cell_test
