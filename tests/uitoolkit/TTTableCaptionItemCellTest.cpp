/*
 * Tests three caption-style cells: a key-and-value row, a text row with a caption under it, and a
 * right-caption row. Each test first asks the cell class for a row height through its static
 * tableView function. It then builds a cell through the fixture helper and compares label frames
 * against numbers derived from the default style sheet's fonts. SetUp installs that sheet globally
 * before any cell is made, so the cells and the expected values read the same fonts.
 */
#include "uitoolkit/ui/TTTableCaptionItemCell.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "tests/support/TouchDriver.h"

namespace tt_table_caption_item_cell_test {

using platform::Rect;
using platform::Ref;

class TTTableCaptionItemCellTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        sheet = platform::make<TTDefaultStyleSheet>();
        TTStyleSheet::setGlobalStyleSheet(sheet.get());
        table = platform::make<platform::TableView>();
        table->initWithFrame(Rect{{0, 0}, {320, 480}}, platform::TableViewStyle::Plain);
    }
    void TearDown() override {
        TTStyleSheet::setGlobalStyleSheet(nullptr);
        UITest::TearDown();
    }
    // Builds a cell 320 wide at the given height and forces layout, so frames are final when the
    // caller reads them; the object is set before the frame and the layout pass.
    template <class Cell> static Ref<Cell> cell(platform::Object* object, float height) {
        auto made = platform::make<Cell>();
        made->initWithStyle(platform::TableViewCellStyle::Default, "cell");
        made->setObject(object);
        made->setFrame(Rect{{0, 0}, {320, height}});
        made->layoutIfNeeded();
        return made;
    }
    Ref<TTDefaultStyleSheet> sheet;
    Ref<platform::TableView> table;
};

TEST_F(TTTableCaptionItemCellTest, TheCaptionIsAKeyColumnBesideTheText) {
    auto item = TTTableCaptionItem::itemWithText("the value", "Key");
    Ref<platform::Font> small = sheet->tableSmallFont();
    // The value wraps at 320 minus 107: a 10-point left inset, a 75-point caption column, a
    // 12-point gap and a 10-point right inset. The row adds 10 above and 10 below, so a text 15
    // points high gives a 35-point row.
    float textHeight =
        platform::sizeWithFont("the value", small.get(), {320 - 107, platform::kTextUnlimited}).height;
    EXPECT_FLOAT_EQ(TTTableCaptionItemCell::tableView(table.get(), item.get()), textHeight + 20);

    auto shown = cell<TTTableCaptionItemCell>(item.get(), 44);
    EXPECT_EQ(shown->style(), platform::TableViewCellStyle::Value2);
    EXPECT_EQ(shown->captionLabel()->text(), "Key");
    EXPECT_EQ(shown->detailTextLabel()->text(), "the value");
    // The caption is one title-font line high inside its 75-point column, which starts 10 in and
    // 10 down.
    EXPECT_EQ(shown->captionLabel()->frame(),
              (Rect{{10, 10}, {75, sheet->tableTitleFont()->ttLineHeight()}}));
    Rect content = shown->contentView()->bounds();
    // The detail starts 12 points after the caption column and keeps 10 points of inset at the
    // right, top and bottom of the content view.
    EXPECT_EQ(shown->detailTextLabel()->frame(),
              (Rect{{97, 10}, {content.size.width - 107, content.size.height - 20}}));
    EXPECT_EQ(shown->captionLabel()->textAlignment(), platform::TextAlignmentRight);
}

TEST_F(TTTableCaptionItemCellTest, ASubtextRowStacksTheCaptionUnderTheText) {
    auto item = TTTableSubtextItem::itemWithText("Text", "a caption under it");
    float textHeight =
        platform::sizeWithFont("Text", sheet->tableFont().get(), {300, platform::kTextUnlimited}).height;
    float captionHeight =
        platform::sizeWithFont("a caption under it", sheet->font().get(), {300, platform::kTextUnlimited})
            .height;
    // The text in the table font and the caption in the regular font each wrap at 300 points (10
    // off either side of 320), plus 10 above and 10 below.
    EXPECT_FLOAT_EQ(TTTableSubtextItemCell::tableView(table.get(), item.get()),
                    20 + textHeight + captionHeight);

    auto shown = cell<TTTableSubtextItemCell>(item.get(), 80);
    platform::Label* text = shown->detailTextLabel();
    EXPECT_EQ(text->frame().origin, (platform::Point{10, 10}));
    EXPECT_EQ(shown->captionLabel()->frame().origin,
              (platform::Point{10, platform::rectMaxY(text->frame())}));

    // Without a caption the text is centred vertically, its left twice its top.
    auto lone = cell<TTTableSubtextItemCell>(TTTableSubtextItem::itemWithText("Text", "").get(), 80);
    EXPECT_FLOAT_EQ(lone->detailTextLabel()->frame().origin.x, 2 * lone->detailTextLabel()->frame().origin.y);
}

TEST_F(TTTableCaptionItemCellTest, ARightCaptionRowIsADefaultRow) {
    auto item = TTTableRightCaptionItem::itemWithText("Text", "Key");
    // A right-caption row takes the standard 44-point height whatever its text.
    EXPECT_FLOAT_EQ(TTTableRightCaptionItemCell::tableView(table.get(), item.get()), 44);
    auto shown = cell<TTTableRightCaptionItemCell>(item.get(), 44);
    EXPECT_EQ(shown->captionLabel()->text(), "Key");
    EXPECT_EQ(shown->detailTextLabel()->text(), "Text");
}

} // namespace tt_table_caption_item_cell_test
