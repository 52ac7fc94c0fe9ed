/*
 * Tests a sectioned TableView fed by the Sections data source. It covers header views and heights,
 * the section index along the right edge, and scrolling to a section when an index title is
 * touched. It also covers the table header view, grouped margins, the search glass in the index,
 * and clearing a delete confirmation on reuse. show builds a fresh window and table in the chosen
 * style and lays it out, and indexTitlePoint works out where a title sits so taps land on it.
 */
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace table_view_sections_test {

using namespace platform;
using fixtures::pixelAt;

// Titled sections of plain rows, with the section index the test asks for.
struct Sections : Object, TableViewDataSource {
    int numberOfSectionsInTableView(TableView*) override { return static_cast<int>(titles.size()); }
    int tableViewNumberOfRowsInSection(TableView*, int) override { return rowsPerSection; }
    // Reuses a cell queued under "Row" when the table has one, else makes one; each row's text is
    // its section title followed by its row number, such as B3.
    Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView* table, IndexPath path) override {
        Ref<TableViewCell> cell = table->dequeueReusableCellWithIdentifier("Row");
        if (!cell) {
            cell = make<TableViewCell>();
            cell->initWithStyle(TableViewCellStyle::Default, "Row");
        }
        cell->textLabel()->setText(titles[path.section] + std::to_string(path.row));
        return cell;
    }
    std::optional<std::string> tableViewTitleForHeaderInSection(TableView*, int section) override {
        // An empty title gives no header for that section.
        if (titles[section].empty()) return std::nullopt;
        return titles[section];
    }
    std::vector<std::string> sectionIndexTitlesForTableView(TableView*) override { return index; }
    int tableViewSectionForSectionIndexTitle(TableView*, const std::string& title, int at) override {
        asked.push_back(title);
        // Logs every title asked about. With answer below -1 it returns the touched position at,
        // otherwise the fixed answer, so tests can return sections the table lacks.
        return answer < -1 ? at : answer;
    }

    std::vector<std::string> titles{"A", "B", "C"};
    std::vector<std::string> index{"A", "B", "C"};
    int rowsPerSection = 8;
    int answer = -2; // below -1: the touched index itself
    std::vector<std::string> asked;
};

class TableViewSectionsTest : public test::UITest {
protected:
    void show(TableViewStyle style = TableViewStyle::Plain) {
        window = makeView<Window>(makeRect(0, 0, 320, 480));
        table = make<TableView>();
        // The table starts 20 points down the window, so a table y plus 20 gives the screen y.
        table->initWithFrame(makeRect(0, 20, 320, 440), style);
        table->setDataSource(source.get());
        window->addSubview(table.get());
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    // The screen point of the index title at `i`.
    Point indexTitlePoint(int i) {
        TableViewIndex* index = table->indexView();
        // Each title gets kLineHeight unless the index is too short to fit them all, in which case
        // they share its height equally.
        float line = std::min(TableViewIndex::kLineHeight,
                              index->bounds().size.height / static_cast<float>(index->titles().size()));
        // The block of titles is centred vertically, and title i is tapped at the middle of its
        // line, halfway across the index width at the right edge.
        float top = (index->bounds().size.height - line * static_cast<float>(index->titles().size())) / 2;
        return Point{320 - TableViewIndex::kWidth / 2, 20 + top + line * (static_cast<float>(i) + 0.5f)};
    }
    Ref<Sections> source = make<Sections>();
    Ref<Window> window;
    Ref<TableView> table;
};

TEST_F(TableViewSectionsTest, TitledSectionsShowHeadersAndTouchingAnIndexTitleShowsItsSection) {
    show();
    ASSERT_NE(table->indexView(), nullptr);
    EXPECT_EQ(table->indexView()->titles(), (std::vector<std::string>{"A", "B", "C"}));
    for (int s = 0; s < 3; ++s) {
        ASSERT_NE(table->headerViewForSection(s), nullptr) << s;
        EXPECT_EQ(table->rectForHeaderInSection(s).size.height, TableView::kSectionHeaderHeight);
    }
    // Each section: a 22-point header, then its 8 rows.
    const float section = 22 + 8 * 44;
    // Section 1 begins after section 0's header and 8 rows: 22 + 8 * 44 = 374, and its first row
    // sits a further 22 below that.
    EXPECT_EQ(table->rectForHeaderInSection(1).origin.y, section);
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{1, 0}).origin.y, section + 22);
    EXPECT_EQ(table->contentSize().height, 3 * section);

    // Tapping title B asks the source once and scrolls so that section 1's header is at the top.
    touches.tap(indexTitlePoint(1));
    EXPECT_EQ(source->asked, (std::vector<std::string>{"B"}));
    EXPECT_EQ(table->contentOffset().y, section);
    EXPECT_NE(table->cellForRowAtIndexPath(IndexPath{1, 0}), nullptr);
    // The index stays along the right edge of what is in sight.
    EXPECT_EQ(table->indexView()->frame().origin.y, section);
    EXPECT_EQ(table->indexView()->frame().origin.x, 320 - TableViewIndex::kWidth);

    Ref<Image> image = Renderer::renderView(window.get());
    fixtures::saveRender(image.get(), "table-sections");
    // Section B's header fills the top row of the table; its rows below are white.
    EXPECT_TRUE(fixtures::near(pixelAt(image.get(), 150, 20 + 3), fixtures::Rgba8{143, 158, 173, 255}, 12));
    // At y 23, just under the table's top at 20, the header colour must match within 12. At y 45
    // the pixel lies inside row B0 and must be white.
    EXPECT_TRUE(fixtures::near(pixelAt(image.get(), 150, 20 + 22 + 3), fixtures::Rgba8{255, 255, 255, 255}));
}

TEST_F(TableViewSectionsTest, ASectionTheTableDoesNotHaveIsIgnored) {
    show();
    // -1, 3 and 99 name no section of the three, so each tap leaves the offset at 0.
    for (int answer : {-1, 3, 99}) {
        SCOPED_TRACE(answer);
        source->answer = answer;
        touches.tap(indexTitlePoint(2));
        EXPECT_EQ(table->contentOffset().y, 0);
    }
}

TEST_F(TableViewSectionsTest, UntitledSectionsAndNoIndexTitlesShowNeither) {
    source->titles = {"", "B"};
    source->index = {};
    show();
    EXPECT_EQ(table->indexView(), nullptr);
    EXPECT_EQ(table->headerViewForSection(0), nullptr);
    EXPECT_EQ(table->rectForHeaderInSection(0).size.height, 0);
    EXPECT_NE(table->headerViewForSection(1), nullptr);
    // Section 0 has no header height, so section 1's first row follows 8 rows and section 1's
    // 22-point header: 352 + 22 = 374.
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{1, 0}).origin.y, 8 * 44 + 22);

    // Titles that appear on reload bring the index.
    source->index = {"B"};
    // Reloading builds the index once there are titles and adds it to the table.
    table->reloadData();
    ASSERT_NE(table->indexView(), nullptr);
    EXPECT_EQ(table->indexView()->superview(), table.get());
}

TEST_F(TableViewSectionsTest, TheTableHeaderViewComesBeforeTheFirstSection) {
    show();
    Ref<View> header = makeView<View>(makeRect(0, 0, 100, 60));
    table->setTableHeaderView(header.get());
    window->layoutIfNeeded();
    EXPECT_EQ(header->superview(), table.get());
    // The header keeps its 60-point height but is stretched to the table's 320-point width.
    EXPECT_EQ(header->frame(), makeRect(0, 0, 320, 60));
    EXPECT_EQ(table->rectForHeaderInSection(0).origin.y, 60);
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 0}).origin.y, 60 + 22);
    table->scrollToSection(1);
    // Scrolling to section 1 offsets past the 60-point header, section 0's 22-point header and its
    // 8 rows: 60 + 22 + 352 = 434.
    EXPECT_EQ(table->contentOffset().y, 60 + 22 + 8 * 44);

    // Removing it detaches the view and moves section 0 back to the top.
    table->setTableHeaderView(nullptr);
    EXPECT_EQ(header->superview(), nullptr);
    EXPECT_EQ(table->rectForHeaderInSection(0).origin.y, 0);
}

TEST_F(TableViewSectionsTest, GroupedCellsKeepTheCellMarginFromEachEdge) {
    show(TableViewStyle::Grouped);
    EXPECT_EQ(table->tableCellMargin(), 10);
    TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath{0, 0});
    ASSERT_NE(cell, nullptr);
    // Grouped cells are inset by the 10-point margin on both sides: 320 - 2 * 10 = 300.
    EXPECT_EQ(cell->frame().origin.x, 10);
    EXPECT_EQ(cell->frame().size.width, 300);

    // show rebuilds both window and table, so the plain style is checked on a fresh table.
    show(TableViewStyle::Plain);
    EXPECT_EQ(table->tableCellMargin(), 0);
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 0})->frame().size.width, 320);
}

TEST_F(TableViewSectionsTest, TheSearchTitleDrawsAGlassInTheIndex) {
    // The search title at position 0 is expected to be drawn as a glass rather than as text.
    source->index = {kTableViewIndexSearch, "A", "B", "C"};
    show();
    Ref<Image> image = Renderer::renderView(window.get());
    fixtures::saveRender(image.get(), "table-index-search");
    Point glass = indexTitlePoint(0);
    // Some pixel of the glass's ring is dark.
    bool dark = false;
    // Scans a 9 by 9 pixel square around the title's centre, stopping at the first pixel whose red
    // is below 150.
    for (int dx = -4; dx <= 4 && !dark; ++dx)
        for (int dy = -4; dy <= 4 && !dark; ++dy)
            dark =
                pixelAt(image.get(), static_cast<int>(glass.x) + dx, static_cast<int>(glass.y) + dy).r < 150;
    EXPECT_TRUE(dark);
}

TEST_F(TableViewSectionsTest, AReusedCellNoLongerShowsItsDeleteConfirmation) {
    show();
    TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath{0, 0});
    ASSERT_NE(cell, nullptr);
    cell->setShowingDeleteConfirmation(true);
    EXPECT_TRUE(cell->showingDeleteConfirmation());
    // Holds the cell so it stays valid across the reload, whatever the table then does with it.
    Ref<TableViewCell> keep(cell);
    table->reloadData(); // the rows in sight take their cells back from the pool
    // After the reload the held cell's confirmation flag must be cleared.
    EXPECT_FALSE(keep->showingDeleteConfirmation());
}

} // namespace table_view_sections_test
