/*
 * Checks the search text field: its defaults in automatic and manual mode, that it shows nothing
 * without a data source, when searches run, and that keystrokes made within one turn of the loop
 * collapse into a single search. Further tests cover where the results table and its shadow go and
 * what showing them again leaves alone, which rows report a choice, the dark screen's fade, the
 * Done button the field lends to the navigator's visible screen, and that a field destroyed with a
 * search pending fires nothing. The fixture puts a 30-high field 20 points down inside a content
 * view that fills the window.
 */
#include "uitoolkit/ui/TTSearchTextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/ui/TTListDataSource.h"
#include "uitoolkit/ui/TTNavigator.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTSearchTextFieldInternal.h"
#include "uitoolkit/ui/TTTableTextItem.h"
#include "uitoolkit/ui/TTView.h"
#include "uitoolkit/ui/TTViewController.h"
#include "uitoolkit/ui/TTViewAdditions.h"

namespace tt_search_text_field_test {

using namespace platform;

using Log = std::vector<std::string>;

// Filters a fixed list by prefix and logs every search.
struct Source : TTListDataSource {
    // Every search text is logged, so tests can count searches and see the text they used.
    Log searches;
    std::vector<Ref<TTTableTextItem>> all;
    void search(const std::string& text) override {
        searches.push_back(text);
        // The items are cleared first, so empty text leaves no results; otherwise rfind(text, 0)
        // == 0 keeps the items that start with the text, so "ap" keeps apple and apricot.
        items().clear();
        if (!text.empty())
            for (auto& item : all)
                if (item->text().rfind(text, 0) == 0) items().push_back(Value(item.get()));
        // Tells the field that the results changed.
        didChange();
    }
};

// Records the text of each chosen item, or "?" when the chosen object is not a text item.
struct Client : Object, TextFieldDelegate, TTSearchTextFieldDelegate {
    Log chosen;
    void textFieldDidSelectObject(TTSearchTextField*, const Value& object) override {
        auto* item = dynamic_cast<TTTableTextItem*>(object.object().get());
        chosen.push_back(item ? item->text() : "?");
    }
};

class TTSearchTextFieldTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        window = makeView<Window>(Screen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        content = makeView(window->bounds());
        window->addSubview(content.get());
        field = makeView<TTSearchTextField>(makeRect(0, 20, 320, 30));
        content->addSubview(field.get());
        source = make<Source>();
        // apricot is the only item without a URL, which is why tapping its row reports nothing in
        // the row test.
        source->all = {TTTableTextItem::itemWithText("apple", "tt://apple"),
                       TTTableTextItem::itemWithText("apricot"),
                       TTTableTextItem::itemWithText("banana", "tt://b")};
    }
    void TearDown() override {
        field = nullptr;
        content = nullptr;
        window = nullptr;
        source = nullptr;
        UITest::TearDown();
    }
    // Inserts one character at a time, as separate keystrokes would.
    void type(const std::string& text) {
        for (char c : text)
            field->insertText(std::string(1, c));
    }
    // One pass of the loop with no time passing; an automatic search runs on a later turn, not
    // while typing.
    void turn() { RunLoop::main().runOnce(); }
    // Counts how often child appears among parent's subviews, to catch a view added twice.
    size_t timesIn(View* parent, View* child) {
        auto& subviews = parent->subviews();
        return static_cast<size_t>(
            std::count_if(subviews.begin(), subviews.end(), [&](const auto& v) { return v.get() == child; }));
    }

    Ref<Window> window;
    Ref<View> content;
    Ref<TTSearchTextField> field;
    Ref<Source> source;
};

TEST_F(TTSearchTextFieldTest, StartsAutomaticWithItsOwnDelegate) {
    EXPECT_TRUE(field->searchesAutomatically());
    EXPECT_EQ(field->returnKeyType(), ReturnKeyType::Done);
    EXPECT_FALSE(field->enablesReturnKeyAutomatically());
    EXPECT_EQ(field->clearButtonMode(), TextFieldViewMode::WhileEditing);
    // The field's own text-field delegate is its internal object; outside clients use setDelegate
    // instead.
    EXPECT_EQ(field->TextField::delegate(), static_cast<TextFieldDelegate*>(field->internal()));
    // Turning automatic search off switches the return key to Search and enables it only when
    // there is text.
    field->setSearchesAutomatically(false);
    EXPECT_EQ(field->returnKeyType(), ReturnKeyType::Search);
    EXPECT_TRUE(field->enablesReturnKeyAutomatically());
}

// With no data source, neither the dark screen nor the results table appears, even after searching
// and asking to show results.
TEST_F(TTSearchTextFieldTest, WithoutDataSourceNothingShows) {
    field->setShowsDarkScreen(true);
    field->setShowsDoneButton(true);
    ASSERT_TRUE(field->becomeFirstResponder());
    type("ap");
    turn();
    field->search();
    field->showSearchResults(true);
    EXPECT_EQ(field->screenView(), nullptr);
    EXPECT_EQ(field->tableView()->superview(), nullptr);
    EXPECT_FALSE(field->hasSearchResults());
}

// In manual mode, typing and deleting down to one letter search nothing; deleting the last letter
// searches "", and return searches "b", the typed "  b " with its spaces trimmed, while editing
// goes on.
TEST_F(TTSearchTextFieldTest, ManualSearchRunsOnEmptyTextAndOnReturn) {
    field->setSearchesAutomatically(false);
    field->setDataSource(source.get());
    ASSERT_TRUE(field->becomeFirstResponder());
    type("ap");
    turn();
    EXPECT_TRUE(source->searches.empty());
    field->deleteBackward();
    turn();
    EXPECT_TRUE(source->searches.empty());
    field->deleteBackward();
    turn();
    EXPECT_EQ(source->searches, Log{""});
    type("  b ");
    field->returnKey();
    EXPECT_EQ(source->searches, (Log{"", "b"}));
    EXPECT_TRUE(field->isEditing());
    EXPECT_NE(field->tableView()->superview(), nullptr) << "banana is a result";
}

// In automatic mode, return ends editing, empties the text, searches "" and takes the table away.
TEST_F(TTSearchTextFieldTest, AutomaticReturnResignsAndEmpties) {
    field->setDataSource(source.get());
    ASSERT_TRUE(field->becomeFirstResponder());
    type("ap");
    turn();
    EXPECT_EQ(source->searches, Log{"ap"});
    EXPECT_NE(field->tableView()->superview(), nullptr);
    field->returnKey();
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(source->searches.back(), "");
    EXPECT_EQ(field->tableView()->superview(), nullptr);
}

// Three keystrokes in one turn give no search until the loop runs, and then just one, for "app".
TEST_F(TTSearchTextFieldTest, KeystrokesInOneTurnSearchOnce) {
    field->setDataSource(source.get());
    ASSERT_TRUE(field->becomeFirstResponder());
    type("app");
    EXPECT_TRUE(source->searches.empty());
    turn();
    turn();
    EXPECT_EQ(source->searches, Log{"app"});
}

TEST_F(TTSearchTextFieldTest, ResultsTableIsAddedOnceBelowTheField) {
    field->setDataSource(source.get());
    ASSERT_TRUE(field->becomeFirstResponder());
    type("a");
    turn();
    TTTableView* table = field->tableView();
    ASSERT_EQ(table->superview(), content.get());
    // 49 is one point above the field's bottom at 20 + 30, so the table overlaps the field by a
    // point.
    EXPECT_EQ(table->frame().origin.y, 49);
    EXPECT_EQ(table->frame().size.width, ::width(content.get()));
    // The height is the window's height less the field's bottom and the keyboard's height, plus
    // the one point of overlap.
    EXPECT_EQ(table->frame().size.height, ::height(window.get()) - (30 + 20 + TTKeyboardHeight()) + 1);
    EXPECT_EQ(field->shadowView()->superview(), content.get());
    EXPECT_NE(table->separatorColor(), nullptr) << "the style sheet's search table separator";

    // Showing results again keeps a frame set by hand, clears the selection and does not add the
    // table a second time.
    table->setFrame(makeRect(0, 100, 10, 10));
    table->selectRowAtIndexPath(IndexPath{0, 0});
    field->showSearchResults(true);
    EXPECT_EQ(table->frame(), makeRect(0, 100, 10, 10));
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_EQ(timesIn(content.get(), table), 1u);
}

// The field sits 40 points above the window's bottom: passing true gives a height clamped to 0,
// passing false a positive height.
TEST_F(TTSearchTextFieldTest, ResultsRectNeverHasANegativeHeight) {
    field->setFrame(makeRect(0, ::height(window.get()) - 40, 320, 30));
    EXPECT_EQ(field->rectForSearchResults(true).size.height, 0);
    EXPECT_GT(field->rectForSearchResults(false).size.height, 0);
}

// Rows are 40 high and "ap" matches apple in row 0 and apricot in row 1; tapping row 1 and then
// row 0 reports only apple, because apricot has no URL.
TEST_F(TTSearchTextFieldTest, UnselectableRowsAreNotReported) {
    auto client = make<Client>();
    field->setDelegate(client.get());
    field->setRowHeight(40);
    field->setDataSource(source.get());
    ASSERT_TRUE(field->becomeFirstResponder());
    type("ap");
    turn();
    TTTableView* table = field->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    Rect onScreen = screenFrame(table);
    for (int row : {1, 0}) {
        Rect r = table->rectForRowAtIndexPath(IndexPath{0, row});
        touches.tap(makePoint(onScreen.origin.x + 100, onScreen.origin.y + rectMidY(r)));
        turn();
    }
    EXPECT_EQ(client->chosen, Log{"apple"});
}

// The dark screen appears at full alpha when editing begins; resigning drops it to 0 at once and
// removes it only after the 0.3-second fade, so it is still there at 0.29 s and gone by 0.31 s.
TEST_F(TTSearchTextFieldTest, DarkScreenFadesInAndLeavesAfterItsFadeOut) {
    field->setShowsDarkScreen(true);
    field->setDataSource(source.get());
    ASSERT_TRUE(field->becomeFirstResponder());
    Button* screen = field->screenView();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->superview(), content.get());
    EXPECT_EQ(screen->alpha(), 1);
    field->resignFirstResponder();
    EXPECT_EQ(screen->alpha(), 0);
    clock.advance(0.29);
    turn();
    EXPECT_EQ(screen->superview(), content.get());
    clock.advance(0.02);
    turn();
    EXPECT_EQ(screen->superview(), nullptr);
}

// While editing, the field puts a Done item targeting itself in place of the visible screen's
// right button; pressing it ends editing, clears the text and puts "Edit" back.
TEST_F(TTSearchTextFieldTest, DoneReplacesTheVisibleScreensRightButtonWhileEditing) {
    TTNavigator* navigator = TTNavigator::navigator();
    Ref<TTViewController> screen = make<TTViewController>();
    navigator->setRootViewController(screen.get());
    Ref<BarButtonItem> previous = make<BarButtonItem>();
    previous->initWithTitle("Edit", BarButtonItemStyle::Bordered, nullptr, {});
    screen->navigationItem()->setRightBarButtonItem(previous.get());
    screen->view()->addSubview(field.get());
    field->setShowsDoneButton(true);
    field->setDataSource(source.get());

    ASSERT_TRUE(field->becomeFirstResponder());
    type("ap");
    BarButtonItem* done = screen->navigationItem()->rightBarButtonItem();
    ASSERT_NE(done, previous.get());
    EXPECT_EQ(done->systemItem(), BarButtonSystemItem::Done);
    EXPECT_EQ(done->target(), field.get());
    done->sendAction();
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), previous.get());

    // This test made its own navigator, so it is emptied and unset here, since TearDown does not.
    navigator->removeAllViewControllers();
    TTBaseNavigator::setGlobalNavigator(nullptr);
    TTViewController::doGarbageCollection();
    TTURLRequestQueue::purgeMainQueue();
}

// The field is removed and released with a search pending; the next turn fires no search, a later
// didChange reaches no one, and the source keeps no delegates.
TEST_F(TTSearchTextFieldTest, FieldGoneWithASearchPendingFiresNothing) {
    field->setDataSource(source.get());
    ASSERT_TRUE(field->becomeFirstResponder());
    type("a");
    EXPECT_TRUE(field->isSearchPending());
    field->removeFromSuperview();
    field = nullptr;
    turn();
    source->didChange();
    EXPECT_TRUE(source->searches.empty());
    EXPECT_TRUE(source->delegates().empty());
}

} // namespace tt_search_text_field_test
