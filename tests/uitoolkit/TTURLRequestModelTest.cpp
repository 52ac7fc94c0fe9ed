/*
 * Tests a request-backed model that runs on the main request queue. The tests check which delegate
 * callbacks its observers hear and how its loaded, loading and outdated answers change. FeedModel
 * sends one request per load with itself as that request's delegate, so the request's start,
 * finish, failure and cancel reach the model. Observer logs each callback as a string and records
 * what the model reported at finish or cancel. The fixture builds each model with the shared
 * observer already attached. Tests load either from a loopback server, spinning the main run loop
 * until loading stops, or straight from the shared disk cache.
 */
#include "uitoolkit/network/TTURLRequestModel.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Files.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempSandbox.h"
#include "tests/uitoolkit/ToolkitQueueFixture.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/network/TTURLDataResponse.h"
#include "uitoolkit/network/TTURLRequestQueue.h"

namespace tt_url_request_model_test {

using fixtures::LoopbackAnswer;
using fixtures::LoopbackServer;
using platform::Ref;

// Loads one URL.
struct FeedModel : TTURLRequestModel {
    explicit FeedModel(std::string url) : url(std::move(url)) {}
    // Each call builds a fresh request with the model as its delegate and a data response that
    // keeps the body in memory; the second argument is ignored here.
    void load(int cachePolicy, bool) override {
        Ref<TTURLRequest> request = TTURLRequest::requestWithURL(url, this);
        request->setCachePolicy(cachePolicy);
        request->setResponse(platform::make<TTURLDataResponse>().get());
        // send can answer at once from the disk cache, so a finish may reach observers before load
        // returns and without any start (see ACacheAnswerGivesTheFinishAlone).
        request->send();
    }
    // A derived answer when `claimsOutdated`, to tell whose answers an observer reads.
    bool isOutdated() const override { return claimsOutdated || TTURLRequestModel::isOutdated(); }
    std::string url;
    bool claimsOutdated = false;
};

// Logs every callback in arrival order: failures carry the error code, inserts carry
// "section.row".
struct Observer : platform::Object, TTModelDelegate {
    void modelDidStartLoad(TTModel*) override { events.push_back("start"); }
    void modelDidFinishLoad(TTModel* m) override {
        events.push_back("finish");
        // Captures what the model reported at the moment it told its delegates; the field starts
        // true, so reading false proves the callback ran after loading had been cleared.
        loadingWhenTold = m->isLoading();
    }
    void model(TTModel*, platform::Error* e) override {
        events.push_back("fail " + std::to_string(e->code()));
    }
    void modelDidCancelLoad(TTModel* m) override {
        events.push_back("cancel");
        loadingWhenTold = m->isLoading();
        // Calls through the virtual isOutdated, so the value shows whose override the model's own
        // call reached, FeedModel's or the base's.
        outdatedWhenCancelled = m->isOutdated();
    }
    void modelDidChange(TTModel*) override { events.push_back("change"); }
    void modelDidInsertObject(TTModel*, platform::Object*, platform::IndexPath p) override {
        events.push_back("insert " + std::to_string(p.section) + "." + std::to_string(p.row));
    }
    void modelDidBeginUpdates(TTModel*) override { events.push_back("begin"); }
    void modelDidEndUpdates(TTModel*) override { events.push_back("end"); }
    std::vector<std::string> events;
    bool loadingWhenTold = true, outdatedWhenCancelled = false;
};

// Implements only the finish.
struct FinishOnly : platform::Object, TTModelDelegate {
    // Overrides nothing else, so the model's fan-out must skip the other callbacks for this
    // delegate without failing.
    void modelDidFinishLoad(TTModel*) override { ++finished; }
    int finished = 0;
};

class TTURLRequestModelTest : public ToolkitQueueFixture {
protected:
    // The observer goes into the delegate list as a raw pointer, so the model's list does not keep
    // it alive.
    Ref<FeedModel> model(const std::string& url) {
        Ref<FeedModel> m = platform::make<FeedModel>(url);
        m->delegates().emplace_back(observer.get());
        return m;
    }
    // Spins the main loop for at most 30 seconds and returns false if `done` never became true.
    bool runUntil(const std::function<bool()>& done) { return platform::RunLoop::main().runUntil(done, 30); }

    fixtures::TempSandbox sandbox;
    Ref<Observer> observer = platform::make<Observer>();
};

TEST_F(TTURLRequestModelTest, APlainModelIsLoadedAndNeverOutdated) {
    Ref<TTModel> plain = platform::make<TTModel>();
    EXPECT_TRUE(plain->isLoaded());
    EXPECT_FALSE(plain->isLoading());
    EXPECT_FALSE(plain->isLoadingMore());
    EXPECT_FALSE(plain->isOutdated());
    plain->delegates().emplace_back(observer.get());
    Ref<FinishOnly> quiet = platform::make<FinishOnly>();
    plain->delegates().emplace_back(quiet.get());
    plain->beginUpdates();
    // indexPathForRow(2, 1) is row 2 of section 1, which the observer logs as "insert 1.2".
    plain->didInsertObject(nullptr, platform::indexPathForRow(2, 1));
    plain->endUpdates();
    plain->didChange();
    EXPECT_EQ(observer->events, (std::vector<std::string>{"begin", "insert 1.2", "end", "change"}));
    EXPECT_EQ(quiet->finished, 0);
}

TEST_F(TTURLRequestModelTest, LoadedOutdatedInvalidatedAndReset) {
    LoopbackServer server;
    server.answer("GET", "/feed", LoopbackAnswer::text("<feed/>"));
    Ref<FeedModel> m = model(server.url("/feed"));
    EXPECT_FALSE(m->isLoaded());
    EXPECT_FALSE(m->isOutdated());

    // kCacheDefault with nothing cached goes to the server, so the load is still running when load
    // returns.
    m->load(kCacheDefault, false);
    EXPECT_TRUE(m->isLoading());
    ASSERT_TRUE(runUntil([&] { return !m->isLoading(); }));
    EXPECT_EQ(observer->events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_FALSE(observer->loadingWhenTold);
    EXPECT_TRUE(m->isLoaded());
    EXPECT_FALSE(m->isOutdated());
    TTURLCache* cache = TTURLCache::sharedCache();
    std::string file = cache->cachePathForURL(server.url("/feed"));
    // The model's cache key is the cache's key for the same URL, which is how invalidate finds the
    // file below.
    EXPECT_EQ(m->cacheKey(), cache->keyForURL(server.url("/feed")));

    // A day later (and a moment) the load is outdated.
    clock.setWallTime(clock.wallTime() + 86400.5);
    // 86400.5 s past the load is outdated; the next line restores the clock so later checks start
    // from the load time.
    EXPECT_TRUE(m->isOutdated());
    clock.setWallTime(clock.wallTime() - 86400.5);

    // Invalidated: outdated, its file a day older.
    m->invalidate(false);
    // invalidate(false) keeps the file but back-dates its modification time by 86400 s and clears
    // the cache key.
    EXPECT_TRUE(m->isOutdated());
    EXPECT_FALSE(m->cacheKey());
    EXPECT_EQ(platform::modificationTime(file), platform::Clock::wallTime() - 86400);

    // Loaded again from that file: the file's time makes it outdated.
    observer->events.clear();
    // The back-dated file answers synchronously from disk, so observers hear only "finish" and
    // never a start.
    m->load(kCacheDefault, false);
    EXPECT_EQ(observer->events, std::vector<std::string>{"finish"});
    EXPECT_TRUE(m->isLoaded());
    // The loaded time comes from the file, exactly 86400 s old, which is not yet outdated; one
    // more second, as below, is past the limit.
    EXPECT_FALSE(m->isOutdated());
    clock.setWallTime(clock.wallTime() + 1);
    EXPECT_TRUE(m->isOutdated());

    // invalidate(true) removes the cached file itself, unlike invalidate(false) above.
    m->invalidate(true);
    EXPECT_FALSE(platform::fileExists(file));
    m->reset();
    EXPECT_FALSE(m->isLoaded());
    EXPECT_FALSE(m->isOutdated());
}

TEST_F(TTURLRequestModelTest, ACacheAnswerGivesTheFinishAlone) {
    // A one-byte copy stored up front means the load is answered from disk inside send, without a
    // server.
    TTURLCache::sharedCache()->storeData(platform::Bytes{'x'}, "http://h.invalid/feed");
    Ref<FeedModel> m = model("http://h.invalid/feed");
    Ref<FinishOnly> quiet = platform::make<FinishOnly>();
    m->delegates().emplace_back(quiet.get());
    m->load(kCacheDefault, false);
    EXPECT_EQ(observer->events, std::vector<std::string>{"finish"});
    // The finish reaches both delegates, including the one that implements nothing else.
    EXPECT_EQ(quiet->finished, 1);
    EXPECT_FALSE(m->isLoading());
}

TEST_F(TTURLRequestModelTest, FailuresAndCancelsEndTheLoad) {
    LoopbackServer server;
    // A held answer stays unanswered until release(), so the load below can be cancelled while it
    // is in flight.
    server.answer("GET", "/slow", LoopbackAnswer::text("x").held());
    Ref<FeedModel> missing = model(server.url("/missing"));
    // kCacheNoStore sends the request to the network; the server has no route for this path and
    // returns 404.
    missing->load(kCacheNoStore, false);
    ASSERT_TRUE(runUntil([&] { return !missing->isLoading(); }));
    EXPECT_EQ(observer->events, (std::vector<std::string>{"start", "fail 404"}));
    EXPECT_FALSE(missing->isLoaded());

    observer->events.clear();
    Ref<FeedModel> slow = model(server.url("/slow"));
    slow->claimsOutdated = true;
    slow->load(kCacheNoStore, false);
    // Cancelled before any answer, so only a start and a cancel are logged.
    slow->cancel();
    EXPECT_EQ(observer->events, (std::vector<std::string>{"start", "cancel"}));
    EXPECT_FALSE(slow->isLoading());
    EXPECT_FALSE(observer->loadingWhenTold);
    // True only because FeedModel's override was reached; compare the destructor case below, where
    // it is false.
    EXPECT_TRUE(observer->outdatedWhenCancelled);
    // Lets the server finish the held answer so its threads can end.
    server.release();
}

TEST_F(TTURLRequestModelTest, AnObserverDestroyedMidLoadIsSkipped) {
    LoopbackServer server;
    server.answer("GET", "/slow", LoopbackAnswer::text("x").held());
    Ref<FeedModel> m = model(server.url("/slow"));
    Ref<FinishOnly> stays = platform::make<FinishOnly>();
    m->delegates().emplace_back(stays.get());
    m->load(kCacheNoStore, false);
    ASSERT_TRUE(m->isLoading());
    // Drops the fixture's only reference, so the observer is destroyed while the load is running.
    observer = nullptr;
    server.release();
    ASSERT_TRUE(runUntil([&] { return !m->isLoading(); }));
    // The surviving delegate still gets the finish, and the destroyed observer is skipped.
    EXPECT_EQ(stays->finished, 1);
    EXPECT_TRUE(m->isLoaded());
}

TEST_F(TTURLRequestModelTest, LoadingMoreKeepsTheLastFullLoad) {
    LoopbackServer server;
    server.answer("GET", "/page", LoopbackAnswer::text("p"));
    Ref<FeedModel> m = model(server.url("/page"));
    // Preset values stand in for an earlier full load; a load with isLoadingMore set must leave
    // both unchanged.
    m->setLoadedTime(5.0);
    m->setCacheKey("first");
    m->setIsLoadingMore(true);
    m->load(kCacheNoStore, true);
    ASSERT_TRUE(runUntil([&] { return !m->isLoading(); }));
    EXPECT_EQ(m->loadedTime(), 5.0);
    EXPECT_EQ(m->cacheKey(), "first");
}

TEST_F(TTURLRequestModelTest, AModelDestroyedWhileLoadingCancelsThenSaysNothing) {
    LoopbackServer server;
    server.answer("GET", "/slow", LoopbackAnswer::text("x").held());
    Ref<FeedModel> m = model(server.url("/slow"));
    m->claimsOutdated = true;
    m->load(kCacheNoStore, false);
    // Keeps the request alive after the model is gone, so its loading state can be checked
    // afterwards.
    Ref<TTURLRequest> request(m->loadingRequest());
    ASSERT_TRUE(request);
    // Releasing the last reference runs the model's destructor while the request is still held by
    // the server.
    m = nullptr;
    EXPECT_EQ(observer->events, (std::vector<std::string>{"start", "cancel"}));
    // Told from the destructor, the observer reads the request model's own answers only.
    EXPECT_FALSE(observer->outdatedWhenCancelled);
    EXPECT_FALSE(observer->loadingWhenTold);
    EXPECT_FALSE(request->isLoading());
    // The destructor's cancel also removes the request's loader from the main queue.
    EXPECT_TRUE(TTURLRequestQueue::mainQueue()->loaders().empty());
    server.release();
    // Ten seconds of fake time let any late answer from the released server arrive; the log must
    // still hold only its two entries.
    for (int i = 0; i < 10; ++i)
        advanceAndRun(1);
    EXPECT_EQ(observer->events.size(), 2u);
}

} // namespace tt_url_request_model_test
