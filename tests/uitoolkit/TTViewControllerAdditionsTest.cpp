/*
 * Tests the free functions that treat any ViewController as a possible container, save and restore
 * navigation paths, and record properties such as the navigator URL, popup and super controller. A
 * plain ViewController answers with empty defaults. NavigationController and TabBarController are
 * answered by the toolkit, with decimal indexes as keys. Classes that implement
 * TTContainerController, TTPersistentController or TTCanBeTopViewController are asked themselves;
 * SavedScreen and Tabs are such doubles. The property records outlive controllers that do not
 * unset them, so the fixture collects both kinds after each test.
 */
#include "uitoolkit/ui/TTViewControllerAdditions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/ui/TTNavigationControllerContainer.h"

namespace tt_view_controller_additions_test {

using namespace platform;

class TTViewControllerAdditionsTest : public test::UITest {
protected:
    // Both collections run before the base teardown so records of this test's released controllers
    // cannot reach the next test.
    void TearDown() override {
        // What the tests' controllers left behind (they are gone by now).
        doNavigatorGarbageCollection();
        doCommonGarbageCollection();
        test::UITest::TearDown();
    }
};

// A screen as the toolkit writes them: saves one field, may count as the top, forgets what the toolkit
// recorded for it as it goes.
class SavedScreen : public ViewController, public TTPersistentController, public TTCanBeTopViewController {
public:
    // Unsetting both record sets as it goes is what lets a SavedScreen's popup be released with
    // it, without a collection pass.
    ~SavedScreen() override {
        unsetNavigatorProperties(this);
        unsetCommonProperties(this);
    }
    // When save is off it declines, and the navigation path then leaves this screen out.
    bool persistView(Value& state) override {
        if (!save) return false;
        state.set("field", Value(field));
        return true;
    }
    // Reads back the one field persistView wrote.
    void restoreView(const Value& state) override { field = state["field"].stringValue(); }
    bool canBeTopViewController() override { return top; }

    bool save = true, top = false;
    std::string field;
};

// Records what it is asked as a container.
class Tabs : public ViewController, public TTContainerController {
public:
    // The container's top is whatever was added or brought to front last.
    ViewController* topSubcontroller() override { return shown.get(); }
    void addSubcontroller(ViewController* child, bool, View::AnimationTransition transition) override {
        // The transition is logged as its integer value so the test can check it was passed
        // through unchanged.
        log.push_back("add " + std::to_string(int(transition)));
        shown.reset(child);
    }
    void bringControllerToFront(ViewController* child, bool animated) override {
        log.push_back(std::string("front ") + (animated ? "animated" : "at once"));
        shown.reset(child);
    }
    std::string keyForSubcontroller(ViewController* child) override {
        // Only the shown child has the key "x"; any other gets the empty key, the same answer a
        // plain controller gives.
        return child == shown.get() ? "x" : "";
    }
    ViewController* subcontrollerForKey(const std::string& key) override {
        return key == "x" ? shown.get() : nullptr;
    }
    // Appends one marker so the test can see where the container's own entry lands in the path.
    void persistNavigationPath(Value& path) override { path.append(Value("tabs")); }

    Ref<ViewController> shown;
    std::vector<std::string> log;
};

TEST_F(TTViewControllerAdditionsTest, APlainControllerContainsNothing) {
    auto c = make<ViewController>();
    auto child = make<ViewController>();
    // On a plain controller that is on no navigation stack, adding and bringing to front change
    // nothing, as the nullptr top below shows.
    addSubcontroller(c.get(), child.get(), false, View::AnimationTransition::None);
    bringControllerToFront(c.get(), child.get(), false);
    EXPECT_EQ(topSubcontroller(c.get()), nullptr);
    EXPECT_FALSE(canContainControllers(c.get()));
    EXPECT_FALSE(canBeTopViewController(c.get()));
    EXPECT_EQ(keyForSubcontroller(c.get(), child.get()), "");
    EXPECT_EQ(subcontrollerForKey(c.get(), "a"), nullptr);
    Value state = Value::dictionary(), path = Value::array();
    // A plain controller declines to persist and adds nothing to the path.
    EXPECT_FALSE(persistView(c.get(), state));
    persistNavigationPath(c.get(), path);
    EXPECT_EQ(path.size(), 0u);
    EXPECT_EQ(superController(c.get()), nullptr);
    EXPECT_EQ(navigatorURL(c.get()), "");
}

TEST_F(TTViewControllerAdditionsTest, RecordedPropertiesAndUnsettingThem) {
    auto c = make<ViewController>();
    auto popup = make<ViewController>();
    // The original URL also answers navigatorURL.
    setOriginalNavigatorURL(c.get(), "tt://photos");
    EXPECT_EQ(navigatorURL(c.get()), "tt://photos");
    EXPECT_EQ(originalNavigatorURL(c.get()), "tt://photos");
    setPopupViewController(c.get(), popup.get());
    setSuperController(popup.get(), c.get());
    EXPECT_EQ(popupViewController(c.get()), popup.get());
    EXPECT_EQ(superController(popup.get()), c.get());

    // The local Ref is dropped next, so only the popup record can keep the popup alive.
    Weak<ViewController> watch(popup.get());
    popup = nullptr;
    EXPECT_TRUE(watch.get()) << "the popup is kept";
    // unsetCommonProperties clears the popup record but not the navigator URL, which belongs to
    // the record set unsetNavigatorProperties clears.
    unsetCommonProperties(c.get());
    EXPECT_FALSE(watch.get()) << "and let go when unset";
    EXPECT_EQ(popupViewController(c.get()), nullptr);
    EXPECT_EQ(navigatorURL(c.get()), "tt://photos") << "the navigator's properties stay";
    unsetNavigatorProperties(c.get());
    EXPECT_EQ(navigatorURL(c.get()), "");
}

TEST_F(TTViewControllerAdditionsTest, AControllerGoneLetsGoOfItsPopup) {
    Weak<ViewController> popupWatch;
    {
        // A plain ViewController never unsets its records, so its popup outlives it.
        auto plain = make<ViewController>();
        auto popup = make<ViewController>();
        popupWatch = popup.get();
        setPopupViewController(plain.get(), popup.get());
        setOriginalNavigatorURL(plain.get(), "tt://plain");
    }
    EXPECT_TRUE(popupWatch.get()) << "a platform controller cannot tell the toolkit it goes";
    // The navigator collection leaves the popup; only the common collection releases it.
    doNavigatorGarbageCollection();
    EXPECT_TRUE(popupWatch.get());
    doCommonGarbageCollection();
    EXPECT_FALSE(popupWatch.get());

    // A toolkit screen unsets as it goes; its popup goes with it, even one that unsets in turn.
    {
        // Both are SavedScreens, so each unsets its records in its destructor, and the popup goes
        // as soon as the scope ends.
        auto screen = make<SavedScreen>();
        auto popup = make<SavedScreen>();
        popupWatch = popup.get();
        setPopupViewController(screen.get(), popup.get());
        setSuperController(popup.get(), screen.get());
        setOriginalNavigatorURL(popup.get(), "tt://popup");
    }
    EXPECT_FALSE(popupWatch.get());
}

TEST_F(TTViewControllerAdditionsTest, ANavigationControllerIsAContainerOfItsStack) {
    // The stack ends as a, b, c, so their keys are "0", "1" and "2".
    auto a = make<ViewController>(), b = make<ViewController>(), c = make<ViewController>();
    auto nav = make<NavigationController>();
    nav->initWithRootViewController(a.get());
    EXPECT_TRUE(canContainControllers(nav.get()));
    // Adding to a navigation controller pushes onto its stack, and the pushed child then reports
    // nav as its super controller.
    addSubcontroller(nav.get(), b.get(), false, View::AnimationTransition::CurlUp);
    addSubcontroller(nav.get(), c.get(), false, View::AnimationTransition::None);
    EXPECT_EQ(topSubcontroller(nav.get()), c.get());
    EXPECT_EQ(superController(b.get()), nav.get());

    struct Key {
        const char* key;
        ViewController* child;
    };
    // Only an index in range written as plain decimal digits finds a child: "3" is past the end,
    // and "", "-1", "1x" and " 1" are rejected.
    for (const Key& k : {Key{"0", a.get()}, Key{"2", c.get()}, Key{"3", nullptr}, Key{"", nullptr},
                         Key{"-1", nullptr}, Key{"1x", nullptr}, Key{" 1", nullptr}}) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(subcontrollerForKey(nav.get(), k.key), k.child);
    }
    EXPECT_EQ(keyForSubcontroller(nav.get(), b.get()), "1");
    EXPECT_EQ(keyForSubcontroller(nav.get(), nav.get()), "") << "not a child";

    // Bringing a to the front pops everything above it, leaving only a on the stack.
    bringControllerToFront(nav.get(), a.get(), false);
    EXPECT_EQ(nav->topViewController(), a.get());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(superController(b.get()), nullptr) << "popped: contained by nothing";
}

TEST_F(TTViewControllerAdditionsTest, ANavigationControllerAddsItsScreensToThePath) {
    // saved has a URL and persists, unnamed has no URL, declines has a URL but returns false from
    // persistView, and tabs is a TTContainerController.
    auto saved = make<SavedScreen>(), unnamed = make<SavedScreen>(), declines = make<SavedScreen>();
    auto tabs = make<Tabs>();
    saved->field = "kept";
    setOriginalNavigatorURL(saved.get(), "tt://saved");
    declines->save = false;
    setOriginalNavigatorURL(declines.get(), "tt://declines");
    setOriginalNavigatorURL(tabs.get(), "tt://tabs");
    auto nav = make<NavigationController>();
    // The stack becomes saved, unnamed, declines, tabs.
    nav->initWithRootViewController(saved.get());
    for (ViewController* c : std::vector<ViewController*>{unnamed.get(), declines.get(), tabs.get()})
        nav->pushViewController(c, false);

    Value path = Value::array();
    persistNavigationPath(nav.get(), path);
    ASSERT_EQ(path.size(), 2u) << "only the screen with a URL that agrees, then what the tabs add";
    // A screen's entry is a dictionary holding its URL under kTTNavigatorURLKey next to the fields
    // it saved.
    EXPECT_EQ(path.at(0)[kTTNavigatorURLKey].stringValue(), "tt://saved");
    EXPECT_EQ(path.at(0)["field"].stringValue(), "kept");
    EXPECT_EQ(path.at(1).stringValue(), "tabs");

    auto restored = make<SavedScreen>();
    // restoreView hands the saved dictionary to the screen's own restoreView, which reads "field"
    // back.
    restoreView(restored.get(), path.at(0));
    EXPECT_EQ(restored->field, "kept");
}

TEST_F(TTViewControllerAdditionsTest, AContainerOfTheToolkitIsAskedItself) {
    auto tabs = make<Tabs>();
    auto first = make<SavedScreen>(), second = make<SavedScreen>();
    EXPECT_TRUE(canContainControllers(tabs.get()));
    // Tabs implements TTContainerController, so each call here is forwarded to its overrides, as
    // the log shows.
    addSubcontroller(tabs.get(), first.get(), true, View::AnimationTransition::FlipFromLeft);
    EXPECT_EQ(topSubcontroller(tabs.get()), first.get());
    EXPECT_EQ(keyForSubcontroller(tabs.get(), first.get()), "x");
    EXPECT_EQ(subcontrollerForKey(tabs.get(), "x"), first.get());
    // second was never added; Tabs accepts it anyway and logs the animated flag.
    bringControllerToFront(tabs.get(), second.get(), true);
    EXPECT_EQ(tabs->log, (std::vector<std::string>{"add 1", "front animated"}));

    // The answer comes from SavedScreen's override, which follows its top flag.
    EXPECT_FALSE(canBeTopViewController(first.get()));
    first->top = true;
    EXPECT_TRUE(canBeTopViewController(first.get()));
}

TEST_F(TTViewControllerAdditionsTest, NeighboursOnTheNavigationStackAndLeavingIt) {
    auto a = make<ViewController>(), b = make<ViewController>(), c = make<ViewController>();
    auto nav = make<NavigationController>();
    nav->initWithRootViewController(a.get());
    nav->pushViewController(b.get(), false);
    nav->pushViewController(c.get(), false);
    // Neighbours come from stack positions; the bottom has no previous one and the top no next
    // one.
    EXPECT_EQ(ttPreviousViewController(b.get()), a.get());
    EXPECT_EQ(nextViewController(b.get()), c.get());
    EXPECT_EQ(ttPreviousViewController(a.get()), nullptr);
    EXPECT_EQ(nextViewController(c.get()), nullptr);

    removeFromSupercontroller(b.get()); // not on top: stays
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    // c is on top, so it is popped and b becomes the top.
    removeFromSupercontroller(c.get());
    EXPECT_EQ(nav->topViewController(), b.get());

    // Hiding the bars hides the status bar and fades the navigation bar to alpha 0; showing them
    // restores both.
    showBars(b.get(), false, false);
    EXPECT_TRUE(Application::sharedApplication()->isStatusBarHidden());
    EXPECT_EQ(nav->navigationBar()->alpha(), 0);
    showBars(b.get(), true, false);
    EXPECT_FALSE(Application::sharedApplication()->isStatusBarHidden());
    EXPECT_EQ(nav->navigationBar()->alpha(), 1);
}

TEST_F(TTViewControllerAdditionsTest, APresentedControllerLeavesItsPresenter) {
    auto window = makeView<Window>(platform::Screen::mainScreen()->bounds());
    window->makeKeyAndVisible();
    auto presenter = make<ViewController>(), presented = make<ViewController>();
    window->setRootViewController(presenter.get());
    presenter->presentModalViewController(presented.get(), false);
    // A presented controller reports its presenter as super controller.
    EXPECT_EQ(superController(presented.get()), presenter.get());

    removeFromSupercontroller(presented.get());
    // The dismissal finishes only after the clock passes the transition duration and the main run
    // loop runs once, so both checks come after that.
    clock.advance(ViewController::kTransitionDuration);
    RunLoop::main().runOnce();
    EXPECT_EQ(presenter->modalViewController(), nullptr);
    EXPECT_EQ(superController(presented.get()), nullptr);
    dismissModalViewController(presented.get()); // presented no more: nothing
    // Clearing the root stops the window from holding presenter past this test.
    window->setRootViewController(nullptr);
}

TEST_F(TTViewControllerAdditionsTest, AScreenOnANavigationStackShowsANewOneThere) {
    auto a = make<ViewController>(), b = make<ViewController>();
    auto nav = make<NavigationController>();
    nav->initWithRootViewController(a.get());
    EXPECT_FALSE(canContainControllers(a.get()));
    // a cannot contain controllers, but it sits on a navigation stack, so the new screen is pushed
    // onto that stack.
    addSubcontroller(a.get(), b.get(), false, View::AnimationTransition::None);
    EXPECT_EQ(nav->topViewController(), b.get());
    EXPECT_EQ(superController(b.get()), nav.get());
}

TEST_F(TTViewControllerAdditionsTest, ATabBarControllerIsAContainerOfItsTabs) {
    auto saved = make<SavedScreen>(), other = make<SavedScreen>(), stranger = make<SavedScreen>();
    saved->field = "tab";
    setOriginalNavigatorURL(saved.get(), "tt://tab");
    auto inner = make<NavigationController>();
    inner->initWithRootViewController(other.get());
    auto tabs = make<TabBarController>();
    // Tab 0 is inner and tab 1 is saved; index 0 is selected to start with.
    tabs->setViewControllers({inner, saved});
    EXPECT_TRUE(canContainControllers(tabs.get()));
    EXPECT_EQ(topSubcontroller(tabs.get()), inner.get());
    EXPECT_EQ(superController(inner.get()), tabs.get());
    // other's nearest container is inner, not the tab bar above it.
    EXPECT_EQ(superController(other.get()), inner.get()) << "its own container first";

    // Adding an existing tab selects it.
    addSubcontroller(tabs.get(), saved.get(), false, View::AnimationTransition::None);
    EXPECT_EQ(topSubcontroller(tabs.get()), saved.get());
    addSubcontroller(tabs.get(), stranger.get(), false, View::AnimationTransition::None);
    EXPECT_EQ(topSubcontroller(tabs.get()), saved.get()) << "no new tabs this way";
    bringControllerToFront(tabs.get(), inner.get(), false);
    EXPECT_EQ(topSubcontroller(tabs.get()), inner.get());

    // Keys are tab indexes, so saved at index 1 has the key "1"; a controller that is no tab has
    // the empty key.
    EXPECT_EQ(keyForSubcontroller(tabs.get(), saved.get()), "1");
    EXPECT_EQ(keyForSubcontroller(tabs.get(), stranger.get()), "");
    for (const char* bad : {"2", "", "x", "-1"})
        EXPECT_EQ(subcontrollerForKey(tabs.get(), bad), nullptr) << bad;
    EXPECT_EQ(subcontrollerForKey(tabs.get(), "1"), saved.get());

    // Only the selected tab is saved.
    Value path = Value::array();
    // inner is selected, and its only screen has no URL, so nothing is appended; selecting index 1
    // makes saved's entry appear.
    persistNavigationPath(tabs.get(), path);
    EXPECT_EQ(path.size(), 0u);
    tabs->setSelectedIndex(1);
    persistNavigationPath(tabs.get(), path);
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path.at(0)["field"].stringValue(), "tab");
}

TEST_F(TTViewControllerAdditionsTest, SharedNavigatorControllersAreHeldWeaklyAndCollected) {
    auto kept = make<ViewController>();
    {
        auto gone = make<ViewController>();
        ttAddNavigatorController(gone.get());
        // kept is added twice but listed once, in order of first adding.
        ttAddNavigatorController(kept.get());
        ttAddNavigatorController(kept.get());
        EXPECT_EQ(ttNavigatorControllers(), (std::vector<ViewController*>{gone.get(), kept.get()}));
    }
    // gone drops from the list as soon as it is released, before any collection, since it is held
    // weakly.
    EXPECT_EQ(ttNavigatorControllers(), std::vector<ViewController*>{kept.get()});
    doNavigatorGarbageCollection();
    EXPECT_EQ(ttNavigatorControllers(), std::vector<ViewController*>{kept.get()});
    kept = nullptr;
    // With kept released too, the list is empty once collected.
    doNavigatorGarbageCollection();
    EXPECT_TRUE(ttNavigatorControllers().empty());
}

} // namespace tt_view_controller_additions_test
