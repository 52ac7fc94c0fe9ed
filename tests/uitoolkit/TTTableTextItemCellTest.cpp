/*
 * Tests the row heights that TTTableTextItemCell::tableView and TTTableImageItemCell::tableView
 * report, and the label and image frames, fonts, colours and alignment a cell takes once it has an
 * object and has been laid out. SetUp makes a fresh TTDefaultStyleSheet the global sheet, so the
 * fonts and colours read from `sheet` in the expectations are the ones the cells use. TearDown
 * clears that sheet and empties the shared URL cache. The `table` helper makes a 480-high table of
 * a chosen width and style. The `cell` helper gives a cell its object and frame and then lays it
 * out, so each frame checked is the one after layout.
 */
#include "uitoolkit/ui/TTTableTextItemCell.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/style/TTImageStyle.h"

namespace tt_table_text_item_cell_test {

using platform::Rect;
using platform::Ref;
using S = TTDefaultStyleSheet;

class TTTableTextItemCellTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        sheet = platform::make<TTDefaultStyleSheet>();
        TTStyleSheet::setGlobalStyleSheet(sheet.get());
    }
    void TearDown() override {
        TTStyleSheet::setGlobalStyleSheet(nullptr);
        // The shared URL cache is emptied so nothing cached during one test is seen by the next.
        TTURLCache::sharedCache()->removeAll(false);
        UITest::TearDown();
    }
    static Ref<platform::TableView> table(float width, platform::TableViewStyle style) {
        auto made = platform::make<platform::TableView>();
        made->initWithFrame(Rect{{0, 0}, {width, 480}}, style);
        return made;
    }
    // The frame is set before layoutIfNeeded, so the label and image frames the tests read come
    // from this size; the default is one 320x44 row.
    template <class Cell>
    static Ref<Cell> cell(platform::Object* object, Rect frame = Rect{{0, 0}, {320, 44}}) {
        auto made = platform::make<Cell>();
        made->initWithStyle(platform::TableViewCellStyle::Default, "cell");
        made->setObject(object);
        made->setFrame(frame);
        made->layoutIfNeeded();
        return made;
    }
    Ref<TTDefaultStyleSheet> sheet;
};

// 5000 lines measure far past the cap, so the height is the 2000-point limit plus the 20 points of
// padding (10 above and 10 below, as in TheTextFillsTheRowWithinThePadding), giving 2020.
TEST_F(TTTableTextItemCellTest, AVeryLongTextIsCutAt2000PointsPlusThePadding) {
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "line\n";
    auto item = TTTableTextItem::itemWithText(text);
    EXPECT_FLOAT_EQ(
        TTTableTextItemCell::tableView(table(320, platform::TableViewStyle::Plain).get(), item.get()), 2020);
}

// In a 320-wide plain table the text gets 320 - 20 = 300 points. A 320-wide grouped table gives
// 280, and a 340-wide grouped table gives 300 again, so its height matches the plain one.
TEST_F(TTTableTextItemCellTest, AGroupedTableMeasuresTheText20PointsNarrower) {
    // Words until the line is just wider than 280 points: one line in 300, two in 280.
    Ref<platform::Font> font = sheet->tableFont();
    const std::string words = "one two three four five six seven eight nine ten eleven twelve";
    std::string text;
    // Characters are added one at a time while the width stays at or below 282, so the loop stops
    // at the first prefix wider than 282 points, or after the whole string.
    for (size_t i = 0; i < words.size() && platform::sizeWithFont(text, font.get()).width <= 282; ++i)
        text += words[i];
    // The prefix must still fit in one 300-point line; being wider than 282 it wraps in 280, which
    // makes the grouped row taller.
    ASSERT_LT(platform::sizeWithFont(text, font.get()).width, 300);
    auto item = TTTableTextItem::itemWithText(text);
    float plain =
        TTTableTextItemCell::tableView(table(320, platform::TableViewStyle::Plain).get(), item.get());
    float wideGrouped =
        TTTableTextItemCell::tableView(table(340, platform::TableViewStyle::Grouped).get(), item.get());
    float grouped =
        TTTableTextItemCell::tableView(table(320, platform::TableViewStyle::Grouped).get(), item.get());
    // One line of tableFont plus the 20 points of vertical padding.
    EXPECT_FLOAT_EQ(plain, platform::sizeWithFont(text, font.get()).height + 20);
    EXPECT_FLOAT_EQ(wideGrouped, plain);
    EXPECT_GT(grouped, plain);
}

TEST_F(TTTableTextItemCellTest, TheItemsClassChoosesFontColourAndAlignment) {
    // Each case pairs an item class with the label font, colour and alignment it should get;
    // measuredInPlainFont marks the items whose heights are measured with sheet->font() rather
    // than tableFont().
    struct Case {
        Ref<TTTableTextItem> item;
        Ref<platform::Font> font;
        Ref<platform::Color> color;
        platform::TextAlignment alignment;
        bool measuredInPlainFont = false;
    };
    const Case cases[] = {
        {TTTableTextItem::itemWithText("t"), sheet->tableFont(), sheet->textColor(),
         platform::TextAlignmentLeft},
        {TTTableButton::itemWithText("t", "tt://x"), sheet->tableButtonFont(), sheet->linkTextColor(),
         platform::TextAlignmentCenter},
        {TTTableLink::itemWithText("t"), sheet->tableFont(), sheet->linkTextColor(),
         platform::TextAlignmentLeft},
        {TTTableSummaryItem::itemWithText("t"), sheet->tableSummaryFont(), sheet->tableSubTextColor(),
         platform::TextAlignmentCenter},
        {TTTableLongTextItem::itemWithText("t"), sheet->font(), sheet->textColor(),
         platform::TextAlignmentLeft, true},
        {TTTableGrayTextItem::itemWithText("t"), sheet->font(), sheet->tableSubTextColor(),
         platform::TextAlignmentLeft, true},
    };
    for (const Case& c : cases) {
        // Naming the item's class in the trace shows which case failed.
        SCOPED_TRACE(c.item->className());
        auto shown = cell<TTTableTextItemCell>(c.item.get());
        platform::Label* label = shown->textLabel();
        // Fonts are compared by point size and name, not as objects.
        EXPECT_EQ(label->font()->pointSize(), c.font->pointSize());
        EXPECT_EQ(label->font()->fontName(), c.font->fontName());
        EXPECT_TRUE(label->textColor()->isEqual(c.color.get()));
        EXPECT_EQ(label->textAlignment(), c.alignment);
        // textFontForItem is the font used when measuring, which can differ from the label's font:
        // the long-text and gray items are measured in the sheet's plain font, all the others in
        // tableFont.
        EXPECT_EQ(TTTableTextItemCell::textFontForItem(c.item.get())->pointSize(),
                  c.measuredInPlainFont ? sheet->font()->pointSize() : sheet->tableFont()->pointSize());
    }
    // A button row has no accessory even with a URL, but is highlighted when selected.
    auto button = cell<TTTableTextItemCell>(TTTableButton::itemWithText("t", "tt://x", "tt://y").get());
    // The button item here has both a URL and an accessory URL, yet it gets no accessory; its
    // selection is still Blue.
    EXPECT_EQ(button->accessoryType(), platform::TableViewCellAccessoryType::None);
    EXPECT_EQ(button->selectionStyle(), platform::TableViewCellSelectionStyle::Blue);
}

TEST_F(TTTableTextItemCellTest, TheTextFillsTheRowWithinThePadding) {
    auto shown = cell<TTTableTextItemCell>(TTTableTextItem::itemWithText("t").get(), Rect{{0, 0}, {320, 60}});
    // The expected frame is built from the content view's bounds, not from the cell's 320x60
    // frame.
    Rect content = shown->contentView()->bounds();
    EXPECT_EQ(shown->textLabel()->frame(),
              (Rect{{10, 10}, {content.size.width - 20, content.size.height - 20}}));
}

// Three heights: with an empty image URL the row is one line of tableSmallFont plus 20; with a URL
// but no style it is 50 + 20 = 70; with a style 80 points high it is 80 + 20 = 100.
TEST_F(TTTableTextItemCellTest, AnImageRowIsAsHighAsItsPicture) {
    auto plain = table(320, platform::TableViewStyle::Plain);
    Ref<platform::Font> small = sheet->tableSmallFont();
    float line = platform::sizeWithFont("t", small.get()).height;
    auto none = TTTableImageItem::itemWithText("t", "");
    auto loading = TTTableImageItem::itemWithText("t", "http://h/pic.png");
    auto styled = TTTableImageItem::itemWithText("t", "http://h/pic.png");
    // Only the style's 30x80 size plays a part in the expected height; its image URL is empty.
    styled->setImageStyle(TTImageStyle::styleWithImageURL("", nullptr, platform::ViewContentMode::ScaleToFill,
                                                          platform::Size{30, 80}, nullptr)
                              .get());
    EXPECT_FLOAT_EQ(TTTableImageItemCell::tableView(plain.get(), none.get()), line + 20);
    EXPECT_FLOAT_EQ(TTTableImageItemCell::tableView(plain.get(), loading.get()), 70);
    EXPECT_FLOAT_EQ(TTTableImageItemCell::tableView(plain.get(), styled.get()), 100);
}

TEST_F(TTTableTextItemCellTest, AnImageRowPutsThePictureLeftOrRightOfTheText) {
    auto left = cell<TTTableImageItemCell>(TTTableImageItem::itemWithText("t", "http://h/pic.png").get(),
                                           Rect{{0, 0}, {320, 70}});
    // A left image sits at the 10-point padding and is 50x50.
    EXPECT_EQ(left->imageView2()->frame(), (Rect{{10, 10}, {50, 50}}));
    // The text starts at 10 + 50 + 12 = 72, so there is a 12-point gap after the image.
    EXPECT_FLOAT_EQ(left->textLabel()->frame().origin.x, 72);
    float contentWidth = left->contentView()->bounds().size.width;
    // The width left over is contentWidth - 72 - 10 = contentWidth - 82, keeping the 10-point
    // right padding.
    EXPECT_FLOAT_EQ(left->textLabel()->frame().size.width, contentWidth - 82);

    // For a right image item the order flips: the text starts at the padding, the image begins 12
    // points past the text's right edge, and the text is centred.
    auto right = cell<TTTableImageItemCell>(
        TTTableRightImageItem::itemWithText("t", "http://h/pic.png").get(), Rect{{0, 0}, {320, 70}});
    EXPECT_FLOAT_EQ(right->textLabel()->frame().origin.x, 10);
    EXPECT_FLOAT_EQ(right->imageView2()->frame().origin.x,
                    platform::rectMaxX(right->textLabel()->frame()) + 12);
    EXPECT_EQ(right->textLabel()->textAlignment(), platform::TextAlignmentCenter);

    // With an empty image URL the image frame is the empty rect and the text keeps the plain
    // 10-point left padding.
    auto bare =
        cell<TTTableImageItemCell>(TTTableImageItem::itemWithText("t", "").get(), Rect{{0, 0}, {320, 70}});
    EXPECT_EQ(bare->imageView2()->frame(), Rect{});
    EXPECT_FLOAT_EQ(bare->textLabel()->frame().origin.x, 10);
}

} // namespace tt_table_text_item_cell_test
