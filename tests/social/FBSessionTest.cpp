/*
 * Exercises the session object's lifecycle against a manual clock and a temporary sandbox. It
 * covers which session is the process default, when a saved user id, key, secret and expiry in the
 * standard user defaults can be resumed, what begin saves, and what logout erases. It also checks
 * which delegate callbacks fire and in what order. Each test starts with no default session and
 * one session made for the application, with a Listener that records callbacks as strings.
 * TearDown drops the session, clears the default and purges the shared cookie storage, so no state
 * passes from one test to the next.
 */
#include "social/FBSession.h"

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieStorage.h"
#include "social/FBEndpoints.h"
#include "tests/support/ManualClockFixture.h"
#include "tests/support/TempSandbox.h"

namespace fb_session_test {

using platform::make;
using platform::Ref;
using platform::Value;

// Records each delegate callback as a short string so a test can compare the exact sequence; a
// login for uid 7 becomes "login 7".
struct Listener : platform::Object, FBSessionDelegate {
    void sessionDidLogin(FBSession*, std::uint64_t uid) override {
        events.push_back("login " + std::to_string(uid));
    }
    void sessionDidNotLogin(FBSession*) override { events.push_back("not"); }
    void sessionWillLogout(FBSession*, std::uint64_t uid) override {
        events.push_back("will " + std::to_string(uid));
    }
    void sessionDidLogout(FBSession*) override { events.push_back("did"); }
    std::vector<std::string> events;
};

class FBSessionTest : public ManualClockFixture {
protected:
    void SetUp() override {
        ManualClockFixture::SetUp();
        // Clearing the default first makes the session created on the next line the default, which
        // the first test depends on.
        FBSession::setSession(nullptr);
        session = FBSession::sessionForApplication("KEY", "APPSECRET", listener.get());
    }
    void TearDown() override {
        // The first test shows that releasing the default session's last reference empties
        // FBSession::session(), so the reference is dropped before the default is cleared
        // explicitly.
        session = nullptr;
        FBSession::setSession(nullptr);
        // The logout test adds cookies to the shared storage; purging here keeps them from
        // reaching later tests.
        platform::CookieStorage::purgeSharedCookieStorage();
        ManualClockFixture::TearDown();
    }
    platform::UserDefaults& defaults() { return *platform::UserDefaults::standardUserDefaults(); }

    fixtures::TempSandbox sandbox;
    Ref<Listener> listener = make<Listener>();
    Ref<FBSession> session;
};

TEST_F(FBSessionTest, TheFirstSessionIsTheDefaultUntilItGoes) {
    EXPECT_EQ(FBSession::session(), session.get());
    // A second session from the proxy factory leaves the default unchanged; it has no API secret
    // and keeps the proxy URL it was given.
    Ref<FBSession> second = FBSession::sessionForApplicationGetSessionProxy("KEY", "https://proxy/", nullptr);
    EXPECT_EQ(FBSession::session(), session.get());
    EXPECT_FALSE(second->apiSecret());
    EXPECT_EQ(second->getSessionProxy(), "https://proxy/");
    // The default does not keep its session alive: once the fixture's only reference goes, no
    // default remains.
    session = nullptr;
    EXPECT_EQ(FBSession::session(), nullptr);
}

// Resume succeeds only with a nonzero uid, a session key, and an expiry that is absent or later
// than now. An expiry equal to the fixed manual-clock time counts as expired.
TEST_F(FBSessionTest, ResumeRestoresOnlyAUsableSavedSession) {
    const double now = platform::Clock::wallTime();
    struct Case {
        const char* name;
        std::int64_t uid;
        const char* key;
        std::optional<double> expires;
        bool resumed;
    };
    const Case cases[] = {
        {"uid 0", 0, "SK", std::nullopt, false},     {"expiry now", 7, "SK", now, false},
        {"expiry ahead", 7, "SK", now + 60, true},   {"never expires", 7, "SK", std::nullopt, true},
        {"no key", 7, nullptr, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listener->events.clear();
        // A new session per case keeps one case's resumed state from carrying into the next; the
        // listener is added to its delegates directly.
        session = make<FBSession>();
        session->initWithKey("KEY", std::string("APPSECRET"), std::nullopt);
        session->delegates().addObject(listener.get());
        defaults().setObject(Value(c.uid), "FBUserId");
        // A null Value stands for an absent entry, as with a missing key or expiry.
        defaults().setObject(c.key ? Value(c.key) : Value(), "FBSessionKey");
        defaults().setObject(Value("SS"), "FBSessionSecret");
        defaults().setObject(c.expires ? Value(platform::Date{*c.expires}) : Value(), "FBSessionExpires");
        EXPECT_EQ(session->resume(), c.resumed);
        EXPECT_EQ(session->isConnected(), c.resumed);
        if (c.resumed) {
            EXPECT_EQ(session->uid(), 7u);
            EXPECT_EQ(session->sessionKey(), "SK");
            EXPECT_EQ(session->sessionSecret(), "SS");
            // A successful resume tells the delegates of the login exactly once; the refused cases
            // above tell them nothing.
            EXPECT_EQ(listener->events, (std::vector<std::string>{"login 7"}));
        } else {
            EXPECT_TRUE(listener->events.empty());
        }
    }
}

TEST_F(FBSessionTest, BeginSavesAndASecondSessionWithUidZeroLeavesNothingToResume) {
    // The expiry is one hour ahead, so the saved session would still be usable.
    session->begin(42, "SK", std::string("SS"), platform::Date{platform::Clock::wallTime() + 3600});
    EXPECT_EQ(defaults().integerForKey("FBUserId"), 42);
    EXPECT_EQ(defaults().stringForKey("FBSessionKey"), "SK");
    EXPECT_TRUE(defaults().objectForKey("FBSessionExpires").isDate());
    // Begin saves the session but fires no delegate callback.
    EXPECT_TRUE(listener->events.empty());

    Ref<FBSession> other = make<FBSession>();
    other->initWithKey("KEY", std::nullopt, std::nullopt);
    // A begin with uid 0 on another session removes the saved uid and expiry, so the third session
    // has nothing to resume.
    other->begin(0, "ANON", std::nullopt, std::nullopt);
    EXPECT_TRUE(defaults().objectForKey("FBUserId").isNull());
    EXPECT_TRUE(defaults().objectForKey("FBSessionExpires").isNull());
    Ref<FBSession> fresh = make<FBSession>();
    fresh->initWithKey("KEY", std::nullopt, std::nullopt);
    EXPECT_FALSE(fresh->resume());
}

TEST_F(FBSessionTest, LogoutForgetsKeysCookiesAndTellsDelegates) {
    FBEndpoints endpoints;
    endpoints.siteURL = "https://www.site.test/";
    // The site URL in the installed endpoints decides which host's cookies logout deletes; the
    // endpoints are reset right after the call.
    FBEndpoints::set(endpoints);
    platform::CookieStorage* cookies = platform::CookieStorage::sharedCookieStorage();
    cookies->setCookie(platform::Cookie::make("c_user", "42", "www.site.test").get());
    cookies->setCookie(platform::Cookie::make("other", "1", "elsewhere.test").get());

    session->begin(42, "SK", std::string("SS"), std::nullopt);
    session->logout();
    FBEndpoints::reset();

    // sessionWillLogout still carries uid 42, so delegates hear of it before the uid is cleared,
    // and sessionDidLogout follows.
    EXPECT_EQ(listener->events, (std::vector<std::string>{"will 42", "did"}));
    EXPECT_FALSE(session->isConnected());
    EXPECT_EQ(session->uid(), 0u);
    for (const char* key : {"FBUserId", "FBSessionKey", "FBSessionSecret", "FBSessionExpires"})
        EXPECT_TRUE(defaults().objectForKey(key).isNull()) << key;
    EXPECT_TRUE(cookies->cookiesForURL(*platform::URL::make("https://www.site.test/")).empty());
    EXPECT_EQ(cookies->cookiesForURL(*platform::URL::make("https://elsewhere.test/")).size(), 1u);

    // A second logout on a disconnected session sends no callbacks, yet still removes a FBUserId
    // written to the defaults in between.
    listener->events.clear();
    defaults().setObject(Value(5), "FBUserId");
    session->logout();
    EXPECT_TRUE(listener->events.empty());
    EXPECT_TRUE(defaults().objectForKey("FBUserId").isNull());
}

TEST_F(FBSessionTest, CancelLoginTellsDelegatesOnlyWhileNotConnected) {
    session->cancelLogin();
    EXPECT_EQ(listener->events, (std::vector<std::string>{"not"}));
    // Once connected, cancelLogin is silent, so the event count stays at 1.
    session->begin(1, "SK", std::nullopt, std::nullopt);
    session->cancelLogin();
    EXPECT_EQ(listener->events.size(), 1u);
}

TEST_F(FBSessionTest, ADelegateThatGoesIsNoLongerCalled) {
    Ref<Listener> gone = make<Listener>();
    // The second add of the same delegate is ignored. The count of 2 is the fixture's listener
    // plus this one entry.
    session->delegates().addObject(gone.get());
    session->delegates().addObject(gone.get());
    EXPECT_EQ(session->delegates().count(), 2u);
    gone = nullptr;
    // Notifying delegates after the only reference is gone drops the dead entry, leaving the
    // fixture's listener alone.
    session->cancelLogin();
    EXPECT_EQ(session->delegates().count(), 1u);
    EXPECT_EQ(listener->events, (std::vector<std::string>{"not"}));
}

} // namespace fb_session_test
