/*
 * Tests TTAlertViewController as the action sheet tests do: title, message, buttons with URLs and
 * cancel index, the delegate callback order when a button is pressed, that a pressed button's URL
 * opens only after the alert is gone when the delegate has no OpensURL answer, that dismissing an
 * alert without a cancel button reports index -1 and no URL, and that a shown alert keeps its
 * controller alive until its dismissal is told. Each Recorder keeps its own Log, so only delegate
 * calls are compared here.
 */
#include "uitoolkit/ui/TTAlertViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/ui/TTNavigationController.h"
#include "uitoolkit/ui/TTNavigator.h"
#include "uitoolkit/ui/TTViewController.h"

namespace tt_alert_view_controller_test {

using namespace platform;

using Log = std::vector<std::string>;

// Lacks OpensURL, so the controller opens a chosen button's URL without asking.
struct Recorder : Object, TTAlertViewControllerDelegate {
    void alertView(AlertView*, int index) override { log.push_back("clicked " + std::to_string(index)); }
    void willPresentAlertView(AlertView*) override { log.push_back("will present"); }
    void didPresentAlertView(AlertView*) override { log.push_back("did present"); }
    void alertViewCancel(AlertView*) override { log.push_back("cancel"); }
    void alertViewWillDismissWithButtonIndex(AlertView*, int index) override {
        log.push_back("will dismiss " + std::to_string(index));
    }
    void alertViewDidDismissWithButtonIndex(AlertView*, int index) override {
        log.push_back("did dismiss " + std::to_string(index));
    }
    Log log;
};

// Always answers true; the answer matters only when there is a URL, and an empty one is logged as
// "none".
struct Asker : Recorder, TTAlertViewControllerDelegate::OpensURL {
    bool alertViewControllerDidDismissWithButtonIndex(TTAlertViewController*, int index,
                                                      const std::string& url) override {
        log.push_back("asked " + std::to_string(index) + " " + (url.empty() ? "none" : url));
        return true;
    }
};

class Page : public TTViewController {};

class TTAlertViewControllerTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        TTURLRequestQueue::purgeMainQueue();
        navigator = TTNavigator::navigator();
        Class* page = ClassRegistry::shared().define<Page>("AVCPage").get();
        for (const char* url : {"tt://page/list", "tt://page/rate"})
            navigator->URLMap()->fromToViewController(url, page);
        list = TTOpenURL("tt://page/list");
        runFor(1);
    }
    void TearDown() override {
        list = nullptr;
        navigator->removeAllViewControllers();
        TTBaseNavigator::setGlobalNavigator(nullptr);
        ClassRegistry::shared().remove("AVCPage");
        TTViewController::doGarbageCollection();
        TTURLRequestQueue::purgeMainQueue();
        UITest::TearDown();
    }
    // Two passes so work scheduled by the first one also runs before the test checks.
    void runFor(double seconds) {
        clock.advance(seconds);
        RunLoop::main().runOnce();
        RunLoop::main().runOnce();
    }
    size_t stackSize() {
        auto* nav = dynamic_cast<NavigationController*>(navigator->rootViewController());
        return nav ? nav->viewControllers().size() : 0;
    }

    TTNavigator* navigator = nullptr;
    Ref<ViewController> list;
};

TEST_F(TTAlertViewControllerTest, TitleMessageButtonsAndURLs) {
    auto alert = make<TTAlertViewController>();
    alert->initWithTitle("Rate", "Please rate the game.");
    EXPECT_EQ(alert->alertView()->title(), "Rate");
    EXPECT_EQ(alert->alertView()->message(), "Please rate the game.");
    EXPECT_EQ(alert->alertView()->popupViewController(), alert.get());
    EXPECT_EQ(alert->addButtonWithTitle("Rate It!", "tt://page/rate"), 0);
    EXPECT_EQ(alert->addCancelButtonWithTitle("No Thanks", ""), 1);
    EXPECT_EQ(alert->alertView()->cancelButtonIndex(), 1);
    EXPECT_EQ(alert->buttonURLAtIndex(0), "tt://page/rate");
    EXPECT_EQ(alert->buttonURLAtIndex(1), "");
    // Index 2 is past the last button and gives "" like a button without a URL.
    EXPECT_EQ(alert->buttonURLAtIndex(2), "");
    Value state = Value::dictionary();
    EXPECT_FALSE(alert->persistView(state));
}

TEST_F(TTAlertViewControllerTest, APressedButtonsURLOpensWhenTheDelegateHasNoSay) {
    auto delegate = make<Recorder>();
    auto alert = make<TTAlertViewController>();
    alert->initWithTitle("Rate", "", delegate.get());
    // Cancel is added first here, so it takes index 0 and "Rate It!" index 1.
    alert->addCancelButtonWithTitle("Later", "");
    alert->addButtonWithTitle("Rate It!", "tt://page/rate");
    navigator->presentPopupController(alert.get(), list.get(), true);
    EXPECT_TRUE(alert->alertView()->isVisible());
    runFor(AlertView::kPresentDuration);
    alert->alertView()->pressButtonAtIndex(1);
    // The URL waits for the dismissal; only after kDismissDuration does the stack grow to 2.
    EXPECT_EQ(stackSize(), 1u) << "not before the alert is gone";
    runFor(AlertView::kDismissDuration);
    EXPECT_EQ(delegate->log,
              (Log{"will present", "did present", "clicked 1", "will dismiss 1", "did dismiss 1"}));
    EXPECT_EQ(stackSize(), 2u);
    EXPECT_EQ(popupViewController(list.get()), nullptr);
}

TEST_F(TTAlertViewControllerTest, DismissingWithoutACancelButtonGivesNoURL) {
    auto delegate = make<Asker>();
    auto alert = make<TTAlertViewController>();
    alert->initWithTitle("Notice", "Saved.", delegate.get());
    alert->addButtonWithTitle("Rate It!", "tt://page/rate");
    // Shown without animation, dismissing reports index -1 with no URL, so nothing opens even
    // though the Asker answers true.
    alert->showInView(nullptr, false);
    alert->dismissPopupViewControllerAnimated(false);
    EXPECT_EQ(delegate->log, (Log{"will present", "will dismiss -1", "asked -1 none", "did dismiss -1"}));
    EXPECT_EQ(stackSize(), 1u);
}

TEST_F(TTAlertViewControllerTest, AnAlertLeavingItsSuperviewLetsItsControllerGo) {
    auto delegate = make<Recorder>();
    Weak<TTAlertViewController> weak;
    {
        auto alert = make<TTAlertViewController>();
        alert->initWithTitle("Gone", "", delegate.get());
        alert->addCancelButtonWithTitle("OK", "");
        // Only the weak reference outlives the scope, so the shown alert is what holds the
        // controller.
        alert->showInView(nullptr, true);
        weak = alert.get();
    }
    runFor(1);
    ASSERT_TRUE(weak.get()) << "held by its alert while shown";
    weak.get()->alertView()->pressButtonAtIndex(0);
    runFor(0);
    // The press starts an animated dismissal; the controller is released on the turn after "did
    // dismiss 0" is logged.
    ASSERT_TRUE(weak.get()) << "until its dismissal is told";
    runFor(AlertView::kDismissDuration);
    EXPECT_EQ(delegate->log.back(), "did dismiss 0");
    runFor(0);
    EXPECT_FALSE(weak.get());
}

} // namespace tt_alert_view_controller_test
