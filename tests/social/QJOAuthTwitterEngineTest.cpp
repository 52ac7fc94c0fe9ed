/*
 * Tests QJOAuthTwitterEngine against the fake Twitter server on a manual clock. The cases cover
 * the request token, the authorize request, the PIN and the access-token exchange; bad token
 * answers that must leave the tokens alone; restoring a sign-in from the delegate's cache; signed
 * API calls and search; the default https endpoints; and reading the screen name. The Keeper
 * delegate stores answers by user name and logs stores and connection failures. Its finished count
 * lets run() wait for an API call. Token requests are checked right after they return, so the
 * tests need them finished by then.
 */
#include "social/QJOAuthTwitterEngine.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/foundation/Log.h"
#include "social/TwitterSettings.h"
#include "tests/support/social/FakeTwitter.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ManualClockFixture.h"

namespace qj_oauth_twitter_engine_test {

// Keeps the access-token answer as the manager would, and records the engine's calls.
class Keeper : public platform::Object, public QJTwitterEngineDelegate, public QJOAuthTwitterEngineDelegate {
public:
    std::map<std::string, std::string> kept;
    std::vector<std::string> lines;
    int finished = 0, failures = 0;
    void storeCachedTwitterOAuthData(const std::string& data,
                                     const std::optional<std::string>& user) override {
        // An answer with no user name is stored under "".
        kept[user.value_or("")] = data;
        lines.push_back("store " + user.value_or("(nil)"));
    }
    // This returns the first non-empty data in map order, or an empty string, never nullopt.
    std::optional<std::string> cachedTwitterOAuthDataForUsername(const std::optional<std::string>&) override {
        // One account: whatever was kept last under any name.
        for (const auto& [user, data] : kept)
            if (!data.empty()) return data;
        return std::string();
    }
    void twitterOAuthConnectionFailedWithData(platform::Error* error) override {
        ++failures;
        // The log line tells a failure with an error object apart from one without.
        lines.push_back(error ? "connection failed" : "connection failed without error");
    }
    // Both finishing and failing raise finished, so run() waits for either one.
    void connectionFinished(const std::string&) override { ++finished; }
    void requestFailed(const std::string&, platform::Error*) override { ++finished; }
};

class OAuthEngineTest : public ManualClockFixture {
protected:
    void SetUp() override {
        ManualClockFixture::SetUp();
        TwitterSettings::current().requestTokenURL = fake.url("oauth/request_token");
        TwitterSettings::current().accessTokenURL = fake.url("oauth/access_token");
        TwitterSettings::current().authorizeURL = fake.url("oauth/authorize");
        TwitterSettings::current().searchDomain = fake.host();
        engine = newEngine();
    }
    void TearDown() override {
        TwitterSettings::reset();
        ManualClockFixture::TearDown();
    }

    platform::Ref<QJOAuthTwitterEngine> newEngine() {
        auto e = QJOAuthTwitterEngine::OAuthTwitterEngineWithDelegate(keeper.get());
        e->setConsumerKey("consumer");
        e->setConsumerSecret("consumersecret");
        // The fake speaks plain HTTP only, so secure connections are off by default here.
        e->setUsesSecureConnection(false);
        e->setAPIDomain(fake.host());
        return e;
    }

    void signIn() {
        engine->requestRequestToken();
        engine->setPin("1234567");
        engine->requestAccessToken();
    }

    bool run(const std::string& id) {
        // An empty id means no request was started, so the test fails without waiting.
        if (id.empty()) return false;
        const int before = keeper->finished;
        // This returns true once a further call has finished or failed, or false after 30.
        return platform::RunLoop::main().runUntil([&] { return keeper->finished > before; }, 30);
    }

    fixtures::FakeTwitter fake;
    platform::Ref<Keeper> keeper = platform::make<Keeper>();
    platform::Ref<QJOAuthTwitterEngine> engine;
};

TEST_F(OAuthEngineTest, SignsInWithRequestTokenAuthorizePageAndPin) {
    // There is no authorize request before a request token exists.
    EXPECT_FALSE(engine->authorizeURLRequest());
    engine->requestRequestToken();
    ASSERT_TRUE(engine->requestToken());
    EXPECT_EQ(engine->requestToken()->key(), "fakerequest");
    auto authorize = engine->authorizeURLRequest();
    ASSERT_TRUE(authorize);
    EXPECT_EQ(authorize->url(), fake.url("oauth/authorize") + "?oauth_token=fakerequest");
    // The authorize request is a plain page load, sent without an Authorization header.
    EXPECT_EQ(authorize->valueForHTTPHeaderField("Authorization"), "");

    engine->setPin("1234567");
    // setPin stores the PIN on the request token, which signs it as the verifier.
    EXPECT_EQ(engine->requestToken()->pin(), "1234567");
    engine->requestAccessToken();
    // The answer is stored once, under the screen name it carries.
    EXPECT_EQ(keeper->lines, std::vector<std::string>{"store parkfan"});
    EXPECT_EQ(keeper->kept["parkfan"],
              std::string(fixtures::FakeTwitter::kAccessToken) + "&oauth_verifier=1234567");
    EXPECT_EQ(engine->username(), "parkfan");
    // An OAuth sign-in leaves no password.
    EXPECT_FALSE(engine->password());
    EXPECT_EQ(engine->accessToken()->pin(), "1234567");
    EXPECT_TRUE(engine->isAuthorized());
}

TEST_F(OAuthEngineTest, AWrongPinIsRefusedAndChangesNothing) {
    engine->requestRequestToken();
    engine->setPin("7654321");
    engine->requestAccessToken();
    EXPECT_TRUE(keeper->kept.empty());
    EXPECT_FALSE(engine->isAuthorized());
}

TEST_F(OAuthEngineTest, RefusedAndFailedTokenAnswersKeepTheTokens) {
    signIn();
    const std::string kept = keeper->kept["parkfan"];
    struct Case {
        int status;
        std::string body;
        std::string logged; // the refusal's line, or nothing
    } cases[] = {
        {400, "oauth_token=x&oauth_token_secret=y&screen_name=eve", ""},
        {200, "oauth_token=x&screen_name=eve", "without oauth_token or oauth_token_secret was refused"},
        {200, "oauth_token_secret=y&screen_name=eve",
         "without oauth_token or oauth_token_secret was refused"},
        {200, "oauth_token=x\xff&oauth_token_secret=y&screen_name=eve", "that is not UTF-8 was refused"},
        {200, "", ""}};
    // Each bad answer goes to both endpoints. A refused status and an empty 200 log nothing. A 200
    // missing a half, or one that is not UTF-8, logs a single refusal line. In every case the
    // tokens and the user name stay as they were.
    for (const auto& c : cases) {
        for (const std::string path : {"oauth/request_token", "oauth/access_token"}) {
            platform::LogCapture log;
            fake.answer(path, c.status, c.body);
            if (path == "oauth/request_token") {
                engine->requestRequestToken();
            } else {
                engine->requestAccessToken();
            }
            EXPECT_EQ(engine->requestToken()->key(), "fakerequest") << path << " " << c.body;
            EXPECT_EQ(engine->accessToken()->key(), "fakeaccess") << path << " " << c.body;
            EXPECT_EQ(engine->username(), "parkfan") << path << " " << c.body;
            EXPECT_EQ(log.lines().size(), c.logged.empty() ? 0u : 1u) << path << " " << c.body;
            if (!c.logged.empty()) {
                EXPECT_TRUE(log.contains(c.logged)) << path << " " << c.body;
            }
        }
    }
    // None of the bad answers stored anything or counted as a connection failure.
    EXPECT_EQ(keeper->lines, std::vector<std::string>{"store parkfan"});
    EXPECT_EQ(keeper->kept["parkfan"], kept);
    EXPECT_EQ(keeper->failures, 0);
    fixtures::ClosedPort closed;
    // A closed port makes the token request fail to connect, which the delegate hears once, while
    // the old request token stays.
    engine->setRequestTokenURL("http://127.0.0.1:" + std::to_string(closed.port()) + "/oauth/request_token");
    engine->requestRequestToken();
    EXPECT_EQ(keeper->lines, (std::vector<std::string>{"store parkfan", "connection failed"}));
    EXPECT_EQ(engine->requestToken()->key(), "fakerequest");
}

TEST_F(OAuthEngineTest, AnAnswerHoldingItsVerifierIsStoredAsIs) {
    engine->requestRequestToken();
    engine->setPin("1234567");
    const std::string answer = "oauth_token=a&oauth_verifier=7777777&oauth_token_secret=b&screen_name=ann";
    fake.answer("oauth/access_token", 200, answer);
    engine->requestAccessToken();
    // An answer that already holds oauth_verifier is stored word for word, with no second verifier
    // appended.
    EXPECT_EQ(keeper->kept["ann"], answer);
    EXPECT_EQ(engine->username(), "ann");
    // The access token's pin comes from that verifier, not from the PIN that was set.
    EXPECT_EQ(engine->accessToken()->pin(), "7777777");
    // Without a screen name there is an access token but nothing is kept.
    fake.answer("oauth/access_token", 200, "oauth_token=c&oauth_token_secret=d");
    engine->requestAccessToken();
    EXPECT_EQ(engine->accessToken()->key(), "c");
    EXPECT_EQ(engine->username(), "ann");
    EXPECT_EQ(keeper->lines, std::vector<std::string>{"store ann"});
}

TEST_F(OAuthEngineTest, TheSignInEndpointsDefaultToHttps) {
    // Without the fake's URLs, the new engine falls back to its own defaults.
    TwitterSettings::reset();
    engine = newEngine();
    for (const std::string& url :
         {engine->requestTokenURL(), engine->accessTokenURL(), engine->authorizeURL()})
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_NE(engine->requestTokenURL().find("/oauth/request_token"), std::string::npos);
    EXPECT_NE(engine->accessTokenURL().find("/oauth/access_token"), std::string::npos);
    EXPECT_NE(engine->authorizeURL().find("/oauth/authorize"), std::string::npos);
}

TEST_F(OAuthEngineTest, ARestartRestoresTheSignInAndClearingForgetsIt) {
    signIn();
    // A new engine over the same Keeper acts as a restart. It knows no user name until
    // isAuthorized() loads the cached answer.
    engine = newEngine();
    EXPECT_FALSE(engine->username());
    EXPECT_TRUE(engine->isAuthorized());
    EXPECT_EQ(engine->username(), "parkfan");
    engine->clearAccessToken();
    // Clearing stores an empty string under the user name.
    EXPECT_EQ(keeper->kept["parkfan"], "");
    EXPECT_FALSE(engine->OAuthSetup());
    EXPECT_FALSE(engine->isAuthorized());
}

TEST_F(OAuthEngineTest, SignedRequestsCarryParametersWhereTheSignatureCoversThem) {
    signIn();
    // The id is non-empty only when the call was started.
    ASSERT_TRUE(run(engine->getUserTimelineFor("parkfan", 0, 0, 25)));
    auto timeline = fake.requests().back();
    EXPECT_EQ(timeline.path, "statuses/user_timeline/parkfan.json");
    // Only count, the one non-zero argument, goes into the query.
    EXPECT_EQ(timeline.query, "count=25");
    // An empty result from verifyOAuth means the fake accepted the signature made with the
    // access-token secret.
    EXPECT_EQ(fake.verifyOAuth(timeline, fixtures::FakeTwitter::kAccessTokenSecret), "");
    EXPECT_NE(timeline.header("Authorization").find("oauth_token=\"fakeaccess\""), std::string::npos);

    ASSERT_TRUE(run(engine->sendUpdate("Park Dash!")));
    auto update = fake.requests().back();
    EXPECT_EQ(update.query, "");
    // The update goes as a form body, with the space encoded as %20 and '!' left as is, plus a
    // source field.
    EXPECT_EQ(update.body, "status=Park%20Dash!&source=qjtwitterengine");
    EXPECT_EQ(fake.verifyOAuth(update, fixtures::FakeTwitter::kAccessTokenSecret), "");
    EXPECT_EQ(update.header("X-Twitter-Client"), "QJTwitterEngine");
}

TEST_F(OAuthEngineTest, ASignedSearchGoesToTheSearchHostSecureWhenAsked) {
    signIn();
    // The API domain now points at an unreachable host, yet the search still goes to the search
    // host, which is the fake.
    engine->setAPIDomain("api.twitter.invalid");
    ASSERT_TRUE(run(engine->getSearchResultsForQuery("park", 0, 0, 10)));
    auto search = fake.requests().back();
    EXPECT_EQ(search.path, "search.json");
    EXPECT_EQ(fake.verifyOAuth(search, fixtures::FakeTwitter::kAccessTokenSecret), "");
    // Secure: the fake speaks plain HTTP only, so nothing reaches it in clear and the request fails.
    const std::size_t before = fake.requests().size();
    engine->setUsesSecureConnection(true);
    ASSERT_TRUE(run(engine->getSearchResultsForQuery("park", 0, 0, 10)));
    // With secure connections on, the search never arrives in the fake's plain HTTP log, though
    // run() still sees it fail.
    for (std::size_t i = before; i < fake.requests().size(); ++i)
        EXPECT_NE(fake.requests()[i].path, "search.json");
}

TEST_F(OAuthEngineTest, ExtractsTheScreenName) {
    struct Case {
        std::optional<std::string> body, name;
    } cases[] = {{std::nullopt, std::nullopt},
                 {"a=1&screen_name=bob&screen_name=eve", "bob"},
                 {"screen_name=a=b&screen_name=c", "c"},
                 {"screen_name", std::nullopt},
                 {"screen_name=", ""}};
    // A null body gives no name, and the first usable screen_name wins. A value holding '=' is
    // passed over for the next one ("screen_name=a=b&screen_name=c" gives "c"). A bare name gives
    // no name, and an empty value gives "".
    for (const auto& c : cases) {
        EXPECT_EQ(QJOAuthTwitterEngine::extractUsernameFromHTTPBody(c.body), c.name)
            << c.body.value_or("(nil)");
    }
}

} // namespace qj_oauth_twitter_engine_test
