/*
 * Tests TTTableViewCell and its subclasses: how an item's URL and accessory URL, looked up in the
 * navigator's URL map, pick the accessory and the selection style; how setObject and
 * prepareForReuse act on a cell's object; and how registerCellClasses makes the cell classes known
 * by name to the class registry and to TTListDataSource. SetUp installs a default style sheet and
 * maps three URLs to one registered class, named "TTVCScreen": one to create it, one to share it
 * and one to present it modally. TearDown drops the global navigator, then the class, then the
 * sheet. The `cell` helper only initialises a cell, so each test sets the object itself.
 */
#include "uitoolkit/ui/TTTableViewCell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/TableViewCellClass.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/ui/TTListDataSource.h"
#include "uitoolkit/ui/TTNavigator.h"
#include "uitoolkit/ui/TTTableStyledTextItem.h"
#include "uitoolkit/ui/TTTableTextItemCell.h"
#include "uitoolkit/ui/TTURLMap.h"

namespace tt_table_view_cell_test {

using platform::ClassRegistry;
using platform::Ref;
using platform::TableViewCellAccessoryType;
using platform::TableViewCellSelectionStyle;

// Cell classes are process-wide: each test that defines them takes them out again.
void forgetCellClasses() {
    for (const char* name : {"TTTableViewCell", "TTTableLinkedItemCell", "TTTableTextItemCell",
                             "TTTableImageItemCell", "TTTableCaptionItemCell", "TTTableRightCaptionItemCell",
                             "TTTableSubtextItemCell", "TTTableSubtitleItemCell", "TTTableMoreButtonCell",
                             "TTTableMessageItemCell", "TTTableActivityItemCell", "TTTableControlCell",
                             "TTTableFlushViewCell", "TTStyledTextTableCell", "TTStyledTextTableItemCell"})
        ClassRegistry::shared().remove(name);
}

// An empty controller class that gives the URL map something to map to.
class Screen : public platform::ViewController {};

class TTTableViewCellTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        TTStyleSheet::setGlobalStyleSheet(platform::make<TTDefaultStyleSheet>().get());
        // The class is defined in the shared registry and removed again by name in TearDown.
        screen = ClassRegistry::shared().define<Screen>("TTVCScreen").get();
        TTURLMap* map = TTNavigator::navigator()->URLMap();
        // The same class is mapped in three modes, so the cases below can show how the mode of a
        // URL changes the accessory.
        map->fromToViewController("tt://create", screen);
        map->fromToSharedViewController("tt://share", screen);
        map->fromToModalViewController("tt://modal", screen);
    }
    void TearDown() override {
        // The navigator that holds this test's URL map is dropped before the class it points to is
        // removed.
        TTBaseNavigator::setGlobalNavigator(nullptr);
        ClassRegistry::shared().remove("TTVCScreen");
        TTStyleSheet::setGlobalStyleSheet(nullptr);
        UITest::TearDown();
    }
    // Defaults to TTTableLinkedItemCell, the class the URL cases exercise; no object or frame is
    // set.
    template <class Cell = TTTableLinkedItemCell> Ref<Cell> cell() {
        auto made = platform::make<Cell>();
        made->initWithStyle(platform::TableViewCellStyle::Default, "cell");
        return made;
    }
    platform::Class* screen = nullptr;
};

TEST_F(TTTableViewCellTest, TheItemsURLsChooseTheAccessoryAndTheSelection) {
    struct Case {
        const char* URL;
        const char* accessoryURL;
        TableViewCellAccessoryType accessory;
        TableViewCellSelectionStyle selection;
    };
    const auto blue = TableViewCellSelectionStyle::Blue;
    // An accessory URL gives the detail button even when the URL is modal. Created and shared URLs
    // get the disclosure indicator. A modal URL, or one missing from the map, gets no accessory
    // but keeps blue selection. With no URL there is neither an accessory nor a selection style,
    // even when an accessory URL is set.
    const Case cases[] = {
        {"tt://modal", "tt://more", TableViewCellAccessoryType::DetailDisclosureButton, blue},
        {"tt://create", "", TableViewCellAccessoryType::DisclosureIndicator, blue},
        {"tt://share", "", TableViewCellAccessoryType::DisclosureIndicator, blue},
        {"tt://modal", "", TableViewCellAccessoryType::None, blue},
        {"http://elsewhere/", "", TableViewCellAccessoryType::None, blue},
        {"", "tt://more", TableViewCellAccessoryType::None, TableViewCellSelectionStyle::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.URL) + " " + c.accessoryURL);
        auto shown = cell();
        shown->setObject(TTTableTextItem::itemWithText("row", c.URL, c.accessoryURL).get());
        EXPECT_EQ(shown->accessoryType(), c.accessory);
        EXPECT_EQ(shown->selectionStyle(), c.selection);
    }
}

TEST_F(TTTableViewCellTest, AReusedCellForgetsItsObjectAndTheSameObjectChangesNothing) {
    auto shown = cell<TTTableTextItemCell>();
    auto item = TTTableTextItem::itemWithText("first", "tt://create");
    shown->setObject(item.get());
    EXPECT_EQ(shown->object(), item.get());
    // A changed field shows only when the object changes.
    item->setText("changed");
    // The same pointer is passed again, so the cell does not refresh and the label keeps "first".
    shown->setObject(item.get());
    EXPECT_EQ(shown->textLabel()->text(), "first");
    // prepareForReuse clears the object and resets the accessory, so the next setObject with that
    // same item is taken as new and picks up "changed".
    shown->prepareForReuse();
    EXPECT_EQ(shown->object(), nullptr);
    EXPECT_EQ(shown->accessoryType(), TableViewCellAccessoryType::None);
    shown->setObject(item.get());
    EXPECT_EQ(shown->textLabel()->text(), "changed");
}

TEST_F(TTTableViewCellTest, CellClassesAreMadeByNameAndAnswerTheirRowHeights) {
    TTTableViewCell::registerCellClasses();
    // The second call checks that registering again leaves the lookups below working.
    TTTableViewCell::registerCellClasses();
    auto table = platform::make<platform::TableView>();
    table->initWithFrame(platform::Rect{{0, 0}, {320, 480}}, platform::TableViewStyle::Plain);
    auto item = TTTableTextItem::itemWithText("row");
    struct Case {
        const char* name;
        platform::Value object;
        float height;
    };
    // A plain string in the base cell is one 44-point row. The text item cell must answer the same
    // height as its static tableView. The message item cell answers a fixed 90 whatever the item.
    const Case cases[] = {
        {"TTTableViewCell", platform::Value("a text"), 44},
        {"TTTableTextItemCell", platform::Value(item),
         TTTableTextItemCell::tableView(table.get(), item.get())},
        {"TTTableMessageItemCell", platform::Value(item), 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Class* cls = ClassRegistry::shared().classNamed(c.name);
        ASSERT_TRUE(cls);
        // The height is asked of the class found by name, through the registry, not through the
        // C++ type.
        EXPECT_FLOAT_EQ(platform::rowHeightForObject(cls, table.get(), c.object), c.height);
        Ref<platform::TableViewCell> made =
            platform::makeCellOfClass(cls, platform::TableViewCellStyle::Default, c.name);
        auto* shown = dynamic_cast<TTTableViewCell*>(made.get());
        ASSERT_TRUE(shown);
        EXPECT_TRUE(cls->isInstance(shown));
        // setObject: is found by selector and invoked with the Value, the way code that only knows
        // the class name would fill a cell.
        const platform::Method* setObject = ClassRegistry::shared().methodFor(shown, "setObject:");
        ASSERT_TRUE(setObject);
        setObject->invoke(shown, {c.object});
        // The base cell is given a string rather than the item, so its object is not compared.
        if (cls != ClassRegistry::shared().classNamed("TTTableViewCell")) {
            EXPECT_EQ(shown->object(), item.get());
        }
    }
    // The image cell is registered as a subclass of the text cell, which matches
    // TTTableImageItemCell inheriting the text cell's layout.
    EXPECT_TRUE(ClassRegistry::shared()
                    .classNamed("TTTableImageItemCell")
                    ->isSubclassOfClass(ClassRegistry::shared().classNamed("TTTableTextItemCell")));
    forgetCellClasses();
}

// The data source picks the cell class from the row's object: a TTTableLink gets a
// TTTableTextItemCell, a styled-text item gets TTStyledTextTableItemCell, and a plain string gets
// a TTTableViewCell with a null object.
TEST_F(TTTableViewCellTest, ADataSourceMakesAndFillsTheRegisteredCells) {
    TTTableViewCell::registerCellClasses();
    auto table = platform::make<platform::TableView>();
    table->initWithFrame(platform::Rect{{0, 0}, {320, 480}}, platform::TableViewStyle::Plain);
    auto link = TTTableLink::itemWithText("a link", "tt://create");
    auto styled = TTTableStyledTextItem::itemWithText(TTStyledText::textFromXHTML("styled").get());
    auto source = platform::make<TTListDataSource>();
    source->initWithItems({platform::Value(link), platform::Value(styled), platform::Value("words")});
    struct Case {
        int row;
        const char* cellClass;
        platform::Object* object;
    };
    const Case cases[] = {
        {0, "TTTableTextItemCell", link.get()},
        {1, "TTStyledTextTableItemCell", styled.get()},
        {2, "TTTableViewCell", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cellClass);
        // Each row is asked for at {0, row}, since all three objects are in the one section made
        // from the item list.
        Ref<platform::TableViewCell> made = source->tableViewCellForRowAtIndexPath(table.get(), {0, c.row});
        auto* shown = dynamic_cast<TTTableViewCell*>(made.get());
        ASSERT_TRUE(shown);
        EXPECT_EQ(made->className(), c.cellClass);
        EXPECT_EQ(shown->object(), c.object);
    }
    forgetCellClasses();
}

} // namespace tt_table_view_cell_test
