/*
 * Checks how FacebookSessionManager builds sessions from configuration: the user session's key,
 * secret and proxy, the anonymous session made for logged-out requests, and what ends up in the
 * saved defaults. Cases that change configuration first purge the shared manager and the config
 * singleton, so sharedInstance reads the new pairs instead of returning the earlier manager. The
 * FacebookLayerTest fixture supplies configure, defaults, the loopback server and the log capture.
 */
#include "social/FacebookSessionManager.h"

#include "tests/social/FacebookTesting.h"

namespace facebook_session_manager_test {

using platform::make;
using platform::Ref;

// Serves only as an object to pass as a request delegate; it overrides no callbacks.
struct Listener : platform::Object, FBRequestDelegate {};

using FacebookSessionManagerTest = FacebookLayerTest;

TEST_F(FacebookSessionManagerTest, OnlyAnEmptyProxySelectsTheSecret) {
    struct Case {
        const char* proxy; // null: missing
        std::optional<std::string> secret, usedProxy;
    };
    // An empty proxy puts the configured secret on the session and sets no proxy; a missing proxy
    // gives no secret and an empty proxy string; a proxy address gives no secret and that address.
    const Case cases[] = {
        {"", "SECRET", std::nullopt},
        {nullptr, std::nullopt, ""},
        {"https://proxy.example/session", std::nullopt, "https://proxy.example/session"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proxy ? c.proxy : "missing");
        // Both singletons must go, or the manager from the previous case would keep its old
        // session.
        FacebookSessionManager::purgeSharedInstance();
        QuibConfig::destroySingleton();
        std::vector<std::string> pairs = {"facebook.apiKey=KEY", "facebook.apiSecret=SECRET"};
        if (c.proxy) pairs.push_back(std::string("facebook.sessionProxy=") + c.proxy);
        configure(pairs);
        FacebookSessionManager* manager = FacebookSessionManager::sharedInstance();
        FBSession* session = manager->session();
        ASSERT_TRUE(session);
        EXPECT_EQ(session->apiKey(), "KEY");
        EXPECT_EQ(session->apiSecret(), c.secret);
        EXPECT_EQ(session->getSessionProxy(), c.usedProxy);
        EXPECT_EQ(FBSession::session(), session) << "the user session is the process-wide one";
    }
}

TEST_F(FacebookSessionManagerTest, LoggedOutRequestsShareOneAnonymousSessionBegunWithTheInfiniteKey) {
    configure({"facebook.apiKey=KEY", "facebook.apiSecret=SECRET",
               "facebook.sessionProxy=", "facebook.infiniteSessionKey=INFINITE"});
    FacebookSessionManager* manager = FacebookSessionManager::sharedInstance();
    ASSERT_FALSE(manager->isLogin());
    EXPECT_FALSE(manager->infiniteSession()) << "made on first need";

    Ref<Listener> listener = make<Listener>();
    // The first logged-out request creates the anonymous session, and the second must reuse it.
    Ref<FBRequest> first = manager->fbRequestAnySessionWithDelegate(listener.get());
    FBSession* anonymous = manager->infiniteSession();
    ASSERT_TRUE(anonymous);
    Ref<FBRequest> second = manager->fbRequestAnySessionWithDelegate(listener.get());
    EXPECT_EQ(manager->infiniteSession(), anonymous) << "one anonymous session";
    EXPECT_EQ(first->session(), anonymous);
    EXPECT_EQ(second->session(), anonymous);
    EXPECT_EQ(first->delegate(), listener.get());
    // The anonymous session carries the configured infinite key, uid 0, no session secret and no
    // expiry, but still holds the application secret.
    EXPECT_EQ(anonymous->sessionKey(), "INFINITE");
    EXPECT_EQ(anonymous->uid(), 0u);
    EXPECT_FALSE(anonymous->sessionSecret());
    EXPECT_FALSE(anonymous->expirationDate());
    EXPECT_EQ(anonymous->apiSecret(), "SECRET");
    EXPECT_FALSE(manager->isLogin()) << "the user session stays logged out";
    // Begun like any session, it is saved: a later launch resumes nothing.
    EXPECT_TRUE(defaults().objectForKey("FBUserId").isNull());
    EXPECT_EQ(defaults().objectForKey("FBSessionKey").stringValue(), "INFINITE");
}

TEST_F(FacebookSessionManagerTest, LoggedInTheUserSessionServesAndNoAnonymousSessionIsMade) {
    configure({"facebook.apiKey=KEY", "facebook.apiSecret=SECRET",
               "facebook.sessionProxy=", "facebook.infiniteSessionKey=INFINITE"});
    // Saved before sharedInstance is first called, so the manager finds the session and resumes it
    // while it is being created.
    saveUserSession(42, "USERKEY");
    FacebookSessionManager* manager = FacebookSessionManager::sharedInstance();
    ASSERT_TRUE(manager->isLogin()) << "resumed at creation";
    EXPECT_EQ(manager->fbuid(), 42u);

    // A null delegate is accepted here; the logged-in user session serves the request.
    Ref<FBRequest> request = manager->fbRequestAnySessionWithDelegate(nullptr);
    EXPECT_EQ(request->session(), manager->session());
    EXPECT_FALSE(manager->infiniteSession());
    // The saved key stays the user's, because no anonymous session was begun to overwrite it.
    EXPECT_EQ(defaults().objectForKey("FBSessionKey").stringValue(), "USERKEY");
}

TEST_F(FacebookSessionManagerTest, WithoutAnInfiniteKeyTheAnonymousSessionCallsAsTheApplication) {
    // Answers any REST call, so the request made in each case can finish.
    server.answer("POST", "/restserver.php", fixtures::LoopbackAnswer::text("<ok>1</ok>"));
    // "missing" is only a trace label: that case adds no infiniteSessionKey pair, while the empty
    // case adds the pair with no value, and both must behave alike.
    for (const char* key : {"missing", ""}) {
        SCOPED_TRACE(key);
        FacebookSessionManager::purgeSharedInstance();
        QuibConfig::destroySingleton();
        std::vector<std::string> pairs = {"facebook.apiKey=KEY", "facebook.apiSecret=SECRET",
                                          "facebook.sessionProxy="};
        if (std::string(key).empty()) pairs.push_back("facebook.infiniteSessionKey=");
        configure(pairs);
        logs.clear();
        FacebookSessionManager* manager = FacebookSessionManager::sharedInstance();
        Ref<FBRequest> request = manager->fbRequestAnySessionWithDelegate(nullptr);
        ASSERT_TRUE(manager->infiniteSession());
        // Without a key the anonymous session exists but is not begun, so it reports no
        // connection.
        EXPECT_FALSE(manager->infiniteSession()->isConnected());
        EXPECT_TRUE(
            logs.contains("Warning: facebook.infiniteSessionKey not defined in BundledQuibConfig.xml"));

        request->call("facebook.Pages.isFan", {{"page_id", "111"}});
        // The call therefore goes out with the API key and without any session key.
        EXPECT_FALSE(request->params().contains("session_key"));
        EXPECT_EQ(request->params()["api_key"].stringValue(), "KEY");
        // Waiting for the request to finish keeps it from running on into the next case.
        ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !request->loading(); }, 30));
    }
}

} // namespace facebook_session_manager_test
