/*
 * Tests containment and navigation helpers on view controllers. A plain controller refuses to
 * contain others and answers empty for keys and persistence, yet still stores its navigator URL.
 * On a navigation stack each controller finds its neighbours, and only the top one can remove
 * itself. showBars switches the status bar and navigation bar together.
 */
#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "tests/support/TouchDriver.h"

using namespace platform;

namespace {
class ViewControllerContainmentTest : public test::UITest {
protected:
    // showBars hides the shared application's status bar, which outlives a test, so it is shown
    // again before the base teardown.
    void TearDown() override {
        Application::sharedApplication()->setStatusBarHidden(false);
        test::UITest::TearDown();
    }
};
} // namespace

TEST_F(ViewControllerContainmentTest, APlainControllerContainsNothing) {
    auto c = make<ViewController>();
    auto child = make<ViewController>();
    // A plain controller ignores the add, so it has no top subcontroller afterwards.
    c->addSubcontroller(child.get(), false, View::AnimationTransition::None);
    EXPECT_EQ(c->topSubcontroller(), nullptr);
    EXPECT_FALSE(c->canContainControllers());
    EXPECT_FALSE(c->canBeTopViewController());
    EXPECT_EQ(c->keyForSubcontroller(child.get()), "");
    EXPECT_EQ(c->subcontrollerForKey("a"), nullptr);
    Value state = Value::dictionary();
    EXPECT_FALSE(c->persistView(state));
    c->setOriginalNavigatorURL("tt://photos");
    EXPECT_EQ(c->navigatorURL(), "tt://photos");

    c->setPopupViewController(child.get());
    child->setSuperController(c.get());
    EXPECT_EQ(child->superController(), c.get());
    // unsetCommonProperties clears the popup controller; unsetNavigatorProperties below clears the
    // navigator URL.
    c->unsetCommonProperties();
    EXPECT_EQ(c->popupViewController(), nullptr);
    c->unsetNavigatorProperties();
    EXPECT_EQ(c->navigatorURL(), "");
}

TEST_F(ViewControllerContainmentTest, NeighboursOnTheNavigationStackAndLeavingIt) {
    auto a = make<ViewController>(), b = make<ViewController>(), c = make<ViewController>();
    auto nav = make<NavigationController>();
    nav->initWithRootViewController(a.get());
    nav->pushViewController(b.get(), false);
    nav->pushViewController(c.get(), false);
    EXPECT_EQ(b->ttPreviousViewController(), a.get());
    EXPECT_EQ(b->nextViewController(), c.get());
    EXPECT_EQ(a->ttPreviousViewController(), nullptr);
    EXPECT_EQ(c->nextViewController(), nullptr);

    b->removeFromSupercontroller(); // not on top: stays
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    // Removing the top controller pops it, leaving b on top.
    c->removeFromSupercontroller();
    EXPECT_EQ(nav->topViewController(), b.get());

    b->showBars(false, false);
    EXPECT_TRUE(Application::sharedApplication()->isStatusBarHidden());
    // Hiding the bars drops the navigation bar's alpha to 0 along with the status bar; showing
    // them restores both.
    EXPECT_EQ(nav->navigationBar()->alpha(), 0);
    b->showBars(true, false);
    EXPECT_FALSE(Application::sharedApplication()->isStatusBarHidden());
    EXPECT_EQ(nav->navigationBar()->alpha(), 1);
}
