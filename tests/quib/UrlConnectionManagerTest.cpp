/*
 * Tests UrlConnectionManager, which runs at most a set number of requests at once, keeps waiting
 * ones in a queue ordered by priority, and starts the next queued request whenever a running one
 * ends. The first fixture swaps real networking for a connector that returns FakeLink objects, so
 * each test drives the manager's connection callbacks by hand in the order a real connection
 * would. The second fixture uses real connections to a loopback server. The tests expect each
 * client's Response once, with either the body or an error, on the main thread; cancelled clients
 * hear nothing, and the manager still answers a client that its caller no longer references.
 */
#include "ClassesUIKit/UrlConnectionManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"
#include "tests/support/LoopbackServer.h"

namespace url_connection_manager_test {

using namespace platform;
using fixtures::LoopbackAnswer;
using fixtures::LoopbackServer;

// A client that counts its Response calls, keeps the body and error, and fails the test if a call
// arrives off the main thread.
struct FakeRequest : Object, UrlConnectionManagerClient {
    explicit FakeRequest(int p = 1, std::string n = "") : priority(p), name(std::move(n)) {}
    int RequestPriority() const override { return priority; }
    void Response(Bytes* data, Error* error) override {
        if (!Thread::isMainThread()) ADD_FAILURE() << "result off the main thread";
        ++calls;
        body = data ? std::string(data->begin(), data->end()) : "";
        gotData = data != nullptr;
        this->error.reset(error);
    }
    int priority;
    std::string name, body;
    int calls = 0;
    bool gotData = false;
    Ref<Error> error;
};

// Stands in for a connection: it remembers the URL it was made for and whether the manager
// cancelled it.
struct FakeLink : UrlConnectionManagerLink {
    void cancel() override { cancelled = true; }
    std::string url;
    bool cancelled = false;
};

class UrlConnectionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = make<UrlConnectionManager>();
        manager->initWithMax(3);
        // Every request the manager starts goes through this connector, so links holds one
        // FakeLink per started request, in start order.
        manager->setConnector([this](const URLRequest* r, UrlConnectionManager*) {
            Ref<FakeLink> link = make<FakeLink>();
            link->url = r->url();
            links.push_back(link);
            return Ref<UrlConnectionManagerLink>(link);
        });
    }
    Ref<FakeRequest> send(int priority, std::string name = "") {
        Ref<FakeRequest> r = make<FakeRequest>(priority, name);
        manager->SendRequest(r.get(), URLRequest::make("http://fake/" + name).get());
        return r;
    }
    // Names of the waiting clients in queue order.
    std::vector<std::string> queuedNames() {
        std::vector<std::string> out;
        for (UrlConnectionManagerClient* c : manager->queuedRequests())
            out.push_back(static_cast<FakeRequest*>(c)->name);
        return out;
    }

    Ref<UrlConnectionManager> manager;
    std::vector<Ref<FakeLink>> links;
};

TEST_F(UrlConnectionManagerTest, InsertsByPriorityWithEqualOnesInArrivalOrder) {
    struct Case {
        int priority;
        std::vector<std::string> expected;
    };
    // The queue already holds 1, 1, 2. A new request with priority 1 goes after both 1s but before
    // the 2, because equal priorities keep arrival order and smaller numbers go first.
    const Case cases[] = {
        {1, {"a", "b", "new", "c"}},
        {0, {"new", "a", "b", "c"}},
        {2, {"a", "b", "c", "new"}},
        {-1, {"a", "b", "c", "new"}}, // unsigned order: negative sorts last
    };
    for (const Case& c : cases) {
        // Each case rebuilds the manager, so every case starts with an empty queue.
        SetUp();
        manager->initWithMax(0); // nothing starts, everything waits
        std::vector<Ref<FakeRequest>> held = {send(1, "a"), send(1, "b"), send(2, "c"),
                                              send(c.priority, "new")};
        EXPECT_EQ(queuedNames(), c.expected) << "priority " << c.priority;
    }
}

TEST_F(UrlConnectionManagerTest, NeverRunsMoreThanTheMaximumAndStartsTheNextWhenOneEnds) {
    std::vector<Ref<FakeRequest>> requests;
    for (int i = 0; i < 5; ++i)
        requests.push_back(send(1, std::to_string(i)));
    // Three start at once and the other two wait.
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(queuedNames(), (std::vector<std::string>{"3", "4"}));

    manager->connectionDidReceiveData(links[1].get(), Bytes{'o', 'k'});
    // Finishing link 1 delivers its data to client 1 and starts the first queued request, 3, which
    // keeps three active.
    manager->connectionDidFinishLoading(links[1].get());
    EXPECT_EQ(requests[1]->calls, 1);
    EXPECT_EQ(requests[1]->body, "ok");
    ASSERT_EQ(links.size(), 4u);
    EXPECT_EQ(links[3]->url, "http://fake/3");
    EXPECT_EQ(manager->activeRequests().size(), 3u);
}

TEST_F(UrlConnectionManagerTest, ARequestSentTwiceRunsOnce) {
    Ref<FakeRequest> r = send(1, "a");
    // A second send for a client that is already running is ignored, along with its different URL.
    manager->SendRequest(r.get(), URLRequest::make("http://fake/other").get());
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->url, "http://fake/a");
    EXPECT_TRUE(manager->queuedRequests().empty());
}

TEST_F(UrlConnectionManagerTest, CancellingIsSilentAndFreesTheSlot) {
    std::vector<Ref<FakeRequest>> requests;
    for (int i = 0; i < 5; ++i)
        requests.push_back(send(1, std::to_string(i)));
    // Cancelling a queued request removes it from the queue without starting or calling anything.
    manager->CancelRequest(requests[4].get());
    EXPECT_EQ(queuedNames(), (std::vector<std::string>{"3"}));

    // Cancelling a running request cancels its link and promotes queued request 3, which makes a
    // fourth link.
    manager->CancelRequest(requests[0].get());
    EXPECT_TRUE(links[0]->cancelled);
    ASSERT_EQ(links.size(), 4u);
    // A late event of the cancelled connection reaches nobody.
    manager->connectionDidFinishLoading(links[0].get());
    for (auto& r : requests)
        EXPECT_EQ(r->calls, 0);
    EXPECT_TRUE(manager->queuedRequests().empty());
}

TEST_F(UrlConnectionManagerTest, KeepsOnlyTheBytesAfterTheLastResponseAndRefusesErrorStatuses) {
    Ref<FakeRequest> ok = send(1, "ok");
    // A 302 and then a 200: data received before the last response is dropped, so only "body" is
    // delivered.
    manager->connectionDidReceiveResponse(links[0].get(), URLResponse::make("u", 302, {}).get());
    manager->connectionDidReceiveData(links[0].get(), Bytes{'m', 'o', 'v', 'e', 'd'});
    manager->connectionDidReceiveResponse(links[0].get(), URLResponse::make("u", 200, {}).get());
    manager->connectionDidReceiveData(links[0].get(), Bytes{'b', 'o', 'd', 'y'});
    manager->connectionDidFinishLoading(links[0].get());
    EXPECT_TRUE(ok->gotData);
    EXPECT_EQ(ok->body, "body");

    // With 404, 500 or 199 as the status, no data is delivered, only an HTTP-domain error that
    // carries the status as its code.
    for (int status : {404, 500, 199}) {
        Ref<FakeRequest> bad = send(1, "bad");
        UrlConnectionManagerLink* link = links.back().get();
        manager->connectionDidReceiveResponse(link, URLResponse::make("u", status, {}).get());
        manager->connectionDidReceiveData(link, Bytes{'e', 'r', 'r'});
        manager->connectionDidFinishLoading(link);
        ASSERT_EQ(bad->calls, 1);
        EXPECT_FALSE(bad->gotData);
        ASSERT_TRUE(bad->error);
        EXPECT_EQ(bad->error->domain(), "HTTP");
        EXPECT_EQ(bad->error->code(), status);
    }
}

TEST_F(UrlConnectionManagerTest, AFailureIsDeliveredOnceWithItsError) {
    Ref<FakeRequest> r = send(1, "a");
    // A second failure report for the same link is ignored, and the failed request leaves the
    // active set.
    manager->connectionDidFailWithError(links[0].get(), Error::urlError(-1004).get());
    manager->connectionDidFailWithError(links[0].get(), Error::urlError(-1004).get());
    EXPECT_EQ(r->calls, 1);
    ASSERT_TRUE(r->error);
    EXPECT_EQ(r->error->code(), -1004);
    EXPECT_FALSE(manager->AreThereActiveRequests());
}

TEST_F(UrlConnectionManagerTest, TheQueueHoldsARequestItsClientHasDropped) {
    FakeRequest* raw;
    {
        Ref<FakeRequest> r = send(1, "a");
        raw = r.get();
        r->retain(); // keep one reference to look at the result, released below
    }
    // The test's own reference is gone, yet the manager still delivers the body to the client it
    // holds.
    manager->connectionDidReceiveData(links[0].get(), Bytes{'x'});
    manager->connectionDidFinishLoading(links[0].get());
    EXPECT_EQ(raw->body, "x");
    raw->release();
}

TEST(UrlConnectionManagerSingletonTest, ASecondCreateChangesNothing) {
    UrlConnectionManager::CreateSingleton(3);
    // The second create is ignored, so the maximum stays 3.
    UrlConnectionManager::CreateSingleton(7);
    ASSERT_NE(UrlConnectionManager::shared(), nullptr);
    EXPECT_EQ(UrlConnectionManager::shared()->MaxConnections(), 3);
    UrlConnectionManager::DestroySingleton();
    // After destroy, shared returns null.
    EXPECT_EQ(UrlConnectionManager::shared(), nullptr);
}

// Over real connections to a loopback server.
class UrlConnectionManagerNetTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = make<UrlConnectionManager>();
        manager->initWithMax(3);
    }
    Ref<FakeRequest> send(const std::string& path) {
        Ref<FakeRequest> r = make<FakeRequest>(1, path);
        manager->SendRequest(r.get(), URLRequest::make(server.url(path), 30).get());
        return r;
    }
    bool runUntil(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, 30); }

    LoopbackServer server;
    Ref<UrlConnectionManager> manager;
};

TEST_F(UrlConnectionManagerNetTest, AGatedServerNeverSeesMoreThanThreeAtOnce) {
    // Held answers wait until release, so requests pile up at the server.
    server.answer("GET", "/slow", LoopbackAnswer::text("slow").held());
    std::vector<Ref<FakeRequest>> requests;
    for (int i = 0; i < 5; ++i)
        requests.push_back(send("/slow"));
    // Three requests reach the server and the other two stay queued until slots free.
    ASSERT_TRUE(server.waitForRequests(3));
    EXPECT_EQ(manager->activeRequests().size(), 3u);
    EXPECT_EQ(manager->queuedRequests().size(), 2u);
    server.release();
    ASSERT_TRUE(runUntil([&] {
        for (auto& r : requests)
            if (r->calls == 0) return false;
        return true;
    }));
    // The server's own peak count confirms the limit held for the whole run.
    EXPECT_LE(server.maxConcurrent(), 3);
    for (auto& r : requests)
        EXPECT_EQ(r->body, "slow");
}

TEST_F(UrlConnectionManagerNetTest, RedirectsErrorsAndClosedConnectionsAnswerOnce) {
    server.answer("GET", "/final", LoopbackAnswer::text("final body"));
    // The redirect is followed to /final, so only the final body is delivered, with no error.
    server.answer("GET", "/moved", LoopbackAnswer::text("moved page").redirect("/final"));
    server.answer("GET", "/missing", LoopbackAnswer::text("not here", 404));
    // This connection ends without an answer, and the test expects it to come back as an error.
    server.answer("GET", "/gone", LoopbackAnswer::text("").closed());
    Ref<FakeRequest> moved = send("/moved"), missing = send("/missing"), gone = send("/gone");
    ASSERT_TRUE(runUntil([&] { return moved->calls && missing->calls && gone->calls; }));
    EXPECT_EQ(moved->body, "final body");
    EXPECT_FALSE(moved->error);
    ASSERT_TRUE(missing->error);
    EXPECT_EQ(missing->error->code(), 404);
    EXPECT_FALSE(missing->gotData);
    EXPECT_TRUE(gone->error);
    // Drains the remaining events to show that no request gets a second call.
    while (RunLoop::main().runOnce()) {
    }
    EXPECT_EQ(moved->calls + missing->calls + gone->calls, 3);
}

} // namespace url_connection_manager_test
