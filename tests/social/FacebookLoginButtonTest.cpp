/*
 * Tests the login button end to end against a fake Facebook server and a loopback configuration
 * server. SetUp builds a fresh session from a bundled configuration, fakes network reachability
 * and counts login and logout notifications. TearDown removes views and observers and tears down
 * the shared instances and singletons the button uses, so the next test starts clean. Tests press
 * the button, answer dialogs by title through the fixture, and check the delegate's event list,
 * the notification counts, the pages the fake served and the pictures. Looping tests log out,
 * reset counters and remove their button each iteration because the session and fake persist.
 */
#include "social/FacebookLoginButton.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ClassesUIKit/QuibConfig.h"
#include "ClassesUIKit/QuibMetrics.h"
#include "ClassesUIKit/QuibNetworkActivity.h"
#include "ClassesUIKit/QuibSettings.h"
#include "ClassesUIKit/UrlCacheManager.h"
#include "ClassesUIKit/UrlConnectionManager.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"
#include "social/FacebookConnect.h"
#include "social/FacebookFanDialog.h"
#include "social/FacebookSessionManager.h"
#include "tests/social/FBDialogTesting.h"
#include "tests/support/RenderFixtures.h"

namespace facebook_login_button_test {

using fixtures::FakeFacebook;
using platform::make;
using platform::Ref;

// Turns each delegate callback into one word in events, in call order, so a whole login is checked
// with one vector compare. buttonPressed appends shown when its flag is true, as it is on presses
// that open the login dialog and not on the logout prompt.
struct ButtonListener : platform::Object, FacebookLoginButtonDelegate {
    void buttonPressed(FacebookLoginButton*, bool shown) override {
        events.push_back(shown ? "pressed shown" : "pressed");
    }
    void facebookLoginButtonDidLogin() override { events.push_back("login"); }
    void facebookLoginButtonDidLoginFailed() override { events.push_back("failed"); }
    void facebookLoginButtonDidLogout() override { events.push_back("logout"); }
    void dialogDidCancel(FBDialog*) override { events.push_back("cancel"); }
    std::vector<std::string> events;
};

// A delegate that acts for the logged-in user only.
struct MarkedListener : ButtonListener, FacebookLoginButtonForgetsOnLogout {};

class FacebookLoginButtonTest : public test::FBDialogFixture {
protected:
    // Drops whatever session the base setup left current so that FacebookSessionManager builds a
    // new one from the configuration below.
    void SetUp() override {
        test::FBDialogFixture::SetUp();
        session = nullptr;
        FBSession::setSession(nullptr);
        // Generates the images into the sandbox bundle; setup fails if writing them failed.
        assetgen::Output out(sandbox.bundle());
        assetgen::writeFacebookLayerImages(out);
        ASSERT_TRUE(out.ok());
        reachability = make<platform::FakeReachabilitySource>();
        platform::ReachabilitySource::install(reachability);
        reachability->setAddressFlags("0.0.0.0", platform::kReachabilityFlagReachable);
        platform::Value info = platform::Value::dictionary();
        info.set("CFBundleIdentifier", "com.parkdash.game");
        sandbox.setInfoDictionary(info);
        // Points configuration and metrics requests at the fake's loopback server.
        QuibSettings::setConfigUrl(fake.server().url("/Index.ashx"));
        QuibSettings::setMetricsUrl(fake.server().url("/Metrics.ashx"));
        // The server refuses a fresh configuration, so the bundled one holds.
        fake.server().answer("POST", "/Index.ashx",
                             fixtures::LoopbackAnswer::text("<Zorvex><ErrCode>1</ErrCode></Zorvex>"));
        // Builds the bundled configuration: each pair is split at its first = into a String entry,
        // e.g. facebook.apiKey=KEY gives <n><k>facebook.apiKey</k><v>KEY</v><t>String</t></n>.
        std::string xml = "<Zorvex><ErrCode>0</ErrCode><Config>";
        for (const char* pair : {"facebook.apiKey=KEY", "facebook.apiSecret=APPSECRET",
                                 "facebook.sessionProxy=", "facebook.infiniteSessionKey=INFINITE"}) {
            const std::string p = pair;
            const size_t eq = p.find('=');
            xml += "<n><k>" + p.substr(0, eq) + "</k><v>" + p.substr(eq + 1) + "</v><t>String</t></n>";
        }
        sandbox.addBundleFile("BundledQuibConfig.xml", xml + "</Config></Zorvex>");
        QuibConfig* config = QuibConfig::defaultConfig();
        // Waits until the refused download finishes, so the session below is made from the bundled
        // values.
        ASSERT_TRUE(waitFor([&] { return !config->isDownloading(); }));
        // Takes the manager's session as the fixture's own and checks that it is also the current
        // FBSession.
        session.reset(FacebookSessionManager::sharedInstance()->session());
        ASSERT_EQ(FBSession::session(), session.get());
        // By default no permissions are asked and no fan pages offered, so only the login dialog
        // shows unless a test sets these.
        FacebookConnect::sharedInstance()->setLoginPermissions({});
        FacebookConnect::sharedInstance()->setBecomeFanArray(std::nullopt);
        // Counts login and logout notifications so tests can check that each is posted exactly
        // once.
        logins = platform::NotificationCenter::defaultCenter().addObserverForName(
            FacebookLoginButton::kDidLoginNotification, nullptr,
            [this](platform::Notification*) { ++loginPosts; });
        logouts = platform::NotificationCenter::defaultCenter().addObserverForName(
            FacebookLoginButton::kDidLogoutNotification, nullptr,
            [this](platform::Notification*) { ++logoutPosts; });
    }
    void TearDown() override {
        platform::NotificationCenter::defaultCenter().removeObserver(logins.get());
        platform::NotificationCenter::defaultCenter().removeObserver(logouts.get());
        // Copies the subview list first, because removing a view changes the list being walked.
        for (const auto& view : std::vector<Ref<platform::View>>(window->subviews()))
            view->removeFromSuperview();
        // Releases the fixture's session, then tears down each shared instance and singleton the
        // button touches so none carries state into the next test.
        session = nullptr;
        QuibMetrics::destroySingleton();
        FacebookConnect::purgeSharedInstance();
        FacebookSessionManager::purgeSharedInstance();
        QuibNetworkActivity::deleteSharedInstance();
        QuibConfig::destroySingleton();
        UrlConnectionManager::DestroySingleton();
        UrlCacheManager::DestroySingleton();
        QuibSettings::reset();
        platform::AlertView::resetVisibleAlerts();
        platform::ReachabilitySource::install(nullptr);
        test::FBDialogFixture::TearDown();
    }

    Ref<FacebookLoginButton> makeButton(platform::Object* delegate) {
        Ref<FacebookLoginButton> button = platform::makeView<FacebookLoginButton>(platform::RectZero);
        // dynamic_cast yields null for a null pointer or an object that is not a delegate, so
        // makeButton(nullptr) builds a button with no delegate.
        button->setDelegate(dynamic_cast<FacebookLoginButtonDelegate*>(delegate));
        window->addSubview(button.get());
        return button;
    }

    Ref<platform::FakeReachabilitySource> reachability;
    // Observer tokens are kept for TearDown to remove; looping tests reset the counters
    // themselves.
    Ref<platform::Object> logins, logouts;
    int loginPosts = 0, logoutPosts = 0;
};

TEST_F(FacebookLoginButtonTest, EveryLoginEndsInOneCompletionWhateverEachStepAnswers) {
    // permissions and pages configure the login; granted and fan set what the fake reports for
    // each listed permission and page; failQueries makes the permission and fan queries fail.
    struct Case {
        const char* name;
        std::vector<std::string> permissions;
        std::optional<std::vector<std::string>> pages;
        bool granted, fan, failQueries;
        // After the login dialog: the dialogs expected, by title, and the button pressed on each.
        std::vector<std::pair<std::string, std::string>> dialogs;
    };
    const std::string perm = FakeFacebook::kPermissionTitle, fanTitle = FakeFacebook::kFanTitle;
    // permission declined: a cancelled permission dialog is followed by another, and allowing that
    // ends the login; no pages listed behaves like nothing configured; queries failed shows no
    // dialog after the login and still completes it.
    const Case cases[] = {
        {"nothing configured", {}, std::nullopt, false, false, false, {}},
        {"granted already", {"publish_stream"}, std::nullopt, true, false, false, {}},
        {"permission allowed", {"email"}, std::nullopt, false, false, false, {{perm, "allow"}}},
        {"permission declined",
         {"email", "publish_stream"},
         std::nullopt,
         false,
         false,
         false,
         {{perm, "cancel"}, {perm, "allow"}}},
        {"a fan already", {}, std::vector<std::string>{"111"}, false, true, false, {}},
        {"fan page liked", {}, std::vector<std::string>{"222"}, false, false, false, {{fanTitle, "allow"}}},
        {"fan page closed",
         {},
         std::vector<std::string>{"222", "333"},
         false,
         false,
         false,
         {{fanTitle, "cancel"}, {fanTitle, "allow"}}},
        {"no pages listed", {}, std::vector<std::string>{}, false, false, false, {}},
        // Last: the fake keeps failing these methods from here on.
        {"queries failed", {"email"}, std::vector<std::string>{"222"}, false, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Logs out and moves the clock on so each case begins from a disconnected session.
        session->logout();
        loginPosts = 0;
        clock.advance(10);
        FacebookConnect::sharedInstance()->setLoginPermissions(c.permissions);
        FacebookConnect::sharedInstance()->setBecomeFanArray(c.pages);
        // The same granted and fan values apply to every permission and page of the case.
        for (const std::string& p : c.permissions)
            fake.setPermission(p, c.granted);
        for (const std::string& page : c.pages.value_or(std::vector<std::string>{}))
            fake.setFan(page, c.fan);
        if (c.failQueries) {
            fake.fail("facebook.fql.query", 1, "An unknown error occurred");
            fake.fail("facebook.Pages.isFan", 1, "An unknown error occurred");
        }
        Ref<ButtonListener> listener = make<ButtonListener>();
        Ref<FacebookLoginButton> button = makeButton(listener.get());
        // Counts the pages served before the press so the check below sees only this login's
        // pages.
        const size_t pagesBefore = fake.pageRequests().size();
        button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        // The login dialog always comes first, then each case's dialogs in order.
        ASSERT_TRUE(answerDialog(FakeFacebook::kLoginTitle, "allow"));
        for (const auto& [title, pressed] : c.dialogs)
            ASSERT_TRUE(answerDialog(title, pressed));
        ASSERT_TRUE(waitFor([&] { return loginPosts > 0; }));
        // Runs a further second after the notification so that any late extra event or second
        // notification would show up.
        advanceAndRun(1);
        EXPECT_EQ(listener->events, (std::vector<std::string>{"pressed shown", "login"}));
        EXPECT_EQ(loginPosts, 1);
        // One page for the login dialog plus one per expected dialog; e.g. permission declined
        // serves 1 + 2 = 3 pages.
        EXPECT_EQ(fake.pageRequests().size() - pagesBefore, 1 + c.dialogs.size())
            << "no other page was shown";
        if (!c.dialogs.empty() && c.dialogs[0].first == fanTitle) {
            // The page after the login page must be the connect page for 222, the first listed
            // page the fake reports as not a fan.
            EXPECT_EQ(fake.pageRequests()[pagesBefore + 1].path, "/connect/connect.php?id=222");
        }
        EXPECT_EQ(fake.problems(), std::vector<std::string>{});
        button->removeFromSuperview();
    }
}

// Closing the fan dialog while it still has the default title, before its page loaded, must still
// finish the login once and leave the session connected.
TEST_F(FacebookLoginButtonTest, AFanDialogClosedBeforeItsPageLoadedStillCompletesTheLogin) {
    FacebookConnect::sharedInstance()->setBecomeFanArray(std::vector<std::string>{"222"});
    fake.setFan("222", false);
    Ref<ButtonListener> listener = make<ButtonListener>();
    Ref<FacebookLoginButton> button = makeButton(listener.get());
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    ASSERT_TRUE(answerDialog(FakeFacebook::kLoginTitle, "allow"));
    FacebookFanDialog* fan = nullptr;
    ASSERT_TRUE(waitFor([&] { return (fan = dynamic_cast<FacebookFanDialog*>(openDialog())) != nullptr; }));
    ASSERT_EQ(fan->title(), FBDialog::kDefaultTitle) << "its page has not loaded yet";
    fan->closeButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    ASSERT_TRUE(waitFor([&] { return loginPosts > 0; }));
    advanceAndRun(1);
    EXPECT_EQ(listener->events, (std::vector<std::string>{"pressed shown", "login"}));
    EXPECT_EQ(loginPosts, 1);
    EXPECT_TRUE(session->isConnected());
}

TEST_F(FacebookLoginButtonTest, OnlyTheNewestButtonOnASessionRunsTheLogin) {
    Ref<ButtonListener> first = make<ButtonListener>(), second = make<ButtonListener>();
    Ref<FacebookLoginButton> older = makeButton(first.get());
    Ref<FacebookLoginButton> newer = makeButton(second.get());
    // The newer button has taken the session's delegate slot from the older one.
    EXPECT_FALSE(session->delegates().containsObject(older.get()));
    EXPECT_TRUE(session->delegates().containsObject(newer.get()));
    older->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    ASSERT_TRUE(answerDialog(FakeFacebook::kLoginTitle, "allow"));
    ASSERT_TRUE(waitFor([&] { return loginPosts > 0; }));
    // Pressing the older button opens the dialog and reports the press to its delegate, but only
    // the newer button's delegate hears the login.
    EXPECT_EQ(first->events, (std::vector<std::string>{"pressed shown"}));
    EXPECT_EQ(second->events, (std::vector<std::string>{"login"}));
    EXPECT_EQ(loginPosts, 1);
}

TEST_F(FacebookLoginButtonTest, ACancelledLoginReportsAFailureAndEnablesTheButtonAgain) {
    Ref<ButtonListener> listener = make<ButtonListener>();
    Ref<FacebookLoginButton> button = makeButton(listener.get());
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    // The button is disabled while the login dialog is up; a cancel reports cancel then failed,
    // enables it again, posts no login and leaves the session disconnected.
    EXPECT_FALSE(button->isUserInteractionEnabled()) << "off while the dialog is up";
    ASSERT_TRUE(answerDialog(FakeFacebook::kLoginTitle, "cancel"));
    ASSERT_TRUE(waitFor([&] { return listener->events.size() >= 3; }));
    EXPECT_EQ(listener->events, (std::vector<std::string>{"pressed shown", "cancel", "failed"}));
    EXPECT_TRUE(button->isUserInteractionEnabled());
    EXPECT_FALSE(session->isConnected());
    EXPECT_EQ(loginPosts, 0);
}

TEST_F(FacebookLoginButtonTest, APressWithoutASessionLogsInOnTheUsersSession) {
    Ref<ButtonListener> listener = make<ButtonListener>();
    Ref<FacebookLoginButton> button = makeButton(listener.get());
    // With no session, the press takes the current FBSession and opens the login dialog on it.
    button->setSession(nullptr);
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(button->session(), session.get());
    ASSERT_TRUE(button->dialog()) << "the login dialog shows";
    EXPECT_EQ(button->dialog()->session(), session.get());
    ASSERT_TRUE(answerDialog(FakeFacebook::kLoginTitle, "cancel"));
    ASSERT_TRUE(waitFor([&] { return listener->events.size() >= 3; }));
    EXPECT_EQ(listener->events, (std::vector<std::string>{"pressed shown", "cancel", "failed"}));
}

TEST_F(FacebookLoginButtonTest, ASuccessfulLoginDialogIsRecordedAsAFacebookLogin) {
    // With metrics on, a completed login must leave exactly one file under the sandbox home that
    // contains FacebookLogin.
    QuibMetrics::createSingleton("key");
    Ref<ButtonListener> listener = make<ButtonListener>();
    Ref<FacebookLoginButton> button = makeButton(listener.get());
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    ASSERT_TRUE(answerDialog(FakeFacebook::kLoginTitle, "allow"));
    ASSERT_TRUE(waitFor([&] { return loginPosts > 0; }));
    int recorded = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.home())) {
        if (!entry.is_regular_file()) continue;
        auto bytes = platform::readFile(entry.path().string());
        // A file that cannot be read counts as empty text and is not matched.
        const std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : "";
        if (text.find("FacebookLogin") != std::string::npos) ++recorded;
    }
    EXPECT_EQ(recorded, 1);
}

TEST_F(FacebookLoginButtonTest, LoggedInAPressAsksAndOKLogsOutAndForgetsAMarkedDelegate) {
    session->begin(1001, "fakesessionkey", std::string("fakesessionsecret"), std::nullopt);
    Ref<MarkedListener> marked = make<MarkedListener>();
    Ref<ButtonListener> plain = make<ButtonListener>();
    for (ButtonListener* listener : {static_cast<ButtonListener*>(marked.get()), plain.get()}) {
        SCOPED_TRACE(listener == plain.get() ? "plain" : "marked");
        // Each iteration begins a new session with the same key, since the previous iteration
        // logged out.
        session->begin(1001, "fakesessionkey", std::string("fakesessionsecret"), std::nullopt);
        logoutPosts = 0;
        Ref<FacebookLoginButton> button = makeButton(listener);
        button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        // Logged in, a press opens no dialog but a Cancel/OK logout confirmation; OK logs out and
        // posts one logout notification.
        EXPECT_FALSE(button->dialog());
        auto alerts = platform::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title(), "Logout Confirmation");
        EXPECT_EQ(alerts[0]->message(), "Are you sure you wish to log\nout of Facebook Connect?");
        EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "Cancel");
        EXPECT_EQ(alerts[0]->buttonTitleAtIndex(1), "OK");
        alerts[0]->pressButtonAtIndex(1);
        EXPECT_FALSE(session->isConnected());
        EXPECT_EQ(logoutPosts, 1);
        // A plain delegate hears the logout and stays; one marked
        // FacebookLoginButtonForgetsOnLogout hears no logout and is cleared from the button.
        if (listener == plain.get()) {
            EXPECT_EQ(listener->events, (std::vector<std::string>{"pressed", "logout"}));
            EXPECT_EQ(button->delegate(), listener);
        } else {
            EXPECT_EQ(listener->events, (std::vector<std::string>{"pressed"}));
            EXPECT_EQ(button->delegate(), nullptr);
        }
        platform::AlertView::resetVisibleAlerts();
        button->removeFromSuperview();
    }
}

TEST_F(FacebookLoginButtonTest, OfflineAPressShowsTheNetworkAlertOnly) {
    Ref<ButtonListener> listener = make<ButtonListener>();
    Ref<FacebookLoginButton> button = makeButton(listener.get());
    // Creates the network activity instance first, then clears the reachable flag and waits until
    // it reports the network unreachable.
    QuibNetworkActivity::sharedInstance();
    reachability->setAddressFlags("0.0.0.0", 0);
    ASSERT_TRUE(waitFor([] { return !QuibNetworkActivity::sharedInstance()->isNetworkReachable(); }));
    // The press shows only the network alert: no dialog, no delegate event, and the button stays
    // enabled.
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    auto alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), QuibNetworkActivity::kDefaultAlertTitle);
    EXPECT_FALSE(button->dialog());
    EXPECT_TRUE(listener->events.empty());
    EXPECT_TRUE(button->isUserInteractionEnabled());
}

TEST_F(FacebookLoginButtonTest, ThePictureFollowsStyleLoginAndPress) {
    struct Case {
        int style;
        bool connected, pressed;
        const char* image;
    };
    // Logged out, style 0 uses the bundle login set, style 1 login2 and style 2 the plain names;
    // logged in, styles 0 and 1 share the bundle logout set; _down marks the pressed picture.
    // Style 3 has no picture logged out and the bundle logout picture logged in.
    const Case cases[] = {
        {0, false, false, "Facebook.bundle/images/login.png"},
        {0, false, true, "Facebook.bundle/images/login_down.png"},
        {1, false, false, "Facebook.bundle/images/login2.png"},
        {1, false, true, "Facebook.bundle/images/login2_down.png"},
        {2, false, false, "login.png"},
        {2, false, true, "login_down.png"},
        {0, true, false, "Facebook.bundle/images/logout.png"},
        {1, true, true, "Facebook.bundle/images/logout_down.png"},
        {2, true, false, "logout.png"},
        {2, true, true, "logout_down.png"},
        {3, false, false, ""},
        {3, true, false, "Facebook.bundle/images/logout.png"},
    };
    // No delegate, since only pictures are checked here.
    Ref<FacebookLoginButton> button = makeButton(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + (c.connected ? " in" : " out") +
                     (c.pressed ? " pressed" : ""));
        if (c.connected)
            session->begin(1001, "k", std::nullopt, std::nullopt);
        else
            session->logout();
        button->setStyle(c.style);
        button->setHighlighted(c.pressed);
        EXPECT_EQ(c.pressed ? button->buttonHighlightedImageName() : button->buttonImageName(), c.image);
        platform::Image* shown = button->imageView()->image();
        // An empty name means no image may be shown; any other name must match its bundle image
        // byte for byte.
        ASSERT_EQ(shown != nullptr, *c.image != 0);
        if (shown) {
            Ref<platform::Image> expected = FBDialog::bundleImage(c.image);
            ASSERT_TRUE(expected);
            EXPECT_EQ(shown->pngRepresentation(), expected->pngRepresentation());
        }
    }
}

TEST_F(FacebookLoginButtonTest, StylesZeroAndTwoDrawReadably) {
    Ref<platform::View> board = platform::makeView<platform::View>(platform::makeRect(0, 0, 260, 100));
    board->setBackgroundColor(platform::Color::whiteColor().get());
    // A second session, logged in, for the lower row (a button follows its session's state).
    Ref<FBSession> loggedIn = FBSession::sessionForApplication("KEY", "APPSECRET", nullptr);
    loggedIn->begin(1001, "k", std::nullopt, std::nullopt);
    // Columns at x 10 and 130 for styles 0 and 2, rows at y 10 logged out and y 55 logged in, each
    // button at its natural size.
    float x = 10;
    for (int style : {0, 2}) {
        for (bool connected : {false, true}) {
            Ref<FacebookLoginButton> button = platform::makeView<FacebookLoginButton>(platform::RectZero);
            if (connected) button->setSession(loggedIn.get());
            button->setStyle(style);
            button->sizeToFit();
            button->setFrame(platform::makeRect(x, connected ? 55 : 10, button->bounds().size.width,
                                                button->bounds().size.height));
            board->addSubview(button.get());
        }
        x += 120;
    }
    // Rendered at scale 2, so the point (x, y) is pixel (2x, 2y).
    Ref<platform::Image> image = platform::Renderer::renderView(board.get(), 2);
    ASSERT_TRUE(image);
    // Saves the render so it can be looked at by eye.
    fixtures::saveRender(image.get(), "facebook_login_buttons");
    // The sign-in blue fills the left of the style 0 picture; the logout grey-blue below it.
    const fixtures::Rgba8 blue = fixtures::pixelAt(image.get(), 2 * 15, 2 * 24);
    EXPECT_GT(int(blue.b), int(blue.r) + 60);
    // Point (15, 69) is the same spot in the logged-in row at y 55; there blue and red must lie
    // within 50 of each other.
    const fixtures::Rgba8 grey = fixtures::pixelAt(image.get(), 2 * 15, 2 * 69);
    EXPECT_LT(std::abs(int(grey.b) - int(grey.r)), 50);
}

} // namespace facebook_login_button_test
