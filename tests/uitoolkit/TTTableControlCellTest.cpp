/*
 * Tests the cell that hosts a control beside a caption, and the flush-view cell. Three static
 * predicates sort a control by kind into fit-to-size, padded or intrinsic-size handling. The
 * static height function and the layout then apply that choice, so the layout tests depend on the
 * predicates matching the first test's table. The cell takes either a control item (caption plus
 * control) or a bare view as its object. Setting a new object, or reusing the cell, takes the old
 * control out of the content view.
 */
#include "uitoolkit/ui/TTTableControlCell.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/ui/TTTextEditor.h"

namespace tt_table_control_cell_test {

using platform::Rect;
using platform::Ref;

class TTTableControlCellTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        TTStyleSheet::setGlobalStyleSheet(platform::make<TTDefaultStyleSheet>().get());
        table = platform::make<platform::TableView>();
        table->initWithFrame(Rect{{0, 0}, {320, 480}}, platform::TableViewStyle::Plain);
    }
    void TearDown() override {
        TTStyleSheet::setGlobalStyleSheet(nullptr);
        UITest::TearDown();
    }
    template <class Cell> static Ref<Cell> cell(platform::Object* object, float height = 44) {
        auto made = platform::make<Cell>();
        made->initWithStyle(platform::TableViewCellStyle::Default, "cell");
        made->setObject(object);
        made->setFrame(Rect{{0, 0}, {320, height}});
        made->layoutIfNeeded();
        return made;
    }
    Ref<platform::TableView> table;
};

TEST_F(TTTableControlCellTest, TheKindOfControlDecidesItsSizing) {
    auto field = platform::makeView<platform::TextField>(Rect{});
    auto textView = platform::makeView<platform::TextView>(Rect{});
    auto editor = platform::makeView<TTTextEditor>(Rect{});
    auto toggle = platform::makeView<platform::Switch>(Rect{});
    auto plain = platform::makeView<platform::View>(Rect{});
    struct Case {
        platform::View* view;
        bool fit, padding, intrinsic;
    };
    // Expected flags per kind: a text field respects padding, a text view and the text editor size
    // to fit, a switch keeps its intrinsic size, and a plain view gets none of the three.
    const Case cases[] = {
        {field.get(), false, true, false},  {textView.get(), true, false, false},
        {editor.get(), true, false, false}, {toggle.get(), false, false, true},
        {plain.get(), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view->className());
        EXPECT_EQ(TTTableControlCell::shouldSizeControlToFit(c.view), c.fit);
        EXPECT_EQ(TTTableControlCell::shouldRespectControlPadding(c.view), c.padding);
        EXPECT_EQ(TTTableControlCell::shouldConsiderControlIntrinsicSize(c.view), c.intrinsic);
    }
}

TEST_F(TTTableControlCellTest, AZeroHighControlIsMeasuredByItsTextAndTheRowIsAtLeastDefault) {
    auto small = platform::makeView<platform::TextField>(Rect{});
    small->setFont(platform::Font::systemFontOfSize(17).get());
    auto large = platform::makeView<platform::TextField>(Rect{});
    large->setFont(platform::Font::systemFontOfSize(40).get());
    auto textView = platform::makeView<platform::TextView>(Rect{});
    textView->setFont(platform::Font::systemFontOfSize(17).get());
    auto tall = platform::makeView<platform::View>(Rect{{0, 0}, {50, 120}});

    float small17 = small->font()->ttLineHeight();
    // Guard: the 17-point line plus 12 must stay under 44, or the next check could not tell the
    // 44-point floor from the measured height.
    ASSERT_LT(small17 + 12, 44);
    EXPECT_FLOAT_EQ(TTTableControlCell::tableView(
                        table.get(), TTTableControlItem::itemWithCaption("c", small.get()).get()),
                    44);
    // The 40-point field has a zero-high frame, so the row is one line of its font plus 12, which
    // is taller than the floor.
    EXPECT_FLOAT_EQ(TTTableControlCell::tableView(table.get(), large.get()),
                    large->font()->ttLineHeight() + 12);
    // A text view is given five lines of its font's height rather than one.
    EXPECT_FLOAT_EQ(TTTableControlCell::tableView(table.get(), textView.get()), 5 * small17);
    // A view whose frame already has a height keeps it: 120 here, well above the floor.
    EXPECT_FLOAT_EQ(TTTableControlCell::tableView(table.get(), tall.get()), 120);
}

TEST_F(TTTableControlCellTest, TheControlSitsRightOfItsCaption) {
    auto field = platform::makeView<platform::TextField>(Rect{{0, 0}, {0, 30}});
    auto shown = cell<TTTableControlCell>(TTTableControlItem::itemWithCaption("Name", field.get()).get());
    float content = shown->contentView()->bounds().size.width;
    // The caption column is the text label's fitted width plus an 8-point gap.
    float captionWidth = shown->textLabel()->sizeThatFits({}).width + 8;
    EXPECT_EQ(field->superview(), shown->contentView());
    // The field starts 8 points in plus the caption column and reaches the right edge of the
    // content view. It is centred on its own 30-point height, rounded down: a 44-high content view
    // gives y = floor(22 - 15) = 7.
    EXPECT_EQ(field->frame(),
              (Rect{{8 + captionWidth, std::floor(shown->contentView()->bounds().size.height / 2 - 15)},
                    {content - 8 - captionWidth, 30}}));

    // A switch keeps its width at the right end; a plain view also loses the right padding.
    auto toggle = platform::makeView<platform::Switch>(Rect{});
    auto switched = cell<TTTableControlCell>(toggle.get());
    EXPECT_EQ(switched->object(), toggle.get());
    // The switch keeps its fixed size and ends 8 points before the right edge: its x is 8 plus
    // what remains after 16 points of margin and the switch's width.
    EXPECT_FLOAT_EQ(toggle->frame().origin.x, 8 + (content - 16 - platform::Switch::kSize.width));

    // A text view fills the row within 2 and 4 points.
    auto textView = platform::makeView<platform::TextView>(Rect{});
    auto filled = cell<TTTableControlCell>(textView.get(), 100);
    // With a 100-high content view the text view is 92 high, inset 4 at top and bottom, and 4
    // narrower than the content.
    EXPECT_EQ(textView->frame(),
              (Rect{{2, 4}, {content - 4, filled->contentView()->bounds().size.height - 8}}));
}

TEST_F(TTTableControlCellTest, ANewObjectTakesTheOldControlOut) {
    auto first = platform::makeView<platform::TextField>(Rect{{0, 0}, {10, 30}});
    auto second = platform::makeView<platform::TextField>(Rect{{0, 0}, {10, 30}});
    auto item = TTTableControlItem::itemWithCaption("Name", first.get());
    auto shown = cell<TTTableControlCell>(item.get());
    EXPECT_EQ(shown->object(), item.get());
    // Passing a bare control in place of an item clears the item and the caption, and detaches the
    // first field from the content view.
    shown->setObject(second.get());
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(shown->item(), nullptr);
    EXPECT_EQ(shown->control(), second.get());
    EXPECT_TRUE(shown->textLabel()->text().empty());
    // Reuse detaches the current control and drops the object.
    shown->prepareForReuse();
    EXPECT_EQ(second->superview(), nullptr);
    EXPECT_EQ(shown->object(), nullptr);
}

TEST_F(TTTableControlCellTest, AFlushViewFillsTheRow) {
    auto view = platform::makeView<platform::View>(Rect{{0, 0}, {5, 5}});
    auto item = TTTableViewItem::itemWithCaption("ignored", view.get());
    auto shown = cell<TTTableFlushViewCell>(item.get(), 60);
    EXPECT_EQ(shown->object(), item.get());
    // The flush view ignores its own 5-by-5 frame and fills the content bounds; the caption plays
    // no part in the layout.
    EXPECT_EQ(view->frame(), shown->contentView()->bounds());
    EXPECT_EQ(shown->selectionStyle(), platform::TableViewCellSelectionStyle::None);
    // The flush row's height stays at the 44-point default whatever the view's size.
    EXPECT_FLOAT_EQ(TTTableFlushViewCell::tableView(table.get(), item.get()), 44);
}

} // namespace tt_table_control_cell_test
