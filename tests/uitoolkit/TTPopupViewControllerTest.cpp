/*
 * Tests that the popup controller starts with the application's status bar style and is never
 * counted as a top view controller. It also tests that closing a popup clears its parent's popup
 * link and lets it be freed, while another popup closing over the same parent changes nothing.
 * Sheet closes by detaching from its super controller, and TearDown purges the request queue and
 * runs the view controllers' garbage collection between tests.
 */
#include "uitoolkit/ui/TTPopupViewController.h"

#include <gtest/gtest.h>

#include "tests/support/TouchDriver.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/ui/TTViewController.h"

namespace tt_popup_view_controller_test {

using namespace platform;

// Closes as the toolkit's popups do: by detaching from the controller it was shown over.
struct Sheet : TTPopupViewController {
    void dismissPopupViewControllerAnimated(bool) override { detachFromSuperController(); }
};

class TTPopupViewControllerTest : public test::UITest {
protected:
    void TearDown() override {
        TTURLRequestQueue::purgeMainQueue();
        TTViewController::doGarbageCollection();
        test::UITest::TearDown();
    }
};

TEST_F(TTPopupViewControllerTest, StartsWithTheApplicationsStatusBarStyleAndIsNeverTheTop) {
    Application::sharedApplication()->setStatusBarStyle(StatusBarStyle::BlackTranslucent);
    auto popup = make<Sheet>();
    EXPECT_EQ(popup->statusBarStyle(), StatusBarStyle::BlackTranslucent);
    // Reports that a popup may not be the top view controller.
    EXPECT_FALSE(canBeTopViewController(popup.get()));
}

TEST_F(TTPopupViewControllerTest, ClosingDetachesFromTheParentWhichLetsItGo) {
    auto parent = make<TTViewController>();
    Weak<Sheet> shown;
    {
        auto popup = make<Sheet>();
        shown = popup.get();
        setPopupViewController(parent.get(), popup.get());
        setSuperController(popup.get(), parent.get());
    }
    // The parent's popup link alone keeps the sheet alive.
    ASSERT_TRUE(shown.get());
    auto other = make<Sheet>();
    setSuperController(other.get(), parent.get());
    other->dismissPopupViewControllerAnimated(false);
    EXPECT_EQ(popupViewController(parent.get()), shown.get()) << "another popup's closing changes nothing";

    shown.get()->dismissPopupViewControllerAnimated(true);
    EXPECT_EQ(popupViewController(parent.get()), nullptr);
    // Once detached, nothing holds the sheet, so the weak reference is empty.
    EXPECT_FALSE(shown.get());
}

} // namespace tt_popup_view_controller_test
