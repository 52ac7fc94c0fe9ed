/*
 * Checks TabBarController: which child's view it shows, the appearance calls sent when the
 * selection changes, and the tabBarController link children get. It also checks the assertions
 * raised on bad child lists. The fixture makes a tab bar controller with two Tab children the
 * window's root, then clears the shared log so each test sees only its own calls.
 */
#include "platform/ui/TabBarController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Exception.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"

namespace tab_bar_controller_test {

using namespace platform;

// Records its appearing into a log shared by the test's controllers.
struct Tab : ViewController {
    // log refers to the fixture's vector; the fixture declares it before a and b, so it is
    // destroyed after them.
    Tab(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void viewWillAppear(bool) override { log.push_back(name + " willAppear"); }
    void viewDidAppear(bool) override { log.push_back(name + " didAppear"); }
    void viewWillDisappear(bool) override { log.push_back(name + " willDisappear"); }
    void viewDidDisappear(bool) override { log.push_back(name + " didDisappear"); }
    std::string name;
    std::vector<std::string>& log;
};

class TabBarControllerTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        window = makeView<Window>(Screen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        a = make<Tab>("a", log);
        b = make<Tab>("b", log);
        tabs = make<TabBarController>();
        tabs->setViewControllers({a, b});
        window->setRootViewController(tabs.get());
        // Drops anything logged while the fixture was being set up.
        log.clear();
    }

    std::vector<std::string> log;
    Ref<Window> window;
    Ref<Tab> a, b;
    Ref<TabBarController> tabs;
};

TEST_F(TabBarControllerTest, SelectingSwapsTheViewsAndTellsBothTabs) {
    EXPECT_EQ(tabs->selectedViewController(), a.get());
    EXPECT_EQ(a->view()->superview(), tabs->view());
    // The selected child's view fills the tab bar controller's view.
    EXPECT_EQ(a->view()->frame(), tabs->view()->bounds());

    tabs->setSelectedIndex(1);
    EXPECT_EQ(tabs->selectedViewController(), b.get());
    EXPECT_EQ(b->view()->superview(), tabs->view());
    EXPECT_FALSE(a->view()->superview());
    // Both will calls come first, leaving tab before arriving tab, and then both did calls in the
    // same order.
    EXPECT_EQ(log,
              (std::vector<std::string>{"a willDisappear", "b willAppear", "a didDisappear", "b didAppear"}));

    // Out of range, a stranger or the selected tab again change nothing.
    log.clear();
    auto stranger = make<Tab>("stranger", log);
    // Index 2 is past the last of two tabs, -1 is before the first, and stranger is not one of the
    // tabs.
    tabs->setSelectedIndex(2);
    tabs->setSelectedIndex(-1);
    tabs->setSelectedViewController(stranger.get());
    tabs->setSelectedViewController(b.get());
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_TRUE(log.empty());

    // The tab bar controller's own appearing goes to the selected tab only.
    tabs->viewWillAppear(false);
    EXPECT_EQ(log, std::vector<std::string>{"b willAppear"});
}

TEST_F(TabBarControllerTest, ChildrenKnowTheirTabBarControllerWhileTheyAreTabs) {
    auto nav = make<NavigationController>();
    auto inner = make<Tab>("inner", log);
    nav->initWithRootViewController(inner.get());
    // The new list selects its first child, nav, and b, which is no longer in it, loses its link.
    tabs->setViewControllers({nav, a});
    EXPECT_EQ(tabs->selectedViewController(), nav.get());
    EXPECT_EQ(nav->tabBarController(), tabs.get());
    EXPECT_EQ(inner->tabBarController(), tabs.get()) << "through its navigation controller";
    EXPECT_EQ(b->tabBarController(), nullptr) << "no longer a tab";
    EXPECT_EQ(tabs->indexOfViewController(a.get()), 1);
    EXPECT_EQ(tabs->indexOfViewController(b.get()), TabBarController::kNotFound);

    // An empty list selects nothing, reports kNotFound and unlinks the old children.
    tabs->setViewControllers({});
    EXPECT_EQ(tabs->selectedViewController(), nullptr);
    EXPECT_EQ(tabs->selectedIndex(), TabBarController::kNotFound);
    EXPECT_EQ(nav->tabBarController(), nullptr);
}

TEST_F(TabBarControllerTest, ATabOfAnotherTabBarOrOneGivenTwiceAsserts) {
    auto other = make<TabBarController>();
    // a already belongs to tabs, so other refuses it. A repeated child and a null child also
    // throw, and afterwards other's list is still empty while a still belongs to tabs.
    EXPECT_THROW(other->setViewControllers({a}), AssertionFailure);
    auto c = make<Tab>("c", log);
    EXPECT_THROW(other->setViewControllers({c, c}), AssertionFailure);
    EXPECT_THROW(other->setViewControllers({Ref<ViewController>()}), AssertionFailure);
    EXPECT_TRUE(other->viewControllers().empty());
    EXPECT_EQ(a->tabBarController(), tabs.get());
}

} // namespace tab_bar_controller_test
