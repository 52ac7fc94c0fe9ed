#include "uitoolkit/ui/TTBaseNavigator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/ui/TTBaseNavigationController.h"
#include "uitoolkit/ui/TTModelViewController.h"
#include "uitoolkit/ui/TTNavigator.h"
#include "uitoolkit/ui/TTWebController.h"

namespace tt_base_navigator_test {

using namespace platform;

// A model whose loads are recorded, not run.
struct Model : TTModel {
    // Appends one string per call instead of fetching, e.g. policy 2 with more set gives "2 more".
    void load(int cachePolicy, bool more) override {
        loads.push_back(std::to_string(cachePolicy) + (more ? " more" : ""));
    }
    std::vector<std::string> loads;
};

// A screen opened by URL: saves its row and draft (and, when asked, that it is important), answers "#edit".
class Screen : public TTModelViewController {
public:
    // Installs this recording Model, so recording() is non-null only once this hook has run; while
    // a delay holds, the screen shows a plain TTModel instead.
    void createModel() override { setModel(make<Model>().get()); }
    // Writes row always, draft only when non-empty and the important key only when set, so an
    // ordinary saved entry holds just its URL and row, as the history checks expect.
    bool persistView(Value& state) override {
        state.set("row", Value(row));
        if (!draft.empty()) state.set("draft", Value(draft));
        if (important) state.set(kTTNavigatorImportantKey, Value(true));
        return true;
    }
    // A saved entry without a draft leaves draft empty, which the test of refused state relies on.
    void restoreView(const Value& state) override {
        row = state["row"].intValue();
        draft = state["draft"].stringValue();
    }
    // Registered as the "edit" method in SetUp, so a "#edit" fragment lands here; edits counts the
    // calls.
    void edit() { ++edits; }
    Model* recording() { return dynamic_cast<Model*>(model()); }

    int row = 0, edits = 0;
    std::string draft;
    bool important = false;
};

// A help page named by its URL's last piece, which comes decoded: "%00" puts a NUL in the page's URL.
class Page : public TTWebController {
public:
    bool initWithPage(std::string page) {
        init();
        openURL("http://help.invalid/" + page);
        return true;
    }
};

// A container that stacks what it is given, the last one visible, and saves its children through the
// global navigator.
class Stack : public TTViewController, public TTContainerController {
public:
    // Returns nullptr for an empty stack, otherwise the child added last.
    ViewController* topSubcontroller() override { return children.empty() ? nullptr : children.back().get(); }
    // Ignores the animation arguments, keeps a reference to the child and makes this its super
    // controller, so the navigator can reach the child's path through this container.
    void addSubcontroller(ViewController* child, bool, View::AnimationTransition) override {
        children.emplace_back(child);
        setSuperController(child, this);
    }
    // Only records the animated flag; the child is already in children, so nothing is reordered.
    void bringControllerToFront(ViewController* child, bool animated) override {
        fronts.push_back(animated);
        (void)child;
    }
    // Keys are "s" plus the child's index, e.g. the second child is "s1" as the path test expects;
    // an unknown child gets "".
    std::string keyForSubcontroller(ViewController* child) override {
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i].get() == child) return "s" + std::to_string(i);
        return "";
    }
    // Inverse of keyForSubcontroller; a key naming no child, e.g. "s9" with two children, gives
    // nullptr.
    ViewController* subcontrollerForKey(const std::string& key) override {
        for (size_t i = 0; i < children.size(); ++i)
            if (key == "s" + std::to_string(i)) return children[i].get();
        return nullptr;
    }
    // Appends one entry per child, in stacking order, through the global navigator, which SetUp
    // sets before any test runs. A stack with two tabs therefore saves three entries: its own and
    // one per child.
    void persistNavigationPath(Value& path) override {
        for (auto& child : children)
            TTBaseNavigator::globalNavigator()->persistController(child.get(), path);
    }
    // Clears each child's super pointer before the references drop, so no child keeps pointing at
    // this destroyed container.
    ~Stack() override {
        for (auto& child : children)
            setSuperController(child.get(), nullptr);
    }

    // Owns the children in the order they were added; back() is the visible one.
    std::vector<Ref<ViewController>> children;
    std::vector<bool> fronts;
};

// Refuses or rewrites URLs and records what it is told.
class Delegate : public Object, public TTNavigatorDelegate {
public:
    // Returns false only for a URL whose absolute string equals refused.
    bool navigatorShouldOpenURL(TTBaseNavigator*, const platform::URL* url) override {
        return url->absoluteString() != refused;
    }
    // Rewrites a URL equal to from into to; any other URL is handed back as the same object.
    Ref<platform::URL> navigatorURLToOpen(TTBaseNavigator*, const platform::URL* url) override {
        if (url->absoluteString() == from) return platform::URL::make(to);
        return Ref<platform::URL>(const_cast<platform::URL*>(url));
    }
    void navigatorWillOpenURL(TTBaseNavigator*, const platform::URL* url,
                              ViewController* controller) override {
        told.push_back(url->absoluteString() + (controller ? " controller" : " none"));
    }
    std::string refused, from, to;
    std::vector<std::string> told;
};

class TTBaseNavigatorTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Empties the main request queue so no request left from an earlier test runs during this
        // one.
        TTURLRequestQueue::purgeMainQueue();
        ClassRegistry& r = ClassRegistry::shared();
        screen = r.define<Screen>("TBNScreen").method("edit", &Screen::edit).get();
        stack = r.define<Stack>("TBNStack").get();
        Class* page = r.define<Page>("TBNPage").initializer("initWithPage:", &Page::initWithPage).get();
        navigator = make<TTNavigator>();
        // The navigator is made global here because Stack::persistNavigationPath reaches it
        // through globalNavigator().
        TTBaseNavigator::setGlobalNavigator(navigator.get());
        TTURLMap* map = navigator->URLMap();
        map->fromToViewController("tt://list", screen);
        map->fromToViewController("tt://photo/(row)", screen);
        map->fromToSharedViewController("tt://shared", screen);
        map->fromParentToSharedViewController("tt://child", "tt://parent", screen);
        map->fromToSharedViewController("tt://parent", screen);
        map->fromToModalViewController("tt://compose", screen);
        map->fromToViewController("tt://flip", screen, 1);
        map->fromToSharedViewController("tt://stack", stack);
        map->fromParentToSharedViewController("tt://tab/(row)", "tt://stack", screen);
        map->fromToViewController("tt://web/(initWithPage:)", page);
    }
    // Removes the controllers and the global navigator, then runs both garbage-collection passes
    // before the classes are unregistered, so the collected objects are gone before their classes
    // are removed.
    void TearDown() override {
        navigator->removeAllViewControllers();
        TTBaseNavigator::setGlobalNavigator(nullptr);
        navigator = nullptr;
        doNavigatorGarbageCollection();
        doCommonGarbageCollection();
        ClassRegistry::shared().remove("TBNScreen");
        ClassRegistry::shared().remove("TBNStack");
        ClassRegistry::shared().remove("TBNPage");
        TTURLRequestQueue::purgeMainQueue();
        UITest::TearDown();
    }
    // Wraps a URL path in an action and opens it; the result is null when nothing was opened
    // inside the app.
    Ref<ViewController> open(const std::string& url) {
        return navigator->openURLAction(TTURLAction::actionWithURLPath(url).get());
    }
    // Returns nullptr when the root is not a NavigationController, e.g. when a Stack roots itself.
    NavigationController* rootNavigation() {
        return dynamic_cast<NavigationController*>(navigator->rootViewController());
    }

    fixtures::TempSandbox sandbox;
    Class* screen = nullptr;
    Class* stack = nullptr;
    Ref<TTNavigator> navigator;
};

// The first open installs a navigation controller as root in the navigator's key window; later
// opens push onto it.
TEST_F(TTBaseNavigatorTest, TheFirstURLRootsANavigationControllerAndTheTopURLIsNotPushedAgain) {
    Ref<ViewController> list = open("tt://list");
    ASSERT_TRUE(list);
    NavigationController* nav = rootNavigation();
    ASSERT_TRUE(nav) << "a navigation controller is the root";
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(navigator->topViewController(), list.get());
    EXPECT_EQ(navigator->visibleViewController(), list.get());
    EXPECT_EQ(navigator->URL(), "tt://list");
    EXPECT_EQ(nav->view()->superview(), navigator->window());
    EXPECT_TRUE(navigator->window()->isKeyWindow());

    Ref<ViewController> photo = open("tt://photo/7");
    EXPECT_EQ(dynamic_cast<Screen*>(photo.get())->row, 0) << "no selector names row";
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(navigator->URL(), "tt://photo/7");

    // Opening the shared top again answers it without a push.
    Ref<ViewController> shared = open("tt://shared");
    // Reopening the shared screen that is already on top returns it, and the stack stays at list,
    // photo, shared.
    EXPECT_EQ(open("tt://shared").get(), shared.get());
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    // Only the shared screen is listed in ttNavigatorControllers; list and photo are not.
    EXPECT_EQ(ttNavigatorControllers(), std::vector<ViewController*>{shared.get()}) << "shared, held weakly";
    EXPECT_EQ(navigator->frontNavigationController(), nav);
    EXPECT_EQ(navigator->frontViewController(), shared.get());

    // openURLs opens each path in order and returns the last, so two pushes take the stack from 3
    // to 5.
    Ref<ViewController> last = navigator->openURLs({"tt://photo/1", "tt://photo/2"});
    EXPECT_EQ(nav->topViewController(), last.get());
    EXPECT_EQ(navigator->URL(), "tt://photo/2");
    EXPECT_EQ(nav->viewControllers().size(), 5u);
}

TEST_F(TTBaseNavigatorTest, AParentOpensFirstAndASharedChildIsNotStackedTwice) {
    open("tt://list");
    Ref<ViewController> child = open("tt://child");
    NavigationController* nav = rootNavigation();
    ASSERT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_EQ(originalNavigatorURL(nav->viewControllers()[1].get()), "tt://parent");
    EXPECT_EQ(nav->viewControllers()[2].get(), child.get());

    open("tt://list");
    EXPECT_EQ(open("tt://child").get(), child.get());
    EXPECT_EQ(nav->topViewController(), child.get()) << "brought back to the front";
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    // The child's path is its index "2" in the root stack. An empty path names the root, a path
    // past the end gives nullptr, and the navigator itself has the empty path.
    EXPECT_EQ(navigator->pathForObject(child.get()), "2");
    EXPECT_EQ(navigator->objectForPath("2"), child.get());
    EXPECT_EQ(navigator->objectForPath(""), nav);
    EXPECT_EQ(navigator->objectForPath("9"), nullptr);
    EXPECT_EQ(navigator->pathForObject(navigator.get()), "");

    // An action's parent goes before the pattern's.
    navigator->removeAllViewControllers();
    open("tt://photo/1");
    Ref<ViewController> list = navigator->openURLAction(
        TTURLAction::actionWithURLPath("tt://list")->applyParentURLPath("tt://shared"));
    nav = rootNavigation();
    ASSERT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_EQ(originalNavigatorURL(nav->viewControllers()[1].get()), "tt://shared");
    EXPECT_EQ(nav->topViewController(), list.get());
}

TEST_F(TTBaseNavigatorTest, TheFirstURLWithAParentOpensThatParentUnderIt) {
    struct Case {
        const char* name;
        const char* url;
        const char* parentPath;
        std::vector<std::string> stack;
    };
    // Each case names the URL, the action's parent (empty for none) and the stack of original URLs
    // expected after the first open.
    const Case cases[] = {
        {"the pattern's parent", "tt://child", "", {"tt://parent", "tt://child"}},
        {"the action's parent", "tt://list", "tt://shared", {"tt://shared", "tt://list"}},
        {"a parent that opens nothing", "tt://list", "tt://nothing", {"tt://list"}},
    };
    auto stackOf = [](NavigationController* nav) {
        std::vector<std::string> urls;
        for (const auto& controller : nav->viewControllers())
            urls.push_back(originalNavigatorURL(controller.get()));
        return urls;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        navigator->removeAllViewControllers();
        // Builds a fresh action for each open so both opens of a case carry the same URL and
        // parent.
        auto action = [&] {
            Ref<TTURLAction> made = TTURLAction::actionWithURLPath(c.url);
            made->applyParentURLPath(c.parentPath);
            return made;
        };
        Ref<ViewController> opened = navigator->openURLAction(action().get());
        NavigationController* nav = rootNavigation();
        ASSERT_TRUE(nav);
        EXPECT_EQ(stackOf(nav), c.stack);
        EXPECT_EQ(navigator->topViewController(), opened.get());
        // A case without a parent on the stack has nothing to reopen.
        if (c.stack.size() < 2) continue;

        // Opened again with its parent on top, the parent is not opened a second time.
        nav->popViewControllerAnimated(false);
        ViewController* parent = nav->topViewController();
        opened = navigator->openURLAction(action().get());
        EXPECT_EQ(stackOf(nav), c.stack);
        EXPECT_EQ(nav->viewControllers().front().get(), parent);
        EXPECT_EQ(navigator->topViewController(), opened.get());
    }
}

// The modal mapping wraps compose in a navigation controller presented over list, and that wrapped
// screen counts as top, visible and front.
TEST_F(TTBaseNavigatorTest, AModalScreenIsPresentedInsideANavigationController) {
    Ref<ViewController> list = open("tt://list");
    Ref<ViewController> compose = open("tt://compose");
    auto* presented = dynamic_cast<NavigationController*>(list->modalViewController());
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->topViewController(), compose.get());
    EXPECT_EQ(navigator->topViewController(), compose.get());
    EXPECT_EQ(navigator->visibleViewController(), compose.get());
    EXPECT_EQ(navigator->frontViewController(), compose.get());
}

// A fragment alone calls the method it names on the visible screen and pushes nothing.
TEST_F(TTBaseNavigatorTest, AFragmentAloneRunsOnTheVisibleScreen) {
    Ref<ViewController> list = open("tt://list");
    EXPECT_EQ(open("#edit").get(), list.get());
    EXPECT_EQ(dynamic_cast<Screen*>(list.get())->edits, 1);
    EXPECT_EQ(rootNavigation()->viewControllers().size(), 1u);

    // A fragment on another URL runs on the object made for that URL.
    Ref<ViewController> shared = navigator->viewControllerForURL("tt://shared");
    EXPECT_EQ(navigator->viewControllerForURL("tt://shared#edit").get(), shared.get());
    EXPECT_EQ(dynamic_cast<Screen*>(shared.get())->edits, 1);
}

// Without opensExternalURLs, an unmatched http URL opens nothing anywhere; a URL without a scheme
// is treated as http, and no root is made.
TEST_F(TTBaseNavigatorTest, UnmatchedURLsGoOutsideOnlyWhenAskedAndAppURLsAlways) {
    auto delegate = make<Delegate>();
    navigator->setDelegate(delegate.get());
    Application* app = Application::sharedApplication();
    EXPECT_FALSE(open("http://example.org/page"));
    EXPECT_FALSE(open("example.org/page")) << "taken for http";
    EXPECT_TRUE(app->openedURLs().empty());
    EXPECT_EQ(navigator->rootViewController(), nullptr);

    // Another application's registered scheme always opens there.
    app->registerOpenableScheme("other");
    EXPECT_FALSE(open("other:compose"));
    EXPECT_EQ(app->openedURLs(), std::vector<std::string>{"other:compose"});

    // With the flag on, both http URLs open in the application and null is returned. The delegate
    // is told only of the plain page, not of the store URL or the app scheme.
    navigator->setOpensExternalURLs(true);
    EXPECT_FALSE(open("http://example.org/page"));
    EXPECT_FALSE(open("http://itunes.apple.com/app/1")) << "the store opens outside";
    EXPECT_EQ(app->openedURLs(), (std::vector<std::string>{"other:compose", "http://example.org/page",
                                                           "http://itunes.apple.com/app/1"}));
    EXPECT_EQ(delegate->told, std::vector<std::string>{"http://example.org/page none"});
}

TEST_F(TTBaseNavigatorTest, TheDelegateRefusesAndRewritesURLs) {
    auto delegate = make<Delegate>();
    delegate->refused = "tt://shared";
    delegate->from = "tt://list";
    delegate->to = "tt://photo/3";
    navigator->setDelegate(delegate.get());
    EXPECT_FALSE(open("tt://shared"));
    Ref<ViewController> opened = open("tt://list");
    ASSERT_TRUE(opened);
    EXPECT_EQ(originalNavigatorURL(opened.get()), "tt://photo/3");
    EXPECT_EQ(delegate->told, std::vector<std::string>{"tt://photo/3 controller"});
}

// A delayed action whose URL matches nothing opens nothing, so its delay is dropped at once.
TEST_F(TTBaseNavigatorTest, DelaysNotifyTheScreensMadeMeanwhileAndUnmatchedOnesCancel) {
    EXPECT_FALSE(
        navigator->openURLAction(TTURLAction::actionWithURLPath("tt://nothing")->applyWithDelay(true)));
    EXPECT_EQ(navigator->delayCount(), 0) << "a delay nothing will end is cancelled";
    EXPECT_FALSE(navigator->isDelayed());

    // A matched delayed open leaves the count at 1; the nested begin and end raise it to 2 and
    // lower it back to 1, so the screen still has the interstitial model.
    Ref<ViewController> opened =
        navigator->openURLAction(TTURLAction::actionWithURLPath("tt://list")->applyWithDelay(true));
    auto* screen = dynamic_cast<Screen*>(opened.get());
    ASSERT_TRUE(screen);
    EXPECT_EQ(navigator->delayCount(), 1);
    EXPECT_EQ(typeid(*screen->model()), typeid(TTModel)) << "the interstitial model while delayed";
    navigator->beginDelay();
    navigator->endDelay();
    EXPECT_EQ(typeid(*screen->model()), typeid(TTModel)) << "still delayed";
    // Only the end that brings the count to 0 gives the screens made meanwhile their real models;
    // a further end keeps the count at 0.
    navigator->endDelay();
    EXPECT_FALSE(navigator->isDelayed());
    EXPECT_TRUE(screen->recording()) << "the real model once the delay ended";
    navigator->endDelay();
    EXPECT_EQ(navigator->delayCount(), 0) << "nothing below 0";

    // Cancelled, the screens made meanwhile are not told.
    navigator->beginDelay();
    Ref<ViewController> other = navigator->viewControllerForURL("tt://list");
    auto* waiting = dynamic_cast<Screen*>(other.get());
    EXPECT_EQ(typeid(*waiting->model()), typeid(TTModel));
    navigator->cancelDelay();
    EXPECT_EQ(typeid(*waiting->model()), typeid(TTModel));
}

// The container opened first roots the navigator itself; each tab screen becomes one of its
// children, keyed s0 and s1.
TEST_F(TTBaseNavigatorTest, ThePathOfAContainerAndTwoScreensIsSavedAndRestoredByMode) {
    navigator->setPersistenceMode(TTNavigatorPersistenceModeTop);
    Ref<ViewController> container = open("tt://stack");
    Ref<ViewController> first = open("tt://tab/1");
    Ref<ViewController> second = open("tt://tab/2");
    dynamic_cast<Screen*>(first.get())->row = 4;
    EXPECT_EQ(navigator->rootViewController(), container.get()) << "a container roots itself";
    EXPECT_EQ(navigator->pathForObject(second.get()), "s1");
    EXPECT_EQ(navigator->objectForPath("s1"), second.get());

    // The terminate notification makes the navigator save its path, read back here from the user
    // defaults.
    NotificationCenter::defaultCenter().postNotificationName(kApplicationWillTerminateNotification, nullptr);
    Ref<UserDefaults> defaults = UserDefaults::standardUserDefaults();
    Value history = defaults->objectForKey(kTTNavigatorHistoryKey);
    // Three entries: the stack, tab 1 with row 4 from persistView, and tab 2. The important count
    // is 0 because no screen set the flag.
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history.at(0)[kTTNavigatorURLKey].asString(), "tt://stack");
    EXPECT_EQ(history.at(1)[kTTNavigatorURLKey].asString(), "tt://tab/1");
    EXPECT_EQ(history.at(1)["row"].intValue(), 4);
    EXPECT_EQ(history.at(2)[kTTNavigatorURLKey].asString(), "tt://tab/2");
    EXPECT_TRUE(defaults->objectForKey(kTTNavigatorHistoryTimeKey).isDate());
    EXPECT_EQ(defaults->integerForKey(kTTNavigatorHistoryImportantKey), 0);

    struct Case {
        int mode;
        size_t restored;
    };
    // Top mode restores 2 of the 3 entries, the stack and one child; All restores all 3, i.e. two
    // children. In both modes the first child gets row 4 back, keeps it as its frozen state and
    // builds its model.
    for (const Case& c : {Case{TTNavigatorPersistenceModeTop, 2}, Case{TTNavigatorPersistenceModeAll, 3}}) {
        SCOPED_TRACE(c.mode);
        navigator->removeAllViewControllers();
        navigator->setPersistenceMode(c.mode);
        Ref<ViewController> last = navigator->restoreViewControllers();
        auto* restored = dynamic_cast<Stack*>(navigator->rootViewController());
        ASSERT_TRUE(restored);
        ASSERT_EQ(restored->children.size(), c.restored - 1);
        EXPECT_EQ(last.get(), restored->children.back().get());
        auto* screen = dynamic_cast<Screen*>(restored->children.front().get());
        EXPECT_EQ(screen->row, 4);
        EXPECT_EQ(screen->frozenState()["row"].intValue(), 4);
        EXPECT_TRUE(screen->recording()) << "a restored screen makes its model";
    }

    // An empty path removes the three keys.
    navigator->removeAllViewControllers();
    navigator->persistViewControllers();
    for (const char* key :
         {kTTNavigatorHistoryKey, kTTNavigatorHistoryTimeKey, kTTNavigatorHistoryImportantKey})
        EXPECT_TRUE(defaults->objectForKey(key).isNull()) << key;
}

// With a 60-second age, 59 seconds restores and 61 does not, unless the saved important count is
// 1.
TEST_F(TTBaseNavigatorTest, AnExpiredPathIsIgnoredUnlessImportant) {
    navigator->setPersistenceMode(TTNavigatorPersistenceModeAll);
    navigator->setPersistenceExpirationAge(60);
    Ref<UserDefaults> defaults = UserDefaults::standardUserDefaults();
    struct Case {
        const char* name;
        double age;
        bool important;
        bool restored;
    };
    const Case cases[] = {
        {"fresh", 59, false, true},
        {"expired", 61, false, false},
        {"expired but important", 61, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        navigator->removeAllViewControllers();
        dynamic_cast<Screen*>(open("tt://list").get())->important = c.important;
        navigator->persistViewControllers();
        EXPECT_EQ(defaults->integerForKey(kTTNavigatorHistoryImportantKey), c.important ? 1 : 0);
        // Moves the test clock past the save by the case's age before restoring.
        clock.advance(c.age);
        navigator->removeAllViewControllers();
        EXPECT_EQ(bool(navigator->restoreViewControllers()), c.restored);
        EXPECT_EQ(bool(navigator->rootViewController()), c.restored);
        // Winds the wall time back by the same age, so each case starts from the same time.
        clock.setWallTime(clock.wallTime() - c.age);
    }
    // A saved time that is not a date, or not a finite one, counts as expired.
    const double inf = std::numeric_limits<double>::infinity();
    // A string, NaN and either infinity stored as the save time all make restore return nothing,
    // with the important count 0.
    for (const Value& time :
         {Value("yesterday"), Value(Date{std::nan("")}), Value(Date{inf}), Value(Date{-inf})}) {
        SCOPED_TRACE(time.description());
        defaults->setObject(time, kTTNavigatorHistoryTimeKey);
        defaults->setInteger(0, kTTNavigatorHistoryImportantKey);
        navigator->removeAllViewControllers();
        EXPECT_FALSE(navigator->restoreViewControllers());
    }
}

// Of four entries, a bare string and one whose URL is a number are skipped with a log line. The
// two dictionaries with string URLs restore, the first with row 2.
TEST_F(TTBaseNavigatorTest, ABrokenHistoryRestoresItsValidEntries) {
    navigator->setPersistenceMode(TTNavigatorPersistenceModeAll);
    Value history = Value::array();
    history.append(Value("tt://list"));
    history.append(Value(Value::Dictionary{{kTTNavigatorURLKey, Value(12)}}));
    history.append(Value(Value::Dictionary{{kTTNavigatorURLKey, Value("tt://list")}, {"row", Value(2)}}));
    history.append(Value(Value::Dictionary{{kTTNavigatorURLKey, Value("tt://photo/5")}}));
    UserDefaults::standardUserDefaults()->setObject(history, kTTNavigatorHistoryKey);
    LogCapture logs;
    Ref<ViewController> last = navigator->restoreViewControllers();
    EXPECT_TRUE(logs.contains("skipping a saved navigation entry"));
    NavigationController* nav = rootNavigation();
    ASSERT_TRUE(nav);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(dynamic_cast<Screen*>(nav->viewControllers()[0].get())->row, 2);
    EXPECT_EQ(last.get(), nav->viewControllers()[1].get());
    EXPECT_TRUE(navigator->window()->isKeyWindow());
}

// A path is saved first, so the later save shows that the photo/9 entry does not survive beside
// the new one.
TEST_F(TTBaseNavigatorTest, StateTheDefaultsRefuseIsLeftOutAndNoOlderPathIsMadeFresh) {
    navigator->setPersistenceMode(TTNavigatorPersistenceModeAll);
    open("tt://photo/9");
    navigator->persistViewControllers();
    navigator->removeAllViewControllers();

    // A pasted draft that is not UTF-8 beside a page whose URL holds a NUL.
    LogCapture logs;
    auto* list = dynamic_cast<Screen*>(open("tt://list").get());
    ASSERT_TRUE(list);
    list->row = 3;
    list->draft = "caf\xE9";
    auto* page = dynamic_cast<Page*>(open("tt://web/%00").get());
    ASSERT_TRUE(page);
    ASSERT_EQ(page->URL(), std::string("http://help.invalid/\0", 21));
    navigator->persistViewControllers();
    EXPECT_TRUE(logs.contains("without the state the user defaults cannot hold"));

    // The next launch reads what was written.
    navigator->removeAllViewControllers();
    // Resetting makes the defaults object be made again and read what the save stored.
    UserDefaults::resetStandardUserDefaults();
    Ref<UserDefaults> defaults = UserDefaults::standardUserDefaults();
    Value history = defaults->objectForKey(kTTNavigatorHistoryKey);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.at(0), Value(Value::Dictionary{{kTTNavigatorURLKey, "tt://list"}, {"row", 3}}));
    EXPECT_EQ(history.at(1), Value(Value::Dictionary{{kTTNavigatorURLKey, "tt://web/%00"}}));
    EXPECT_TRUE(defaults->objectForKey(kTTNavigatorHistoryTimeKey).isDate());

    // Restoring reopens the page from that stored URL, and the list screen gets row 3 with an
    // empty draft.
    Ref<ViewController> last = navigator->restoreViewControllers();
    NavigationController* nav = rootNavigation();
    ASSERT_TRUE(nav);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto* restored = dynamic_cast<Screen*>(nav->viewControllers()[0].get());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->row, 3);
    EXPECT_EQ(restored->draft, "");
    EXPECT_TRUE(dynamic_cast<Page*>(last.get()));
    EXPECT_EQ(originalNavigatorURL(last.get()), "tt://web/%00");
}

// With a tab bar root, the selected tab's navigation controller is the front one. Its root
// screen's path is "0/0": index 0 in the inner stack, tab 0.
TEST_F(TTBaseNavigatorTest, TabsAreTheFrontOfTheirRoot) {
    auto tabs = make<TabBarController>();
    auto inner = make<TTBaseNavigationController>();
    auto screenA = make<Screen>();
    inner->initWithRootViewController(screenA.get());
    tabs->setViewControllers({inner});
    navigator->setRootViewController(tabs.get());
    EXPECT_EQ(navigator->frontNavigationController(), inner.get());
    EXPECT_EQ(navigator->frontViewController(), screenA.get());
    EXPECT_EQ(navigator->topViewController(), screenA.get());
    EXPECT_EQ(navigator->pathForObject(screenA.get()), "0/0");
    EXPECT_EQ(navigator->objectForPath("0/0"), screenA.get());

    // A new screen is pushed onto the selected tab's stack.
    Ref<ViewController> list = open("tt://list");
    EXPECT_EQ(inner->topViewController(), list.get());
    EXPECT_EQ(navigator->pathForObject(list.get()), "1/0");
}

} // namespace tt_base_navigator_test
