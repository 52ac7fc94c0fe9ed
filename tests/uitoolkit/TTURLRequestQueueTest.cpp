/*
 * Tests the main request queue end to end. Requests go to a loopback server, the bundle, the
 * documents folder or the shared disk cache, and every delegate callback is appended to one shared
 * log as "<name> <event>". The fixture's request() builds a request with a data response and a
 * Recorder stored under its name. runUntilEnded spins the main run loop until each named recorder
 * has heard an ending callback, and storeCopy plants a back-dated disk copy. Tests then check the
 * log, the response data, the queue's loaders and waiting list, and the connection count. TearDown
 * clears the host map and cookies before the base fixture tears down.
 */
#include "uitoolkit/network/TTURLRequestQueue.h"

#include <algorithm>
#include <map>
#include <thread>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/CookieStorage.h"
#include "platform/net/NetworkSettings.h"
#include "platform/ui/Application.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempSandbox.h"
#include "tests/uitoolkit/ToolkitQueueFixture.h"
#include "uitoolkit/network/TTNetworkActivity.h"
#include "uitoolkit/network/TTStringAdditions.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/network/TTURLDataResponse.h"
#include "uitoolkit/network/TTUserInfo.h"

namespace tt_url_request_queue_test {

using fixtures::LoopbackAnswer;
using fixtures::LoopbackServer;
using platform::Bytes;
using platform::Ref;

// Copies the characters byte for byte, with no encoding step.
Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Writes every callback it hears into a shared log as "<name> <event>".
struct Recorder : platform::Object, TTURLRequestDelegate {
    Recorder(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    void requestDidStartLoad(TTURLRequest*) override { note("start", false); }
    // Progress is kept as (loaded, expected) pairs and is neither logged nor counted as an ending.
    void requestDidUploadData(TTURLRequest* r) override {
        uploads.emplace_back(r->totalBytesLoaded(), r->totalBytesExpected());
    }
    void requestDidFinishLoad(TTURLRequest* r) override {
        note("finish");
        loadingWhenTold = r->isLoading();
    }
    void request(TTURLRequest* r, platform::Error* error) override {
        note("fail " + std::to_string(error->code()));
        // Keeps the error so tests can check its domain after the callback returns.
        this->error.reset(error);
        loadingWhenTold = r->isLoading();
    }
    void requestDidCancelLoad(TTURLRequest*) override { note("cancel"); }
    // `ended` counts the callbacks that end a load.
    void note(const std::string& event, bool ends = true) {
        log->push_back(name + " " + event);
        if (ends) ++ended;
    }
    std::vector<std::string>* log;
    std::string name;
    Ref<platform::Error> error;
    std::vector<std::pair<long long, long long>> uploads;
    bool loadingWhenTold = true;
    int ended = 0;
};

// Answers a 401 with the credential it holds.
struct Answerer : Recorder, TTURLRequestChallengeDelegate {
    using Recorder::Recorder;
    using Recorder::request;
    // Logs the challenge without counting it as an ending, then answers it at once with a fixed
    // credential.
    void request(TTURLRequest*, platform::URLAuthenticationChallenge* challenge) override {
        note("challenge", false);
        challenge->sender()->useCredential(platform::URLCredential{"user", "pw"}, challenge);
    }
};

class TTURLRequestQueueTest : public ToolkitQueueFixture {
protected:
    // Host mappings and cookies are process-wide, so they are cleared before the base teardown to
    // keep them out of the next test.
    void TearDown() override {
        platform::HostMap::clear();
        platform::CookieStorage::purgeSharedCookieStorage();
        ToolkitQueueFixture::TearDown();
    }

    TTURLRequestQueue* queue() { return TTURLRequestQueue::mainQueue(); }

    // A request with a data processor and a recorder named `name`.
    Ref<TTURLRequest> request(const std::string& url, const std::string& name, int policy = kCacheDefault) {
        Ref<Recorder> recorder = platform::make<Recorder>(&log, name);
        recorders[name] = recorder;
        Ref<TTURLRequest> r = TTURLRequest::requestWithURL(url, recorder.get());
        r->setCachePolicy(policy);
        r->setResponse(platform::make<TTURLDataResponse>().get());
        return r;
    }
    std::string dataOf(TTURLRequest* r) {
        const auto& data = static_cast<TTURLDataResponse*>(r->response())->data();
        return data ? std::string(data->begin(), data->end()) : "<none>";
    }
    // Waits at most 30 seconds; each name must already have a recorder made by request().
    bool runUntilEnded(const std::vector<std::string>& names) {
        return loop.runUntil(
            [&] {
                for (const auto& n : names)
                    if (!recorders[n]->ended) return false;
                return true;
            },
            30);
    }
    // A disk copy for the URL, `age` seconds old.
    void storeCopy(const std::string& url, const std::string& body, double age = 0) {
        TTURLCache* cache = TTURLCache::sharedCache();
        cache->storeData(bytes(body), url);
        // Back-dates the file by `age` seconds so cache freshness can be tested without waiting.
        platform::setModificationTime(cache->cachePathForURL(url), platform::Clock::wallTime() - age);
    }

    fixtures::TempSandbox sandbox;
    platform::RunLoop& loop = platform::RunLoop::main();
    std::vector<std::string> log;
    std::map<std::string, Ref<Recorder>> recorders;
};

TEST_F(TTURLRequestQueueTest, ANetworkLoadIsStartedFinishedAndStored) {
    LoopbackServer server;
    server.answer("GET", "/feed.xml", LoopbackAnswer::text("<feed/>"));
    queue()->setUserAgent("ParkDash/1.0");
    Ref<TTURLRequest> r = request(server.url("/feed.xml"), "a");
    // send returns false when nothing answers at once; the request stays loading until the network
    // answers.
    EXPECT_FALSE(r->send());
    EXPECT_TRUE(r->isLoading());
    // The count is per loader, not per request (see the shared-connection test).
    EXPECT_EQ(queue()->totalLoading(), 1);
    ASSERT_TRUE(runUntilEnded({"a"}));
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "a finish"}));
    EXPECT_FALSE(recorders["a"]->loadingWhenTold);
    EXPECT_EQ(dataOf(r.get()), "<feed/>");
    // The fake clock has not moved, so the network answer is stamped with the current wall time.
    EXPECT_EQ(r->timestamp(), platform::Clock::wallTime());
    EXPECT_FALSE(r->respondedFromCache());
    EXPECT_EQ(queue()->totalLoading(), 0);
    EXPECT_TRUE(queue()->loaders().empty());
    EXPECT_EQ(server.requests().at(0).header("User-Agent"), "ParkDash/1.0");
    EXPECT_EQ(platform::readFile(TTURLCache::sharedCache()->cachePathForURL(server.url("/feed.xml"))),
              bytes("<feed/>"));

    // Sent again, the fresh disk copy answers at once, with its file's time.
    clock.setWallTime(clock.wallTime() + 60);
    log.clear();
    Ref<TTURLRequest> again = request(server.url("/feed.xml"), "b");
    // This time the fresh disk copy answers inside send, which then returns true and logs only the
    // finish.
    EXPECT_TRUE(again->send());
    EXPECT_EQ(log, std::vector<std::string>{"b finish"});
    EXPECT_TRUE(again->respondedFromCache());
    // The timestamp comes from the cached file, written 60 fake seconds earlier, not from the time
    // of this send.
    EXPECT_EQ(again->timestamp(), platform::Clock::wallTime() - 60);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(TTURLRequestQueueTest, FailuresReachTheDelegatesWithTheirCodes) {
    LoopbackServer server;
    server.answer("GET", "/missing", LoopbackAnswer::text("no", 404));
    // An empty URL fails inside send, so its start and failure come before any other entry.
    Ref<TTURLRequest> empty = request("", "empty");
    EXPECT_FALSE(empty->send());
    Ref<TTURLRequest> missing = request(server.url("/missing"), "missing");
    missing->send();
    Ref<TTURLRequest> bundleFile = request("bundle://absent.xml", "bundle");
    // Local URLs fail synchronously with a true return; a path climbing out of documents fails
    // like a missing file.
    EXPECT_TRUE(bundleFile->send());
    Ref<TTURLRequest> escape = request("documents://../secret", "escape");
    EXPECT_TRUE(escape->send());
    // Only the network request needs the loop, so its 404 is logged after all the synchronous
    // failures.
    ASSERT_TRUE(runUntilEnded({"missing"}));
    EXPECT_EQ(log, (std::vector<std::string>{"empty start", "empty fail -1000", "missing start",
                                             "bundle fail 260", "escape fail 260", "missing fail 404"}));
    EXPECT_EQ(recorders["empty"]->error->domain(), platform::kURLErrorDomain);
    EXPECT_EQ(recorders["missing"]->error->domain(), platform::kURLErrorDomain);
    EXPECT_EQ(recorders["bundle"]->error->domain(), platform::kCocoaErrorDomain);
    EXPECT_FALSE(missing->isLoading());
}

TEST_F(TTURLRequestQueueTest, LocalURLsAreReadFromTheBundleAndDocuments) {
    sandbox.addBundleFile("data/list.xml", "<list/>");
    platform::createDirectory(platform::Sandbox::documents());
    platform::writeFileAtomically(platform::Sandbox::documents() + "/saved.txt", std::string_view("saved"));
    Ref<TTURLRequest> fromBundle = request("bundle://data/list.xml", "b");
    Ref<TTURLRequest> fromDocuments = request("documents://saved.txt", "d");
    // Both local reads complete inside send, so the data can be checked at once.
    EXPECT_TRUE(fromBundle->send());
    EXPECT_TRUE(fromDocuments->send());
    EXPECT_EQ(dataOf(fromBundle.get()), "<list/>");
    EXPECT_EQ(dataOf(fromDocuments.get()), "saved");
    // A bundle read counts as answered from the cache.
    EXPECT_TRUE(fromBundle->respondedFromCache());
}

TEST_F(TTURLRequestQueueTest, GetsOfOneKeyShareAConnectionAndBodiesGetTheirOwn) {
    LoopbackServer server;
    server.answer("GET", "/feed", LoopbackAnswer::text("shared").held());
    server.answer("POST", "/feed", LoopbackAnswer::text("posted").held());
    std::string url = server.url("/feed");
    Ref<TTURLRequest> first = request(url, "get1");
    Ref<TTURLRequest> second = request(url, "get2");
    first->send();
    second->send();
    // Only one request reaches the server for two GETs of the same key: the second joined the
    // first's loader.
    ASSERT_TRUE(server.waitForRequests(1));
    // A POST of the same key has a loader of its own and leaves the GET loader in place.
    Ref<TTURLRequest> post = request(url, "post");
    post->setHttpMethod("POST");
    // The cache key ignores the method, yet the POST below still gets a loader of its own.
    EXPECT_EQ(post->cacheKey(), first->cacheKey());
    post->send();
    ASSERT_TRUE(server.waitForRequests(2));
    Ref<TTURLRequest> third = request(url, "get3");
    third->send();
    // get3 joins the existing GET loader, so four requests run on two loaders and totalLoading
    // reports 2.
    EXPECT_EQ(queue()->loaders().size(), 2u);
    EXPECT_EQ(queue()->totalLoading(), 2);

    server.release();
    ASSERT_TRUE(runUntilEnded({"get1", "get2", "get3", "post"}));
    // One server request for the three GETs and one for the POST.
    EXPECT_EQ(server.requests().size(), 2u);
    std::vector<std::string> gets;
    for (const auto& line : log)
        if (line.rfind("get", 0) == 0 && line.find("finish") != std::string::npos) gets.push_back(line);
    EXPECT_EQ(gets, (std::vector<std::string>{"get1 finish", "get2 finish", "get3 finish"}));
    EXPECT_EQ(dataOf(third.get()), "shared");
    EXPECT_EQ(dataOf(post.get()), "posted");
    EXPECT_EQ(queue()->totalLoading(), 0);
    EXPECT_TRUE(queue()->loaders().empty());
}

TEST_F(TTURLRequestQueueTest, AGetSentWhileAPostOfItsKeyLoadsGetsItsOwnConnection) {
    LoopbackServer server;
    server.answer("POST", "/feed", LoopbackAnswer::text("posted").held());
    server.answer("GET", "/feed", LoopbackAnswer::text("got"));
    Ref<TTURLRequest> post = request(server.url("/feed"), "post");
    // The method is given in lower case; the check at the end shows it was sent as POST.
    post->setHttpMethod("post");
    post->send();
    ASSERT_TRUE(server.waitForRequests(1));
    Ref<TTURLRequest> get = request(server.url("/feed"), "get");
    get->send();
    // The GET finishes while the POST is still held, so it cannot have waited behind the POST's
    // loader.
    ASSERT_TRUE(runUntilEnded({"get"}));
    EXPECT_EQ(dataOf(get.get()), "got");
    // Cancelling the POST finds its own loader.
    post->cancel();
    // Cancel is delivered at once, with no run of the loop.
    EXPECT_EQ(log.back(), "post cancel");
    EXPECT_TRUE(queue()->loaders().empty());
    EXPECT_EQ(queue()->totalLoading(), 0);
    server.release();
    // The lower-case method went out as POST, with its multipart type.
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(server.requests().at(0).method, "POST");
    EXPECT_NE(server.requests().at(0).header("Content-Type").find("multipart/form-data; boundary="),
              std::string::npos);
}

TEST_F(TTURLRequestQueueTest, FormFieldsImagesAndFilesArriveAsSent) {
    LoopbackServer server;
    server.answer("POST", "/upload", LoopbackAnswer::text("ok"));
    Ref<platform::Image> image =
        platform::Image::imageWithData(fixtures::makePNG(8, 8, fixtures::solid({200, 10, 10})));
    Ref<TTURLRequest> r = request(server.url("/upload"), "up");
    r->setHttpMethod("POST");
    // A UTF-8 text field, which must arrive as the same bytes.
    r->parameters().setObject("caf\xC3\xA9 au lait", "drink");
    r->parameters().setObject(image, "photo");
    // 300000 bytes of i*7 truncated to a char, zero bytes included, so a body cut at a zero or
    // reordered would fail to match.
    std::string file(300000, '\0');
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<char>(i * 7);
    r->addFile(Bytes(file.begin(), file.end()), "application/octet-stream", "blob.bin");
    r->send();
    ASSERT_TRUE(runUntilEnded({"up"}));
    EXPECT_EQ(log.back(), "up finish");

    // Every part arrived byte for byte: the text, the image as JPEG at 0.75, the file.
    auto seen = server.requests().at(0);
    // The server saw the method and the Content-Type the request reports for itself.
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.header("Content-Type"), *r->contentType());
    std::optional<Bytes> sent = r->httpBody();
    ASSERT_TRUE(sent);
    // The whole received body equals the request's own built body.
    EXPECT_TRUE(seen.body == std::string(sent->begin(), sent->end()));
    std::vector<uint8_t> jpeg = image->jpegRepresentation(0.75f);
    for (const std::string& part :
         {std::string("caf\xC3\xA9 au lait"), std::string(jpeg.begin(), jpeg.end()), file})
        EXPECT_NE(seen.body.find(part), std::string::npos);

    // The upload was reported up to its last byte.
    const auto& uploads = recorders["up"]->uploads;
    // In the last progress report the bytes sent equal both the body size and the expected total.
    ASSERT_FALSE(uploads.empty());
    EXPECT_EQ(uploads.back().first, static_cast<long long>(r->httpBody()->size()));
    EXPECT_EQ(uploads.back().second, uploads.back().first);
}

TEST_F(TTURLRequestQueueTest, ALoaderOfSeveralRequestsConnectsAsItsFirst) {
    LoopbackServer server;
    server.answer("GET", "/feed", LoopbackAnswer::text("feed"));
    platform::CookieStorage::sharedCookieStorage()->setCookie(
        platform::Cookie::make("session", "42", "127.0.0.1").get());
    // Held back, the loader gathers both requests before it connects.
    queue()->setSuspended(true);
    // kCacheNoStore keeps the disk cache out of the way, so both requests need the network.
    Ref<TTURLRequest> first = request(server.url("/feed"), "first", kCacheNoStore);
    first->setHttpMethod("GET");
    // Only the first request sets this header value and turns cookies off; the second sets "two"
    // and leaves cookie handling as is.
    first->setValue("one", "X-Caller");
    first->setShouldHandleCookies(false);
    Ref<TTURLRequest> second = request(server.url("/feed"), "second", kCacheNoStore);
    second->setValue("two", "X-Caller");
    first->send();
    second->send();
    ASSERT_EQ(queue()->loaders().size(), 1u);
    // While suspended the second request joins the first's loader instead of opening its own.
    EXPECT_EQ(queue()->loaders()[0]->requests().size(), 2u);
    queue()->setSuspended(false);
    ASSERT_TRUE(runUntilEnded({"first", "second"}));
    ASSERT_EQ(server.requests().size(), 1u);
    auto seen = server.requests().at(0);
    EXPECT_EQ(seen.method, "GET");
    // The single connection uses the first request's method, headers and cookie setting, so the
    // stored cookie is not sent.
    EXPECT_EQ(seen.header("X-Caller"), "one");
    EXPECT_EQ(seen.header("Cookie"), "");
    EXPECT_EQ(dataOf(first.get()), "feed");
    EXPECT_EQ(dataOf(second.get()), "feed");
}

TEST_F(TTURLRequestQueueTest, AFormFieldTheCharsetCannotHoldFailsUnsent) {
    LoopbackServer server;
    Ref<TTURLRequest> r = request(server.url("/upload"), "up");
    r->setHttpMethod("POST");
    // ASCII cannot hold the field below, so building the multipart body fails.
    r->setCharsetForMultipart(platform::kASCIIStringEncoding);
    r->parameters().setObject("\xE2\x82\xAC", "price");
    // The failure is reported inside send: a start, then failure 517, with nothing queued and
    // nothing sent.
    EXPECT_FALSE(r->send());
    EXPECT_EQ(log, (std::vector<std::string>{"up start", "up fail 517"}));
    EXPECT_FALSE(r->isLoading());
    EXPECT_TRUE(queue()->loaders().empty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(TTURLRequestQueueTest, ASixthLoaderWaitsForACompletion) {
    LoopbackServer server;
    for (int i = 0; i < 6; ++i)
        server.answer("GET", "/r" + std::to_string(i), LoopbackAnswer::text("ok").held());
    std::vector<Ref<TTURLRequest>> requests;
    for (int i = 0; i < 6; ++i) {
        requests.push_back(request(server.url("/r" + std::to_string(i)), "r" + std::to_string(i)));
        requests.back()->send();
    }
    // The sixth request counts as loading even though it has no connection yet.
    EXPECT_TRUE(requests[5]->isLoading());
    ASSERT_TRUE(server.waitForRequests(5));
    EXPECT_EQ(queue()->totalLoading(), 5);
    // Five connections are open and the sixth loader waits in the queue's waiting list.
    EXPECT_EQ(queue()->loaderQueue().size(), 1u);
    EXPECT_EQ(server.requests().size(), 5u);
    server.release();
    ASSERT_TRUE(runUntilEnded({"r0", "r1", "r2", "r3", "r4", "r5"}));
    // The sixth went out only after the release. Neither the order of the finishes nor the server's count
    // of open connections is checked: both race with the server's threads closing the first five.
    ASSERT_EQ(server.requests().size(), 6u);
    // The sixth server request, by arrival, is r5's.
    EXPECT_EQ(server.requests()[5].path, "/r5");
}

TEST_F(TTURLRequestQueueTest, CancellingALoadersOnlyRequestStartsAWaiter) {
    LoopbackServer server;
    for (int i = 0; i < 6; ++i)
        server.answer("GET", "/r" + std::to_string(i), LoopbackAnswer::text("ok").held());
    std::vector<Ref<TTURLRequest>> requests;
    for (int i = 0; i < 6; ++i) {
        requests.push_back(request(server.url("/r" + std::to_string(i)), "r" + std::to_string(i)));
        requests.back()->send();
    }
    // A second request of r1's key: cancelling it leaves r1's connection running.
    Ref<TTURLRequest> twin = request(server.url("/r1"), "twin");
    twin->send();
    ASSERT_TRUE(server.waitForRequests(5));
    // Five open connections: r5 waits and the twin shares r1's.
    EXPECT_EQ(TTNetworkRequestCount(), 5);
    twin->cancel();
    // Cancelling the twin leaves r1's loader and connection running.
    EXPECT_EQ(queue()->totalLoading(), 5);
    // r0 is its loader's only request, so its connection closes and the waiting r5 starts without
    // another run of the loop.
    requests[0]->cancel();
    EXPECT_EQ(log, (std::vector<std::string>{"r0 start", "r1 start", "r2 start", "r3 start", "r4 start",
                                             "r5 start", "twin start", "twin cancel", "r0 cancel"}));
    EXPECT_FALSE(requests[0]->isLoading());
    EXPECT_TRUE(queue()->loaderQueue().empty());
    ASSERT_TRUE(server.waitForRequests(6));
    // Still five: r0's connection closed and r5's opened.
    EXPECT_EQ(TTNetworkRequestCount(), 5);
    server.release();
    ASSERT_TRUE(runUntilEnded({"r1", "r2", "r3", "r4", "r5"}));
    EXPECT_EQ(TTNetworkRequestCount(), 0);
    EXPECT_EQ(queue()->totalLoading(), 0);
}

TEST_F(TTURLRequestQueueTest, WaitersAnsweredFromTheCacheCountNothingAndTheTimerTakesTheRest) {
    // Disk and ETag: nothing is answered when sent, but a waiter is answered from its fresh copy.
    for (int i = 0; i < 7; ++i)
        storeCopy("http://h.invalid/c" + std::to_string(i), "copy" + std::to_string(i));
    // Suspended, every send leaves a loader in the waiting list.
    queue()->setSuspended(true);
    std::vector<Ref<TTURLRequest>> requests;
    for (int i = 0; i < 7; ++i) {
        requests.push_back(request("http://h.invalid/c" + std::to_string(i), "c" + std::to_string(i),
                                   kCacheDisk | kCacheEtag));
        // With kCacheEtag a fresh copy does not answer at send.
        EXPECT_FALSE(requests.back()->send());
    }
    EXPECT_EQ(queue()->loaderQueue().size(), 7u);
    queue()->setSuspended(false);
    // Five per pass; the rest wait for the 0.3 s timer.
    EXPECT_EQ(queue()->loaderQueue().size(), 2u);
    // Unsuspending runs one pass over five waiters; each is answered from its disk copy, so none
    // opens a connection.
    EXPECT_EQ(queue()->totalLoading(), 0);
    EXPECT_EQ(dataOf(requests[4].get()), "copy4");
    EXPECT_TRUE(requests[4]->respondedFromCache());
    // At 0.2 s the timer has not fired, so two still wait; at 0.4 s total it has fired and drained
    // the rest.
    advanceAndRun(0.2);
    EXPECT_EQ(queue()->loaderQueue().size(), 2u);
    advanceAndRun(0.2);
    EXPECT_TRUE(queue()->loaderQueue().empty());
    EXPECT_EQ(dataOf(requests[6].get()), "copy6");
    EXPECT_EQ(queue()->totalLoading(), 0);
    EXPECT_EQ(TTNetworkRequestCount(), 0);
}

TEST_F(TTURLRequestQueueTest, SuspensionHoldsWaitersAndDiskReads) {
    LoopbackServer server;
    server.answer("GET", "/new", LoopbackAnswer::text("net"));
    storeCopy(server.url("/cached"), "disk");
    queue()->setSuspended(true);
    Ref<TTURLRequest> cached = request(server.url("/cached"), "cached");
    Ref<TTURLRequest> fresh = request(server.url("/new"), "new");
    // Even with a fresh copy and the default policy, send answers nothing while the queue is
    // suspended; compare the test above where it answered at once.
    EXPECT_FALSE(cached->send());
    EXPECT_FALSE(fresh->send());
    EXPECT_EQ(queue()->loaderQueue().size(), 2u);
    // Five fake seconds pass with no start beyond the two logged and no server request.
    for (int i = 0; i < 5; ++i)
        advanceAndRun(1);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(log, (std::vector<std::string>{"cached start", "new start"}));
    queue()->setSuspended(false);
    // The waiter with a copy is answered from disk when its turn comes.
    EXPECT_EQ(dataOf(cached.get()), "disk");
    // The waiter without a copy goes to the network once the queue resumes.
    ASSERT_TRUE(runUntilEnded({"new"}));
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests().at(0).path, "/new");
}

TEST_F(TTURLRequestQueueTest, EtagRevalidation) {
    LoopbackServer server;
    std::string url = server.url("/feed");
    TTURLCache* cache = TTURLCache::sharedCache();
    // The cache key is the MD5 hash of the URL, so the ETag is stored where the request will look
    // for it.
    std::string key = md5Hash(url);
    const int policy = kCacheDisk | kCacheEtag;
    // The server answers only 304 with an empty body, so any data must come from the disk copy.
    server.answer("GET", "/feed", LoopbackAnswer::text("", 304));

    struct Case {
        bool etag, copy;
        double age;
        std::string ifNoneMatch;
    };
    // Cases: an ETag and a fresh copy send If-None-Match; no ETag, no copy, or a copy aged 604801
    // s (one past 7 × 86400) send none.
    for (const Case& c : std::vector<Case>{{true, true, 0, "\"v1\""},
                                           {false, true, 0, ""},
                                           {true, false, 0, ""},
                                           {true, true, 604801, ""}}) {
        SCOPED_TRACE(::testing::Message() << c.etag << c.copy << c.age);
        cache->removeAll(true);
        if (c.copy) storeCopy(url, "copy", c.age);
        if (c.etag) cache->storeEtag("\"v1\"", key);
        Ref<TTURLRequest> r = request(url, "r", policy);
        // Builds the outgoing request directly so its headers can be checked without sending.
        EXPECT_EQ(queue()->createNSURLRequest(r.get(), nullptr)->valueForHTTPHeaderField("If-None-Match"),
                  c.ifNoneMatch);
    }

    // A fresh copy with its ETag answers nothing at send: the copy is revalidated on the wire.
    cache->removeAll(true);
    // A fresh copy with its ETag, so the request must still go to the server as a revalidation.
    storeCopy(url, "fresh copy");
    cache->storeEtag("\"v1\"", key);
    Ref<TTURLRequest> fresh = request(url, "fresh", policy);
    EXPECT_FALSE(fresh->send());
    EXPECT_EQ(log, std::vector<std::string>{"fresh start"});
    ASSERT_TRUE(runUntilEnded({"fresh"}));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests().back().header("If-None-Match"), "\"v1\"");
    EXPECT_EQ(log.back(), "fresh finish");
    EXPECT_EQ(dataOf(fresh.get()), "fresh copy");
    // The 304 is answered from the copy and reported as answered from the cache.
    EXPECT_TRUE(fresh->respondedFromCache());

    // A 304 is served from the disk copy, whatever its age.
    cache->removeAll(true);
    // 10 × 604800 s old, far past the age that suppressed the header in the table above.
    storeCopy(url, "copy", 10 * 604800);
    cache->storeEtag("\"v1\"", key);
    Ref<TTURLRequest> r = request(url, "r", policy);
    EXPECT_FALSE(r->send());
    ASSERT_TRUE(runUntilEnded({"r"}));
    EXPECT_EQ(log.back(), "r finish");
    EXPECT_EQ(dataOf(r.get()), "copy");
    EXPECT_TRUE(r->respondedFromCache());

    // The copy gone: 260, not a request left loading.
    platform::removeItem(cache->cachePathForKey(key));
    // The copy's file is deleted while its ETag stays.
    Ref<TTURLRequest> gone = request(url, "gone", policy);
    // The header is set by hand, so the server still answers 304 though no copy exists to serve.
    gone->setValue("\"v1\"", "If-None-Match");
    gone->send();
    ASSERT_TRUE(runUntilEnded({"gone"}));
    EXPECT_EQ(log.back(), "gone fail 260");
    EXPECT_FALSE(gone->isLoading());
    EXPECT_EQ(queue()->totalLoading(), 0);
}

TEST_F(TTURLRequestQueueTest, EtagsAreStoredFromTheirQuotedPart) {
    LoopbackServer server;
    struct Case {
        std::string header, value;
        int policy;
        std::optional<std::string> stored;
        bool data;
    };
    const std::vector<Case> cases = {
        {"ETag", "\"abc\"", kCacheDisk | kCacheEtag, "\"abc\"", true},
        {"etag", "W/\"abc\" trailing", kCacheDisk | kCacheEtag, "\"abc\"", true},
        {"ETag", "abc", kCacheDisk | kCacheEtag, std::nullopt, true},
        {"ETag", "\"abc", kCacheDisk | kCacheEtag, std::nullopt, true},
        {"ETag", "\"a\tb\"", kCacheDisk | kCacheEtag, std::nullopt, true},
        {"ETag", "\"abc\"", kCacheDefault, std::nullopt, true},
        {"ETag", "\"abc\"", kCacheDisk | kCacheEtag | kCacheNoStore, std::nullopt, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header + ": " + c.value + " policy " + std::to_string(c.policy));
        // Each case gets its own path, which is also its recorder's name, so no case sees an
        // earlier case's cache entry.
        std::string path = "/e" + std::to_string(n++);
        LoopbackAnswer answer = LoopbackAnswer::text("body");
        answer.headers = {{c.header, c.value}};
        server.answer("GET", path, answer);
        // Expected: the quoted part is kept, even after a weak prefix and before trailing text;
        // unquoted, unterminated or tab-holding values store nothing; kCacheDefault stores data
        // but no ETag; kCacheNoStore stores neither.
        Ref<TTURLRequest> r = request(server.url(path), path, c.policy);
        r->send();
        ASSERT_TRUE(runUntilEnded({path}));
        EXPECT_EQ(log.back(), path + " finish");
        TTURLCache* cache = TTURLCache::sharedCache();
        EXPECT_EQ(cache->etagForKey(r->cacheKey()), c.stored);
        // kNoExpiry asks whether any copy exists, whatever its age.
        EXPECT_EQ(cache->hasDataForKey(r->cacheKey(), TTURLCache::kNoExpiry), c.data);
    }
}

TEST_F(TTURLRequestQueueTest, AContentLengthOverTheLimitCancels) {
    LoopbackServer server;
    // The default limit lets an announced length of 150000 bytes through and cancels one of
    // 150001.
    server.answer("GET", "/big", LoopbackAnswer::text("").announcing(150001));
    server.answer("GET", "/edge", LoopbackAnswer::text("").announcing(150000));
    Ref<TTURLRequest> big = request(server.url("/big"), "big");
    Ref<TTURLRequest> edge = request(server.url("/edge"), "edge");
    big->send();
    edge->send();
    ASSERT_TRUE(runUntilEnded({"big", "edge"}));
    // The oversized load ends with a cancel, not a failure.
    EXPECT_NE(std::find(log.begin(), log.end(), "big cancel"), log.end());
    EXPECT_EQ(dataOf(edge.get()).size(), 150000u);

    // With no limit anything goes.
    queue()->setMaxContentLength(0);
    // A limit of 0 lifts the cap, so the same 150001-byte answer now loads in full.
    Ref<TTURLRequest> again = request(server.url("/big"), "again");
    again->send();
    ASSERT_TRUE(runUntilEnded({"again"}));
    EXPECT_EQ(dataOf(again.get()).size(), 150001u);
    // Both the cancelled connection and the finished ones were released from the count.
    EXPECT_EQ(TTNetworkRequestCount(), 0);
}

TEST_F(TTURLRequestQueueTest, ALengthThatIsNoNumberIsAbsent) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"150001", true}, {"150000", false}, {"-1", false},
        {"12abc", false}, {"", false},       {"99999999999999999999", false}};
    // Only 150001 cancels; negative, partly numeric, missing or overflowing lengths count as no
    // length at all.
    for (const auto& [length, cancels] : cases) {
        SCOPED_TRACE(length);
        Ref<TTURLRequest> r = request("http://h.invalid/x", "r");
        // A loader built by hand and never connected, so the response handler runs without any
        // network or connection object.
        Ref<TTRequestLoader> loader = platform::make<TTRequestLoader>();
        loader->initForRequest(r.get(), queue());
        platform::HTTPHeaders headers;
        if (!length.empty()) headers.emplace_back("Content-Length", length);
        loader->connectionDidReceiveResponse(
            nullptr, platform::URLResponse::make("http://h.invalid/x", 200, headers).get());
        // A cancel for length empties the loader's request list, so an empty list means it
        // cancelled.
        EXPECT_EQ(loader->requests().empty(), cancels);
    }
    // Without a limit a huge announced length is taken, and reserves no more than a little up front.
    queue()->setMaxContentLength(0);
    // 1 << 50 bytes is announced; the loader must accept it without cancelling.
    Ref<TTURLRequest> r = request("http://h.invalid/huge", "huge");
    Ref<TTRequestLoader> loader = platform::make<TTRequestLoader>();
    loader->initForRequest(r.get(), queue());
    loader->connectionDidReceiveResponse(
        nullptr, platform::URLResponse::make("http://h.invalid/huge", 200,
                                             {{"Content-Length", std::to_string(1LL << 50)}})
                     .get());
    EXPECT_FALSE(loader->requests().empty());
}

TEST_F(TTURLRequestQueueTest, AFailedLoadIsAnsweredFromAPlainBundleFile) {
    LoopbackServer server;
    sandbox.addBundleFile("feed.xml", "<bundled/>");
    sandbox.addBundleFile("secret", "bundle secret");
    // A file named "secret" outside the bundle, which no URL below may reach.
    platform::writeFileAtomically(sandbox.bundle() + "/../secret", std::string_view("outside"));
    sandbox.addBundleFile("folder/inner", "x");
    sandbox.addBundleFile(".hidden", "x");
    platform::LogCapture logs;
    // The server has no route, so the 404 falls back to the bundle file named by the URL's last
    // path part, feed.xml.
    Ref<TTURLRequest> feed = request(server.url("/dir/feed.xml"), "feed");
    feed->send();
    ASSERT_TRUE(runUntilEnded({"feed"}));
    EXPECT_EQ(log.back(), "feed finish");
    EXPECT_EQ(dataOf(feed.get()), "<bundled/>");
    EXPECT_TRUE(logs.contains("Using bundled feed.xml for " + server.url("/dir/feed.xml")));
    // The fallback data is stored in the cache under the network URL.
    EXPECT_TRUE(TTURLCache::sharedCache()->hasDataForURL(server.url("/dir/feed.xml")));

    // Encoded traversals, a directory and a dot-file give no fallback, so each keeps its 404.
    for (const std::string path : {"/..%2Fsecret", "/a/%2E%2E%2Fsecret", "/folder", "/.hidden"}) {
        SCOPED_TRACE(path);
        Ref<TTURLRequest> r = request(server.url(path), path);
        r->send();
        ASSERT_TRUE(runUntilEnded({path}));
        EXPECT_EQ(log.back(), path + " fail 404");
    }
}

TEST_F(TTURLRequestQueueTest, AChallengeIsAnsweredByADelegateOrTakenAsTheAnswer) {
    LoopbackServer server;
    // The guarded answer is given only to a request carrying this exact Authorization value.
    server.answer("GET", "/private", LoopbackAnswer::text("secret").guarded("Basic dXNlcjpwdw=="));
    Ref<Answerer> answerer = platform::make<Answerer>(&log, "answered");
    recorders["answered"] = answerer;
    // Built by hand because request() would attach a plain Recorder, which cannot answer
    // challenges.
    Ref<TTURLRequest> answered = TTURLRequest::requestWithURL(server.url("/private"), answerer.get());
    answered->setResponse(platform::make<TTURLDataResponse>().get());
    answered->setCachePolicy(kCacheNoStore);
    answered->send();
    // Waits on the answerer itself, since its ending count is what runUntilEnded would read.
    ASSERT_TRUE(loop.runUntil([&] { return answerer->ended >= 1; }, 30));
    EXPECT_EQ(log, (std::vector<std::string>{"answered start", "answered challenge", "answered finish"}));
    EXPECT_EQ(dataOf(answered.get()), "secret");

    log.clear();
    Ref<TTURLRequest> plain = request(server.url("/private"), "plain", kCacheNoStore);
    plain->send();
    ASSERT_TRUE(runUntilEnded({"plain"}));
    // A delegate without the challenge interface gets the server's 401 as the failure.
    EXPECT_EQ(log, (std::vector<std::string>{"plain start", "plain fail 401"}));
}

TEST_F(TTURLRequestQueueTest, CookiesGoOnlyWithTheFlag) {
    LoopbackServer server;
    server.answer("GET", "/c", LoopbackAnswer::text("ok"));
    platform::CookieStorage::sharedCookieStorage()->setCookie(
        platform::Cookie::make("session", "42", "127.0.0.1").get());
    for (bool handle : {true, false}) {
        SCOPED_TRACE(handle);
        std::string name = handle ? "with" : "without";
        // A different query per case gives each its own URL and recorder.
        Ref<TTURLRequest> r = request(server.url("/c?" + name), name, kCacheNoStore);
        r->setShouldHandleCookies(handle);
        r->send();
        ASSERT_TRUE(runUntilEnded({name}));
        EXPECT_EQ(server.requests().back().header("Cookie"), handle ? "session=42" : "");
    }
}

TEST_F(TTURLRequestQueueTest, HostNotFoundIsTriedThreeTimes) {
    LoopbackServer server;
    server.answer("GET", "/x", LoopbackAnswer::text("found"));
    // A host name with no mapping, which cannot be resolved.
    std::string host = "feed.invalid:" + std::to_string(server.port());
    // Never mapped: each try fails on its own pass of the loop; the third is reported.
    Ref<TTURLRequest> lost = request("http://" + host + "/x", "lost");
    lost->send();
    // Each failed try is retried on the next pass of the loop; after two passes nothing has been
    // reported.
    loop.runOnce();
    loop.runOnce();
    EXPECT_EQ(log, std::vector<std::string>{"lost start"});
    loop.runOnce();
    // The third failure is reported and the connection count is back to zero.
    EXPECT_EQ(log, (std::vector<std::string>{"lost start", "lost fail -1003"}));
    EXPECT_EQ(TTNetworkRequestCount(), 0);

    // Mapped after the first failure: the retry reaches the server.
    log.clear();
    Ref<TTURLRequest> found = request("http://" + host + "/x", "found");
    found->send();
    loop.runOnce();
    // The mapping is added after the first failed try, so the retry reaches the server.
    platform::HostMap::set(host, server.port());
    ASSERT_TRUE(runUntilEnded({"found"}));
    EXPECT_EQ(log, (std::vector<std::string>{"found start", "found finish"}));
    EXPECT_EQ(dataOf(found.get()), "found");
}

TEST_F(TTURLRequestQueueTest, TheActivityFlagFollowsTheOpenConnections) {
    LoopbackServer server;
    server.answer("GET", "/slow", LoopbackAnswer::text("ok").held());
    platform::Application* app = platform::Application::sharedApplication();
    Ref<TTURLRequest> r = request(server.url("/slow"), "r");
    r->send();
    // The indicator turns on as soon as a connection opens, inside send.
    EXPECT_TRUE(app->isNetworkActivityIndicatorVisible());
    server.release();
    ASSERT_TRUE(runUntilEnded({"r"}));
    EXPECT_FALSE(app->isNetworkActivityIndicatorVisible());
    // Once too often stays at 0.
    TTNetworkRequestStopped();
    // An extra stop leaves the count at 0 instead of going negative, so one start turns the
    // indicator on again.
    EXPECT_EQ(TTNetworkRequestCount(), 0);
    TTNetworkRequestStarted();
    EXPECT_TRUE(app->isNetworkActivityIndicatorVisible());
    TTNetworkRequestStopped();
    EXPECT_FALSE(app->isNetworkActivityIndicatorVisible());
}

TEST_F(TTURLRequestQueueTest, ADelegateDestroyedMidLoadIsNotCalled) {
    LoopbackServer server;
    server.answer("GET", "/slow", LoopbackAnswer::text("ok").held());
    Ref<TTURLRequest> r = request(server.url("/slow"), "gone");
    Ref<Recorder> stays = platform::make<Recorder>(&log, "stays");
    // A second delegate on the same request, kept alive by this test.
    r->delegates().emplace_back(stays.get());
    r->send();
    // Erasing the map entry destroys the "gone" recorder while its request is still held by the
    // server.
    recorders.erase("gone");
    server.release();
    ASSERT_TRUE(loop.runUntil([&] { return stays->ended >= 1; }, 30));
    // After the release only the surviving delegate hears the finish.
    EXPECT_EQ(log, (std::vector<std::string>{"gone start", "stays start", "stays finish"}));
}

TEST_F(TTURLRequestQueueTest, CancellingByDelegateReachesUserInfoReferencesToo) {
    LoopbackServer server;
    server.answer("GET", "/a", LoopbackAnswer::text("ok").held());
    server.answer("GET", "/b", LoopbackAnswer::text("ok").held());
    server.answer("GET", "/c", LoopbackAnswer::text("ok").held());
    Ref<TTURLRequest> a = request(server.url("/a"), "a");
    Ref<TTURLRequest> b = request(server.url("/b"), "b");
    Ref<TTURLRequest> c = request(server.url("/c"), "c");
    Ref<platform::Object> owner = platform::make<platform::Object>();
    // b's user info holds a weak reference to `owner`; cancelling by `owner` reaches b through it.
    b->setUserInfo(TTUserInfo::weakRef(owner.get()).get());
    a->send();
    b->send();
    c->send();
    queue()->cancelRequestsWithDelegate(recorders["a"].get());
    queue()->cancelRequestsWithDelegate(owner.get());
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "b start", "c start", "a cancel", "b cancel"}));
    // Only c is still loading after both cancels.
    EXPECT_EQ(queue()->totalLoading(), 1);
    queue()->cancelAllRequests();
    EXPECT_EQ(log.back(), "c cancel");
    EXPECT_TRUE(queue()->loaders().empty());
    EXPECT_EQ(TTNetworkRequestCount(), 0);
    server.release();
}

TEST_F(TTURLRequestQueueTest, ASynchronousLoadStaysApartFromTheQueue) {
    LoopbackServer server;
    server.answer("GET", "/feed", LoopbackAnswer::text("feed"));
    server.answer("GET", "/held", LoopbackAnswer::text("held").held());
    Ref<TTURLRequest> async = request(server.url("/held"), "async");
    async->send();
    ASSERT_TRUE(server.waitForRequests(1));

    Ref<TTURLRequest> sync = request(server.url("/feed"), "sync");
    // A synchronous network load returns false, as send does, and its callbacks arrive before it
    // returns.
    EXPECT_FALSE(sync->sendSynchronously());
    EXPECT_EQ(log, (std::vector<std::string>{"async start", "sync start", "sync finish"}));
    EXPECT_EQ(dataOf(sync.get()), "feed");
    // A synchronous load of the loading key leaves the asynchronous loader and its count alone.
    Ref<TTURLRequest> sameKey = request(server.url("/held"), "same");
    sameKey->setCachePolicy(kCacheNoStore);
    // sendSynchronously blocks this thread, so another thread releases the held answers once the
    // server has seen three requests: async, sync and same.
    std::thread releaser([&] {
        server.waitForRequests(3);
        server.release();
    });
    sameKey->sendSynchronously();
    releaser.join();
    EXPECT_EQ(log.back(), "same finish");
    // The asynchronous loader for this key is untouched: still one loader, counted once.
    EXPECT_EQ(queue()->loaders().size(), 1u);
    EXPECT_EQ(queue()->totalLoading(), 1);
    ASSERT_TRUE(runUntilEnded({"async"}));
    EXPECT_EQ(queue()->totalLoading(), 0);
    EXPECT_EQ(TTNetworkRequestCount(), 0);
    // Answered from the cache now.
    EXPECT_TRUE(request(server.url("/feed"), "cached")->sendSynchronously());
}

TEST_F(TTURLRequestQueueTest, ReplacingTheMainQueueStopsTheOldTimer) {
    // Disk copies answered on resume leave two waiters and a timer.
    for (int i = 0; i < 7; ++i)
        storeCopy("http://h.invalid/c" + std::to_string(i), "copy");
    // Keeps the old queue alive after it stops being the main queue.
    Ref<TTURLRequestQueue> old(queue());
    old->setSuspended(true);
    std::vector<Ref<TTURLRequest>> requests;
    for (int i = 0; i < 7; ++i) {
        requests.push_back(request("http://h.invalid/c" + std::to_string(i), "c" + std::to_string(i),
                                   kCacheDisk | kCacheEtag));
        requests.back()->send();
    }
    // Five waiters are answered from disk on resume; two are left for the old queue's timer.
    old->setSuspended(false);
    ASSERT_EQ(old->loaderQueue().size(), 2u);
    Ref<TTURLRequestQueue> replacement = platform::make<TTURLRequestQueue>();
    // Setting the same replacement twice must leave it in place as the main queue.
    TTURLRequestQueue::setMainQueue(replacement.get());
    TTURLRequestQueue::setMainQueue(replacement.get());
    EXPECT_EQ(TTURLRequestQueue::mainQueue(), replacement.get());
    // One fake second is past the old timer's interval; its two waiters are still there, so that
    // timer no longer fires.
    advanceAndRun(1);
    EXPECT_EQ(old->loaderQueue().size(), 2u);
    // Cancels the old queue's leftover waiters so nothing outlives the test.
    old->cancelAllRequests();
}

} // namespace tt_url_request_queue_test
