/*
 * Runs asynchronous and synchronous URL connections against in-process HTTP servers and checks the
 * delegate calls, the requests the server saw, and the error codes. Recorder turns each delegate
 * callback into a text line, folding a run of data chunks into one "data" entry, and its hooks can
 * replace redirects or act on a response. ChallengeRecorder extends it with answers through the
 * challenge sender and with upload progress. The fixture starts connections, keeps them alive in a
 * list, and spins the main run loop until a recorder has ended. A manual clock drives time-outs,
 * and TearDown clears host mappings and trusted certificates so tests stay independent.
 */
#include "platform/net/URLConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Thread.h"
#include "platform/net/CookieStorage.h"
#include "platform/net/NetworkSettings.h"
#include "platform/net/Reachability.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ManualClockFixture.h"
#include "tests/support/RawAnswerServer.h"

namespace url_connection_test {

using namespace platform;
using fixtures::LoopbackAnswer;
using fixtures::LoopbackServer;
using fixtures::RawAnswerServer;

// Records every delegate call as a line ("redirect 302 <url>", "response 200", "data", "finish",
// "fail -1004").
struct Recorder : Object, URLConnectionDelegate {
    // Logs the status, the new method and the URL. With no onRedirect hook the proposed request is
    // returned, which follows the redirect; an empty Ref from the hook refuses it, and the
    // redirect answer itself is then delivered.
    Ref<URLRequest> connectionWillSendRequest(URLConnection*, URLRequest* request, URLResponse* r) override {
        note("redirect " + std::to_string(r->statusCode()) + " " + request->httpMethod() + " " +
             request->url());
        if (onRedirect) return onRedirect(request);
        return Ref<URLRequest>(request);
    }
    // Returns the stored credential; when none is set, the challenging answer itself is delivered
    // as the response.
    std::optional<URLCredential> connectionCredentialForChallenge(URLConnection*, URLResponse* r) override {
        note("challenge " + std::to_string(r->statusCode()));
        return credential;
    }
    void connectionDidReceiveResponse(URLConnection* c, URLResponse* r) override {
        note("response " + std::to_string(r->statusCode()));
        responses.push_back(platform::Ref<platform::URLResponse>(r));
        if (onResponse) onResponse(c);
    }
    void connectionDidReceiveData(URLConnection*, const Bytes& data) override {
        // Only the first chunk of a run adds a line, so a body split into any number of chunks
        // records as one "data" entry while body collects all its bytes.
        if (events.empty() || events.back() != "data") note("data");
        body.append(data.begin(), data.end());
    }
    void connectionDidFinishLoading(URLConnection*) override {
        note("finish");
        ended = true;
    }
    void connectionDidFailWithError(URLConnection*, Error* e) override {
        note("fail " + std::to_string(e->code()));
        // error takes its own reference to e; both finish and fail set ended, so runUntilEnded
        // stops on either outcome.
        error.reset(e);
        ended = true;
    }
    void note(std::string line) {
        events.push_back(std::move(line));
        // Every test checks this through every call it records.
        if (!Thread::isMainThread())
            ADD_FAILURE() << "delegate called off the main thread: " << events.back();
    }

    std::vector<std::string> events;
    std::vector<Ref<URLResponse>> responses;
    std::string body;
    Ref<Error> error;
    bool ended = false;
    // Called after the response is recorded; tests use it to cancel or inspect the connection in
    // mid-transfer.
    std::function<void(URLConnection*)> onResponse;
    // When set, decides each redirect; null keeps the proposed request.
    std::function<Ref<URLRequest>(URLRequest*)> onRedirect;
    std::optional<URLCredential> credential;
};

class URLConnectionTest : public ManualClockFixture {
protected:
    // Host mappings and the trusted test certificates are process-wide, so each test's changes are
    // undone before the base tear-down.
    void TearDown() override {
        HostMap::clear();
        setTestTrustedCertificates("");
        ManualClockFixture::TearDown();
    }

    // The time-out is counted on the fixture's manual clock and defaults to 60.
    Ref<Recorder> start(const std::string& url, double timeout = 60) {
        return start(URLRequest::make(url, timeout));
    }
    Ref<Recorder> start(Ref<URLRequest> request) {
        Ref<Recorder> recorder = make<Recorder>();
        // The connection is held in connections so it stays alive for the whole transfer; the
        // returned recorder is all a test needs to follow it.
        connections.push_back(URLConnection::make(request.get(), recorder.get()));
        return recorder;
    }
    bool runUntilEnded(Recorder* r) {
        // Spins the main loop until the recorder sees finish or fail, with a limit of 30; false
        // means it never ended.
        return loop.runUntil([r] { return r->ended; }, 30);
    }

    RunLoop& loop = RunLoop::main();
    std::vector<Ref<URLConnection>> connections;
};

TEST_F(URLConnectionTest, GetAndPostArriveWithMethodPathBodyAndHeaders) {
    LoopbackServer server;
    server.answer("GET", "/items", LoopbackAnswer::text("hello"));
    server.answer("POST", "/submit", LoopbackAnswer::text("stored", 201));

    Ref<URLRequest> get = URLRequest::make(server.url("/items?page=2"));
    // setValue takes the value first, then the header name.
    get->setValue("yes", "X-Probe");
    Ref<Recorder> got = start(get);
    Ref<URLRequest> post = URLRequest::make(server.url("/submit"));
    post->setHTTPMethod("POST");
    // Non-ASCII bytes in the body check that it arrives byte for byte.
    std::string text = "a=1&b=caf\xC3\xA9";
    post->setHTTPBody(Bytes(text.begin(), text.end()));
    // Both requests run at once; neither is awaited before the other starts.
    Ref<Recorder> posted = start(post);

    ASSERT_TRUE(runUntilEnded(got.get()));
    ASSERT_TRUE(runUntilEnded(posted.get()));
    EXPECT_EQ(got->events, (std::vector<std::string>{"response 200", "data", "finish"}));
    EXPECT_EQ(got->body, "hello");
    EXPECT_EQ(got->responses[0]->expectedContentLength(), 5);
    EXPECT_EQ(posted->events, (std::vector<std::string>{"response 201", "data", "finish"}));
    EXPECT_EQ(posted->body, "stored");

    std::vector<fixtures::LoopbackRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    // The two concurrent requests can reach the server in either order, so each is matched by its
    // method.
    for (const auto& r : seen) {
        if (r.method == "GET") {
            EXPECT_EQ(r.path, "/items?page=2");
            EXPECT_EQ(r.header("X-Probe"), "yes");
        } else {
            EXPECT_EQ(r.method, "POST");
            EXPECT_EQ(r.path, "/submit");
            EXPECT_EQ(r.body, text);
            // An absent header reads as empty, so this checks that the POST carried no Expect
            // header.
            EXPECT_EQ(r.header("Expect"), "");
        }
    }
}

TEST_F(URLConnectionTest, OtherMethodsAndTheAnswerHead) {
    LoopbackServer server;
    LoopbackAnswer tagged = LoopbackAnswer::text("gone");
    tagged.headers = {{"X-Count", "3"}};
    server.answer("DELETE", "/item", tagged);
    server.answer("PUT", "/item", LoopbackAnswer::text("put"));
    server.answer("GET", "/stream", LoopbackAnswer::text("").streaming());

    Ref<URLRequest> remove = URLRequest::make(server.url("/item"));
    remove->setHTTPMethod("DELETE");
    Ref<Recorder> removed = start(remove);
    Ref<URLRequest> put = URLRequest::make(server.url("/item"));
    put->setHTTPMethod("PUT");
    put->setHTTPBody(Bytes{'v'});
    put->setValue("text/plain", "Content-Type");
    Ref<Recorder> putted = start(put);
    ASSERT_TRUE(runUntilEnded(removed.get()));
    ASSERT_TRUE(runUntilEnded(putted.get()));
    EXPECT_EQ(removed->body, "gone");
    // Header lookup ignores case, finding X-Count as x-count, and a missing field yields an empty
    // string.
    EXPECT_EQ(removed->responses[0]->valueForHeaderField("x-count"), "3");
    EXPECT_EQ(removed->responses[0]->valueForHeaderField("Missing"), "");
    EXPECT_EQ(putted->body, "put");
    bool sawPut = false;
    for (const auto& r : server.requests())
        if (r.method == "PUT") {
            sawPut = true;
            EXPECT_EQ(r.body, "v");
            EXPECT_EQ(r.header("Content-Type"), "text/plain");
        }
    EXPECT_TRUE(sawPut);

    // A streamed answer announces no length.
    Ref<Recorder> streamed = make<Recorder>();
    // A streaming answer has no end, so the connection is cancelled from its first response and
    // the loop waits only for that response.
    streamed->onResponse = [](URLConnection* c) { c->cancel(); };
    Ref<URLRequest> stream = URLRequest::make(server.url("/stream"));
    URLConnection::make(stream.get(), streamed.get());
    ASSERT_TRUE(loop.runUntil([&] { return !streamed->responses.empty(); }, 30));
    EXPECT_EQ(streamed->responses[0]->expectedContentLength(), -1);
}

TEST_F(URLConnectionTest, ASubclassCarriesItsOwnFieldsToTheDelegate) {
    // A local subclass adds a field; the delegate receives this same object, so a dynamic_cast
    // recovers it.
    struct TaggedConnection : URLConnection {
        std::string identifier = "request-7";
    };
    LoopbackServer server;
    server.answer("GET", "/t", LoopbackAnswer::text("t"));
    Ref<Recorder> r = make<Recorder>();
    std::string seen;
    r->onResponse = [&](URLConnection* c) {
        if (auto* tagged = dynamic_cast<TaggedConnection*>(c)) seen = tagged->identifier;
    };
    Ref<TaggedConnection> c = adopt(new TaggedConnection());
    Ref<URLRequest> request = URLRequest::make(server.url("/t"));
    ASSERT_TRUE(c->initWithRequest(request.get(), r.get()));
    // A second initWithRequest on a started connection returns false, and the run that follows
    // still delivers a single body.
    EXPECT_FALSE(c->initWithRequest(request.get(), r.get()));
    ASSERT_TRUE(runUntilEnded(r.get()));
    EXPECT_EQ(seen, "request-7");
    EXPECT_EQ(r->body, "t");
}

TEST_F(URLConnectionTest, EachRedirectIsAskedThenFollowedReplacedOrRefused) {
    LoopbackServer server;
    server.answer("GET", "/old", LoopbackAnswer::text("moved page").redirect("/new"));
    server.answer("GET", "/new", LoopbackAnswer::text("final"));
    server.answer("GET", "/other", LoopbackAnswer::text("elsewhere"));
    server.answer("GET", "/done", LoopbackAnswer::text("").redirect("fbconnect://success?auth_token=T"));
    const std::string old = "redirect 302 GET " + server.url("/new");
    const std::string toApp = "redirect 302 GET fbconnect://success?auth_token=T";
    // Each case gives a path, a redirect hook, the expected events, the body and the number of
    // requests the server sees. Null follows the redirect, an empty Ref refuses it and delivers
    // the 302's own body, and a new request replaces the target. A redirect to a non-HTTP scheme
    // either is refused and finishes with no data or, if followed, fails as unsupported without a
    // second request.
    struct Case {
        const char* path;
        std::function<Ref<URLRequest>(URLRequest*)> choice;
        std::vector<std::string> events;
        const char* body;
        std::size_t requests;
    } cases[] = {
        {"/old", nullptr, {old, "response 200", "data", "finish"}, "final", 2},
        {"/old",
         [](URLRequest*) { return Ref<URLRequest>(); },
         {old, "response 302", "data", "finish"},
         "moved page",
         1},
        {"/old",
         [&](URLRequest*) { return URLRequest::make(server.url("/other")); },
         {old, "response 200", "data", "finish"},
         "elsewhere",
         2},
        {"/done", [](URLRequest*) { return Ref<URLRequest>(); }, {toApp, "response 302", "finish"}, "", 1},
        {"/done", nullptr, {toApp, "fail " + std::to_string(kURLErrorUnsupportedURL)}, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events.back() + " " + c.path);
        // The server keeps one running list across cases, so a case's requests are counted as
        // growth from here.
        std::size_t before = server.requests().size();
        Ref<Recorder> r = make<Recorder>();
        r->onRedirect = c.choice;
        Ref<URLConnection> connection =
            URLConnection::make(URLRequest::make(server.url(c.path)).get(), r.get());
        ASSERT_TRUE(runUntilEnded(r.get()));
        EXPECT_EQ(r->events, c.events);
        EXPECT_EQ(r->body, c.body);
        EXPECT_EQ(server.requests().size() - before, c.requests);
    }
}

TEST_F(URLConnectionTest, ARedirectAfterAPostFetchesWithGet) {
    LoopbackServer server;
    server.answer("POST", "/form", LoopbackAnswer::text("").redirect("/result"));
    server.answer("GET", "/result", LoopbackAnswer::text("ok"));
    Ref<URLRequest> post = URLRequest::make(server.url("/form"));
    post->setHTTPMethod("POST");
    post->setValue("application/x-www-form-urlencoded", "Content-Type");
    post->setHTTPBody(Bytes{'a', '=', '1'});
    Ref<Recorder> r = start(post);
    ASSERT_TRUE(runUntilEnded(r.get()));
    // The delegate already sees the follow-up request as a GET.
    EXPECT_EQ(r->events, (std::vector<std::string>{"redirect 302 GET " + server.url("/result"),
                                                   "response 200", "data", "finish"}));
    std::vector<fixtures::LoopbackRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    // The follow-up is a GET without the POST's body or its Content-Type.
    EXPECT_EQ(seen[1].method, "GET");
    EXPECT_EQ(seen[1].body, "");
    EXPECT_EQ(seen[1].header("Content-Type"), "");
}

TEST_F(URLConnectionTest, ABasicChallengeIsAnsweredOnce) {
    LoopbackServer server;
    LoopbackAnswer denied = LoopbackAnswer::text("who are you?", 401);
    denied.headers = {{"WWW-Authenticate", "Basic realm=\"api\""}};
    server.answer("GET", "/private", denied);
    // Without a credential the 401 is delivered after one request; with one, a single retry
    // carrying Authorization goes out, and its 401 is delivered rather than asked about again.
    for (bool withCredential : {false, true}) {
        SCOPED_TRACE(withCredential);
        std::size_t before = server.requests().size();
        Ref<Recorder> r = make<Recorder>();
        if (withCredential) r->credential = URLCredential{"user", "pa:ss"};
        Ref<URLConnection> c = URLConnection::make(URLRequest::make(server.url("/private")).get(), r.get());
        ASSERT_TRUE(runUntilEnded(r.get()));
        EXPECT_EQ(r->events, (std::vector<std::string>{"challenge 401", "response 401", "data", "finish"}));
        EXPECT_EQ(r->body, "who are you?");
        std::vector<fixtures::LoopbackRequest> seen = server.requests();
        ASSERT_EQ(seen.size() - before, withCredential ? 2u : 1u);
        // The first attempt carries no Authorization; the credential is sent only after a
        // challenge.
        EXPECT_EQ(seen[before].header("Authorization"), "");
        if (withCredential) {
            // The retry carries a Basic header built from the credential at the top of the loop.
            EXPECT_EQ(seen.back().header("Authorization"), "Basic dXNlcjpwYTpzcw==");
        }
    }
}

TEST_F(URLConnectionTest, WithoutANetworkRequestsFailAtOnce) {
    LoopbackServer server;
    server.answer("GET", "/x", LoopbackAnswer::text("x"));
    // Maps the name to the loopback server's port so it can be reached without a real lookup.
    HostMap::set("api.parkdash.test", server.port());
    Ref<FakeReachabilitySource> flags = make<FakeReachabilitySource>();
    // The fake replaces the real reachability source; until flags are set, non-loopback hosts
    // count as unreachable.
    ReachabilitySource::install(flags);
    // Restore's destructor uninstalls the fake on any exit, including a failed ASSERT.
    struct Restore {
        ~Restore() { ReachabilitySource::install(nullptr); }
    } restore;

    const std::string offlineCode = "fail " + std::to_string(kURLErrorNotConnectedToInternet);
    // Both a mapped and an unmapped name fail at once as not connected, asynchronously and
    // synchronously, and nothing reaches the server.
    for (const std::string& url :
         {std::string("http://api.parkdash.test/x"), std::string("http://elsewhere.test/x")}) {
        Ref<Recorder> r = start(url);
        ASSERT_TRUE(runUntilEnded(r.get()));
        EXPECT_EQ(r->events, (std::vector<std::string>{offlineCode}));
        EXPECT_EQ(r->error->domain(), kURLErrorDomain);
        Ref<Error> error;
        EXPECT_FALSE(URLConnection::sendSynchronousRequest(URLRequest::make(url).get(), nullptr, &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), kURLErrorNotConnectedToInternet);
    }
    EXPECT_TRUE(server.requests().empty());

    // Loopback needs no network; a mapped host answers once its flags say it is reachable.
    Ref<Recorder> local = start(server.url("/x"));
    // Reachable flags for the mapped name are enough for it to go through; the loopback URL needed
    // none.
    flags->setHostFlags("api.parkdash.test", kReachabilityFlagReachable);
    Ref<Recorder> mapped = start("http://api.parkdash.test/x");
    ASSERT_TRUE(runUntilEnded(local.get()));
    ASSERT_TRUE(runUntilEnded(mapped.get()));
    EXPECT_EQ(local->body, "x");
    EXPECT_EQ(mapped->body, "x");
}

TEST_F(URLConnectionTest, CookiesReachTheNextPageOfTheSameHostOnly) {
    CookieStorage::purgeSharedCookieStorage();
    // The shared cookie store is purged before the test and again, through Purge's destructor,
    // after it.
    struct Purge {
        ~Purge() { CookieStorage::purgeSharedCookieStorage(); }
    } purge;
    LoopbackServer server;
    LoopbackAnswer login = LoopbackAnswer::text("").redirect("/home");
    login.headers = {{"Set-Cookie", "sid=42; Path=/"}};
    server.answer("GET", "/login", login);
    server.answer("GET", "/home", LoopbackAnswer::text("home"));
    HostMap::set("a.parkdash.test", server.port());
    HostMap::set("b.parkdash.test", server.port());
    // Both names reach the same server, so it sees which Cookie header each host's request
    // carried.
    const std::string a = "http://a.parkdash.test:" + std::to_string(server.port());
    const std::string b = "http://b.parkdash.test:" + std::to_string(server.port());

    // Runs one GET with cookie handling on or off and returns the Cookie header of the last
    // request the server saw; for /login that is the redirected /home request.
    auto fetch = [&](const std::string& url, bool handleCookies) {
        Ref<URLRequest> request = URLRequest::make(url);
        request->setHTTPShouldHandleCookies(handleCookies);
        Ref<Recorder> r = start(request);
        EXPECT_TRUE(runUntilEnded(r.get()));
        return server.requests().back().header("Cookie");
    };
    // With cookie handling off, the Set-Cookie is ignored and nothing is stored.
    EXPECT_EQ(fetch(a + "/login", false), "");
    EXPECT_TRUE(CookieStorage::sharedCookieStorage()->cookies().empty());
    // The redirect's cookie already goes with the page it leads to.
    EXPECT_EQ(fetch(a + "/login", true), "sid=42");
    EXPECT_EQ(fetch(a + "/home", true), "sid=42");
    // Handling turned off for one request sends no cookie even though one is stored, and the other
    // host gets none.
    EXPECT_EQ(fetch(a + "/home", false), "");
    EXPECT_EQ(fetch(b + "/home", true), "");
    // Deleting a's cookies leaves its next fetch without one.
    for (const Ref<Cookie>& c : CookieStorage::sharedCookieStorage()->cookiesForURL(*URL::make(a + "/")))
        CookieStorage::sharedCookieStorage()->deleteCookie(c.get());
    EXPECT_EQ(fetch(a + "/home", true), "");
}

TEST_F(URLConnectionTest, AnErrorStatusIsDeliveredAsAnAnswer) {
    LoopbackServer server;
    server.answer("GET", "/gone", LoopbackAnswer::text("no such page", 404));
    Ref<Recorder> r = start(server.url("/gone"));
    ASSERT_TRUE(runUntilEnded(r.get()));
    // A 404 is an answer, not a failure: response, data and finish.
    EXPECT_EQ(r->events, (std::vector<std::string>{"response 404", "data", "finish"}));
    EXPECT_EQ(r->body, "no such page");
}

TEST_F(URLConnectionTest, TransferFailuresCarryTheirURLErrorCodes) {
    LoopbackServer server;
    server.answer("GET", "/hangup", LoopbackAnswer::text("").closed());
    server.answer("GET", "/to-file", LoopbackAnswer::text("").redirect("file:///etc/passwd"));
    server.answer("GET", "/loop", LoopbackAnswer::text("").redirect("/loop"));
    // A port where connecting fails.
    fixtures::ClosedPort closed;
    struct Case {
        std::string url;
        int code;
    };
    // Refused connection, unknown host, non-HTTP schemes, a malformed URL, an embedded NUL, a
    // redirect to a file URL, a self-redirect loop and a hang-up each map to their own URL error
    // code.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(closed.port()) + "/", kURLErrorCannotConnectToHost},
        {"http://nowhere.parkdash.invalid/x", kURLErrorCannotFindHost},
        {"file:///etc/passwd", kURLErrorUnsupportedURL},
        {"ftp://127.0.0.1/file", kURLErrorUnsupportedURL},
        {"not a url", kURLErrorBadURL},
        // Cut at the NUL, this would be a request for /to-file.
        {server.url("/to-file") + std::string(1, '\0') + "/x", kURLErrorBadURL},
        {server.url("/to-file"), kURLErrorUnsupportedURL},
        {server.url("/loop"), kURLErrorHTTPTooManyRedirects},
        {server.url("/hangup"), kURLErrorNetworkConnectionLost},
    };
    for (const Case& c : cases) {
        Ref<Recorder> r = start(c.url);
        ASSERT_TRUE(runUntilEnded(r.get())) << c.url;
        ASSERT_TRUE(r->error) << c.url;
        EXPECT_EQ(r->error->code(), c.code) << c.url;
        EXPECT_EQ(r->error->domain(), kURLErrorDomain);
        // The failure is the last event, after any redirects.
        EXPECT_EQ(r->events.back(), "fail " + std::to_string(c.code)) << c.url;
        // No body bytes reach the delegate in any failure case.
        EXPECT_EQ(r->body, "") << c.url;
    }
    // Ten redirects are followed, the eleventh is refused.
    EXPECT_EQ(server.requests().size(), 2u + 11u);
}

TEST_F(URLConnectionTest, AHeldRequestTimesOutOnTheClockNotBefore) {
    LoopbackServer server;
    // held keeps the request at the server unanswered until release.
    server.answer("GET", "/held", LoopbackAnswer::text("").held());
    Ref<Recorder> r = start(server.url("/held"), 10);
    // Waits until the server has the request, so the clock advances count from a transfer in
    // progress.
    ASSERT_TRUE(server.waitForRequests(1));
    // After 9.5 plus 0.4, that is 9.9, nothing has happened; 0.2 more reaches 10.1, past the limit
    // of 10, and the connection fails.
    advanceAndRun(9.5);
    advanceAndRun(0.4);
    EXPECT_TRUE(r->events.empty());
    advanceAndRun(0.2);
    EXPECT_EQ(r->events, (std::vector<std::string>{"fail -1001"}));
    // Lets the server answer the held request.
    server.release();
}

TEST_F(URLConnectionTest, ActivityPushesTheTimeOutBack) {
    LoopbackServer server;
    server.answer("GET", "/stream", LoopbackAnswer::text("").streaming());
    Ref<URLRequest> request = URLRequest::make(server.url("/stream"), 10);
    // Lifts the response cap so the endless stream is not cut as too large.
    request->setMaximumResponseLength(SIZE_MAX);
    Ref<Recorder> r = start(request);
    for (int step = 0; step < 3; ++step) {
        // Eight idle seconds each time, then more data: never ten without an event.
        clock.advance(8);
        std::size_t before = r->body.size();
        // Waits for new bytes, which restart the 10-second idle limit before the next 8 seconds.
        ASSERT_TRUE(loop.runUntil([&] { return r->body.size() > before; }, 30));
    }
    EXPECT_FALSE(r->ended);
    // The stream has no end of its own, so it is cancelled here.
    connections.back()->cancel();
}

TEST_F(URLConnectionTest, ACancelledConnectionCallsNothingMore) {
    LoopbackServer server;
    server.answer("GET", "/held", LoopbackAnswer::text("late").held());
    server.answer("GET", "/quick", LoopbackAnswer::text(std::string(100000, 'q')));
    server.answer("GET", "/sentinel", LoopbackAnswer::text("s"));

    // Cancelled while its request is held by the server: nothing when the server answers later, even
    // once the connection has been let go.
    Ref<Recorder> held = start(server.url("/held"));
    ASSERT_TRUE(server.waitForRequests(1));
    connections.back()->cancel();
    // Dropped from the fixture's list right after cancelling, so the connection can be released
    // before the server answers.
    connections.clear();

    // Cancelled from inside its first event, while data and the finish may already be queued.
    Ref<Recorder> quick = make<Recorder>();
    // Cancels inside the first callback; data of the 100000-byte body and the finish that may be
    // queued must not arrive.
    quick->onResponse = [](URLConnection* c) { c->cancel(); };
    {
        Ref<URLRequest> request = URLRequest::make(server.url("/quick"));
        URLConnection::make(request.get(), quick.get());
    }
    ASSERT_TRUE(loop.runUntil([&] { return !quick->events.empty(); }, 30));
    // Lets the held /held request be answered after its connection is gone.
    server.release();

    // Events of one transfer thread arrive in order: once a later transfer has finished, anything the
    // cancelled ones had queued has been through the loop.
    Ref<Recorder> sentinel = start(server.url("/sentinel"));
    ASSERT_TRUE(runUntilEnded(sentinel.get()));
    // Waits until the server has nothing in progress, so every answer, including the late /held
    // one, has been sent.
    ASSERT_TRUE(loop.runUntil([&] { return server.inProgress() == 0; }, 30));
    EXPECT_TRUE(held->events.empty());
    EXPECT_EQ(quick->events, (std::vector<std::string>{"response 200"}));
    advanceAndRun(120); // past the time-out: no late failure either
    EXPECT_TRUE(held->events.empty());
}

TEST_F(URLConnectionTest, AGoneDelegateCancelsTheConnection) {
    LoopbackServer server;
    server.answer("GET", "/x", LoopbackAnswer::text("x"));
    // A weak handle watches the connection once every strong reference has gone out of scope
    // below.
    Weak<URLConnection> weak;
    {
        Ref<Recorder> r = make<Recorder>();
        Ref<URLRequest> request = URLRequest::make(server.url("/x"));
        Ref<URLConnection> c = URLConnection::make(request.get(), r.get());
        weak = c.get();
    }
    ASSERT_TRUE(server.waitForRequests(1));
    // With its recorder gone, the connection is expected to be cancelled and released, so lock
    // comes back empty.
    EXPECT_TRUE(loop.runUntil([&] { return !weak.lock(); }, 30));
}

TEST_F(URLConnectionTest, FiveConcurrentRequestsAllFinish) {
    LoopbackServer server;
    server.answer("GET", "/slow", LoopbackAnswer::text("done").held());
    std::vector<Ref<Recorder>> recorders;
    for (int i = 0; i < 5; ++i)
        recorders.push_back(start(server.url("/slow")));
    // All five must be at the server at once before release, so none waits behind another.
    ASSERT_TRUE(server.waitForRequests(5));
    EXPECT_EQ(server.inProgress(), 5);
    server.release();
    for (auto& r : recorders) {
        ASSERT_TRUE(runUntilEnded(r.get()));
        EXPECT_EQ(r->body, "done");
    }
    // maxConcurrent confirms the five were served in parallel.
    EXPECT_EQ(server.maxConcurrent(), 5);
}

TEST_F(URLConnectionTest, AnswersBeyondTheCapFailAsTooLarge) {
    LoopbackServer server;
    server.answer("GET", "/endless", LoopbackAnswer::text("").streaming());
    // The answer announces 3 << 20 bytes, three times the 1 << 20 cap set below.
    server.answer("GET", "/announced", LoopbackAnswer::text("").announcing(3u << 20));
    server.answer("GET", "/fits", LoopbackAnswer::text(std::string(1000, 'f')));
    // Both the endless stream and the announced size fail with the same code, and at most 1 << 20
    // bytes reach the delegate.
    for (const char* path : {"/endless", "/announced"}) {
        Ref<URLRequest> request = URLRequest::make(server.url(path));
        request->setMaximumResponseLength(1u << 20);
        Ref<Recorder> r = start(request);
        ASSERT_TRUE(runUntilEnded(r.get())) << path;
        EXPECT_EQ(r->events.back(), "fail -1103") << path;
        EXPECT_LE(r->body.size(), 1u << 20) << path;
    }
    Ref<URLRequest> exact = URLRequest::make(server.url("/fits"));
    // A body of exactly 1000 bytes under a cap of 1000 is accepted.
    exact->setMaximumResponseLength(1000);
    Ref<Recorder> fits = start(exact);
    ASSERT_TRUE(runUntilEnded(fits.get()));
    EXPECT_EQ(fits->events.back(), "finish");
    EXPECT_EQ(fits->body.size(), 1000u);
}

TEST_F(URLConnectionTest, MappedHostsReachLoopbackServersByName) {
    LoopbackServer server;
    server.answer("GET", "/config", LoopbackAnswer::text("mapped"));
    HostMap::set("config.parkdash.invalid", server.port());
    // A mapping can include a port; then only that port matches.
    HostMap::set("api.parkdash.invalid:8080", server.port());

    Ref<Recorder> byName = start("http://config.parkdash.invalid/config");
    Ref<Recorder> byPort = start("http://api.parkdash.invalid:8080/config");
    Ref<Recorder> otherPort = start("http://api.parkdash.invalid:9090/config");
    ASSERT_TRUE(runUntilEnded(byName.get()));
    ASSERT_TRUE(runUntilEnded(byPort.get()));
    ASSERT_TRUE(runUntilEnded(otherPort.get()));
    EXPECT_EQ(byName->body, "mapped");
    EXPECT_EQ(byPort->body, "mapped");
    // Port 9090 matches no mapping and the request fails without reaching the server.
    EXPECT_EQ(otherPort->events, (std::vector<std::string>{"fail -1003"}));
    std::vector<std::string> hosts;
    // Host headers keep the original name and port, not the loopback address; they are sorted
    // because the requests run concurrently.
    for (const auto& r : server.requests())
        hosts.push_back(r.header("Host"));
    std::sort(hosts.begin(), hosts.end());
    EXPECT_EQ(hosts, (std::vector<std::string>{"api.parkdash.invalid:8080", "config.parkdash.invalid"}));
}

TEST_F(URLConnectionTest, LoopbackAndMappedHostsBypassTheProxy) {
    LoopbackServer server;
    server.answer("GET", "/direct", LoopbackAnswer::text("direct"));
    HostMap::set("config.parkdash.invalid", server.port());
    fixtures::ClosedPort deadProxy;
    // A proxy that answers nobody: whatever went through it would fail.
    const char* saved = std::getenv("http_proxy");
    std::string old = saved ? saved : "";
    setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(deadProxy.port())).c_str(), 1);
    Ref<Recorder> byAddress = start(server.url("/direct"));
    Ref<Recorder> byName = start("http://config.parkdash.invalid/direct");
    // Both are awaited before the environment is restored, and the ASSERT comes after the restore
    // so a failed wait cannot leave http_proxy changed.
    bool ended = runUntilEnded(byAddress.get()) && runUntilEnded(byName.get());
    if (saved)
        setenv("http_proxy", old.c_str(), 1);
    else
        unsetenv("http_proxy");
    ASSERT_TRUE(ended);
    EXPECT_EQ(byAddress->body, "direct");
    EXPECT_EQ(byName->body, "direct");
}

TEST_F(URLConnectionTest, HTTPSIsRefusedUntilTheTestAuthorityIsTrusted) {
    // Serves TLS with a certificate for the listed name, issued by a test authority whose PEM the
    // server exposes.
    LoopbackServer server(true, {"secure.parkdash.invalid"});
    server.answer("GET", "/s", LoopbackAnswer::text("secret"));
    HostMap::set("secure.parkdash.invalid", server.port());

    Ref<Recorder> untrusted = start(server.url("/s"));
    ASSERT_TRUE(runUntilEnded(untrusted.get()));
    // Before the authority is trusted, the certificate check fails the request.
    EXPECT_EQ(untrusted->events, (std::vector<std::string>{"fail -1202"}));

    // TearDown undoes this trust.
    setTestTrustedCertificates(server.caCertificatePEM());
    Ref<Recorder> trusted = start(server.url("/s"));
    // Reached both through server.url and through the mapped name.
    Ref<Recorder> byName = start("https://secure.parkdash.invalid:" + std::to_string(server.port()) + "/s");
    ASSERT_TRUE(runUntilEnded(trusted.get()));
    ASSERT_TRUE(runUntilEnded(byName.get()));
    EXPECT_EQ(trusted->body, "secret");
    EXPECT_EQ(byName->body, "secret");

    // The certificate names neither this host nor is the name checked away.
    HostMap::set("other.parkdash.invalid", server.port());
    Ref<Recorder> wrongName = start("https://other.parkdash.invalid:" + std::to_string(server.port()) + "/s");
    ASSERT_TRUE(runUntilEnded(wrongName.get()));
    EXPECT_EQ(wrongName->events, (std::vector<std::string>{"fail -1202"}));
}

TEST_F(URLConnectionTest, SynchronousRequestsRunOnTheCallingThread) {
    LoopbackServer server;
    server.answer("GET", "/plist", LoopbackAnswer::text("<plist/>"));
    server.answer("GET", "/missing", LoopbackAnswer::text("nope", 404));

    Ref<URLResponse> response;
    Ref<Error> error;
    // On the calling thread, the body is returned and the response filled; error stays unset on
    // success.
    std::optional<Bytes> body = URLConnection::sendSynchronousRequest(
        URLRequest::make(server.url("/plist")).get(), &response, &error);
    ASSERT_TRUE(body);
    EXPECT_EQ(std::string(body->begin(), body->end()), "<plist/>");
    EXPECT_EQ(response->statusCode(), 200);
    EXPECT_FALSE(error);

    std::optional<Bytes> missing;
    Ref<URLResponse> missingResponse;
    // A worker thread can make the call too, and a 404 still returns its body and response.
    std::thread worker([&] {
        missing = URLConnection::sendSynchronousRequest(URLRequest::make(server.url("/missing")).get(),
                                                        &missingResponse, nullptr);
    });
    worker.join();
    ASSERT_TRUE(missing);
    EXPECT_EQ(missingResponse->statusCode(), 404);
    EXPECT_EQ(std::string(missing->begin(), missing->end()), "nope");

    Ref<Error> refused;
    // A refused scheme returns no body and sets the error.
    EXPECT_FALSE(URLConnection::sendSynchronousRequest(URLRequest::make("file:///etc/hosts").get(), nullptr,
                                                       &refused));
    EXPECT_EQ(refused->code(), kURLErrorUnsupportedURL);
}

TEST_F(URLConnectionTest, ASynchronousRequestIsBoundedByItsTimeOut) {
    LoopbackServer server;
    server.answer("GET", "/held", LoopbackAnswer::text("").held());
    Ref<Error> error;
    std::atomic<bool> returned{false};
    std::optional<Bytes> body;
    std::thread worker([&] {
        // Runs on a worker because the call blocks until an answer or the time-out.
        body = URLConnection::sendSynchronousRequest(URLRequest::make(server.url("/held"), 5).get(), nullptr,
                                                     &error);
        returned = true;
    });
    ASSERT_TRUE(server.waitForRequests(1));
    // Still blocked while the server holds the request.
    EXPECT_FALSE(returned);
    // Moving the manual clock to the 5 limit is what ends the call, so join returns.
    clock.advance(5);
    worker.join();
    server.release();
    EXPECT_FALSE(body);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kURLErrorTimedOut);
}

// Answers challenges through their sender as told: now, or keeps them for the test to answer later.
struct ChallengeRecorder : Recorder {
    // Later keeps the challenge in pending unanswered; any other value answers at once through
    // reply.
    enum Answer { Credential, Without, Cancel, Later } answer = Later;
    // pending holds the challenge so it outlives this callback for a later reply.
    void connectionDidReceiveAuthenticationChallenge(URLConnection*, URLAuthenticationChallenge* c) override {
        note("challenge " + std::to_string(c->failureResponse()->statusCode()));
        pending.reset(c);
        if (answer != Later) reply(answer);
    }
    void reply(Answer a) {
        // The sender comes from the challenge; a failed ASSERT_TRUE returns from reply only.
        Ref<URLAuthenticationChallengeSender> sender = pending->sender();
        ASSERT_TRUE(sender);
        if (a == Credential) sender->useCredential(URLCredential{"user", "pw"}, pending.get());
        if (a == Without) sender->continueWithoutCredentialForAuthenticationChallenge(pending.get());
        if (a == Cancel) sender->cancelAuthenticationChallenge(pending.get());
    }
    // Sums the per-call portions and keeps the latest totals; a run of upload calls logs one
    // "upload" line.
    void connectionDidSendBodyData(URLConnection*, std::int64_t portion, std::int64_t sent,
                                   std::int64_t expected) override {
        portions += portion;
        lastSent = sent;
        lastExpected = expected;
        if (events.empty() || events.back() != "upload") note("upload");
    }
    Ref<URLAuthenticationChallenge> pending;
    std::int64_t portions = 0, lastSent = 0, lastExpected = 0;
};

TEST_F(URLConnectionTest, AChallengeSenderUsesACredentialGoesOnWithoutOrCancels) {
    LoopbackServer server;
    // Answers 401 unless the Authorization matches the given value; reply's credential produces
    // it, since that case gets the 200 page.
    server.answer("GET", "/private", LoopbackAnswer::text("secret").guarded("Basic dXNlcjpwdw=="));
    struct Case {
        ChallengeRecorder::Answer answer;
        bool later;
        std::vector<std::string> events;
        std::string body;
    };
    // Each answer is tried at once and later: a credential yields the page, going on without one
    // delivers the 401 answer, and cancelling fails with no response.
    const std::vector<Case> cases = {
        {ChallengeRecorder::Credential, false, {"challenge 401", "response 200", "data", "finish"}, "secret"},
        {ChallengeRecorder::Credential, true, {"challenge 401", "response 200", "data", "finish"}, "secret"},
        {ChallengeRecorder::Without,
         false,
         {"challenge 401", "response 401", "data", "finish"},
         "who are you?"},
        // Answered after the 401's body has arrived: nothing of it was lost meanwhile.
        {ChallengeRecorder::Without,
         true,
         {"challenge 401", "response 401", "data", "finish"},
         "who are you?"},
        {ChallengeRecorder::Cancel, false, {"challenge 401", "fail -1012"}, ""},
        {ChallengeRecorder::Cancel, true, {"challenge 401", "fail -1012"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.answer << " later " << c.later);
        Ref<ChallengeRecorder> r = make<ChallengeRecorder>();
        r->answer = c.later ? ChallengeRecorder::Later : c.answer;
        Ref<URLConnection> connection =
            URLConnection::make(URLRequest::make(server.url("/private")).get(), r.get());
        if (c.later) {
            ASSERT_TRUE(loop.runUntil([&] { return r->pending != nullptr; }, 30));
            // Let the rest of the 401 arrive and wait behind the question.
            for (int i = 0; i < 20; ++i)
                loop.runOnce();
            // Nothing beyond the challenge is delivered while it waits.
            EXPECT_EQ(r->events, std::vector<std::string>{"challenge 401"});
            r->reply(c.answer);
            // A second answer is not taken.
            r->reply(ChallengeRecorder::Cancel);
        }
        ASSERT_TRUE(runUntilEnded(r.get()));
        EXPECT_EQ(r->events, c.events);
        EXPECT_EQ(r->body, c.body);
        // After finish or fail the connection no longer reports loading.
        EXPECT_FALSE(connection->isLoading());
    }
}

TEST_F(URLConnectionTest, AnUnansweredChallengeTimesOut) {
    LoopbackServer server;
    server.answer("GET", "/private", LoopbackAnswer::text("secret").guarded("Basic x"));
    Ref<ChallengeRecorder> r = make<ChallengeRecorder>();
    Ref<URLConnection> connection =
        URLConnection::make(URLRequest::make(server.url("/private"), 10).get(), r.get());
    ASSERT_TRUE(loop.runUntil([&] { return r->pending != nullptr; }, 30));
    // The rest of the 401 answer, held while the challenge waits, may still be arriving, and each part
    // counts as activity: the clock moves on until the time-out ends the connection.
    ASSERT_TRUE(loop.runUntil(
        [&] {
            clock.advance(1);
            // Each pass moves the clock by 1, so the limit of 10 is eventually crossed.
            return r->ended;
        },
        30));
    EXPECT_EQ(r->events, (std::vector<std::string>{"challenge 401", "fail -1001"}));
    // The challenge outlives its connection's work; answering it now does nothing.
    r->reply(ChallengeRecorder::Credential);
    // Only the first request reached the server; the late credential started no retry.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(URLConnectionTest, UploadProgressReachesTheLastByteBeforeTheResponse) {
    LoopbackServer server;
    server.answer("POST", "/upload", LoopbackAnswer::text("ok"));
    server.answer("GET", "/upload", LoopbackAnswer::text("ok"));
    // An odd size checks that the sums come out exact to the byte.
    const std::size_t size = 3 * 1024 * 1024 + 7;
    Ref<URLRequest> post = URLRequest::make(server.url("/upload"));
    post->setHTTPMethod("POST");
    post->setHTTPBody(Bytes(size, 'u'));
    // The server refuses form-encoded bodies this large, libcurl's default type for a POST.
    post->setValue("application/octet-stream", "Content-Type");
    Ref<ChallengeRecorder> r = make<ChallengeRecorder>();
    Ref<URLConnection> c = URLConnection::make(post.get(), r.get());
    ASSERT_TRUE(runUntilEnded(r.get()));
    // All upload calls come before the response and collapse into one upload line.
    EXPECT_EQ(r->events, (std::vector<std::string>{"upload", "response 200", "data", "finish"}));
    // The last reported sent and expected totals equal the full size, and the portions add up to
    // it.
    EXPECT_EQ(r->lastSent, static_cast<std::int64_t>(size));
    EXPECT_EQ(r->lastExpected, static_cast<std::int64_t>(size));
    EXPECT_EQ(r->portions, static_cast<std::int64_t>(size));
    EXPECT_EQ(server.requests().at(0).body.size(), size);

    // Without a body nothing is reported.
    Ref<ChallengeRecorder> get = make<ChallengeRecorder>();
    Ref<URLConnection> g = URLConnection::make(URLRequest::make(server.url("/upload")).get(), get.get());
    ASSERT_TRUE(runUntilEnded(get.get()));
    EXPECT_EQ(get->events, (std::vector<std::string>{"response 200", "data", "finish"}));
}

TEST_F(URLConnectionTest, AFoldedHeaderLineContinuesItsHeaderAndALineOfBlanksAddsNothing) {
    // Sends these exact bytes: a header continued on a tab-led line, then a line of only spaces
    // and tabs.
    RawAnswerServer server("HTTP/1.1 200 OK\r\n"
                           "X-Long: first\r\n"
                           "\t and second\r\n"
                           "X-Blank: kept\r\n"
                           " \t \r\n"
                           "Content-Length: 2\r\n"
                           "Connection: close\r\n"
                           "\r\n"
                           "ok");
    Ref<Recorder> recorder = start(server.url("/folded"));
    ASSERT_TRUE(runUntilEnded(recorder.get()));
    ASSERT_EQ(recorder->events, (std::vector<std::string>{"response 200", "data", "finish"}));
    // The fold's leading whitespace collapses to one space, joining the parts as "first and
    // second".
    EXPECT_EQ(recorder->responses[0]->valueForHeaderField("X-Long"), "first and second");
    // The whitespace-only line neither ends the head nor changes X-Blank.
    EXPECT_EQ(recorder->responses[0]->valueForHeaderField("X-Blank"), "kept");
    EXPECT_EQ(recorder->body, "ok");
}

TEST_F(URLConnectionTest, AnAnswerCutInsideItsHeadFailsAsALostConnection) {
    const std::string redirect = "HTTP/1.1 302 Found\r\nLocation: /next\r\nContent-Length: 0\r\n"
                                 "Connection: close\r\n\r\n";
    // Each case: the answers of the connections in turn, for the asynchronous then the synchronous request.
    const std::vector<std::vector<std::string>> cases = {
        {"HTTP/1.1 500 Internal Ser"},
        {"HTTP/1.1 500 Internal Server Error\r\n"},
        {"HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/plain\r\n"},
        {"HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n"},
        // A whole redirect, then the page it leads to cut after a header.
        {redirect, "HTTP/1.1 200 OK\r\nX-A: b\r\n", redirect, "HTTP/1.1 200 OK\r\nX-A: b\r\n"},
    };
    // Each cut answer, ending inside the status line, after it, or after some headers, must fail
    // as a lost connection with no finish and no 200 response.
    for (const std::vector<std::string>& answers : cases) {
        SCOPED_TRACE(testing::PrintToString(answers));
        // A fresh server per case, so its list of answers starts over.
        RawAnswerServer server(answers);
        Ref<Recorder> r = start(server.url("/cut"));
        ASSERT_TRUE(runUntilEnded(r.get()));
        ASSERT_FALSE(r->events.empty());
        EXPECT_EQ(r->events.back(), "fail " + std::to_string(kURLErrorNetworkConnectionLost));
        EXPECT_EQ(std::count(r->events.begin(), r->events.end(), "finish"), 0);
        EXPECT_EQ(std::count(r->events.begin(), r->events.end(), "response 200"), 0);

        Ref<URLResponse> response;
        Ref<Error> error;
        // The synchronous call must fail the same way and return no body.
        std::optional<Bytes> body = URLConnection::sendSynchronousRequest(
            URLRequest::make(server.url("/cut")).get(), &response, &error);
        EXPECT_FALSE(body);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), kURLErrorNetworkConnectionLost);
        EXPECT_EQ(error->domain(), kURLErrorDomain);
    }
}

} // namespace url_connection_test
