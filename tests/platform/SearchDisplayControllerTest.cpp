/*
 * Checks that a search display controller forwards search bar changes to its delegate only while
 * it is active. It also checks that a full search fires the delegate callbacks in a fixed order.
 * The fixture shows a window holding a view controller's view, sizes a search bar, and binds the
 * controller to that bar and those contents. It then installs a Recorder as delegate, and each
 * test drives the bar and compares the Recorder's log with the expected sequence.
 */
#include "platform/ui/SearchDisplayController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"

namespace search_display_controller_test {

using namespace platform;

using Log = std::vector<std::string>;

// Each callback appends one short string, so the log reads as the exact sequence of calls. The two
// reload questions also log their argument, giving entries such as "string a" or "scope 2".
struct Recorder : Object, SearchDisplayDelegate {
    Log calls;
    // The answer both reload questions return; tests here leave it true.
    bool reload = true;
    void searchDisplayControllerWillBeginSearch(SearchDisplayController*) override {
        calls.push_back("will begin");
    }
    void searchDisplayControllerDidBeginSearch(SearchDisplayController*) override {
        calls.push_back("did begin");
    }
    void searchDisplayControllerWillEndSearch(SearchDisplayController*) override {
        calls.push_back("will end");
    }
    void searchDisplayControllerDidEndSearch(SearchDisplayController*) override {
        calls.push_back("did end");
    }
    void searchDisplayControllerDidLoadSearchResultsTableView(SearchDisplayController*, TableView*) override {
        calls.push_back("did load");
    }
    void searchDisplayControllerDidShowSearchResultsTableView(SearchDisplayController*, TableView*) override {
        calls.push_back("did show");
    }
    void searchDisplayControllerWillHideSearchResultsTableView(SearchDisplayController*,
                                                               TableView*) override {
        calls.push_back("will hide");
    }
    bool searchDisplayControllerShouldReloadTableForSearchString(SearchDisplayController*,
                                                                 const std::string& text) override {
        calls.push_back("string " + text);
        return reload;
    }
    bool searchDisplayControllerShouldReloadTableForSearchScope(SearchDisplayController*,
                                                                int scope) override {
        calls.push_back("scope " + std::to_string(scope));
        return reload;
    }
};

class SearchDisplayControllerTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        window = makeView<Window>(Screen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        contents = make<ViewController>();
        window->addSubview(contents->view());
        bar = makeView<SearchBar>(Rect{});
        bar->sizeToFit();
        display = make<SearchDisplayController>();
        // The controller gets raw pointers to the bar and contents; the fixture's Refs hold both
        // for the length of each test.
        display->initWithSearchBar(bar.get(), contents.get());
        display->setDelegate(recorder.get());
    }
    void TearDown() override {
        // Released controller first, then bar, contents and window, before the base teardown runs;
        // the recorder is left to the fixture's own destruction.
        display = nullptr;
        bar = nullptr;
        contents = nullptr;
        window = nullptr;
        UITest::TearDown();
    }
    Ref<Window> window;
    Ref<ViewController> contents;
    Ref<SearchBar> bar;
    Ref<SearchDisplayController> display;
    // Made when the fixture is constructed, so it already exists when SetUp hands it to
    // setDelegate.
    Ref<Recorder> recorder = make<Recorder>();
};

// With the controller never activated, both a text change and a scope change must reach no
// callback and show no results table.
TEST_F(SearchDisplayControllerTest, OnlyAnActiveDisplayHearsTheBar) {
    bar->setText("a");
    bar->setSelectedScopeButtonIndex(1);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_FALSE(display->isShowingResults());
}

TEST_F(SearchDisplayControllerTest, ASearchRunsThroughItsCallbacksInOrder) {
    // Activating logs "will begin" and "did begin" before any bar change is heard.
    display->setActive(true);
    bar->setText("a");
    // After the first text, the results table has been loaded and shown inside the contents view.
    TableView* table = display->searchResultsTableView();
    EXPECT_EQ(table->superview(), contents->view());
    // The table starts at the bar's height, so it sits directly below the bar.
    EXPECT_EQ(table->frame().origin.y, SearchBar::kHeight);
    bar->setSelectedScopeButtonIndex(2);
    // Empty text asks the delegate with an empty string, then hides the table and removes it from
    // the view hierarchy.
    bar->setText("");
    EXPECT_EQ(table->superview(), nullptr);
    // New text after the hide shows the table again without a second "did load".
    bar->setText("b");
    display->setActive(false);
    // Deactivating logs "will end", hides the table, then "did end"; afterwards the bar's text is
    // expected to be cleared.
    EXPECT_EQ(recorder->calls,
              (Log{"will begin", "did begin", "string a", "did load", "did show", "scope 2", "string ",
                   "will hide", "string b", "did show", "will end", "will hide", "did end"}));
    EXPECT_FALSE(display->isActive());
    EXPECT_EQ(bar->text(), "");
}

} // namespace search_display_controller_test
