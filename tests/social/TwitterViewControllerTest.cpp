/*
 * Tests the Twitter feed screen pushed onto a navigation stack, run against the fake server with
 * the screen's layout files taken from the source tree. Showing the screen signs in from the
 * stored auth data, or presents the sign-in screen when none is stored. It then checks whether the
 * account is followed, follows it if not, and fetches its timeline. settle() waits until the
 * manager has no active request. Tests then check the requests the fake saw, the table rows and
 * their geometry, the network indicator, and the alerts shown for retweet and sign-out.
 */
#include "social/TwitterViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClassesUIKit/QuibNetworkActivity.h"
#include "ClassesUIKit/UrlCacheManager.h"
#include "ClassesUIKit/UrlConnectionManager.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieStorage.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "social/TwitterManager.h"
#include "social/TwitterSettings.h"
#include "tests/support/social/FakeTwitter.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"

namespace twitter_view_controller_test {

using namespace platform;

std::string statuses(const std::vector<std::string>& texts) {
    std::string json;
    // Numbers the statuses from 1 in the order given, all from the same user. The texts go into
    // the JSON as they are, so they must not contain quotes or backslashes.
    for (std::size_t i = 0; i < texts.size(); ++i)
        json += (json.empty() ? "" : ",") + std::string(R"({"id_str":")") + std::to_string(i + 1) +
                R"(","created_at":"Sat Jan 03 10:00:00 +0000 2026","text":")" + texts[i] +
                R"(","user":{"screen_name":"parkdash","name":"Park Dash"}})";
    return "[" + json + "]";
}

class TwitterFeedScreenTest : public test::UITest {
protected:
    void SetUp() override {
        test::UITest::SetUp();
        NotificationCenter::defaultCenter().reset();
        CookieStorage::purgeSharedCookieStorage();
        // Copies both layout files from the source resources into the sandbox bundle, where the
        // screen and its rows load them.
        for (const char* layout :
             {"TwitterViewController.plist", "TwitterViewControllerTableTemplateItem.plist"})
            sandbox.addBundleFile(layout,
                                  readText(std::string(PARKDASH_SOURCE_DIR) + "/resources/" + layout));
        UrlConnectionManager::CreateSingleton(3);
        TwitterSettings::current().requestTokenURL = fake.url("oauth/request_token");
        TwitterSettings::current().accessTokenURL = fake.url("oauth/access_token");
        TwitterSettings::current().authorizeURL = fake.url("oauth/authorize");
        TwitterSettings::current().APIDomain = fake.host();
        // The screen name the feed screen follows and fetches the timeline of.
        TwitterConnect::sharedInstance()->setScreenName("parkdash");
        TwitterManager::CreateSingleton("consumer", "consumersecret");
        TwitterManager::instance()->twitterEngine()->setUsesSecureConnection(false);
        window = makeView<Window>(Screen::mainScreen()->bounds());
        home = make<ViewController>();
        nav = make<NavigationController>();
        nav->initWithRootViewController(home.get());
        window->setRootViewController(nav.get());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // Drops the screen and the navigation objects before destroying the manager and the other
        // singletons they use.
        screen = nullptr;
        nav = nullptr;
        home = nullptr;
        window = nullptr;
        TwitterManager::DestroySingleton();
        TwitterConnect::purgeSharedInstance();
        QuibNetworkActivity::deleteSharedInstance();
        UrlConnectionManager::DestroySingleton();
        UrlCacheManager::DestroySingleton();
        TwitterSettings::reset();
        CookieStorage::purgeSharedCookieStorage();
        NotificationCenter::defaultCenter().reset();
        test::UITest::TearDown();
    }

    static std::string readText(const std::string& path) {
        // A missing file reads as empty text.
        Bytes bytes = readFile(path).value_or(Bytes());
        return std::string(bytes.begin(), bytes.end());
    }
    // A restarted game holding a sign-in: the screen signs in without a page.
    void keepSignIn() {
        UserDefaults::standardUserDefaults()->setObject(
            Value(std::string(fixtures::FakeTwitter::kAccessToken) + "&oauth_verifier=1234567"),
            TwitterManager::kAuthDataKey);
    }
    void show() {
        screen = make<TwitterViewController>();
        nav->pushViewController(screen.get(), false);
    }
    bool settle() {
        // Waits at most 30 seconds; false means requests were still running at the time-out.
        return RunLoop::main().runUntil([] { return !TwitterManager::instance()->AreThereActiveRequests(); },
                                        30);
    }
    std::vector<std::string> apiPaths() {
        std::vector<std::string> paths;
        // Picture fetches are left out so that only API calls are compared, each with its query
        // appended after "?".
        for (const auto& r : fake.requests())
            if (r.path.rfind("pictures/", 0) != 0)
                paths.push_back(r.path + (r.query.empty() ? "" : "?" + r.query));
        return paths;
    }
    void press(Control* control) { control->sendActionsForControlEvents(ControlEventTouchUpInside); }
    // The alert shown last, or null.
    static AlertView* alert() {
        auto alerts = AlertView::visibleAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }
    TwitterViewControllerTableTemplateItem* row(int index) {
        // Lays the table out first so that visible rows have cells to return.
        screen->TableView()->layoutIfNeeded();
        return dynamic_cast<TwitterViewControllerTableTemplateItem*>(
            screen->TableView()->cellForRowAtIndexPath(indexPathForRow(index, 0)));
    }

    fixtures::TempSandbox sandbox;
    fixtures::FakeTwitter fake;
    Ref<Window> window;
    Ref<ViewController> home;
    Ref<NavigationController> nav;
    Ref<TwitterViewController> screen;
};

TEST_F(TwitterFeedScreenTest, FollowsTheAccountWhenNotFollowingThenShowsItsFeed) {
    keepSignIn();
    fake.answer("friendships/exists.json", 200, "false");
    fake.answer("statuses/user_timeline/parkdash.json", 200, statuses({"First run!", "Second run."}));
    show();
    EXPECT_EQ(screen->title(), "Twitter");
    // The network indicator shows while the chain of requests is running.
    EXPECT_TRUE(QuibNetworkActivity::sharedInstance()->visible());
    ASSERT_TRUE(settle());
    // The chain runs in this order: a friendship check, a follow because the answer was false, and
    // then the timeline with a count of 25.
    EXPECT_EQ(apiPaths(), (std::vector<std::string>{"friendships/exists.json?user_a=parkfan&user_b=parkdash",
                                                    "friendships/create/parkdash.json",
                                                    "statuses/user_timeline/parkdash.json?count=25"}));
    ASSERT_EQ(screen->Feed().size(), 2u);
    EXPECT_EQ(screen->TableView()->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(QuibNetworkActivity::sharedInstance()->visible());
    ASSERT_TRUE(row(1));
    EXPECT_EQ(row(1)->Body()->text(), "Second run.");
    EXPECT_EQ(row(1)->Body()->font()->fontName(), "Arial-BoldMT");

    Ref<Image> frame = Renderer::renderView(nav->view());
    ASSERT_TRUE(frame);
    // Renders the whole navigation view and saves the picture under this name.
    fixtures::saveRender(frame.get(), "twitter_feed");
}

TEST_F(TwitterFeedScreenTest, ARowIsItsTextTheButtonAndTwoMargins) {
    keepSignIn();
    const std::string longText(120, 'w');
    fake.answer("statuses/user_timeline/parkdash.json", 200, statuses({"Short.", longText}));
    show();
    ASSERT_TRUE(settle());
    ASSERT_EQ(screen->Feed().size(), 2u);
    // Fixes the button and text limits the row arithmetic below depends on.
    EXPECT_EQ(screen->RetweetButtonSize(), makeSize(90, 30));
    EXPECT_EQ(screen->MaximumTextSize(), makeSize(360, 150));
    for (int i = 0; i < 2; ++i) {
        const float text = screen->Feed()[i]->TextHeight();
        EXPECT_GT(text, 0);
        EXPECT_EQ(screen->TableView()->rectForRowAtIndexPath(indexPathForRow(i, 0)).size.height,
                  text + 10 + 30 + 10);
        ASSERT_TRUE(row(i));
        // The button sits a margin below the text, its center half the button height further down.
        EXPECT_EQ(row(i)->RetweetButton()->center().y, text + 10 + 15);
        // The background spans the full 480 width and stops at the button's bottom edge, without
        // the bottom margin.
        EXPECT_EQ(row(i)->Background()->frame(), makeRect(0, 0, 480, text + 10 + 30));
    }
    // A text wrapping over lines measures taller, within the body's height.
    EXPECT_GT(screen->Feed()[1]->TextHeight(), screen->Feed()[0]->TextHeight());
    EXPECT_LE(screen->Feed()[1]->TextHeight(), 150);
}

TEST_F(TwitterFeedScreenTest, AFailedFeedKeepsTheRowsAndStopsTheIndicator) {
    keepSignIn();
    // With no answer set for the timeline, the fake gives its default two statuses.
    show();
    ASSERT_TRUE(settle());
    ASSERT_EQ(screen->Feed().size(), 2u);
    fake.answer("statuses/user_timeline/parkdash.json", 500, "down");
    screen->RequestFeedUpdate();
    EXPECT_TRUE(QuibNetworkActivity::sharedInstance()->visible());
    ASSERT_TRUE(settle());
    // A failed update keeps the earlier rows and hides the indicator.
    EXPECT_EQ(screen->Feed().size(), 2u);
    EXPECT_FALSE(QuibNetworkActivity::sharedInstance()->visible());
}

TEST_F(TwitterFeedScreenTest, AScreenThatLeftStopsTheChain) {
    keepSignIn();
    fake.answer("friendships/exists.json", 200, "false");
    show();
    // The screen is popped before the friendship answer arrives.
    nav->popViewControllerAnimated(false);
    EXPECT_TRUE(screen->DidViewDisappear());
    ASSERT_TRUE(settle());
    // Only the friendship check was sent; once the screen has gone, neither the follow nor the
    // timeline request goes out.
    EXPECT_EQ(apiPaths().size(), 1u);
    EXPECT_TRUE(screen->Feed().empty());
}

TEST_F(TwitterFeedScreenTest, RetweetsCutTo140UnitsAfterConfirmation) {
    keepSignIn();
    fake.answer("statuses/user_timeline/parkdash.json", 200, statuses({std::string(150, 'a')}));
    show();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(row(0));
    press(row(0)->RetweetButton());
    AlertView* confirm = alert();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->tag(), TwitterViewController::kRetweetAlertTag);
    EXPECT_EQ(confirm->title(), "ReTweet Confirmation");
    // "RT @parkdash: " is 14 units, so 140 - 14 = 126 of the 150 characters fit.
    const std::string expected = "RT @parkdash: " + std::string(140 - 14, 'a');
    EXPECT_EQ(confirm->message(), expected);
    EXPECT_EQ(confirm->buttonTitleAtIndex(1), "OK");
    // Button 1 is OK; pressing it sends the update.
    press(confirm->buttonAtIndex(1));
    ASSERT_TRUE(settle());
    fixtures::FakeTwitterRequest update;
    for (const auto& r : fake.requests())
        if (r.path == "statuses/update.json") update = r;
    // The body carries the expected text, encoded by the engine, followed by the source parameter.
    EXPECT_EQ(update.body, "status=" + TwitterManager::instance()->twitterEngine()->_encodeString(expected) +
                               "&source=qjtwitterengine");
    RunLoop::main().runOnce();
    // After one more turn, no failure alert is showing.
    EXPECT_TRUE(AlertView::visibleAlerts().empty() || alert()->title() != "ReTweet Failed");
}

TEST_F(TwitterFeedScreenTest, AFailedRetweetSaysSo) {
    keepSignIn();
    fake.answer("statuses/update.json", 500, "down");
    show();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(row(0));
    press(row(0)->RetweetButton());
    ASSERT_TRUE(alert());
    press(alert()->buttonAtIndex(1));
    ASSERT_TRUE(
        RunLoop::main().runUntil([&] { return alert() && alert()->title() == "ReTweet Failed"; }, 30));
    EXPECT_EQ(alert()->message(), "We are unable to send your ReTweet at this time.");
    EXPECT_EQ(alert()->numberOfButtons(), 1);
}

TEST_F(TwitterFeedScreenTest, RetweetTextNeverSplitsACharacter) {
    auto entry = make<TwitterFeedEntry>();
    struct Case {
        std::string text;
        std::size_t units;
    } cases[] = {{"hello", 14}, {std::string(150, 'b'), 140}, {std::string(130, 'c') + "🙂x", 139}};
    for (const auto& c : cases) {
        entry->initWithState("ann", c.text, 1, Date{});
        const std::string tweet = TwitterViewController::retweetText(entry.get());
        EXPECT_EQ(utf16Length(tweet), c.units) << c.text;
        EXPECT_EQ(tweet.rfind("RT @ann: ", 0), 0u);
        // A round trip through UTF-16 must return the same bytes, which holds only if no surrogate
        // pair was split.
        EXPECT_EQ(utf8FromUtf16(utf16FromUtf8(tweet)), tweet);
    }
}

TEST_F(TwitterFeedScreenTest, ACancelledSignInLeavesAnEmptyTableAndSignOutSimplyLeaves) {
    show();
    // With no stored sign-in, showing the screen presents the sign-in screen modally.
    auto* signIn = dynamic_cast<QJOAuthTwitterController*>(screen->modalViewController());
    ASSERT_TRUE(signIn);
    signIn->cancel(nullptr);
    EXPECT_FALSE(TwitterManager::instance()->AreThereActiveRequests());
    EXPECT_TRUE(screen->Feed().empty());
    EXPECT_FALSE(QuibNetworkActivity::sharedInstance()->visible());
    // The sign-in screen goes and the feed screen appears again, without asking a second time.
    clock.advance(1);
    RunLoop::main().runOnce();
    clock.advance(ViewController::kTransitionDuration);
    RunLoop::main().runOnce();
    EXPECT_FALSE(screen->modalViewController());
    EXPECT_FALSE(TwitterManager::instance()->IsLoggingIn());
    // When not signed in, sign-out asks for no confirmation and simply pops the screen.
    screen->LogoutButtonOnPressed(nullptr);
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    EXPECT_EQ(nav->topViewController(), home.get());
}

TEST_F(TwitterFeedScreenTest, SignOutAfterConfirmationLogsOutAndLeaves) {
    keepSignIn();
    show();
    ASSERT_TRUE(settle());
    screen->LogoutButtonOnPressed(nullptr);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->tag(), TwitterViewController::kLogoutAlertTag);
    EXPECT_EQ(alert()->message(), "Are you sure you wish to log parkfan out of twitter?");
    // Button 1 confirms: the manager logs out at once, stores an empty string as the auth data,
    // and the screen is popped.
    press(alert()->buttonAtIndex(1));
    EXPECT_FALSE(TwitterManager::instance()->IsLoggedIn());
    EXPECT_EQ(UserDefaults::standardUserDefaults()->objectForKey(TwitterManager::kAuthDataKey), Value(""));
    EXPECT_EQ(nav->topViewController(), home.get());
}

} // namespace twitter_view_controller_test
