/*
 * Tests the share manager end to end against a fake Facebook, a fake Twitter server and the mail
 * composer. Each share path (mail, tweet, Facebook publish or feed dialog) is driven through its
 * confirmation alert or screen. The tests then compare the delegate's events, the alerts left on
 * screen, the requests the fakes received and the share actions the metrics client wrote to files.
 * The fixture sets share texts and app links before the Facebook controls fixture starts, points
 * Twitter settings at the fake, creates the connection, Twitter and metrics singletons, and
 * installs a Root as window root and delegate. TearDown undoes this. Delegate abilities are
 * separate interfaces, so the delegate type chosen decides which callbacks the manager may use.
 */
#include "social/QuibShareManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ClassesUIKit/QuibMetrics.h"
#include "ClassesUIKit/UrlConnectionManager.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/StringEncodings.h"
#include "platform/foundation/UserDefaults.h"
#include "social/FBEndpoints.h"
#include "social/FacebookStreamDialog.h"
#include "social/QJOAuthTwitterController.h"
#include "social/SocialLoadErrorView.h"
#include "social/TwitterManager.h"
#include "social/TwitterSettings.h"
#include "tests/social/FacebookControlsTesting.h"
#include "tests/support/social/FakeTwitter.h"

namespace quib_share_manager_test {

using fixtures::FakeFacebook;
using platform::MailComposeResult;
using platform::MailComposeViewController;
using platform::make;
using platform::Ref;
using platform::ViewController;

// The method name under which the fake records and answers stream publishes.
const char* const kPublish = "facebook.Stream.publish";
const char* const kTweet = "I am playing Park Dash";
// kTweet and this text must match share.TwitterTweet and share.FacebookDescription in SetUp. The
// quote and backslash here let the attachment test check that both are escaped.
const char* const kDescription = "Walk them to the \"right\" door \\ fast";

// The root view controller: presents by itself and hears the errors, but no success.
struct Root : ViewController, QuibShareManagerDelegate {
    // Records only whether an error object came; every failing share in these tests expects null.
    void twitterShareError(platform::Object* error) override {
        events.push_back(std::string("twitter error ") + (error ? "object" : "null"));
    }
    void facebookShareError(platform::Object* error) override {
        events.push_back(std::string("facebook error ") + (error ? "object" : "null"));
    }
    // Delegate callbacks in arrival order; tests clear it per case where needed.
    std::vector<std::string> events;
};

// A root that listens for every success.
struct ListeningRoot : Root,
                       QuibShareManagerEmailShareSuccess,
                       QuibShareManagerTwitterShareSuccess,
                       QuibShareManagerFacebookShareSuccess {
    // Implementing the success interfaces makes the manager call these instead of recording a
    // share action, as the first test pins.
    void emailShareSuccess() override { events.push_back("email success"); }
    void twitterShareSuccess() override { events.push_back("twitter success"); }
    void facebookShareSuccess() override { events.push_back("facebook success"); }
};

// Not a view controller, and implements nothing.
struct Plain : platform::Object, QuibShareManagerDelegate {};

// Presents and dismisses the composer itself (it only keeps it).
struct Pusher : platform::Object,
                QuibShareManagerDelegate,
                QuibShareManagerPushEmailShareViewController,
                QuibShareManagerPopEmailShareViewController {
    // Keeps the controller handed over: pushed is checked for the composer, popped for its
    // dismissal.
    void pushEmailShareViewController(ViewController* controller) override { pushed.reset(controller); }
    void popEmailShareViewController(ViewController* controller) override { popped.reset(controller); }
    Ref<ViewController> pushed, popped;
};

// Waits run the loop without moving the manual clock: a request's idle timeout follows that clock, and a
// clock moved on every look at the predicate outruns the answer from the loopback server.
class QuibShareManagerTest : public test::FacebookControlsFixture {
protected:
    // extraConfig must be set before the base SetUp reads it. The body's \\n is a backslash and an
    // n in the configuration, which the mail share turns into a line break.
    void SetUp() override {
        extraConfig = {"share.EmailSubject=Park Dash",
                       "share.EmailBody=Play it!\\nIt is free.",
                       std::string("share.TwitterTweet=") + kTweet,
                       std::string("share.FacebookDescription=") + kDescription,
                       "app.iTunesName=Park Dash",
                       "app.iTunesHref=http://store.example/parkdash",
                       "app.IconUrl=http://store.example/icon.png"};
        test::FacebookControlsFixture::SetUp();
        fake.setSession(1001, "fakesessionkey", "fakesessionsecret");
        UrlConnectionManager::CreateSingleton(3);
        // Twitter settings point at the fake before TwitterManager is created, and its engine is
        // set to plain connections afterwards.
        TwitterSettings::current().requestTokenURL = twitter.url("oauth/request_token");
        TwitterSettings::current().accessTokenURL = twitter.url("oauth/access_token");
        TwitterSettings::current().authorizeURL = twitter.url("oauth/authorize");
        TwitterSettings::current().APIDomain = twitter.host();
        TwitterSettings::current().searchDomain = twitter.host();
        TwitterManager::CreateSingleton("consumer", "consumersecret");
        TwitterManager::instance()->twitterEngine()->setUsesSecureConnection(false);
        QuibMetrics::createSingleton("key");
        // sharedInstance makes the manager on first use; purgeSharedInstance in TearDown gives the
        // next test a new one.
        manager = QuibShareManager::sharedInstance();
        ASSERT_TRUE(manager);
        setRoot(make<Root>());
    }
    void TearDown() override {
        // The manager is purged first, then the singletons made in SetUp; the window root and root
        // are cleared before the base TearDown runs.
        QuibShareManager::purgeSharedInstance();
        FacebookStream::resetCache();
        QuibMetrics::destroySingleton();
        TwitterManager::DestroySingleton();
        TwitterSettings::reset();
        MailComposeViewController::resetSettings();
        window->setRootViewController(nullptr);
        root = nullptr;
        test::FacebookControlsFixture::TearDown();
    }

    // Sets both the window's root and the manager's delegate, so presentation and callbacks reach
    // the same controller.
    void setRoot(Ref<Root> controller) {
        root = std::move(controller);
        window->setRootViewController(root.get());
        manager->setDelegate(root.get());
    }
    // As a restarted game signs in: from the kept answer, without a screen.
    void signInToTwitter() {
        // Stores the access token answer under the auth data key. Login with null arguments then
        // reads that stored answer, and the assert fails the test if it was not accepted.
        platform::UserDefaults::standardUserDefaults()->setObject(
            platform::Value(std::string(fixtures::FakeTwitter::kAccessToken) + "&oauth_verifier=1234567"),
            TwitterManager::kAuthDataKey);
        TwitterManager::instance()->Login(nullptr, nullptr);
        ASSERT_TRUE(TwitterManager::instance()->IsLoggedIn());
    }
    // Only paths starting with statuses/update count, so sign-in traffic is ignored.
    std::vector<fixtures::FakeTwitterRequest> tweets() const {
        std::vector<fixtures::FakeTwitterRequest> found;
        for (const auto& r : twitter.requests())
            if (r.path.rfind("statuses/update", 0) == 0) found.push_back(r);
        return found;
    }
    // The status text of a sent update.
    static std::string status(const fixtures::FakeTwitterRequest& request) {
        // Takes the status value from the form body up to the next & and percent-decodes it.
        // (none) and (bad) make a missing or undecodable value visible in a failure message.
        const std::string key = "status=";
        std::size_t at = request.body.find(key);
        if (at == std::string::npos) return "(none)";
        std::string value = request.body.substr(at + key.size());
        value = value.substr(0, value.find('&'));
        return platform::removePercentEscapes(value, platform::kUTF8StringEncoding).value_or("(bad)");
    }
    // The one visible alert with this tag, or null.
    platform::AlertView* alertTagged(int tag) {
        // A tag mismatch also gives null, so callers can assert that the expected confirmation is
        // what shows.
        platform::AlertView* alert = onlyAlert();
        return alert && alert->tag() == tag ? alert : nullptr;
    }
    MailComposeViewController* presentedComposer() {
        return dynamic_cast<MailComposeViewController*>(root->modalViewController());
    }
    // The share actions written by the metrics client, oldest first, as "medium content".
    std::vector<std::string> shareActions() {
        // Scans every file under the sandbox home for one containing <et>sa</et> and records its m
        // and c elements.
        std::vector<std::pair<std::string, std::string>> found; // file name, action
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.home())) {
            if (!entry.is_regular_file()) continue;
            auto bytes = platform::readFile(entry.path().string());
            const std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : "";
            if (text.find("<et>sa</et>") == std::string::npos) continue;
            found.push_back(
                {entry.path().filename().string(), element(text, "m") + " " + element(text, "c")});
        }
        // Sorts by name length, then by name, so numeric names order as numbers: "9" (length 1)
        // comes before "10" (length 2).
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return a.first.size() != b.first.size() ? a.first.size() < b.first.size() : a.first < b.first;
        });
        std::vector<std::string> actions;
        for (const auto& f : found)
            actions.push_back(f.second);
        return actions;
    }
    // Returns the text between the first opening and first closing tag, or ? if either is missing.
    static std::string element(const std::string& text, const std::string& name) {
        const std::string open = "<" + name + ">", close = "</" + name + ">";
        std::size_t from = text.find(open), to = text.find(close);
        if (from == std::string::npos || to == std::string::npos) return "?";
        return text.substr(from + open.size(), to - from - open.size());
    }
    // Sends the mail through the presented composer and waits for its dismissal.
    void shareByMail() {
        manager->shareViaEmail();
        MailComposeViewController* composer = presentedComposer();
        ASSERT_TRUE(composer);
        composer->setToRecipients({"friend@example.com"}); // the share leaves the recipient to the user
        composer->send();
        // dismissAll lets the dismissal finish. The visible alerts are then cleared so the
        // sent-mail alert is not taken for the next share's alert.
        dismissAll();
        EXPECT_FALSE(root->modalViewController());
        platform::AlertView::resetVisibleAlerts();
    }
    void tweet() {
        manager->shareViaTwitter();
        platform::AlertView* alert = alertTagged(QuibShareManager::kTwitterShareAlertTag);
        ASSERT_TRUE(alert);
        // Counting before the press proves that this confirmation sent exactly one update.
        const size_t before = tweets().size();
        alert->pressButtonAtIndex(1);
        // Waits until TwitterManager has no request in flight, meaning the update was answered.
        ASSERT_TRUE(waitFor([&] { return !TwitterManager::instance()->AreThereActiveRequests(); }));
        EXPECT_EQ(tweets().size(), before + 1);
    }
    // Confirms a Facebook share and waits for the publish to be answered.
    void publish() {
        manager->shareViaFacebook();
        platform::AlertView* alert = alertTagged(QuibShareManager::kFacebookShareAlertTag);
        ASSERT_TRUE(alert);
        alert->pressButtonAtIndex(1);
        ASSERT_TRUE(manager->fbStream());
        // Waits until the stream holds no request, meaning the publish was answered.
        ASSERT_TRUE(waitFor([&] { return !manager->fbStream()->fbRequest(); }));
    }

    fixtures::FakeTwitter twitter;
    QuibShareManager* manager = nullptr;
    Ref<Root> root;
};

TEST_F(QuibShareManagerTest, SuccessesTheDelegateDoesNotHearAreRecordedAsShareActions) {
    signInToTwitter();
    logIn();
    // Every publish is answered with a post id, so both passes succeed.
    fake.answer(kPublish, "<stream_publish_response>1001_77</stream_publish_response>");
    struct Case {
        const char* name;
        Ref<Root> delegate;
        std::vector<std::string> events, actions;
    };
    // The same three shares run under both delegates; actions from earlier passes are skipped by
    // counting them first.
    const Case cases[] = {
        {"no success operation",
         make<Root>(),
         {},
         {"Email Application", "Twitter Application", "Facebook Application"}},
        {"every success operation",
         make<ListeningRoot>(),
         {"email success", "twitter success", "facebook success"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRoot(c.delegate);
        const size_t recorded = shareActions().size();
        shareByMail();
        tweet();
        publish();
        EXPECT_EQ(root->events, c.events);
        const std::vector<std::string> actions = shareActions();
        // Only this pass's actions are compared: a plain Root yields one per medium, a listening
        // root yields none.
        EXPECT_EQ(std::vector<std::string>(actions.begin() + recorded, actions.end()), c.actions);
    }
    // What was published is the configured attachment, on the user's own wall, without a message.
    const auto calls = callsTo(kPublish);
    // Two publishes, one per pass; both use the same configuration, so only the first is
    // inspected.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].params.at("attachment"), "{" + QuibShareManager::defaultFacebookAttachment() + "}");
    EXPECT_EQ(calls[0].params.count("target_id"), 0u);
    EXPECT_EQ(calls[0].params.count("message"), 0u);
    EXPECT_TRUE(calls[0].signatureValid);
    // The first tweet uses the configured text because no override was set.
    EXPECT_EQ(status(tweets().at(0)), kTweet);
}

TEST_F(QuibShareManagerTest, DeclinedOrFailedSharesCallTheErrorOperationWithNull) {
    signInToTwitter();
    logIn();
    // Every update is refused with 403, so any confirmed tweet fails.
    twitter.answer("statuses/update.json", 403, "{\"error\":\"Status is a duplicate.\"}");
    // The fake answers an unknown method for a publish: an error the stream client passes on.
    struct Case {
        const char* name;
        std::function<void()> act;
        std::string event;
        const char* alertTitle; // left on screen afterwards
    };
    // Declining either confirmation leaves no alert, a refused tweet leaves Tweet Failed, and a
    // failed publish leaves nothing.
    const Case cases[] = {
        {"tweet declined",
         [&] {
             manager->shareViaTwitter();
             alertTagged(QuibShareManager::kTwitterShareAlertTag)->pressButtonAtIndex(0);
         },
         "twitter error null", nullptr},
        {"tweet refused", [&] { tweet(); }, "twitter error null", "Tweet Failed"},
        {"Facebook declined",
         [&] {
             manager->shareViaFacebook();
             alertTagged(QuibShareManager::kFacebookShareAlertTag)->pressButtonAtIndex(0);
         },
         "facebook error null", nullptr},
        {"publish failed", [&] { publish(); }, "facebook error null", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->events.clear();
        platform::AlertView::resetVisibleAlerts();
        c.act();
        EXPECT_EQ(root->events, std::vector<std::string>{c.event});
        platform::AlertView* alert = onlyAlert();
        EXPECT_EQ(alert ? alert->title() : "(none)", c.alertTitle ? c.alertTitle : "(none)");
        // No case may leave a pending object behind, so the next share starts clean.
        EXPECT_FALSE(manager->pendingObject());
    }
    // Neither a decline nor a failure records a share action.
    EXPECT_TRUE(shareActions().empty());
    // A delegate that does not listen hears nothing, and nothing breaks.
    Ref<Plain> plain = make<Plain>();
    // A Plain delegate implements no callbacks; rerunning every case must neither call it nor
    // record actions.
    manager->setDelegate(plain.get());
    for (const Case& c : cases) {
        platform::AlertView::resetVisibleAlerts();
        c.act();
    }
    EXPECT_TRUE(shareActions().empty());
}

TEST_F(QuibShareManagerTest, TheComposerShowsOnlyThroughADelegateThatCanPresent) {
    Ref<Plain> plain = make<Plain>();
    // Plain is neither a view controller nor a pusher, so the mail share presents nothing and only
    // logs.
    manager->setDelegate(plain.get());
    manager->shareViaEmail();
    EXPECT_FALSE(root->modalViewController());
    EXPECT_TRUE(logs.contains("cannot present the mail composer"));

    Ref<Pusher> pusher = make<Pusher>();
    // A Pusher is handed the composer instead of the root presenting it, and the composer reports
    // back to the manager.
    manager->setDelegate(pusher.get());
    manager->shareViaEmail();
    EXPECT_FALSE(root->modalViewController());
    auto* pushed = dynamic_cast<MailComposeViewController*>(pusher->pushed.get());
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->mailComposeDelegate(), manager);

    // With the root as delegate, the composer is presented modally with the configured subject, no
    // recipients and a plain-text body.
    manager->setDelegate(root.get());
    manager->shareViaEmail();
    MailComposeViewController* composer = presentedComposer();
    ASSERT_TRUE(composer);
    const platform::MailMessage message = composer->message();
    EXPECT_EQ(message.subject, "Park Dash");
    EXPECT_TRUE(message.to.empty() && message.cc.empty() && message.bcc.empty());
    EXPECT_FALSE(message.bodyIsHTML);
    // A second share while the composer is up shows nothing over it.
    manager->shareViaEmail();
    EXPECT_EQ(presentedComposer(), composer);
}

TEST_F(QuibShareManagerTest, WithoutMailNothingShowsOrTheSorryAlert) {
    // Without the composer class the share does nothing, not even an alert. With the class but no
    // mail set up, it shows only the Sorry alert and calls no delegate.
    MailComposeViewController::setClassPresent(false);
    manager->shareViaEmail();
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());
    EXPECT_FALSE(root->modalViewController());

    MailComposeViewController::setClassPresent(true);
    MailComposeViewController::setCanSendMail(false);
    manager->shareViaEmail();
    EXPECT_FALSE(root->modalViewController());
    platform::AlertView* alert = onlyAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Sorry");
    EXPECT_EQ(alert->message(),
              "Device does not have email setup.  Please setup email in order to email from this app.");
    EXPECT_EQ(root->events, std::vector<std::string>{});
}

TEST_F(QuibShareManagerTest, AConfiguredBodyBreaksItsLinesAndAnOverrideStaysAsGiven) {
    Ref<Pusher> pusher = make<Pusher>();
    manager->setDelegate(pusher.get());
    struct Case {
        std::optional<std::string> subject, body;
        std::string expectedSubject, expectedBody;
    };
    // nullopt falls back to the configuration, where \\n becomes a line break; a set value is used
    // exactly as given.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "Park Dash", "Play it!\nIt is free."},
        {std::string("Mine"), std::string("Keep \\n as typed"), "Mine", "Keep \\n as typed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedBody);
        // Both are set each pass, so the override from one case cannot leak into the other.
        manager->setEmailSubject(c.subject);
        manager->setEmailBody(c.body);
        manager->shareViaEmail();
        auto* composer = dynamic_cast<MailComposeViewController*>(pusher->pushed.get());
        ASSERT_TRUE(composer);
        EXPECT_EQ(composer->message().subject, c.expectedSubject);
        EXPECT_EQ(composer->message().body, c.expectedBody);
    }
}

TEST_F(QuibShareManagerTest, EachMailResultHasItsAlertAndTheComposerIsAlwaysDismissed) {
    struct Case {
        MailComposeResult result;
        const char *title, *message; // null message: no alert
    };
    // Sent and Saved show an untitled alert, Failed an Error alert, and Cancelled shows nothing.
    const Case cases[] = {
        {MailComposeResult::Sent, "", "Your email was sent."},
        {MailComposeResult::Saved, "", "Your email was saved."},
        {MailComposeResult::Failed, "Error", "An error has occurred.  Please try to send the email again."},
        {MailComposeResult::Cancelled, nullptr, nullptr},
    };
    Ref<Pusher> pusher = make<Pusher>();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        platform::AlertView::resetVisibleAlerts();
        manager->setDelegate(root.get());
        manager->shareViaEmail();
        // Held by a Ref so the composer outlives its dismissal and can be reported again to the
        // Pusher below.
        Ref<MailComposeViewController> composer(presentedComposer());
        ASSERT_TRUE(composer);
        switch (c.result) {
        case MailComposeResult::Sent:
            composer->setToRecipients({"friend@example.com"});
            composer->send();
            break;
        case MailComposeResult::Saved:
            composer->save();
            break;
        case MailComposeResult::Failed:
            // What the composer reports when the outbox cannot be written.
            manager->mailComposeController(composer.get(), c.result, nullptr);
            break;
        case MailComposeResult::Cancelled:
            composer->cancel();
            break;
        }
        dismissAll();
        EXPECT_FALSE(root->modalViewController());
        platform::AlertView* alert = onlyAlert();
        if (c.message) {
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->title(), c.title);
            EXPECT_EQ(alert->message(), c.message);
        } else {
            EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());
        }

        // A delegate that dismisses the composer itself is handed it whatever the result.
        manager->setDelegate(pusher.get());
        // Cleared so the check proves this result's report handed over the composer.
        pusher->popped = nullptr;
        manager->mailComposeController(composer.get(), c.result, nullptr);
        EXPECT_EQ(pusher->popped.get(), composer.get());
    }
}

TEST_F(QuibShareManagerTest, TheTweetSendsTheConfirmedText) {
    signInToTwitter();
    struct Case {
        std::optional<std::string> override;
        std::string shown;
    };
    const Case cases[] = {{std::nullopt, kTweet},
                          {std::string("I scored 42 in Park Dash"), "I scored 42 in Park Dash"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // nullopt uses the configured tweet.
        manager->setTwitterMessage(c.override);
        manager->shareViaTwitter();
        platform::AlertView* alert = alertTagged(QuibShareManager::kTwitterShareAlertTag);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "Tweet Confirmation");
        EXPECT_EQ(alert->message(), c.shown);
        EXPECT_EQ(alert->numberOfButtons(), 2);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "Cancel");
        EXPECT_EQ(alert->buttonTitleAtIndex(1), "OK");
        // A text set while the alert is up is not what the user confirmed.
        manager->setTwitterMessage(std::string("changed meanwhile"));
        const size_t before = tweets().size();
        alert->pressButtonAtIndex(1);
        ASSERT_TRUE(waitFor([&] { return !TwitterManager::instance()->AreThereActiveRequests(); }));
        ASSERT_EQ(tweets().size(), before + 1);
        // The sent status equals the text shown when the alert was raised, not the value set
        // afterwards.
        EXPECT_EQ(status(tweets().back()), c.shown);
    }
}

TEST_F(QuibShareManagerTest, ASignInFromTheShareLeadsToTheConfirmation) {
    // A delegate that cannot present gets no sign-in screen.
    Ref<Plain> plain = make<Plain>();
    manager->setDelegate(plain.get());
    // Signed out and with a delegate that cannot present, the share starts no login.
    manager->shareViaTwitter();
    EXPECT_FALSE(TwitterManager::instance()->IsLoggingIn());
    EXPECT_TRUE(logs.contains("cannot show the Twitter sign-in"));

    manager->setDelegate(root.get());
    manager->shareViaTwitter();
    // Signed out, the share presents the sign-in screen modally from the root.
    auto* screen = dynamic_cast<QJOAuthTwitterController*>(root->modalViewController());
    ASSERT_TRUE(screen);
    // A second press while the screen is up opens nothing over it.
    manager->shareViaTwitter();
    EXPECT_EQ(root->modalViewController(), screen);
    platform::WebView* web = screen->webView();
    // Waits for the fake's authorize page to load before filling in its form.
    ASSERT_TRUE(waitFor([&] { return !web->isLoading() && !web->text().empty(); }));
    web->setValueForField("username", "parkfan");
    web->submitForm(0, "allow");
    // After allow, sign-in completes and the confirmation shows the configured tweet.
    ASSERT_TRUE(waitFor([&] { return alertTagged(QuibShareManager::kTwitterShareAlertTag) != nullptr; }));
    EXPECT_EQ(alertTagged(QuibShareManager::kTwitterShareAlertTag)->message(), kTweet);
    EXPECT_TRUE(TwitterManager::instance()->IsLoggedIn());
}

TEST_F(QuibShareManagerTest, ACancelledOrFailedSignInEndsTheShareWithOneScreen) {
    struct Case {
        const char* name;
        bool manual;
        std::function<void(QJOAuthTwitterController*)> end;
    };
    // manual selects the embedded sign-in reached through ManualLogin instead of the modal screen;
    // the modal screen is tried both cancelled and denied.
    const Case cases[] = {
        {"modal, cancelled", false, [](QJOAuthTwitterController* s) { s->cancel(nullptr); }},
        {"modal, failed", false, [](QJOAuthTwitterController* s) { s->denied(); }},
        {"embedded, cancelled", true, [](QJOAuthTwitterController* s) { s->cancel(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->setUseManualTwitterLogin(c.manual);
        manager->shareViaTwitter();
        Ref<QJOAuthTwitterController> screen(
            c.manual ? TwitterManager::instance()->ManualLogin()
                     : dynamic_cast<QJOAuthTwitterController*>(root->modalViewController()));
        ASSERT_TRUE(screen);
        platform::WebView* web = screen->webView();
        ASSERT_TRUE(waitFor([&] { return !web->isLoading() && !web->text().empty(); }));
        c.end(screen.get());
        advanceAndRun(1.5); // a refused screen closes after a second
        dismissAll();
        // However the sign-in ended, no screen, embedded view, login, alert, callback or tweet
        // remains.
        EXPECT_FALSE(root->modalViewController());
        EXPECT_FALSE(root->view()->viewWithTag(QJOAuthTwitterController::kEmbeddedTag));
        EXPECT_FALSE(TwitterManager::instance()->IsLoggingIn());
        EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());
        EXPECT_EQ(root->events, std::vector<std::string>{});
        EXPECT_TRUE(tweets().empty());
    }
}

TEST_F(QuibShareManagerTest, OfflineOnlyTheNetworkAlertShows) {
    goOffline();
    // Offline, each share shows only the network alert: nothing is presented, no dialog opens, and
    // neither fake gets a request.
    const size_t pages = fake.pageRequests().size();
    const std::function<void()> shares[] = {[&] { manager->shareViaTwitter(); },
                                            [&] { manager->shareViaFacebook(); }};
    for (const auto& share : shares) {
        platform::AlertView::resetVisibleAlerts();
        share();
        platform::AlertView* alert = onlyAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), QuibNetworkActivity::kDefaultAlertTitle);
        EXPECT_FALSE(root->modalViewController());
        EXPECT_FALSE(openDialog());
    }
    dismissAll();
    EXPECT_TRUE(twitter.requests().empty());
    EXPECT_EQ(fake.pageRequests().size(), pages);
    EXPECT_EQ(root->events, std::vector<std::string>{});
}

TEST_F(QuibShareManagerTest, AllowEditOpensTheFeedPageWithoutAlertOrOutcome) {
    logIn();
    setRoot(make<ListeningRoot>());
    // With allow edit, the share opens the feed dialog with the set attachment in braces and the
    // default prompt, instead of the confirmation alert. The attachment stays set across both
    // passes. Answering allow brings no callback even to a listening root, and records no action
    // and no publish.
    manager->setFacebookAllowEdit(true);
    manager->setFacebookAttachment(std::string("\"name\":\"42 points\""));
    for (int share = 0; share < 2; ++share) {
        SCOPED_TRACE(share);
        manager->shareViaFacebook();
        EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());
        auto* dialog = dynamic_cast<FacebookStreamDialog*>(openDialog());
        ASSERT_TRUE(dialog);
        // The attachment stays in force for the next share until it is replaced.
        EXPECT_EQ(dialog->attachment(), "{\"name\":\"42 points\"}");
        EXPECT_EQ(dialog->userMessagePrompt(), QuibShareManager::kDefaultFacebookUserMessagePrompt);
        ASSERT_TRUE(answerDialog(FakeFacebook::kStreamTitle, "allow"));
    }
    dismissAll();
    EXPECT_EQ(root->events, std::vector<std::string>{});
    EXPECT_TRUE(shareActions().empty());
    EXPECT_TRUE(callsTo(kPublish).empty());
    EXPECT_EQ(fake.problems(), std::vector<std::string>{});
}

TEST_F(QuibShareManagerTest, TheDefaultAttachmentEscapesItsValuesInAFixedOrder) {
    // Keys come in the order name, href, description, media. In the description a quote becomes
    // backslash-quote and a backslash becomes two backslashes.
    EXPECT_EQ(QuibShareManager::defaultFacebookAttachment(),
              "\"name\":\"Park Dash\",\"href\":\"http://store.example/parkdash\","
              "\"description\":\"Walk them to the \\\"right\\\" door \\\\ fast\","
              "\"media\":[{\"type\":\"image\",\"src\":\"http://store.example/icon.png\","
              "\"href\":\"http://store.example/parkdash\"}]");
}

TEST_F(QuibShareManagerTest, LoggedOutAShareLogsInFirstAndACancelledLoginEndsIt) {
    // Another login button attached to the session after the manager's (only the newest hears a login).
    loginButton->setSession(nullptr);
    loginButton->setSession(session.get());
    for (const char* answer : {"cancel", "allow"}) {
        SCOPED_TRACE(answer);
        manager->shareViaFacebook();
        ASSERT_TRUE(answerDialog(FakeFacebook::kLoginTitle, answer));
        const bool allowed = std::string(answer) == "allow";
        if (allowed) {
            ASSERT_TRUE(
                waitFor([&] { return alertTagged(QuibShareManager::kFacebookShareAlertTag) != nullptr; }));
            EXPECT_EQ(onlyAlert()->title(), "Facebook Share Confirmation");
            EXPECT_EQ(onlyAlert()->message(), kDescription);
        } else {
            dismissAll();
            EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());
            EXPECT_FALSE(openDialog());
        }
        EXPECT_EQ(root->events, std::vector<std::string>{});
    }
}

TEST_F(QuibShareManagerTest, WithoutPromptingALoggedOutShareExplains) {
    // With login prompting off, a signed-out share explains with an alert instead of opening the
    // login dialog.
    FacebookConnect::sharedInstance()->setPromptLogin(false);
    manager->shareViaFacebook();
    platform::AlertView* alert = onlyAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Facebook Connect");
    EXPECT_EQ(alert->message(), "You need to login into Facebook to share this app with your friends.");
    EXPECT_FALSE(openDialog());
}

TEST_F(QuibShareManagerTest, TheSharedInstanceGivesItsLoginButtonTheLayersSession) {
    // Purging the manager, connection, session manager and session makes sharedInstance build
    // everything anew. Its auto-login button must then hold the current session and report to the
    // manager, and a second call returns the same instance.
    QuibShareManager::purgeSharedInstance();
    FacebookConnect::purgeSharedInstance();
    FacebookSessionManager::purgeSharedInstance();
    FBSession::setSession(nullptr);
    QuibShareManager* fresh = QuibShareManager::sharedInstance();
    ASSERT_TRUE(fresh->fbAutoLoginBtn()->session());
    EXPECT_EQ(fresh->fbAutoLoginBtn()->session(), FBSession::session());
    EXPECT_EQ(fresh->fbAutoLoginBtn()->delegate(), fresh);
    EXPECT_EQ(QuibShareManager::sharedInstance(), fresh);
}

TEST_F(QuibShareManagerTest, WithNoEndpointsNothingLeavesTheMachineAndTheSharesEnd) {
    // Endpoints are cleared and TwitterManager is recreated from the reset settings. The counts
    // taken after sign-in let the end check that no further request reached either fake.
    FBEndpoints::reset();
    TwitterSettings::reset();
    TwitterManager::DestroySingleton();
    TwitterManager::CreateSingleton("consumer", "consumersecret");
    signInToTwitter();
    logIn();
    const size_t calls = fake.calls().size(), pages = fake.pageRequests().size();

    manager->shareViaTwitter();
    ASSERT_TRUE(alertTagged(QuibShareManager::kTwitterShareAlertTag));
    alertTagged(QuibShareManager::kTwitterShareAlertTag)->pressButtonAtIndex(1);
    // With no API endpoint the tweet fails: a null error callback and the Tweet Failed alert.
    ASSERT_TRUE(waitFor([&] { return !root->events.empty(); }));
    EXPECT_EQ(root->events, std::vector<std::string>{"twitter error null"});
    ASSERT_TRUE(onlyAlert());
    EXPECT_EQ(onlyAlert()->title(), "Tweet Failed");

    platform::AlertView::resetVisibleAlerts();
    manager->shareViaFacebook();
    ASSERT_TRUE(alertTagged(QuibShareManager::kFacebookShareAlertTag));
    alertTagged(QuibShareManager::kFacebookShareAlertTag)->pressButtonAtIndex(1);
    // The publish fails the same way, adding a Facebook error.
    ASSERT_TRUE(waitFor([&] { return root->events.size() > 1; }));
    EXPECT_EQ(root->events, (std::vector<std::string>{"twitter error null", "facebook error null"}));

    // Logged out, the login page does not load: the dialog says why, and closing it ends the share.
    session->logout();
    platform::AlertView::resetVisibleAlerts();
    manager->shareViaFacebook();
    FBDialog* login = nullptr;
    // The login dialog opens but its page fails to load. login is assigned inside the predicate so
    // the checks below use the dialog that was found.
    ASSERT_TRUE(waitFor([&] { return (login = openDialog()) && login->loadError(); }));
    EXPECT_EQ(login->errorView()->headline(), "Facebook could not be reached.");
    login->closeButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    dismissAll();
    EXPECT_FALSE(openDialog());
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());
    // Closing the failed login adds no third event.
    EXPECT_EQ(root->events.size(), 2u);

    EXPECT_TRUE(twitter.requests().empty());
    EXPECT_EQ(fake.calls().size(), calls);
    EXPECT_EQ(fake.pageRequests().size(), pages);
}

} // namespace quib_share_manager_test
