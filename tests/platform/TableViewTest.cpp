/*
 * Exercises a table view end to end through a window: a Rows object serves as both data source and
 * delegate, and the fixture installs it on a 320 by 440 table placed 20 points down a 320 by 480
 * window. Each test then drags, taps, reloads or renders, and checks what the table reports back.
 * Rows holds the counts, heights and prefix that the data source answers from, so a test changes
 * those fields first and calls reloadData after. Rows also records how many cells it built and
 * which rows the delegate was told were selected, and the tests read these to see reuse and
 * selection.
 */
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/foundation/Exception.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace table_view_test {

using namespace platform;
using fixtures::pixelAt;

// Rows titled "Row <n>", each cell with a button; counts the cells it made.
struct Rows : Object, TableViewDataSource, TableViewDelegate {
    // An out-of-range section answers zero rows instead of indexing past counts.
    int tableViewNumberOfRowsInSection(TableView*, int section) override {
        return section < static_cast<int>(counts.size()) ? counts[section] : 0;
    }
    int numberOfSectionsInTableView(TableView*) override { return static_cast<int>(counts.size()); }
    // Asks the table for a cell to reuse before building one, so made counts only new cells; a new
    // cell gets a button with tag 7 in its content view, which AButtonsCellGivesItsRow finds by
    // that tag.
    Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView* table, IndexPath path) override {
        Ref<TableViewCell> cell = table->dequeueReusableCellWithIdentifier("Row");
        if (!cell) {
            cell = make<TableViewCell>();
            cell->initWithStyle(TableViewCellStyle::Subtitle, "Row");
            Ref<Button> button = Button::buttonWithType(ButtonType::RoundedRect);
            button->setFrame(makeRect(200, 7, 90, 30));
            button->setTitle("Retweet", ControlStateNormal);
            button->setTag(7);
            cell->contentView()->addSubview(button.get());
            ++made;
        }
        // Set on every call, reused or new, so a recycled cell never keeps the text of the row it
        // showed before.
        cell->textLabel()->setText(prefix + std::to_string(path.row));
        cell->detailTextLabel()->setText("section " + std::to_string(path.section));
        return cell;
    }
    // heights is keyed by row alone, so an entry applies to that row in every section; rows
    // without one fall back to the table's own rowHeight, 44 in these tests.
    float tableViewHeightForRowAtIndexPath(TableView* table, IndexPath path) override {
        auto it = heights.find(path.row);
        return it == heights.end() ? table->rowHeight() : it->second;
    }
    void tableViewDidSelectRowAtIndexPath(TableView*, IndexPath path) override { selected.push_back(path); }

    // One section of 100 rows by default; each element is one section's row count.
    std::vector<int> counts{100};
    std::map<int, float> heights;
    std::string prefix = "Row ";
    // Cells built rather than dequeued.
    int made = 0;
    std::vector<IndexPath> selected;
};

class TableViewTest : public test::UITest {
protected:
    // Layout runs once here so the first rows already have cells before each test body starts.
    void SetUp() override {
        UITest::SetUp();
        window = makeView<Window>(makeRect(0, 0, 320, 480));
        table = makeView<TableView>(makeRect(0, 20, 320, 440));
        table->setDataSource(rows.get());
        table->setDelegate(rows.get());
        window->addSubview(table.get());
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    // Returns "(none)" for a row with no cell, such as one scrolled out of sight.
    std::string textOf(IndexPath path) {
        TableViewCell* cell = table->cellForRowAtIndexPath(path);
        return cell ? cell->textLabel()->text() : "(none)";
    }
    Ref<Rows> rows = make<Rows>();
    Ref<Window> window;
    Ref<TableView> table;
};

TEST_F(TableViewTest, RowsInSightHaveCellsThatAreReusedWhileDragging) {
    // 100 rows of 44 points give 4400; the 440-point table shows exactly 10 rows, the last being
    // row 9.
    EXPECT_EQ(table->contentSize().height, 4400);
    EXPECT_EQ(table->visibleCells().size(), 10u);
    EXPECT_EQ(textOf({0, 9}), "Row 9");

    // Ten drags of 200 points up, each in small steps: the table ends near the bottom.
    for (int i = 0; i < 10; ++i) {
        // During each drag at most one cell more than the ten visible may exist, as when rows are
        // partly shown at top and bottom; every other row must come from reuse.
        touches.drag(Point{100, 400}, Point{100, 200}, 20);
        EXPECT_LE(rows->made, 11);
        EXPECT_LE(table->cellCount(), 11u);
    }
    EXPECT_FALSE(table->isDragging());
    // Ten drags of 200 would move 2000 points; the bound only demands more than 1900.
    EXPECT_GT(table->contentOffset().y, 1900);
    std::vector<IndexPath> shown = table->indexPathsForVisibleRows();
    ASSERT_FALSE(shown.empty());
    for (IndexPath p : shown)
        EXPECT_EQ(textOf(p), "Row " + std::to_string(p.row)) << "a reused cell shows its new row";
    // Row 0 is far above the visible area now, so it has no cell.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);

    // A drag far past the end stops at the last row.
    touches.drag(Point{100, 450}, Point{100, 30}, 4);
    touches.drag(Point{100, 450}, Point{100, 30}, 4);
    touches.drag(Point{100, 450}, Point{100, 30}, 4);
    touches.drag(Point{100, 450}, Point{100, 30}, 4);
    touches.drag(Point{100, 450}, Point{100, 30}, 4);
    // Five 420-point drags ask for far more than the 3960 available; the offset stops at content
    // height minus table height.
    EXPECT_EQ(table->contentOffset().y, 4400 - 440);
    EXPECT_EQ(textOf({0, 99}), "Row 99");
}

TEST_F(TableViewTest, ContentHeightSumsTheDelegatesHeights) {
    rows->counts = {3, 2};
    rows->heights = {{0, 100}, {1, 10.5f}};
    // Section 0 is 100 + 10.5 + 44 = 154.5 and section 1 is 100 + 10.5 = 110.5, 265 in all.
    table->reloadData();
    // Rows 0 and 1 of both sections have the delegate's heights; the rest the table's 44.
    EXPECT_FLOAT_EQ(table->contentSize().height, (100 + 10.5f + 44) + (100 + 10.5f));
    Rect second = table->rectForRowAtIndexPath({1, 1});
    // Section 1 begins at 154.5 directly after section 0, with no space between, and its row 1
    // follows its 100-point row 0, so the row starts at 254.5.
    EXPECT_FLOAT_EQ(second.origin.y, 154.5f + 100);
    EXPECT_FLOAT_EQ(second.size.height, 10.5f);
    // 259.5 lies 5 points into that row's 10.5-point span; 1000 lies past the 265-point content,
    // so no path comes back.
    EXPECT_EQ(table->indexPathForRowAtPoint(Point{10, 154.5f + 100 + 5}), (IndexPath{1, 1}));
    EXPECT_FALSE(table->indexPathForRowAtPoint(Point{10, 1000}));
}

TEST_F(TableViewTest, AButtonsCellGivesItsRow) {
    touches.drag(Point{100, 400}, Point{100, 180}, 10); // rows 5... in sight
    TableViewCell* cell = table->cellForRowAtIndexPath({0, 7});
    ASSERT_TRUE(cell);
    View* button = cell->viewWithTag(7);
    ASSERT_TRUE(button);
    // What a retweet button's action does: up the superviews to the first cell.
    View* up = button;
    // dynamic_cast stops at the first ancestor that is a cell; the button sits in the cell's
    // content view, so the walk passes that view first.
    while (up && !dynamic_cast<TableViewCell*>(up))
        up = up->superview();
    ASSERT_TRUE(up);
    EXPECT_EQ(table->indexPathForCell(static_cast<TableViewCell*>(up)), (IndexPath{0, 7}));
    Ref<TableViewCell> stranger = make<TableViewCell>();
    stranger->initWithStyle(TableViewCellStyle::Default, "");
    // A cell the data source never handed to the table has no index path.
    EXPECT_FALSE(table->indexPathForCell(stranger.get()));
}

TEST_F(TableViewTest, ReloadDataShowsNewRows) {
    rows->counts = {2};
    rows->prefix = "New ";
    table->reloadData();
    EXPECT_EQ(table->visibleCells().size(), 2u);
    EXPECT_EQ(textOf({0, 1}), "New 1");
    // Two rows of 44.
    EXPECT_EQ(table->contentSize().height, 88);

    // Scrolled far down, a shorter table brings its offset back.
    rows->counts = {100};
    table->reloadData();
    // Offset 3000 is valid while 100 rows give 4400 points; shrinking to 20 rows leaves only 880.
    table->setContentOffset(Point{0, 3000});
    rows->counts = {20};
    table->reloadData();
    // 880 - 440 = 440, the largest offset that still fills the table.
    EXPECT_EQ(table->contentOffset().y, 20 * 44 - 440);
    EXPECT_EQ(textOf({0, 19}), "New 19");
}

TEST_F(TableViewTest, ATapSelectsItsRowAndADragDoesNot) {
    // Window y 118 is table y 98, inside row 2's span of 88 to 132.
    touches.tap(Point{50, 20 + 44 * 2 + 10});
    ASSERT_EQ(rows->selected.size(), 1u);
    EXPECT_EQ(rows->selected[0], (IndexPath{0, 2}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    // A 50-point drag moves the table and must not count as a tap on a row.
    touches.drag(Point{50, 300}, Point{50, 250}, 5);
    EXPECT_EQ(rows->selected.size(), 1u);
    table->deselectRowAtIndexPath({0, 2});
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(TableViewTest, ReloadingFromInsideTheDataSourceAsserts) {
    struct Reloader : Rows {
        Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView* table, IndexPath path) override {
            // Reloading while the table is asking for a cell is refused by an assertion, which
            // reaches the caller of the outer reloadData as an AssertionFailure.
            table->reloadData();
            return Rows::tableViewCellForRowAtIndexPath(table, path);
        }
    };
    Ref<Reloader> reloader = make<Reloader>();
    table->setDataSource(reloader.get());
    EXPECT_THROW(table->reloadData(), AssertionFailure);
    // The table must still work after the thrown failure: restoring the plain source gives the
    // full ten visible cells.
    table->setDataSource(rows.get());
    table->reloadData();
    EXPECT_EQ(table->visibleCells().size(), 10u);
}

TEST_F(TableViewTest, RowChangesAreRecordedAndBatchedAndCheckedAgainstTheTable) {
    rows->counts = {3};
    table->reloadData();
    rows->counts = {4};
    table->beginUpdates();
    table->insertRowsAtIndexPaths({IndexPath{0, 3}}, TableViewRowAnimation::Top);
    // Inside the batch the table keeps the old count of 3 although the source already answers 4;
    // it asks again only at endUpdates.
    EXPECT_EQ(table->numberOfRowsInSection(0), 3) << "asked again at the end of the batch";
    table->reloadRowsAtIndexPaths({IndexPath{0, 0}}, TableViewRowAnimation::Fade);
    table->endUpdates();
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    // Both changes are kept in the order made, each with its kind, animation and rows.
    ASSERT_EQ(table->updates().size(), 2u);
    EXPECT_EQ(table->updates()[0].kind, TableViewUpdate::Kind::InsertRows);
    EXPECT_EQ(table->updates()[0].animation, TableViewRowAnimation::Top);
    EXPECT_EQ(table->updates()[1].rows, (std::vector<IndexPath>{IndexPath{0, 0}}));

    // Rows 0 to 3 exist, so row 4 cannot be deleted; section 1 does not exist; row 6 is past the
    // last insertable position, 4.
    EXPECT_THROW(table->deleteRowsAtIndexPaths({IndexPath{0, 4}}, TableViewRowAnimation::Left),
                 AssertionFailure);
    EXPECT_THROW(table->reloadSections({1}, TableViewRowAnimation::Left), AssertionFailure);
    EXPECT_THROW(table->insertRowsAtIndexPaths({IndexPath{0, 6}}, TableViewRowAnimation::Top),
                 AssertionFailure);
    EXPECT_EQ(table->updates().size(), 2u) << "refused changes are not recorded";
}

TEST_F(TableViewTest, ADetailButtonTapGoesToTheDelegateWithoutSelecting) {
    struct Accessory : Rows {
        Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView* table, IndexPath path) override {
            Ref<TableViewCell> cell = Rows::tableViewCellForRowAtIndexPath(table, path);
            // Every cell gets a detail disclosure button as its accessory.
            cell->setAccessoryType(TableViewCellAccessoryType::DetailDisclosureButton);
            return cell;
        }
        void tableViewAccessoryButtonTappedForRowWithIndexPath(TableView*, IndexPath path) override {
            tapped.push_back(path);
        }
        std::vector<IndexPath> tapped;
    };
    auto accessory = make<Accessory>();
    table->setDataSource(accessory.get());
    table->setDelegate(accessory.get());
    window->layoutIfNeeded();
    // x 300 is near the right edge where the accessory sits; window y 84 is table y 64, inside row
    // 1's span of 44 to 88.
    touches.tap(Point{300, 20 + 44 + 20});
    EXPECT_EQ(accessory->tapped, (std::vector<IndexPath>{IndexPath{0, 1}}));
    // An accessory tap goes only to its own delegate method, not to selection.
    EXPECT_TRUE(accessory->selected.empty());
    // The same row tapped away from the accessory is selected normally.
    touches.tap(Point{100, 20 + 44 + 20});
    EXPECT_EQ(accessory->selected, (std::vector<IndexPath>{IndexPath{0, 1}}));
}

TEST_F(TableViewTest, ATableInANavigationControllerDraws) {
    struct Feed : ViewController {
        void loadView() override {
            // 416 points tall; the navigation controller places this view below its bar.
            Ref<TableView> table = makeView<TableView>(makeRect(0, 0, 320, 416));
            setView(table.get());
        }
    };
    Screen::mainScreen()->setBounds(makeRect(0, 0, 320, 480));
    Ref<Window> screenWindow = makeView<Window>(Screen::mainScreen()->bounds());
    screenWindow->makeKeyAndVisible();
    Ref<Feed> feed = make<Feed>();
    feed->setTitle("Twitter");
    Ref<NavigationController> nav = make<NavigationController>();
    nav->initWithRootViewController(feed.get());
    // view() builds the view through loadView, which always sets a TableView, so the static_cast
    // holds.
    auto* feedTable = static_cast<TableView*>(feed->view());
    feedTable->setDataSource(rows.get());
    feedTable->setDelegate(rows.get());
    screenWindow->setRootViewController(nav.get());
    feed->navigationItem()->setRightBarButtonItem(
        BarButtonItem::itemWithTitle("Logout", BarButtonItemStyle::Bordered).get());
    // Selected before rendering so the image shows the highlight.
    feedTable->selectRowAtIndexPath({0, 1});
    Ref<Image> image = Renderer::renderView(nav->view());
    ASSERT_TRUE(image);
    fixtures::saveRender(image.get(), "navigation-table");
    // Bar, then white rows with grey separators; the selected row is blue.
    int separatorY = static_cast<int>(NavigationBar::kHeight + 44 - 1);
    fixtures::Rgba8 separator = pixelAt(image.get(), 5, separatorY);
    EXPECT_LT(separator.r, 240);
    // Five pixels above the separator is inside row 0's white body.
    EXPECT_TRUE(fixtures::near(pixelAt(image.get(), 5, separatorY - 5), fixtures::Rgba8{255, 255, 255, 255}));
    // 22 pixels below the separator is about the middle of row 1, the selected row.
    fixtures::Rgba8 selected = pixelAt(image.get(), 5, separatorY + 22);
    EXPECT_GT(selected.b, 200);
    EXPECT_LT(selected.r, 60);
}

TEST_F(TableViewTest, SeparatorsTakeTheTablesColour) {
    table->setSeparatorColor(Color::colorWithRed(1, 0, 0, 1).get());
    window->layoutIfNeeded();
    // The bottom pixel row of row 0, where its separator is drawn.
    float y = rectMaxY(table->rectForRowAtIndexPath({0, 0})) - 1;
    Ref<Image> image = Renderer::renderView(table.get());
    EXPECT_TRUE(
        fixtures::near(pixelAt(image.get(), 5, static_cast<int>(y)), fixtures::Rgba8{255, 0, 0, 255}));
    // nullptr restores the default separator; equal red and blue channels mark a grey pixel rather
    // than a coloured one.
    table->setSeparatorColor(nullptr);
    image = Renderer::renderView(table.get());
    fixtures::Rgba8 grey = pixelAt(image.get(), 5, static_cast<int>(y));
    EXPECT_EQ(grey.r, grey.b) << "back to the default grey";
}

} // namespace table_view_test
