/*
 * Checks the search display controller that a TTViewController builds around its search results
 * controller. The tests cover the links between screen, results and display, searching on each
 * keystroke or once after a pause, what starting and stopping a search does to the right bar
 * button, the tagged subview and the results, the navigator's visible controller, and a paused
 * search that is still pending when the display is taken away. SetUp puts a screen in a key
 * window, gives it a Results controller fed by a Source, and keeps the display the screen creates
 * in a plain pointer.
 */
#include "uitoolkit/ui/TTSearchDisplayController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/ui/TTListDataSource.h"
#include "uitoolkit/ui/TTNavigator.h"
#include "uitoolkit/ui/TTTableViewController.h"
#include "uitoolkit/ui/TTViewController.h"
#include "uitoolkit/ui/TTViewControllerAdditions.h"

namespace tt_search_display_controller_test {

using namespace platform;

using Log = std::vector<std::string>;

// Logs each search text and loads nothing, so tests can tell exactly when and with what the
// display searched.
struct Source : TTListDataSource {
    Log searches;
    void search(const std::string& text) override { searches.push_back(text); }
};

// Logs appearances after calling the base methods, which shows when the display puts the results
// on or off screen.
struct Results : TTTableViewController {
    Log appearances;
    void viewWillAppear(bool animated) override {
        TTTableViewController::viewWillAppear(animated);
        appearances.push_back("will appear");
    }
    void viewDidDisappear(bool animated) override {
        TTTableViewController::viewDidDisappear(animated);
        appearances.push_back("did disappear");
    }
};

class TTSearchDisplayControllerTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The main request queue is purged here and again in TearDown, so no request outlives a
        // test.
        TTURLRequestQueue::purgeMainQueue();
        window = makeView<Window>(Screen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        screen = make<TTViewController>();
        window->addSubview(screen->view());
        results = make<Results>();
        source = make<Source>();
        results->setDataSource(source.get());
        screen->setSearchViewController(results.get());
        display = screen->searchController();
    }
    void TearDown() override {
        // The navigator that one test installs is emptied and unset before the references are
        // dropped and garbage is collected.
        if (TTBaseNavigator* navigator = TTBaseNavigator::globalNavigator())
            navigator->removeAllViewControllers();
        TTBaseNavigator::setGlobalNavigator(nullptr);
        display = nullptr;
        screen = nullptr;
        results = nullptr;
        source = nullptr;
        window = nullptr;
        TTViewController::doGarbageCollection();
        TTURLRequestQueue::purgeMainQueue();
        UITest::TearDown();
    }
    // Advances the manual clock and runs one pass of the loop, firing any timers that came due; no
    // layout is run.
    void after(double seconds) {
        clock.advance(seconds);
        RunLoop::main().runOnce();
    }

    Ref<Window> window;
    Ref<TTViewController> screen;
    Ref<Results> results;
    Ref<Source> source;
    TTSearchDisplayController* display = nullptr;
};

TEST_F(TTSearchDisplayControllerTest, TheScreenMakesItsDisplayAroundTheResults) {
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(screen->searchViewController(), results.get());
    EXPECT_EQ(superController(results.get()), screen.get());
    EXPECT_EQ(display->searchContentsController(), screen.get());
    // The display acts as its own delegate.
    EXPECT_EQ(display->delegate(), static_cast<SearchDisplayDelegate*>(display));
    EXPECT_EQ(display->searchBar()->bounds().size.height, SearchBar::kHeight);
    // Clearing the results controller takes the display away as well.
    screen->setSearchViewController(nullptr);
    EXPECT_EQ(screen->searchController(), nullptr);
    EXPECT_EQ(screen->searchViewController(), nullptr);
}

// Without a pause, each change of text searches at once, so two keystrokes give two searches.
TEST_F(TTSearchDisplayControllerTest, SearchesAtOnceWithoutAPause) {
    display->setActive(true);
    display->searchBar()->setText("a");
    display->searchBar()->setText("ab");
    EXPECT_EQ(source->searches, (Log{"a", "ab"}));
    EXPECT_EQ(results->tableView(), display->searchResultsTableView())
        << "the results take the display's table";
}

// With a pause, each keystroke restarts a wait of about 0.4 s: after 0.3 s, 0.3 s and 0.39 s
// nothing has run, 0.02 s later only "abc" is searched, and a further second adds nothing.
TEST_F(TTSearchDisplayControllerTest, PausedKeystrokesRunOneSearchAfterTheLast) {
    display->setPausesBeforeSearching(true);
    display->setActive(true);
    display->searchBar()->setText("a");
    after(0.3);
    display->searchBar()->setText("ab");
    after(0.3);
    display->searchBar()->setText("abc");
    after(0.39);
    EXPECT_TRUE(source->searches.empty());
    after(0.02);
    EXPECT_EQ(source->searches, Log{"abc"});
    after(1);
    EXPECT_EQ(source->searches, Log{"abc"});
}

// Starting a search disables the screen's right button and fades every subview tagged
// kFadingSubviewTag to alpha 0; by the time text is typed the results have appeared once.
TEST_F(TTSearchDisplayControllerTest, BeginAndEndToggleTheRightButtonAndTheTaggedView) {
    Ref<BarButtonItem> right = make<BarButtonItem>();
    right->initWithBarButtonSystemItem(BarButtonSystemItem::Done, nullptr, {});
    screen->navigationItem()->setRightBarButtonItem(right.get());
    Ref<View> tagged = makeView(makeRect(0, 0, 10, 10));
    tagged->setTag(TTSearchDisplayController::kFadingSubviewTag);
    display->searchBar()->addSubview(tagged.get());

    display->setActive(true);
    EXPECT_FALSE(right->isEnabled());
    EXPECT_EQ(tagged->alpha(), 0);
    display->searchBar()->setText("a");
    EXPECT_EQ(results->appearances, Log{"will appear"});
    // Stopping restores the button and the alpha, searches for the empty string to reset the
    // results, makes the results disappear and gives the display's table back.
    display->setActive(false);
    EXPECT_TRUE(right->isEnabled());
    EXPECT_EQ(tagged->alpha(), 1);
    EXPECT_EQ(source->searches.back(), "") << "the results were reset";
    EXPECT_EQ(results->appearances.back(), "did disappear");
    EXPECT_NE(results->tableView(), display->searchResultsTableView()) << "the results let the table go";
}

// While the display is active the navigator reports the results controller as visible, and the
// screen again once it stops.
TEST_F(TTSearchDisplayControllerTest, AnActiveDisplaysResultsAreTheNavigatorsVisibleController) {
    TTNavigator* navigator = TTNavigator::navigator();
    navigator->setRootViewController(screen.get());
    EXPECT_EQ(navigator->visibleViewController(), screen.get());
    display->setActive(true);
    EXPECT_EQ(navigator->visibleViewController(), results.get());
    display->setActive(false);
    EXPECT_EQ(navigator->visibleViewController(), screen.get());
}

// The display is removed while a paused search is pending; a second later the source has received
// no search.
TEST_F(TTSearchDisplayControllerTest, ADisplayGoneWithAPausePendingSearchesNothing) {
    display->setPausesBeforeSearching(true);
    display->setActive(true);
    display->searchBar()->setText("a");
    screen->setSearchViewController(nullptr);
    after(1);
    EXPECT_TRUE(source->searches.empty());
}

} // namespace tt_search_display_controller_test
