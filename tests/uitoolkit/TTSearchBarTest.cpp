/*
 * Checks the search bar's defaults, its height floor, the frames of its box, field and cancel
 * button, how it leaves room for a table's section index, and that it paints a white box over its
 * own background. Each test gets a sandbox bundle holding the toolkit images from the asset
 * generator, emptied shared URL caches, a key window and a 320x44 bar inside it.
 */
#include "uitoolkit/ui/TTSearchBar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"
#include "tools/assetgen/images/ToolkitImages.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/ui/TTButton.h"
#include "uitoolkit/ui/TTViewAdditions.h"

namespace tt_search_bar_test {

using namespace platform;

// Two sections with a section index.
struct Indexed : Object, TableViewDataSource {
    // Two sections of three rows with the titles A and B make the table show an index view, which
    // the bar must leave room for when it is the table's header.
    int numberOfSectionsInTableView(TableView*) override { return 2; }
    int tableViewNumberOfRowsInSection(TableView*, int) override { return 3; }
    Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView*, IndexPath) override {
        Ref<TableViewCell> cell = make<TableViewCell>();
        cell->initWithStyle(TableViewCellStyle::Default, "c");
        return cell;
    }
    std::vector<std::string> sectionIndexTitlesForTableView(TableView*) override { return {"A", "B"}; }
};

class TTSearchBarTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Purged here and again in TearDown, so each test starts with empty shared caches and
        // loads the bar's images from this test's own bundle.
        TTURLCache::purgeSharedCaches();
        // The toolkit's own pictures, as the generator draws them into the bundle.
        assetgen::Output out(sandbox.bundle());
        // The bar's icon and other pictures are read from this bundle; the assertion stops the
        // test if the generator failed to write them.
        assetgen::writeToolkitImages(out);
        ASSERT_TRUE(out.ok());
        window = makeView<Window>(Screen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        bar = makeView<TTSearchBar>(makeRect(0, 0, 320, 44));
        window->addSubview(bar.get());
    }
    void TearDown() override {
        bar = nullptr;
        window = nullptr;
        TTURLCache::purgeSharedCaches();
        UITest::TearDown();
    }
    fixtures::TempSandbox sandbox;
    Ref<Window> window;
    Ref<TTSearchBar> bar;
};

TEST_F(TTSearchBarTest, StartsWithIconNoCancelAndAPlaceholder) {
    EXPECT_EQ(bar->placeholder(), "Search");
    EXPECT_TRUE(bar->showsSearchIcon());
    auto* icon = dynamic_cast<ImageView*>(bar->searchField()->leftView());
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->image(), nullptr);
    // The icon is 14 wide with 2 points added on each side, giving 18 by 15.
    EXPECT_EQ(icon->frame().size, makeSize(14 + 4, 15)) << "two points of room each side";
    EXPECT_TRUE(bar->searchField()->isLeftViewVisible());
    EXPECT_FALSE(bar->showsCancelButton());
    // The box is the first subview, so it lies beneath the field and the button.
    EXPECT_EQ(bar->subviews().front().get(), bar->boxView());
    EXPECT_EQ(bar->boxView()->style(), bar->textFieldStyle());
    bar->setShowsSearchIcon(false);
    EXPECT_EQ(bar->searchField()->leftView(), nullptr);
}

TEST_F(TTSearchBarTest, NeverMeasuresLessThan44High) {
    Ref<Font> small = Font::systemFontOfSize(10), big = Font::systemFontOfSize(40);
    bar->setFont(small.get());
    // A 10-point font still measures 44 high; a 40-point font measures its line height plus 20,
    // which is more than 44.
    EXPECT_EQ(bar->sizeThatFits(makeSize(200, 0)), makeSize(200, 44));
    bar->setFont(big.get());
    EXPECT_EQ(bar->sizeThatFits(makeSize(200, 0)).height, big->ttLineHeight() + 20);
}

TEST_F(TTSearchBarTest, LaysOutBoxFieldAndCancelButton) {
    float L = bar->font()->ttLineHeight();
    bar->layoutIfNeeded();
    // The box is inset 5 on each side of 320, giving 310, and is the line height plus 8 high,
    // centred on 22 and rounded down; for a line height of 18 that is y = floor(22 - 13) = 9.
    EXPECT_EQ(bar->boxView()->frame(), makeRect(5, std::floor(22 - (L + 8) / 2), 310, L + 8));
    // The field starts at 15 while the icon shows; with no icon and a cancel button it starts at
    // 19 instead.
    EXPECT_EQ(bar->searchField()->frame(), makeRect(15, 0, 300, 44));

    bar->setShowsCancelButton(true);
    bar->setShowsSearchIcon(false);
    bar->layoutIfNeeded();
    Ref<TTButton> cancel(bar->cancelButton());
    ASSERT_NE(cancel, nullptr);
    // cw is the button's width plus a 12-point gap, the amount the box and field lose to make room
    // for it.
    float cw = ::width(cancel.get()) + 12;
    EXPECT_EQ(::width(bar->boxView()), 310 - cw);
    EXPECT_EQ(bar->searchField()->frame(), makeRect(19, 0, 296 - cw, 44));
    // The button sits 12 points right of the box and 7 down, which centres its 30-point height in
    // the 44-point bar.
    EXPECT_EQ(cancel->frame().origin, makePoint(::right(bar->boxView()) + 12, 7));
    EXPECT_EQ(::height(cancel.get()), 30);

    // Pressing cancel ends editing, and hiding the button takes it out of the bar.
    ASSERT_TRUE(bar->becomeFirstResponder());
    cancel->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_FALSE(bar->editing());
    bar->setShowsCancelButton(false);
    EXPECT_EQ(cancel->superview(), nullptr);
}

// With the bar as a table header, it reads the width of the table's index view and narrows its
// field by that much.
TEST_F(TTSearchBarTest, LeavesRoomForATablesIndexExceptWhileEditing) {
    Ref<Indexed> source = make<Indexed>();
    Ref<TableView> table = makeView<TableView>(makeRect(0, 0, 320, 400));
    window->addSubview(table.get());
    table->setDataSource(source.get());
    table->setTableHeaderView(bar.get());
    table->reloadData();
    table->layoutIfNeeded();
    View* index = table->indexView();
    ASSERT_NE(index, nullptr);
    float iw = ::width(index);
    EXPECT_EQ(bar->indexViewWidth(), iw);
    bar->layoutIfNeeded();
    EXPECT_EQ(::width(bar->searchField()), 300 - iw);

    float indexLeft = ::left(index);
    // While editing, the index slides right by its width plus 4 and fades out, so the field gets
    // the full 300.
    ASSERT_TRUE(bar->becomeFirstResponder());
    EXPECT_EQ(::left(index), indexLeft + iw + 4);
    EXPECT_EQ(index->alpha(), 0);
    EXPECT_EQ(::width(bar->searchField()), 300);
    // Resigning brings the index back to 320 minus its width plus 4 and narrows the field again.
    bar->resignFirstResponder();
    EXPECT_EQ(::left(index), 320 - (iw + 4));
    EXPECT_EQ(index->alpha(), 1);
    EXPECT_EQ(::width(bar->searchField()), 300 - iw);
}

// Samples one pixel 20 points inside the box's right edge at the bar's mid-height, which must be
// white, and one at (2, 40) below the box, which must differ and be opaque.
TEST_F(TTSearchBarTest, DrawsTheBoxOverTheBar) {
    bar->setText("park");
    bar->layoutIfNeeded();
    Ref<Image> image = Renderer::renderView(bar.get());
    fixtures::saveRender(image.get(), "search_bar");
    Rect box = bar->boxView()->frame();
    fixtures::Rgba8 inBox = fixtures::pixelAt(image.get(), static_cast<int>(rectMaxX(box) - 20), 22);
    fixtures::Rgba8 outside = fixtures::pixelAt(image.get(), 2, 40);
    EXPECT_TRUE(fixtures::near(inBox, fixtures::Rgba8{255, 255, 255, 255})) << "the white box";
    EXPECT_FALSE(fixtures::near(outside, inBox, 20)) << "the bar's grey below it";
    EXPECT_EQ(outside.a, 255) << "the bar's style fills it";
}

} // namespace tt_search_bar_test
