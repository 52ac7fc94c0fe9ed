/*
 * Tests the Twitter manager singleton against a local fake server, with every answer the manager
 * gives recorded as one text line. Each test points the settings at the fake and makes a fresh
 * manager with launch(). It then signs in, either from a stored auth answer or through the sign-in
 * screen's web page. launch() can also run mid-test to stand for a restart, since user defaults
 * survive it. Requests go out through the main run loop, so a test waits with waitFor or a
 * run-loop turn before it checks the recorded lines, the fake's logged requests or the manager's
 * request counts.
 */
#include "social/TwitterManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

#include "ClassesUIKit/UrlCacheManager.h"
#include "ClassesUIKit/UrlConnectionManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieStorage.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "social/TwitterSettings.h"
#include "tests/support/social/FakeTwitter.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"

namespace twitter_manager_test {

using namespace platform;

// Gives "(null)" both for a missing user and for a user with no screen name, so a failed answer
// still prints as one comparable token.
std::string name(TwitterUserInformation* user) {
    return user && user->ScreenName() ? *user->ScreenName() : "(null)";
}

std::string yes(bool result) {
    return result ? "YES" : "NO";
}

// Every answer of the manager as one line.
struct Answers : Object,
                 TwitterLoginDelegate,
                 TwitterSendUpdateDelegate,
                 TwitterFeedsDelegate,
                 TwitterIsFriendDelegate,
                 TwitterFollowDelegate,
                 TwitterGetFriendsDelegate {
    // Each override appends exactly one line, so a count of lines is a count of answers, which is
    // what waitFor relies on.
    void LoginComplete(TwitterUserInformation* user, bool result) override {
        lines.push_back("login " + name(user) + " " + yes(result));
    }
    void SendUpdateComplete(TwitterFeedEntry* entry, bool result) override {
        // A null entry prints as "(null)"; otherwise screen name and text are joined by a colon,
        // e.g. "update parkfan:hello YES".
        lines.push_back("update " + (entry ? entry->ScreenName() + ":" + entry->Text() : "(null)") + " " +
                        yes(result));
    }
    void ReceivedFeedEntry(const TwitterFeedEntries& entries, bool result) override {
        lines.push_back("feed " + describe(entries) + " " + yes(result));
    }
    void ReceivedSearchEntry(const TwitterFeedEntries& entries, bool result) override {
        lines.push_back("search " + describe(entries) + " " + yes(result));
    }
    void IsFriendResponse(const std::string& screenName, bool isFriend, bool result) override {
        lines.push_back("isfriend " + screenName + " " + yes(isFriend) + " " + yes(result));
    }
    void FollowResponse(TwitterUserInformation* user, bool isFollowing, bool result) override {
        lines.push_back("follow " + name(user) + " " + yes(isFollowing) + " " + yes(result));
    }
    void GetFriendsResponse(const TwitterFriends& friends, bool result) override {
        lines.push_back("friends " + std::to_string(friends.size()) + " " + yes(result));
    }
    // Renders entries as name:text:id joined by commas, e.g. two entries give
    // "[parkfan:hello:1,parkfan:world:2]"; text.size() > 1 means something follows the opening
    // bracket, so the first entry gets no comma.
    static std::string describe(const TwitterFeedEntries& entries) {
        std::string text = "[";
        for (const auto& e : entries)
            text += (text.size() > 1 ? "," : "") + e->ScreenName() + ":" + e->Text() + ":" +
                    std::to_string(e->EntryID());
        return text + "]";
    }
    std::vector<std::string> lines;
};

// Records, in a shared vector, the index of each listener the manager calls, so a test can check
// both which listeners were called and in what order.
struct Listener : Object, TwitterUserInfoUpdatedDelegate {
    Listener(std::vector<int>* heard, int index) : heard(heard), index(index) {}
    void UserInfoUpdatedDelegate(TwitterUserInformation* user) override {
        heard->push_back(index);
        // Holds a reference to the last user it was given, so the test can compare it with the
        // record it expects after the call.
        last.reset(user);
    }
    std::vector<int>* heard;
    int index;
    Ref<TwitterUserInformation> last;
};

class TwitterManagerTest : public test::UITest {
protected:
    void SetUp() override {
        // Base set-up runs first; the notification centre and cookies are then cleared so nothing
        // from an earlier test reaches this one.
        test::UITest::SetUp();
        NotificationCenter::defaultCenter().reset();
        CookieStorage::purgeSharedCookieStorage();
        // The connection manager must exist before any request is made; the settings below point
        // every Twitter endpoint at the fake before launch() creates the manager.
        UrlConnectionManager::CreateSingleton(3);
        TwitterSettings::current().requestTokenURL = fake.url("oauth/request_token");
        TwitterSettings::current().accessTokenURL = fake.url("oauth/access_token");
        TwitterSettings::current().authorizeURL = fake.url("oauth/authorize");
        TwitterSettings::current().APIDomain = fake.host();
        TwitterSettings::current().searchDomain = fake.host();
        launch();
    }
    void TearDown() override {
        // The manager goes first, before the window and the connection and cache singletons it
        // uses, and the settings are reset last.
        TwitterManager::DestroySingleton();
        window = nullptr;
        UrlConnectionManager::DestroySingleton();
        UrlCacheManager::DestroySingleton();
        TwitterSettings::reset();
        CookieStorage::purgeSharedCookieStorage();
        NotificationCenter::defaultCenter().reset();
        test::UITest::TearDown();
    }

    // A fresh process's manager (the user defaults stay).
    void launch() {
        // Destroys any earlier manager before creating a new one, so the new one starts signed out
        // while the stored auth answer stays in user defaults.
        TwitterManager::DestroySingleton();
        TwitterManager::CreateSingleton("consumer", "consumersecret");
        manager = TwitterManager::instance();
        // The fake is reached without a secure connection.
        manager->twitterEngine()->setUsesSecureConnection(false);
    }
    // Signs in as a restarted game does: from the kept answer, without a screen.
    void signIn() {
        // Stores the access-token answer where the manager looks for it; Login with a null
        // presenter must then succeed at once, because the assert follows without any run-loop
        // turn.
        UserDefaults::standardUserDefaults()->setObject(Value(kept()), TwitterManager::kAuthDataKey);
        manager->Login(nullptr, answers.get());
        ASSERT_TRUE(manager->IsLoggedIn());
        // Clears the login answer so each test's line checks start from its own requests.
        answers->lines.clear();
    }
    static std::string kept() {
        // The same text the manager stores after a successful screen login with the fake's default
        // pin, as the first test checks.
        return std::string(fixtures::FakeTwitter::kAccessToken) + "&oauth_verifier=1234567";
    }
    Value authData() {
        return UserDefaults::standardUserDefaults()->objectForKey(TwitterManager::kAuthDataKey);
    }
    bool waitFor(std::size_t lines) {
        // Runs the main loop until at least `lines` answers are recorded, for at most 30 seconds;
        // false means the wait timed out.
        return RunLoop::main().runUntil([&] { return answers->lines.size() >= lines; }, 30);
    }
    ViewController* presenter() {
        // Makes a key window whose root view controller can present the sign-in screen modally.
        window = makeView<Window>(Screen::mainScreen()->bounds());
        root = make<ViewController>();
        window->setRootViewController(root.get());
        window->makeKeyAndVisible();
        return root.get();
    }
    QJOAuthTwitterController* shownScreen() {
        // Null when the manager presented nothing, or something other than the sign-in screen.
        auto* screen = dynamic_cast<QJOAuthTwitterController*>(root->modalViewController());
        if (!screen) return nullptr;
        WebView* web = screen->webView();
        // Waits until the web page has loaded and shows text, but returns the screen even if this
        // wait timed out.
        RunLoop::main().runUntil([&] { return !web->isLoading() && !web->text().empty(); }, 30);
        return screen;
    }
    static void allow(QJOAuthTwitterController* screen) {
        // Fills the page's username field and submits its first form with the allow choice, as a
        // user would.
        screen->webView()->setValueForField("username", "parkfan");
        screen->webView()->submitForm(0, "allow");
    }
    // Logs in through the sign-in screen, allowing on its page; answers whether the login was answered.
    bool logInOnTheScreen() {
        // Runs the whole screen flow: present, wait for the page, allow, then wait for one answer.
        manager->Login(presenter(), answers.get());
        QJOAuthTwitterController* screen = shownScreen();
        if (!screen) return false;
        allow(screen);
        return waitFor(1);
    }
    std::vector<fixtures::FakeTwitterRequest> requestsTo(const std::string& prefix) {
        std::vector<fixtures::FakeTwitterRequest> found;
        for (const auto& r : fake.requests())
            if (r.path.rfind(prefix, 0) == 0) found.push_back(r);
        return found;
    }

    fixtures::TempSandbox sandbox;
    fixtures::FakeTwitter fake;
    TwitterManager* manager = nullptr;
    Ref<Answers> answers = make<Answers>();
    Ref<Window> window;
    Ref<ViewController> root;
};

TEST_F(TwitterManagerTest, AFirstLoginShowsTheScreenAndARestartSignsInWithoutIt) {
    manager->Login(presenter(), answers.get());
    // The manager counts as logging in while the screen is still up.
    EXPECT_TRUE(manager->IsLoggingIn());
    QJOAuthTwitterController* screen = shownScreen();
    ASSERT_TRUE(screen);
    // The screen is presented as a form sheet.
    EXPECT_EQ(screen->modalPresentationStyle(), ViewController::ModalPresentationStyle::FormSheet);
    allow(screen);
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(answers->lines, std::vector<std::string>{"login parkfan YES"});
    // The stored auth data is the access token with the verifier appended, as kept() builds it.
    EXPECT_EQ(authData(), Value(kept()));
    EXPECT_TRUE(manager->IsLoggedIn());
    EXPECT_FALSE(manager->IsLoggingIn());

    // After a restart the manager is signed out until Login is called.
    launch();
    EXPECT_FALSE(manager->IsLoggedIn());
    answers->lines.clear();
    manager->Login(presenter(), answers.get());
    // Checked with no wait: from the stored auth data the login answers synchronously and presents
    // no screen.
    EXPECT_EQ(answers->lines, std::vector<std::string>{"login parkfan YES"});
    EXPECT_FALSE(root->modalViewController());
    EXPECT_TRUE(manager->IsLoggedIn());
}

TEST_F(TwitterManagerTest, AFailedAccessTokenExchangeFailsTheLogin) {
    // A pin other than the one that makes the exchange succeed, so the access-token step fails
    // after the user allows.
    fake.setPin("7654321");
    LogCapture log;
    ASSERT_TRUE(logInOnTheScreen());
    EXPECT_EQ(answers->lines, std::vector<std::string>{"login (null) NO"});
    EXPECT_TRUE(log.contains("Authentication Failed!"));
    // A failed exchange stores nothing.
    EXPECT_TRUE(authData().isNull());
    EXPECT_FALSE(manager->IsLoggedIn());
    // No log line may contain the fake's access token text.
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find("fakeaccess"), std::string::npos) << line;
}

TEST_F(TwitterManagerTest, AnEmbeddedScreenCancelledEndsTheLogin) {
    auto host = make<ViewController>();
    LogCapture log;
    // The embedded screen is not presented modally: its view is added to the host's view with tag
    // 1, as the next checks show.
    QJOAuthTwitterController* screen = manager->ManualLogin(host.get(), answers.get());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->view()->superview(), host->view());
    EXPECT_EQ(screen->view()->tag(), 1);
    // Cancelling answers the delegate synchronously, logs the cancel and removes the screen's
    // view.
    screen->cancel(nullptr);
    EXPECT_EQ(answers->lines, std::vector<std::string>{"login (null) NO"});
    EXPECT_TRUE(log.contains("Authentication Canceled."));
    EXPECT_FALSE(screen->view()->superview());
    EXPECT_FALSE(manager->IsLoggingIn());

    // A manager that goes takes its embedded screen's view with it.
    Ref<QJOAuthTwitterController> earlier(manager->ManualLogin(host.get(), answers.get()));
    ASSERT_TRUE(earlier);
    // A new embedded screen replaces one still shown; the earlier one answers nobody any more.
    Ref<QJOAuthTwitterController> again(manager->ManualLogin(host.get(), answers.get()));
    ASSERT_TRUE(again);
    // Starting a second embedded login removes the first screen's view from the host.
    EXPECT_FALSE(earlier->view()->superview());
    EXPECT_EQ(again->view()->superview(), host->view());
    answers->lines.clear();
    // The replaced screen no longer answers the delegate, and its cancel leaves the newer login
    // running.
    earlier->cancel(nullptr);
    EXPECT_TRUE(answers->lines.empty());
    EXPECT_TRUE(manager->IsLoggingIn());
    // Destroying the manager removes the still-shown embedded view.
    TwitterManager::DestroySingleton();
    EXPECT_FALSE(again->view()->superview());
}

TEST_F(TwitterManagerTest, EachRequestAnswersItsDelegate) {
    signIn();
    struct Case {
        // Each case pairs one request with the path the fake should see and the single line the
        // delegate should get.
        std::function<void(TwitterManager*, Answers*)> request;
        std::string path, answer;
    } cases[] = {
        {[](TwitterManager* m, Answers* a) { m->SendUpdate("Park Dash!", a); }, "statuses/update.json",
         "update parkfan:hello YES"},
        {[](TwitterManager* m, Answers* a) { m->GetFeed("parkfan", 0, 0, 25, a); },
         "statuses/user_timeline/parkfan.json", "feed [parkfan:hello:1,parkfan:world:2] YES"},
        {[](TwitterManager* m, Answers* a) { m->Search("park", 0, 0, 10, a); }, "search.json",
         "search [bob:found:31] YES"},
        {[](TwitterManager* m, Answers* a) { m->IsFriend("bob", a); }, "friendships/exists.json",
         "isfriend bob YES YES"},
        {[](TwitterManager* m, Answers* a) { m->Follow("bob", a); }, "friendships/create/bob.json",
         "follow bob YES YES"},
        {[](TwitterManager* m, Answers* a) { m->GetFriends(a); }, "statuses/friends/parkfan.json",
         "friends 1 YES"},
    };
    for (const auto& c : cases) {
        answers->lines.clear();
        c.request(manager, answers.get());
        // A request counts as active as soon as the call returns, before the run loop has sent it.
        EXPECT_TRUE(manager->AreThereActiveRequests()) << c.path;
        ASSERT_TRUE(waitFor(1)) << c.path;
        EXPECT_EQ(answers->lines, std::vector<std::string>{c.answer});
        // Found by path: a picture of a user in the answer may be fetched after it.
        const auto requests = fake.requests();
        auto sent =
            std::find_if(requests.rbegin(), requests.rend(), [&](const auto& r) { return r.path == c.path; });
        ASSERT_NE(sent, requests.rend()) << c.path;
        // verifyOAuth returns an empty string when the request is signed with the access token
        // secret.
        EXPECT_EQ(fake.verifyOAuth(*sent, fixtures::FakeTwitter::kAccessTokenSecret), "") << c.path;
        EXPECT_FALSE(manager->AreThereActiveRequests()) << c.path;
    }
    // With since and page both 0, only the count goes into the query: GetFeed(name, 0, 0, 25)
    // sends "count=25".
    EXPECT_EQ(requestsTo("statuses/user_timeline").back().query, "count=25");
    EXPECT_EQ(requestsTo("friendships/exists").back().query, "user_a=parkfan&user_b=bob");
    // Answers cached users are looked up without regard to case: "PARKFAN" finds the record the
    // feed answer made for parkfan.
    EXPECT_EQ(manager->GetUserInformation("PARKFAN")->Name(), "Park Fan");
}

TEST_F(TwitterManagerTest, EachFailureAnswersNoToItsKind) {
    signIn();
    // Each case expects the failure shape of its kind: a null entry or user, an empty list, or NO
    // for each flag.
    struct Case {
        std::function<void(TwitterManager*, Answers*)> request;
        std::string path, answer;
    } cases[] = {
        {[](TwitterManager* m, Answers* a) { m->SendUpdate("x", a); }, "statuses/update.json",
         "update (null) NO"},
        {[](TwitterManager* m, Answers* a) { m->GetFeed("parkfan", 0, 0, 25, a); },
         "statuses/user_timeline/parkfan.json", "feed [] NO"},
        {[](TwitterManager* m, Answers* a) { m->Search("park", 0, 0, 10, a); }, "search.json",
         "search [] NO"},
        {[](TwitterManager* m, Answers* a) { m->IsFriend("bob", a); }, "friendships/exists.json",
         "isfriend bob NO NO"},
        {[](TwitterManager* m, Answers* a) { m->Follow("bob", a); }, "friendships/create/bob.json",
         "follow (null) NO NO"},
        {[](TwitterManager* m, Answers* a) { m->GetFriends(a); }, "statuses/friends/parkfan.json",
         "friends 0 NO"},
    };
    for (const auto& c : cases) {
        answers->lines.clear();
        // Makes the fake answer this path with status 500; each case uses a different path.
        fake.answer(c.path, 500, "down");
        LogCapture log;
        c.request(manager, answers.get());
        ASSERT_TRUE(waitFor(1)) << c.path;
        EXPECT_EQ(answers->lines, std::vector<std::string>{c.answer});
        // Each failure writes this log line before the delegate is answered.
        EXPECT_TRUE(log.contains("Request failed for connectionIdentifier = ")) << c.path;
        EXPECT_FALSE(manager->AreThereActiveRequests()) << c.path;
    }
}

TEST_F(TwitterManagerTest, ARequestTheEngineCannotMakeFailsOnTheNextTurn) {
    signIn();
    // A domain with a space in it, so the engine cannot build the request at all.
    manager->twitterEngine()->setAPIDomain("bad host");
    manager->twitterEngine()->setSearchDomain("bad host");
    const std::vector<std::function<void(TwitterManager*, Answers*)>> requests = {
        [](TwitterManager* m, Answers* a) { m->SendUpdate("x", a); },
        [](TwitterManager* m, Answers* a) { m->GetFeed("parkfan", 0, 0, 25, a); },
        [](TwitterManager* m, Answers* a) { m->Follow("bob", a); },
        [](TwitterManager* m, Answers* a) { m->GetFriends(a); },
    };
    for (const auto& request : requests)
        request(manager, answers.get());
    // The failures are not reported synchronously; nothing is answered while the calls return.
    EXPECT_TRUE(answers->lines.empty());
    RunLoop::main().runOnce();
    // One run-loop turn delivers all four failures, in the order the calls were made.
    EXPECT_EQ(answers->lines, (std::vector<std::string>{"update (null) NO", "feed [] NO",
                                                        "follow (null) NO NO", "friends 0 NO"}));
    EXPECT_FALSE(manager->AreThereActiveRequests());
    // None of them reached the fake.
    EXPECT_TRUE(fake.requests().empty());
}

TEST_F(TwitterManagerTest, AFeedRequestKeepsA64BitSinceIdentifier) {
    signIn();
    // 2^40 + 3 = 1099511627779, a value that needs more than 32 bits, so any narrowing would show
    // up in the query checked below.
    const std::uint64_t since = (1ull << 40) + 3;
    manager->GetFeed("parkfan", since, 2, 25, answers.get());
    // The feed request is counted as active while it waits.
    EXPECT_EQ(manager->GetNumberOfActiveFeedRequests(), 1);
    ASSERT_TRUE(waitFor(1));
    const auto sent = requestsTo("statuses/user_timeline").back();
    EXPECT_NE(sent.query.find("since_id=1099511627779"), std::string::npos) << sent.query;
    EXPECT_EQ(fake.verifyOAuth(sent, fixtures::FakeTwitter::kAccessTokenSecret), "");

    auto info = make<TwitterMultiFeedInfo>();
    // A multi-feed info built with the same value keeps it in full as well.
    info->initMultiFeed("parkfan", since, 2, 25, answers.get());
    EXPECT_EQ(info->SinceID(), since);
}

TEST_F(TwitterManagerTest, SigningInAndOutLogsNoTokenSecretOrPin) {
    LogCapture log;
    ASSERT_TRUE(logInOnTheScreen());
    // The second login uses the stored answer, which yields the second "login parkfan YES" line.
    launch();
    manager->Login(presenter(), answers.get());
    manager->SendUpdate("Park Dash!", answers.get());
    ASSERT_TRUE(waitFor(3));
    manager->Logout();
    EXPECT_EQ(answers->lines, (std::vector<std::string>{"login parkfan YES", "login parkfan YES",
                                                        "update parkfan:hello YES"}));
    EXPECT_TRUE(log.contains("Authenicated for parkfan"));
    for (const auto& line : log.lines()) {
        // Neither the request or access token text, nor the pin, nor the OAuth parameter names may
        // appear in any log line.
        for (const char* secret : {"fakerequest", "fakeaccess", "1234567", "oauth_token", "oauth_verifier"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

TEST_F(TwitterManagerTest, StatusesMissingAFieldAreLeftOut) {
    signIn();
    // Four statuses, only the last of them complete: the first has no user, the second an id of 0,
    // the third no created_at. The last one's id, 2^53 + 1, is a value a double cannot hold
    // exactly.
    fake.answer("statuses/user_timeline/parkfan.json", 200,
                R"([{"text":"no user","id_str":"5","created_at":"Sat Jan 03 10:00:00 +0000 2026"},
                    {"text":"zero id","id_str":"0","created_at":"Sat Jan 03 10:00:00 +0000 2026","user":{"screen_name":"a"}},
                    {"text":"no date","id_str":"6","user":{"screen_name":"a"}},
                    {"text":"kept","id_str":"9007199254740993","created_at":"Sat Jan 03 10:00:00 +0000 2026","user":{"screen_name":"Ann"}}])");
    manager->GetFeed("parkfan", 0, 0, 25, answers.get());
    ASSERT_TRUE(waitFor(1));
    // Only the complete status is kept, and its id comes through unchanged.
    EXPECT_EQ(answers->lines, std::vector<std::string>{"feed [Ann:kept:9007199254740993] YES"});
}

TEST_F(TwitterManagerTest, SignedOutTheUserRequestsAreDroppedSilently) {
    // Without a sign-in these calls start nothing.
    manager->SendUpdate("x", answers.get());
    manager->IsFriend("bob", answers.get());
    manager->GetFriends(answers.get());
    EXPECT_FALSE(manager->AreThereActiveRequests());
    // One turn gives any deferred answer a chance to arrive; none comes and nothing is sent.
    RunLoop::main().runOnce();
    EXPECT_TRUE(fake.requests().empty());
    EXPECT_TRUE(answers->lines.empty());
}

TEST_F(TwitterManagerTest, ANewFeedRequestForTheSameNameInOtherCaseClosesTheFirst) {
    signIn();
    auto first = make<Answers>();
    // Feed requests are keyed by name regardless of case, so the request for "bob" replaces the
    // open one for "Bob".
    manager->GetFeed("Bob", 0, 0, 25, first.get());
    manager->GetFeed("bob", 0, 0, 25, answers.get());
    EXPECT_EQ(manager->GetNumberOfActiveFeedRequests(), 1);
    ASSERT_TRUE(waitFor(1));
    RunLoop::main().runOnce();
    // The replaced request answers nobody, even after a further turn.
    EXPECT_TRUE(first->lines.empty());
    EXPECT_EQ(answers->lines.size(), 1u);
    EXPECT_EQ(manager->GetNumberOfActiveFeedRequests(), 0);
}

TEST_F(TwitterManagerTest, FriendsArePagedUntilAShortPageOrOneWithNobodyNew) {
    signIn();
    struct Case {
        std::vector<int> pages;
        std::string answer;
        std::vector<std::string> queries;
    } cases[] = {{{100, 99}, "friends 199 YES", {"", "page=1"}},
                 {{100, 100, 3}, "friends 203 YES", {"", "page=1", "page=2"}},
                 // A server repeating its full page: the second brings nobody new and ends the list.
                 {{100}, "friends 100 YES", {"", "page=1"}}};
    for (const auto& c : cases) {
        // Counts earlier friend requests so that only this case's queries are compared.
        const std::size_t before = requestsTo("statuses/friends").size();
        fake.setFriendsPages(c.pages);
        answers->lines.clear();
        manager->GetFriends(answers.get());
        ASSERT_TRUE(waitFor(1));
        EXPECT_EQ(answers->lines, std::vector<std::string>{c.answer});
        std::vector<std::string> queries;
        const auto all = requestsTo("statuses/friends");
        for (std::size_t i = before; i < all.size(); ++i)
            queries.push_back(all[i].query);
        EXPECT_EQ(queries, c.queries) << c.answer;
    }
}

TEST_F(TwitterManagerTest, ACachedUserIsReusedForADayThenRemadeAndItsPictureFetchedAgain) {
    std::vector<int> heard;
    auto listener = make<Listener>(&heard, 0);
    manager->AddUserInformationUpdateDelegate(listener.get());
    const std::string picture = fake.url("pictures/bob.png");
    // A new user with a picture URL starts a picture fetch, and its listeners are called once that
    // fetch completes.
    Ref<TwitterUserInformation> first(manager->UpdateUserInformation("Bob", "Bob", picture, false));
    UrlCacheRequest* fetch = first->ProfileImageCacheRequest();
    ASSERT_TRUE(fetch);
    EXPECT_EQ(fetch->Url(), picture);
    // The fetch is keyed by the URL itself. The checks also fix a 10-second time-out, an update
    // interval of 604800 seconds (seven days) and priority 2.
    EXPECT_EQ(fetch->HashKey(), picture);
    EXPECT_EQ(fetch->TimeoutInterval(), 10);
    EXPECT_EQ(fetch->UpdateInterval(), 604800);
    EXPECT_EQ(fetch->RequestPriority(), 2);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return heard.size() == 1; }, 30));
    EXPECT_EQ(listener->last, first);
    EXPECT_EQ(requestsTo("pictures/bob.png").size(), 1u);

    // One second short of a day, updating with a new name and a lower-case key returns the very
    // same record.
    clock.advance(86399);
    EXPECT_EQ(manager->UpdateUserInformation("Robert", "bob", picture, false), first.get());
    clock.advance(1);
    // At exactly 86400 seconds the record is made anew. Passing no name keeps the earlier record's
    // "Bob".
    TwitterUserInformation* second = manager->UpdateUserInformation(std::nullopt, "bob", picture, false);
    EXPECT_NE(second, first.get());
    EXPECT_EQ(second->Name(), "Bob");
    // The new record replaces the cached one under the case-insensitive key.
    EXPECT_EQ(manager->GetUserInformation("BOB"), second);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return heard.size() == 2; }, 30));
    EXPECT_EQ(listener->last.get(), second);
    // Forced, at once.
    EXPECT_NE(manager->UpdateUserInformation("Bob", "bob", std::nullopt, true), second);
}

TEST_F(TwitterManagerTest, ASearchRecordKeepsTheNameOfAnEarlierUser) {
    Value user;
    user.set("screen_name", "bob");
    user.set("name", "Bob Builder");
    // Caches a user record with a full name, found later by screen name.
    manager->ParseUserInformation(user, false);
    Value result;
    result.set("from_user", "BOB");
    // A search result has only from_user. The full name comes from the cached record, matched
    // regardless of case, while the screen name stays as the result spells it.
    TwitterUserInformation* record = manager->ParseSearchUserInformation(result, true);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Name(), "Bob Builder");
    EXPECT_EQ(record->ScreenName(), "BOB");
    // No picture URL was given, so no fetch is started.
    EXPECT_FALSE(record->ProfileImageCacheRequest());
    // A result with no from_user gives no record.
    EXPECT_FALSE(manager->ParseSearchUserInformation(Value::dictionary(), false));
}

TEST_F(TwitterManagerTest, SixteenListenersAtMostAndRemovalKeepsTheOrder) {
    std::vector<int> heard;
    std::vector<Ref<Listener>> listeners;
    // Adds 17 listeners; only the first 16 are kept, so index 16 is never called.
    for (int i = 0; i < 17; ++i) {
        listeners.push_back(make<Listener>(&heard, i));
        manager->AddUserInformationUpdateDelegate(listeners.back().get());
    }
    // Adding one already present, or null, changes nothing: heard is exactly 0 to 15, with no
    // repeat.
    manager->AddUserInformationUpdateDelegate(listeners[0].get());
    manager->AddUserInformationUpdateDelegate(nullptr);
    const std::string picture = fake.url("pictures/ann.png");
    manager->UpdateUserInformation("Ann", "ann", picture, false);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !heard.empty(); }, 30));
    std::vector<int> expected;
    for (int i = 0; i < 16; ++i)
        expected.push_back(i);
    EXPECT_EQ(heard, expected);

    // Removing index 2 leaves the others in their order, and removing null does nothing.
    manager->RemoveUserInformationUpdateDelegate(listeners[2].get());
    manager->RemoveUserInformationUpdateDelegate(nullptr);
    heard.clear();
    // Forcing remakes the record and fetches the picture again, so the listeners are called a
    // second time.
    manager->UpdateUserInformation("Ann", "ann", picture, true);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !heard.empty(); }, 30));
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(heard, expected);
}

TEST_F(TwitterManagerTest, LogoutForgetsTheAccountAndEveryOpenRequest) {
    signIn();
    manager->GetFeed("parkfan", 0, 0, 25, answers.get());
    manager->Follow("bob", answers.get());
    manager->Logout();
    // Logout stores an empty string, not null, under the auth key.
    EXPECT_EQ(authData(), Value(""));
    EXPECT_FALSE(manager->IsLoggedIn());
    EXPECT_FALSE(manager->UserInfo());
    EXPECT_FALSE(manager->AreThereActiveRequests());
    EXPECT_EQ(manager->GetNumberOfActiveFeedRequests(), 0);
    // Several turns give any pending answer time to arrive, and none does: the open feed and
    // follow requests are dropped unanswered.
    for (int i = 0; i < 5; ++i)
        RunLoop::main().runOnce();
    EXPECT_TRUE(answers->lines.empty());
}

TEST_F(TwitterManagerTest, FeedEntriesArchiveAndDescribeThemselves) {
    auto entry = make<TwitterFeedEntry>();
    entry->initWithState("parkfan", "hello", 1ll << 40, Date{1767434400});
    auto archived = KeyedArchiver::archivedDataWithRootObject(Value(entry));
    // Round-trips the entry through the keyed archiver and checks that each field comes back
    // unchanged.
    auto back = KeyedUnarchiver::unarchiveObjectWithData(archived).objectAs<TwitterFeedEntry>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ScreenName(), "parkfan");
    EXPECT_EQ(back->Text(), "hello");
    EXPECT_EQ(back->EntryID(), 1ll << 40);
    EXPECT_EQ(back->Date(), (Date{1767434400}));
    // The description starts with screen name, text and id, each followed by a space.
    EXPECT_EQ(entry->description().rfind("parkfan hello 1099511627776 ", 0), 0u);
}

} // namespace twitter_manager_test
