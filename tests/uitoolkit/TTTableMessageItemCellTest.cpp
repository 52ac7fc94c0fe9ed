/*
 * Tests how the message cell lays out its title, timestamp, caption, text and picture, and what
 * reuse clears. Cells are built through the fixture helper at a fixed 90-point height after SetUp
 * installs the default sheet globally, so the expected sizes come from that sheet's fonts. A
 * timestamp takes room from the title, an empty title or caption gets a zero frame, and a picture
 * shifts the text to the right.
 */
#include "uitoolkit/ui/TTTableMessageItemCell.h"

#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "tests/support/TouchDriver.h"

namespace tt_table_message_item_cell_test {

using platform::Rect;
using platform::Ref;

class TTTableMessageItemCellTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        sheet = platform::make<TTDefaultStyleSheet>();
        TTStyleSheet::setGlobalStyleSheet(sheet.get());
    }
    void TearDown() override {
        TTStyleSheet::setGlobalStyleSheet(nullptr);
        UITest::TearDown();
    }
    template <class Cell> static Ref<Cell> cell(platform::Object* object, float height) {
        auto made = platform::make<Cell>();
        made->initWithStyle(platform::TableViewCellStyle::Default, "cell");
        made->setObject(object);
        made->setFrame(Rect{{0, 0}, {320, height}});
        made->layoutIfNeeded();
        return made;
    }
    Ref<TTDefaultStyleSheet> sheet;
};

TEST_F(TTTableMessageItemCellTest, ATimestampNarrowsTheTitleByItsWidthAndTwoMargins) {
    auto plain = cell<TTTableMessageItemCell>(
        TTTableMessageItem::itemWithTitle("Title", "Caption", "Text", std::nullopt).get(), 90);
    float contentWidth = plain->contentView()->bounds().size.width;
    EXPECT_EQ(plain->titleLabel()->frame(),
              (Rect{{10, 6}, {contentWidth - 10, sheet->tableFont()->ttLineHeight()}}));
    // No date means a zero frame for the timestamp.
    EXPECT_EQ(plain->timestampLabel()->frame(), Rect{});

    auto stamped = cell<TTTableMessageItemCell>(
        TTTableMessageItem::itemWithTitle("Title", "Caption", "Text", platform::Date{0}).get(), 90);
    platform::Label* stamp = stamped->timestampLabel();
    EXPECT_FALSE(stamp->text().empty());
    EXPECT_FLOAT_EQ(stamped->titleLabel()->frame().size.width,
                    contentWidth - 10 - (stamp->frame().size.width + 12));
    // The stamp ends 6 points short of the right edge and shares the title's top.
    EXPECT_FLOAT_EQ(platform::rectMaxX(stamp->frame()), contentWidth - 6);
    EXPECT_FLOAT_EQ(stamp->frame().origin.y, stamped->titleLabel()->frame().origin.y);
}

TEST_F(TTTableMessageItemCellTest, ThePictureMovesTheTextsRightAndEmptyTextsTakeNoRoom) {
    auto shown = cell<TTTableMessageItemCell>(
        TTTableMessageItem::itemWithTitle("", "", "Text", std::nullopt, "http://h/p.png", "").get(), 90);
    // The picture is 34 points square at (6, 6); the text then starts at 46, which is the
    // picture's end at 40 plus a 6-point gap.
    EXPECT_EQ(shown->imageView2()->frame(), (Rect{{6, 6}, {34, 34}}));
    EXPECT_EQ(shown->captionLabel()->frame(), Rect{});
    EXPECT_EQ(
        shown->detailTextLabel()->frame(),
        (Rect{{46, 6}, {shown->contentView()->bounds().size.width - 46, 2 * sheet->font()->ttLineHeight()}}));
    // The row height is a fixed 90 and needs neither a table nor an item.
    EXPECT_FLOAT_EQ(TTTableMessageItemCell::tableView(nullptr, nullptr), 90);
}

TEST_F(TTTableMessageItemCellTest, AReusedMessageCellClearsTitleAndTimestamp) {
    auto shown = cell<TTTableMessageItemCell>(
        TTTableMessageItem::itemWithTitle("Title", "", "", platform::Date{0}).get(), 90);
    // Reuse clears the object and the text of both the title and the timestamp.
    shown->prepareForReuse();
    EXPECT_EQ(shown->object(), nullptr);
    EXPECT_TRUE(shown->titleLabel()->text().empty());
    EXPECT_TRUE(shown->timestampLabel()->text().empty());
}

} // namespace tt_table_message_item_cell_test
