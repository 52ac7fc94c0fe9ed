/*
 * Tests the subtitle cell and the more-button cell. Heights come from the static tableView
 * functions and are checked against line heights from the default sheet, which SetUp installs
 * globally before any cell is made. A row without a subtitle is one table-font line plus 20, and a
 * subtitle adds one regular-font line. The more-button test checks the 66-point height, that a
 * spinner is made and animated for a loading item but not made for an idle one, and that it stops
 * when animating is turned off.
 */
#include "uitoolkit/ui/TTTableSubtitleItemCell.h"

#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "tests/support/TouchDriver.h"

namespace tt_table_subtitle_item_cell_test {

using platform::Rect;
using platform::Ref;

class TTTableSubtitleItemCellTest : public test::UITest {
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

TEST_F(TTTableSubtitleItemCellTest, ASubtitleRowWithoutSubtitleIsOneLineAndTheTextFillsIt) {
    auto table = platform::make<platform::TableView>();
    table->initWithFrame(Rect{{0, 0}, {320, 480}}, platform::TableViewStyle::Plain);
    float line = sheet->tableFont()->ttLineHeight();
    auto bare = TTTableSubtitleItem::itemWithText("Text", "");
    auto full = TTTableSubtitleItem::itemWithText("Text", "Sub");
    // 10 points above and 10 below one table-font line.
    EXPECT_FLOAT_EQ(TTTableSubtitleItemCell::tableView(table.get(), bare.get()), line + 20);
    EXPECT_FLOAT_EQ(TTTableSubtitleItemCell::tableView(table.get(), full.get()),
                    line + 20 + sheet->font()->ttLineHeight());

    auto shown = cell<TTTableSubtitleItemCell>(bare.get(), line + 20);
    Rect content = shown->contentView()->bounds();
    // With no subtitle the text fills the full height and starts 6 in. It leaves room on the right
    // equal to the content height plus 6, so content 320 by 40 gives a width of 274.
    EXPECT_EQ(shown->textLabel()->frame(),
              (Rect{{6, 0}, {content.size.width - (content.size.height + 6), content.size.height}}));
    EXPECT_EQ(shown->subtitleLabel()->frame(), Rect{});

    auto both = cell<TTTableSubtitleItemCell>(full.get(), 64);
    // With a subtitle the text moves to a 10-point left inset, and the subtitle starts where the
    // text ends.
    EXPECT_FLOAT_EQ(both->textLabel()->frame().origin.x, 10);
    EXPECT_FLOAT_EQ(both->subtitleLabel()->frame().origin.y, platform::rectMaxY(both->textLabel()->frame()));
}

TEST_F(TTTableSubtitleItemCellTest, AMoreButtonRowIsAtLeast66AndSpinsWhileItsItemLoads) {
    auto table = platform::make<platform::TableView>();
    table->initWithFrame(Rect{{0, 0}, {320, 480}}, platform::TableViewStyle::Plain);
    auto more = TTTableMoreButton::itemWithText("More", "12 of 40");
    // The row is expected at exactly 66 for this short text and subtitle.
    EXPECT_FLOAT_EQ(TTTableMoreButtonCell::tableView(table.get(), more.get()), 66);

    more->setIsLoading(true);
    auto shown = cell<TTTableMoreButtonCell>(more.get(), 66);
    ASSERT_TRUE(shown->animating());
    platform::ActivityIndicatorView* spinner = shown->activityIndicatorView();
    EXPECT_TRUE(spinner->isAnimating());
    // The spinner ends 6 points left of where the text starts at 40.
    EXPECT_FLOAT_EQ(platform::rectMaxX(spinner->frame()), 40 - 6);
    EXPECT_FLOAT_EQ(shown->textLabel()->frame().origin.x, 40);
    shown->setAnimating(false);
    // Turning animating off stops the spinner fetched above.
    EXPECT_FALSE(spinner->isAnimating());

    // An idle row never makes an indicator.
    auto idle = cell<TTTableMoreButtonCell>(TTTableMoreButton::itemWithText("More", "").get(), 66);
    // Checks every content subview, so an indicator anywhere in the content view fails the test.
    for (const Ref<platform::View>& view : idle->contentView()->subviews())
        EXPECT_FALSE(dynamic_cast<platform::ActivityIndicatorView*>(view.get()));
}

} // namespace tt_table_subtitle_item_cell_test
