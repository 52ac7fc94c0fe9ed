/*
 * Tests the shared network-activity object, which drives the status-bar activity flag, an overlay
 * placed in the key window, an optional caller-supplied indicator and reachability queries. SetUp
 * installs a fake reachability source that reports the wildcard address as reachable over Wi-Fi
 * until a test changes its flags. Time moves only through advance, which steps the test clock and
 * runs one pass of the main run loop, so fades and timers finish when a test asks. TearDown
 * deletes the shared instance before dropping the window and the fake source, so every test starts
 * with a new object.
 */
#include "ClassesUIKit/QuibNetworkActivity.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "ClassesUIKit/QuibProgressHUD.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Reachability.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"

namespace quib_network_activity_test {

using namespace platform;

// Wi-Fi here is just the reachable flag; adding kReachabilityFlagIsWWAN to it, as the swap test
// does, turns the reported status into ReachableViaWWAN.
constexpr std::uint32_t kWiFi = kReachabilityFlagReachable;

class QuibNetworkActivityTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The fake is in place before a test first calls sharedInstance, so the reachability
        // object it builds reads the fake's flags.
        ReachabilitySource::install(fake);
        fake->setAddressFlags("0.0.0.0", kWiFi);
    }
    void TearDown() override {
        // The shared instance goes first, while the window and fake it may still refer to exist;
        // deleting it also takes its overlay out of the window, as the first test checks.
        QuibNetworkActivity::deleteSharedInstance();
        window = nullptr;
        ReachabilitySource::install(nullptr);
        UITest::TearDown();
    }
    void makeKeyWindow() {
        window = makeView<Window>(Screen::mainScreen()->bounds());
        window->makeKeyAndVisible();
    }
    // Timers that fall due by the new clock reading fire during the single run-loop pass.
    void advance(double seconds) {
        clock.advance(seconds);
        RunLoop::main().runOnce();
    }
    // Gives null unless exactly one alert is up, so a stray second alert fails a check just as a
    // missing one does.
    AlertView* onlyAlert() {
        auto alerts = AlertView::visibleAlerts();
        return alerts.size() == 1 ? alerts[0] : nullptr;
    }

    Ref<FakeReachabilitySource> fake = make<FakeReachabilitySource>();
    Ref<Window> window;
};

// Without a key window, setVisible toggles the status-bar flag and makes no overlay; the label set
// then is kept and handed to the overlay once a window lets setVisible build it.
TEST_F(QuibNetworkActivityTest, AnswersWithoutAKeyWindowAndMakesTheOverlayWhenOneIsThere) {
    QuibNetworkActivity* activity = QuibNetworkActivity::sharedInstance();
    ASSERT_TRUE(activity);
    EXPECT_FALSE(activity->hud());
    EXPECT_TRUE(activity->isNetworkReachable());
    EXPECT_EQ(activity->currentNetworkStatus(), ReachableViaWiFi);
    activity->setLabel("Loading");
    activity->setVisible(true); // still no window: only the status bar
    EXPECT_TRUE(Application::sharedApplication()->isNetworkActivityIndicatorVisible());
    EXPECT_FALSE(activity->hud());

    makeKeyWindow();
    activity->setVisible(true);
    QuibProgressHUD* hud = activity->hud();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->superview(), window.get());
    EXPECT_EQ(hud->alpha(), 1);
    EXPECT_EQ(activity->label(), "Loading") << "the label set before the overlay existed";
    // The overlay is marked so that its clean-up does not tear it down, which is what lets it be
    // shown again below.
    EXPECT_TRUE(hud->activityIndicatorThreadShouldNotCleanUp());
    advance(1);
    EXPECT_EQ(hud->alpha(), 1) << "up until it is hidden";

    activity->setVisible(false);
    EXPECT_FALSE(Application::sharedApplication()->isNetworkActivityIndicatorVisible());
    // One pass runs the queued hide before the clock moves by the fade duration, after which alpha
    // has reached 0.
    RunLoop::main().runOnce();
    advance(QuibProgressHUD::kFadeDuration);
    EXPECT_EQ(hud->alpha(), 0);

    // Shown again and again, the overlay keeps its full box.
    for (int i = 0; i < 2; ++i) {
        activity->setVisible(true);
        hud->layoutIfNeeded();
        EXPECT_EQ(hud->alpha(), 1);
        // 77 is the side of a box with no text, so staying above it after repeated shows means the
        // label's room is kept.
        EXPECT_GT(hud->width(), 77);
        EXPECT_GT(hud->height(), 77);
        activity->setVisible(false);
        RunLoop::main().runOnce();
        advance(QuibProgressHUD::kFadeDuration);
    }

    QuibNetworkActivity::deleteSharedInstance();
    EXPECT_TRUE(window->subviews().empty()) << "the overlay leaves with the object";
}

// A hide with nothing shown still creates the overlay, since a key window exists, but it stays at
// alpha 0 and is not marked finished.
TEST_F(QuibNetworkActivityTest, HidingWithoutShowingLeavesEverythingOff) {
    makeKeyWindow();
    QuibNetworkActivity* activity = QuibNetworkActivity::sharedInstance();
    activity->setVisible(false);
    RunLoop::main().runOnce();
    advance(1);
    EXPECT_FALSE(Application::sharedApplication()->isNetworkActivityIndicatorVisible());
    EXPECT_EQ(activity->hud()->alpha(), 0);
    EXPECT_FALSE(activity->hud()->isFinished()) << "nothing was hidden";
    EXPECT_FALSE(activity->visible());
}

// With a caller-supplied indicator, visibility starts and stops that view alone: the status-bar
// flag stays off and the overlay stays at alpha 0.
TEST_F(QuibNetworkActivityTest, ASuppliedIndicatorIsTheOnlyThingThatMoves) {
    makeKeyWindow();
    QuibNetworkActivity* activity = QuibNetworkActivity::sharedInstance();
    Ref<ActivityIndicatorView> indicator = make<ActivityIndicatorView>();
    indicator->initWithActivityIndicatorStyle(ActivityIndicatorViewStyle::Gray);
    indicator->setHidesWhenStopped(false);
    activity->setActivityIndicator(indicator.get());
    activity->setVisible(true);
    EXPECT_TRUE(activity->visible());
    EXPECT_TRUE(indicator->isAnimating());
    EXPECT_FALSE(indicator->isHidden());
    EXPECT_FALSE(Application::sharedApplication()->isNetworkActivityIndicatorVisible());
    EXPECT_EQ(activity->hud()->alpha(), 0);
    activity->setVisible(false);
    EXPECT_FALSE(indicator->isAnimating());
    // setHidesWhenStopped(false) was set, yet the indicator ends hidden, so setVisible(false)
    // hides it itself.
    EXPECT_TRUE(indicator->isHidden());
}

// While reachable, the alert check answers true with no alert; offline it returns false at once,
// before any button is pressed, and shows a one-button alert with no delegate, where an empty
// title or message falls back to the defaults in the table.
TEST_F(QuibNetworkActivityTest, OfflineTheQuestionShowsTheStandardAlertAndAnswersAtOnce) {
    makeKeyWindow();
    QuibNetworkActivity* activity = QuibNetworkActivity::sharedInstance();
    EXPECT_TRUE(activity->isNetworkReachableWithAlertMessage());
    EXPECT_TRUE(AlertView::visibleAlerts().empty());

    fake->setAddressFlags("0.0.0.0", 0);
    struct Case {
        const char *message, *title, *shownTitle, *shownMessage;
    } cases[] = {
        {"", "", "Network Connection Needed", "Please return here when you\nhave a network connection."},
        {"", "Sharing", "Sharing", "Please return here when you\nhave a network connection."},
        {"Try again later.", "", "Network Connection Needed", "Try again later."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_FALSE(activity->isNetworkReachableWithAlertMessage(c.message, c.title));
        AlertView* alert = onlyAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), c.shownTitle);
        EXPECT_EQ(alert->message(), c.shownMessage);
        EXPECT_EQ(alert->numberOfButtons(), 1);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "Dismiss");
        EXPECT_FALSE(alert->delegate());
        // Dismissing clears the alert so the next case's onlyAlert sees just its own.
        alert->pressButtonAtIndex(0);
    }
}

// A reachability-changed notification from another object makes the activity object hold that one
// instead, and the one let go stops posting; holding none reports NotReachable.
TEST_F(QuibNetworkActivityTest, AChangeSwapsTheHeldReachabilityAndNoneIsNotReachable) {
    QuibNetworkActivity* activity = QuibNetworkActivity::sharedInstance();
    Ref<Reachability> first = activity->reachability();
    ASSERT_TRUE(first);
    Ref<Reachability> host = Reachability::reachabilityWithHostName("config.parkdash.invalid");
    ASSERT_TRUE(host->startNotifer());
    // The host's flags go through unreachable to reachable over WWAN, the status expected once the
    // change is handled.
    fake->setHostFlags("config.parkdash.invalid", 0);
    fake->setHostFlags("config.parkdash.invalid", kWiFi | kReachabilityFlagIsWWAN);
    // The change notification is delivered on this pass, where the activity object takes up the
    // host object.
    RunLoop::main().runOnce();
    EXPECT_EQ(activity->reachability(), host);
    EXPECT_EQ(activity->currentNetworkStatus(), ReachableViaWWAN);

    // The one let go has stopped: its changes post nothing any more.
    int posts = 0;
    Ref<Object> token = NotificationCenter::defaultCenter().addObserverForName(
        kReachabilityChangedNotification, nullptr, [&](Notification*) { ++posts; });
    // This changes what the first object watched; a count of zero after a pass shows it no longer
    // notifies.
    fake->setAddressFlags("0.0.0.0", 0);
    RunLoop::main().runOnce();
    EXPECT_EQ(posts, 0);
    NotificationCenter::defaultCenter().removeObserver(token.get());

    activity->setReachability(nullptr);
    EXPECT_EQ(activity->currentNetworkStatus(), NotReachable);
    EXPECT_FALSE(activity->isNetworkReachable());
}

// A reader thread polls isNetworkReachable while the main thread swaps the held object 200 times
// through reachabilityChanged; the run must complete, and the last object, reading the fake's
// Wi-Fi flags, still reports reachable.
TEST_F(QuibNetworkActivityTest, OtherThreadsAskWhileTheHeldObjectIsSwapped) {
    QuibNetworkActivity* activity = QuibNetworkActivity::sharedInstance();
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop)
            (void)activity->isNetworkReachable();
    });
    for (int i = 0; i < 200; ++i) {
        Ref<Reachability> next = Reachability::reachabilityForInternetConnection();
        // The notification's object is the new reachability, which reachabilityChanged takes up as
        // the one to hold.
        Ref<Notification> change = Notification::make(kReachabilityChangedNotification, next.get());
        activity->reachabilityChanged(change.get());
    }
    stop = true;
    reader.join();
    EXPECT_TRUE(activity->isNetworkReachable());
}

} // namespace quib_network_activity_test
