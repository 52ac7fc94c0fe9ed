/*
 * Checks that Quib_QJTwitterEngine turns each API call into the expected HTTP request and reports
 * the outcome through its delegate in a fixed order. Each test points the engine at a local
 * FakeTwitter over plain http, starts a request, and runs the main run loop until the Recorder
 * delegate counts another finished connection. The Recorder turns each callback into a short text
 * line. It prints the awaited request identifier as "id", so the tests can compare whole callback
 * sequences against literal lists. FakeTwitter keeps every request it received, and the tests
 * inspect the latest one for method, path, query, body and headers.
 */
#include "social/Quib_QJTwitterEngine.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/social/FakeTwitter.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ManualClockFixture.h"
#include "platform/foundation/Strings.h"
#include "social/TwitterSettings.h"

namespace quib_qj_twitter_engine_test {

using Engine = Quib_QJTwitterEngine;

// Delegate that records one line per callback; "finished" counts connectionFinished calls so the
// fixture can tell when a connection has ended.
class Recorder : public platform::Object, public QJTwitterEngineDelegate {
public:
    std::vector<std::string> lines;
    int finished = 0;
    void requestSucceeded(const std::string& id) override { lines.push_back("succeeded " + tag(id)); }
    // Only the "HTTP" error domain gets its code appended, so other domains compare by name alone.
    void requestFailed(const std::string& id, platform::Error* error) override {
        // The reader's own status codes are its business; the HTTP ones are the service's.
        std::string line = "failed " + tag(id) + " " + (error ? error->domain() : "none");
        if (error && error->domain() == "HTTP") line += " " + std::to_string(error->code());
        lines.push_back(line);
    }
    void connectionFinished(const std::string& id) override {
        lines.push_back("finished " + tag(id));
        ++finished;
    }
    void statusesReceived(const platform::Value& v, const std::string& id) override {
        got("statuses", v, id);
    }
    void userInfoReceived(const platform::Value& v, const std::string& id) override { got("users", v, id); }
    void miscInfoReceived(const platform::Value& v, const std::string& id) override { got("misc", v, id); }
    void searchResultsReceived(const platform::Value& v, const std::string& id) override {
        got("search", v, id);
    }
    void directMessagesReceived(const platform::Value& v, const std::string& id) override {
        got("messages", v, id);
    }

    std::string expected;

private:
    // Tagging against expected means a callback for any other connection shows up as "other:<id>"
    // and makes the line comparisons fail.
    std::string tag(const std::string& id) const { return id == expected ? "id" : "other:" + id; }
    // The count is the array length, or -1 when the value is not an array; a 304 with an empty
    // body therefore reads "statuses 0".
    void got(const char* kind, const platform::Value& v, const std::string& id) {
        lines.push_back(std::string(kind) + " " + std::to_string(v.isArray() ? v.size() : -1) + " " +
                        tag(id));
    }
};

class EngineTest : public ManualClockFixture {
protected:
    // Secure connections are turned off and both domains point at the fake host, so API and search
    // requests all reach the local fake over http.
    void SetUp() override {
        ManualClockFixture::SetUp();
        engine = Engine::twitterEngineWithDelegate(recorder.get());
        engine->setUsesSecureConnection(false);
        engine->setAPIDomain(fake.host());
        engine->setSearchDomain(fake.host());
    }

    // Starts one request and runs the loop until its connection is gone.
    bool run(const std::function<std::string()>& start) {
        // An empty identifier means the engine refused to start a request, so there is nothing to
        // wait for.
        recorder->expected = start();
        if (recorder->expected.empty()) return false;
        const int before = recorder->finished;
        // Waits only for a finished count above the value taken before the request started, so
        // earlier connections cannot satisfy the wait.
        return platform::RunLoop::main().runUntil([&] { return recorder->finished > before; }, 30);
    }
    fixtures::FakeTwitterRequest last() { return fake.requests().back(); }

    fixtures::FakeTwitter fake;
    platform::Ref<Recorder> recorder = platform::make<Recorder>();
    platform::Ref<Engine> engine;
};

// Numeric arguments of 0 are left out of the query, as the user timeline case with count 25 shows.
// POST calls repeat their parameters in the query, and the body adds source=qjtwitterengine, or is
// just "?source=qjtwitterengine" when there are no parameters. 1ull << 40 is printed in full as
// 1099511627776. Spaces and ampersands are percent-encoded as %20 and %26.
TEST_F(EngineTest, OperationsBecomeRequests) {
    struct Case {
        std::function<std::string(Engine&)> call;
        const char *method, *path, *query, *body;
    } cases[] = {
        {[](Engine& e) { return e.getPublicTimeline(); }, "GET", "statuses/public_timeline.json", "", ""},
        {[](Engine& e) { return e.getUserTimelineFor(std::nullopt, 0, 0, 0); }, "GET",
         "statuses/user_timeline.json", "", ""},
        {[](Engine& e) { return e.getUserTimelineFor(std::nullopt, 0, 0, 25); }, "GET",
         "statuses/user_timeline.json", "count=25", ""},
        {[](Engine& e) { return e.getUserTimelineFor("bob", 5, 9, 2, 3); }, "GET",
         "statuses/user_timeline/bob.json", "since_id=5&max_id=9&page=2&count=3", ""},
        {[](Engine& e) { return e.getUpdate(1ull << 40); }, "GET", "statuses/show/1099511627776.json", "",
         ""},
        {[](Engine& e) { return e.sendUpdate("a b&c", 12); }, "POST", "statuses/update.json",
         "status=a%20b%26c&in_reply_to_status_id=12",
         "status=a%20b%26c&in_reply_to_status_id=12&source=qjtwitterengine"},
        {[](Engine& e) { return e.setNotificationsDeliveryMethod(std::nullopt); }, "POST",
         "account/update_delivery_device.json", "device=none", "?source=qjtwitterengine"},
        {[](Engine& e) { return e.deleteUpdate(3); }, "POST", "statuses/destroy/3.json", "",
         "?source=qjtwitterengine"},
        {[](Engine& e) { return e.isUser("a", "b"); }, "GET", "friendships/exists.json", "user_a=a&user_b=b",
         ""},
        {[](Engine& e) { return e.enableUpdatesFor("bob"); }, "POST", "friendships/create/bob.json", "",
         "?source=qjtwitterengine"},
        {[](Engine& e) { return e.getRecentlyUpdatedFriendsFor("bob", 1); }, "GET",
         "statuses/friends/bob.json", "page=1", ""},
        {[](Engine& e) { return e.getFollowersIncludingCurrentStatus(false); }, "GET",
         "statuses/followers.json", "lite=true", ""},
        {[](Engine& e) { return e.getSearchResultsForQuery("park dash", 0, 0, 5); }, "GET", "search.json",
         "q=park%20dash&rpp=5", ""},
        {[](Engine& e) { return e.endUserSession(); }, "GET", "account/end_session", "", ""},
        {[](Engine& e) { return e.markUpdate(4, false); }, "POST", "favorites/destroy/4.json", "",
         "?source=qjtwitterengine"},
        {[](Engine& e) { return e.sendDirectMessage("hi", "bob"); }, "POST", "direct_messages/new.json",
         "text=hi&user=bob", "text=hi&user=bob&source=qjtwitterengine"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(run([&] { return c.call(*engine); })) << c.path;
        const auto request = last();
        EXPECT_EQ(request.method, c.method) << c.path;
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.query, c.query) << c.path;
        EXPECT_EQ(request.body, c.body) << c.path;
    }
    // After every case has run to its finish callback, the engine holds no connections.
    EXPECT_EQ(engine->numberOfConnections(), 0u);
}

// Each call lacks an argument it needs, so it returns an empty identifier and opens no connection.
TEST_F(EngineTest, MissingArgumentsMakeNoRequest) {
    EXPECT_EQ(engine->sendUpdate(std::nullopt), "");
    EXPECT_EQ(engine->getUserInformationFor(std::nullopt), "");
    EXPECT_EQ(engine->isUser("a", std::nullopt), "");
    EXPECT_EQ(engine->sendDirectMessage("x", std::nullopt), "");
    EXPECT_EQ(engine->numberOfConnections(), 0u);
}

// 141 characters are cut to the first 140, and exactly 140 are sent unchanged.
TEST_F(EngineTest, UpdatesAreCutAt140UnitsWithoutSplittingAPair) {
    const std::string exact(140, 'x');
    ASSERT_TRUE(run([&] { return engine->sendUpdate(exact + "y"); }));
    EXPECT_EQ(last().body, "status=" + exact + "&source=qjtwitterengine");
    ASSERT_TRUE(run([&] { return engine->sendUpdate(exact); }));
    EXPECT_EQ(last().body, "status=" + exact + "&source=qjtwitterengine");
    // A character outside the basic plane at units 140 and 141 is left out whole.
    ASSERT_TRUE(run([&] { return engine->sendUpdate(std::string(139, 'x') + "\xF0\x9F\x98\x80"); }));
    // Only the 139 leading characters remain, because the four-byte character would need two units
    // at once.
    EXPECT_EQ(last().body, "status=" + std::string(139, 'x') + "&source=qjtwitterengine");
}

TEST_F(EngineTest, ClientHeadersAndBasicCredentialsOnOneLine) {
    // The last argument is not checked among the headers asserted below.
    engine->setClientName("Park Dash", "2.0", "http://parkdash.example/", "parkdash");
    const std::string user(40, 'u'), password(40, 'p');
    engine->setUsername(user, password);
    ASSERT_TRUE(run([&] { return engine->checkUserCredentials(); }));
    const auto request = last();
    EXPECT_EQ(request.header("X-Twitter-Client"), "Park Dash");
    EXPECT_EQ(request.header("X-Twitter-Client-Version"), "2.0");
    EXPECT_EQ(request.header("X-Twitter-Client-URL"), "http://parkdash.example/");
    const std::string authorization = request.header("Authorization");
    EXPECT_EQ(authorization.rfind("Basic ", 0), 0u);
    EXPECT_EQ(authorization.find('\n'), std::string::npos);
    // Basic credentials encode "user:password" in base64: 40 + 1 + 40 = 81 bytes give 4 * 27 = 108
    // characters after the six-character "Basic " prefix, with no line break inserted.
    EXPECT_EQ(authorization.size(), 6u + 108u);
}

// A 304 still counts as success, and it delivers an empty status list. A 401 gives only an HTTP
// failure. A body cut off mid-array still yields the one complete status with no error. A
// malformed body adds a YAJL failure between success and the statuses that were parsed.
TEST_F(EngineTest, CallbackOrders) {
    struct Case {
        int status;
        std::string body;
        std::vector<std::string> lines;
    } cases[] = {
        {200, R"([{"id":1},{"id":2}])", {"succeeded id", "statuses 2 id", "finished id"}},
        {304, "", {"succeeded id", "statuses 0 id", "finished id"}},
        {401, "[{\"id\":1}]", {"failed id HTTP 401", "finished id"}},
        {200, "[{\"id\":1},{", {"succeeded id", "statuses 1 id", "finished id"}},
        {200, "[{\"id\":1},}", {"succeeded id", "failed id YAJL", "statuses 1 id", "finished id"}},
    };
    for (const auto& c : cases) {
        fake.answer("statuses/friends_timeline.json", c.status, c.body);
        // Lines are cleared per case because each case waits on the shared finished counter only.
        recorder->lines.clear();
        ASSERT_TRUE(run([&] { return engine->getFollowedTimelineSinceID(0, 0, 0); }));
        EXPECT_EQ(recorder->lines, c.lines) << c.status << " " << c.body;
    }
}

// A refused connection reports a failure whose domain is not HTTP, followed by finished.
TEST_F(EngineTest, AClosedPortFailsWithThePlatformError) {
    fixtures::ClosedPort closed;
    engine->setAPIDomain(platform::format("127.0.0.1:%d", closed.port()));
    ASSERT_TRUE(run([&] { return engine->getPublicTimeline(); }));
    ASSERT_EQ(recorder->lines.size(), 2u);
    EXPECT_EQ(recorder->lines[0].rfind("failed id ", 0), 0u);
    EXPECT_EQ(recorder->lines[0].find("HTTP"), std::string::npos);
    EXPECT_EQ(recorder->lines[1], "finished id");
}

TEST_F(EngineTest, ClosingConnections) {
    const std::string id = engine->getPublicTimeline();
    recorder->expected = id;
    // Right after a request starts, its identifier is the only open connection.
    ASSERT_EQ(engine->connectionIdentifiers(), std::vector<std::string>{id});
    // An unknown identifier is ignored without any callback.
    engine->closeConnection("unknown");
    EXPECT_TRUE(recorder->lines.empty());
    // closeConnection reports finished synchronously for the awaited connection.
    engine->closeConnection(id);
    EXPECT_EQ(recorder->lines, std::vector<std::string>{"finished id"});
    // Closing the same identifier again adds no line.
    engine->closeConnection(id);
    engine->getPublicTimeline();
    // closeAllConnections adds no line for the second connection, so the single line checked
    // afterwards is the earlier "finished id".
    engine->closeAllConnections();
    EXPECT_EQ(engine->numberOfConnections(), 0u);
    // A cancelled connection calls nothing, not even for an event already on its way.
    for (int i = 0; i < 5; ++i)
        platform::RunLoop::main().runOnce();
    EXPECT_EQ(recorder->lines.size(), 1u);
}

// Makes the protected _baseURLForRequestType callable from the test.
class SchemeEngine : public Engine {
public:
    using Engine::_baseURLForRequestType;
};

TEST_F(EngineTest, SchemesAndDefaults) {
    auto e = platform::make<SchemeEngine>();
    // With no domain set, the API domain comes from TwitterSettings::current().
    e->initWithDelegate(nullptr);
    EXPECT_EQ(e->APIDomain(), TwitterSettings::current().APIDomain);
    e->setAPIDomain("api.example");
    e->setSearchDomain("search.example");
    struct Case {
        bool secure;
        int type;
        const char* base;
    } cases[] = {{true, 0, "https://api.example"},
                 {false, 0, "http://api.example"},
                 {true, 33, "http://search.example"},
                 {true, 34, "http://search.example"}};
    for (const auto& c : cases) {
        e->setUsesSecureConnection(c.secure);
        EXPECT_EQ(e->_baseURLForRequestType(c.type), c.base);
    }
    // Setting an empty API domain restores the TwitterSettings default.
    e->setAPIDomain("");
    EXPECT_EQ(e->APIDomain(), TwitterSettings::current().APIDomain);
}

} // namespace quib_qj_twitter_engine_test
