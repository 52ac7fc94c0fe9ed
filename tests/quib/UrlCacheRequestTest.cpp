/*
 * Exercises UrlCacheRequest end to end against a loopback HTTP server, a temporary sandbox and the
 * shared connection manager. It checks when a stored cache file answers, when a download replaces
 * it and what the delegate is told. The tests expect level 1 for the stored file, level 2 for a
 * fresh download and level 0 for the bundled fallback, with code 0 on success and code 1 when a
 * download fails and an older state answers instead. Downloaded results arrive on the main thread,
 * so the download tests turn the main run loop until the delegate has been called. Each test
 * creates the connection manager singleton with three connections and destroys both singletons
 * afterwards.
 */
#include "ClassesUIKit/UrlCacheRequest.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ClassesUIKit/UrlCacheManager.h"
#include "ClassesUIKit/UrlCacheStateBundled.h"
#include "ClassesUIKit/UrlCacheStateLocalPhoto.h"
#include "platform/ui/Image.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempSandbox.h"

namespace url_cache_request_test {

using namespace platform;
using fixtures::LoopbackAnswer;
using fixtures::LoopbackServer;

struct Call {
    int code, level;
    UrlCacheState* state;
    std::string content;
    bool onMain;
};

// Copies the content during the callback and notes whether the callback ran on the main thread.
struct Recorder : Object, UrlCacheRequestDelegate {
    void completed(UrlCacheRequest*, int code, UrlCacheState* state, int level) override {
        std::optional<std::string> text = state ? state->GetContentAsString() : std::nullopt;
        calls.push_back({code, level, state, text.value_or("<none>"), Thread::isMainThread()});
    }
    std::vector<Call> calls;
};

// A validator that records the downloaded bytes and then rejects them, so the request has to
// answer with what it already had.
struct Refuser : Recorder, UrlCacheRequestValidator {
    bool validate(UrlCacheRequest*, Bytes& data) override {
        seen = std::string(data.begin(), data.end());
        return false;
    }
    std::string seen;
};

class UrlCacheRequestTest : public ::testing::Test {
protected:
    void SetUp() override { UrlConnectionManager::CreateSingleton(3); }
    void TearDown() override {
        UrlConnectionManager::DestroySingleton();
        UrlCacheManager::DestroySingleton();
    }

    // Cache files default to the UrlCacheStateWebSimple folder, where the short init form used by
    // get writes, as the download tests read back.
    std::string fileOf(const std::string& key, const std::string& folder = "UrlCacheStateWebSimple") {
        return UrlCacheManager::MakeFileName(folder, key);
    }
    // Stores `body` as the cache file of `key`, `age` seconds old (negative: in the future).
    void store(const std::string& key, const std::string& body, double age) {
        const std::string path = fileOf(key);
        createDirectory(UrlCacheManager::MakeFolderPath("UrlCacheStateWebSimple"));
        ASSERT_TRUE(writeFileAtomically(path, std::string_view(body)));
        // Access and modification times are both set to now minus age, in whole seconds, so a test
        // can place the file in the past or the future.
        const double when = Clock::wallTime() - age;
        timespec times[2];
        times[0].tv_sec = times[1].tv_sec = time_t(when);
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    Ref<UrlCacheRequest> get(const std::string& url, double interval, UrlCacheRequestDelegate* delegate,
                             const std::string& bundled = "") {
        Ref<UrlCacheRequest> r = make<UrlCacheRequest>();
        // interval is the freshness window in seconds that the tests compare the file age against,
        // and bundled names a fallback file in the app bundle.
        r->initWithUrlGet(url, std::string("key"), 30, interval, 1, bundled, "", delegate);
        return r;
    }
    // Turns the main run loop until done holds, with a limit of 30; a false result fails the
    // calling ASSERT.
    bool runUntil(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, 30); }
    std::string read(const std::string& path) {
        std::optional<Bytes> b = readFile(path);
        return b ? std::string(b->begin(), b->end()) : "<missing>";
    }

    fixtures::TempSandbox sandbox;
    LoopbackServer server;
    LogCapture logs;
    Ref<Recorder> delegate = make<Recorder>();
};

TEST_F(UrlCacheRequestTest, AFreshEnoughStoredFileAnswersAtOnceWithoutAHit) {
    server.answer("GET", "/c", LoopbackAnswer::text("new"));
    struct Case {
        double age, interval;
        bool downloads;
    };
    // Four cases. A file 10 s old within 3600 s does not download. A file dated 10 s ahead also
    // counts as fresh. With interval 0 even a 10 s old file downloads, and so does a 10 s old file
    // beyond a 5 s window.
    for (Case c : {Case{10, 3600, false}, Case{-10, 3600, false}, Case{10, 0, true}, Case{10, 5, true}}) {
        store("key", "old", c.age);
        Ref<Recorder> d = make<Recorder>();
        Ref<UrlCacheRequest> r = get(server.url("/c"), c.interval, d.get());
        const std::size_t hits = server.requests().size();
        r->SendRequest();
        if (!c.downloads) {
            // A fresh file answers inside SendRequest itself, before any run loop turn, at level 1
            // and without a server hit.
            ASSERT_EQ(d->calls.size(), 1u) << c.age;
            EXPECT_EQ(d->calls[0].code, 0);
            EXPECT_EQ(d->calls[0].level, 1);
            EXPECT_EQ(d->calls[0].content, "old");
            EXPECT_EQ(server.requests().size(), hits);
        } else {
            // A download answers only through the run loop, at level 2, after exactly one more
            // server hit.
            ASSERT_TRUE(runUntil([&] { return !d->calls.empty(); }));
            EXPECT_EQ(d->calls[0].level, 2);
            EXPECT_EQ(server.requests().size(), hits + 1);
        }
    }
}

TEST_F(UrlCacheRequestTest, AStaleFileIsReplacedByTheDownload) {
    server.answer("GET", "/c", LoopbackAnswer::text("new bytes"));
    store("key", "old", 7200);
    Ref<UrlCacheRequest> r = get(server.url("/c"), 3600, delegate.get());
    r->SendRequest();
    ASSERT_TRUE(runUntil([&] { return !delegate->calls.empty(); }));
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_EQ(delegate->calls[0].code, 0);
    EXPECT_EQ(delegate->calls[0].level, 2);
    EXPECT_EQ(delegate->calls[0].content, "new bytes");
    EXPECT_TRUE(delegate->calls[0].onMain);
    EXPECT_EQ(read(fileOf("key")), "new bytes");
    // After a download the level-1 and level-2 states are the same object, and levels −1 and 3
    // return null.
    EXPECT_EQ(r->GetState(1), r->GetState(2));
    EXPECT_EQ(r->GetState(-1), nullptr);
    EXPECT_EQ(r->GetState(3), nullptr);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(UrlCacheRequestTest, ARefusedAnswerLeavesTheStoredFile) {
    server.answer("GET", "/c", LoopbackAnswer::text("rejected"));
    store("key", "old", 7200);
    Ref<Refuser> refuser = make<Refuser>();
    Ref<UrlCacheRequest> r = get(server.url("/c"), 3600, refuser.get());
    r->SendRequest();
    ASSERT_TRUE(runUntil([&] { return !refuser->calls.empty(); }));
    // The validator saw the downloaded bytes; after its refusal the request answers with the
    // stored file at level 1 with code 0, and the file is unchanged.
    EXPECT_EQ(refuser->seen, "rejected");
    EXPECT_EQ(refuser->calls[0].code, 0);
    EXPECT_EQ(refuser->calls[0].level, 1);
    EXPECT_EQ(read(fileOf("key")), "old");
}

TEST_F(UrlCacheRequestTest, FailuresAndErrorStatusesKeepTheOlderState) {
    sandbox.addBundleFile("fallback.xml", "bundled");
    fixtures::ClosedPort closed;
    const std::string closedUrl = "http://127.0.0.1:" + std::to_string(closed.port()) + "/c";
    // Bundle state only, closed port: the bundle state with code 1.
    Ref<UrlCacheRequest> r = get(closedUrl, 3600, delegate.get(), "fallback.xml");
    r->SendRequest();
    ASSERT_TRUE(runUntil([&] { return !delegate->calls.empty(); }));
    EXPECT_EQ(delegate->calls[0].code, 1);
    EXPECT_EQ(delegate->calls[0].level, 0);
    EXPECT_EQ(delegate->calls[0].content, "bundled");

    // Error statuses count as failures: the stale stored file answers with code 1 and is not
    // overwritten by the error page.
    for (int status : {404, 500}) {
        server.answer("GET", "/e", LoopbackAnswer::text("error page", status));
        store("key", "old", 7200);
        Ref<Recorder> d = make<Recorder>();
        Ref<UrlCacheRequest> e = get(server.url("/e"), 3600, d.get());
        e->SendRequest();
        ASSERT_TRUE(runUntil([&] { return !d->calls.empty(); }));
        EXPECT_EQ(d->calls[0].code, 1) << status;
        EXPECT_EQ(d->calls[0].level, 1);
        EXPECT_EQ(d->calls[0].content, "old");
        EXPECT_EQ(read(fileOf("key")), "old");
    }
}

TEST_F(UrlCacheRequestTest, WithoutAUrlOnlyAStoredFileAnswers) {
    sandbox.addBundleFile("fallback.xml", "bundled");
    // With an empty URL and no stored file, nothing answers, not even the bundle, so the delegate
    // is never called.
    Ref<UrlCacheRequest> r = get("", 3600, delegate.get(), "fallback.xml");
    r->SendRequest();
    // Drains the run loop so that a delayed call would show up before the check.
    while (RunLoop::main().runOnce()) {
    }
    EXPECT_TRUE(delegate->calls.empty());

    // However old, a stored file is all a request without a URL has.
    store("key", "old", 7200);
    // A 7200 s old file, beyond the 3600 s window, still answers at once, since there is no URL to
    // download from.
    r = get("", 3600, delegate.get());
    r->SendRequest();
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_EQ(delegate->calls[0].level, 1);
}

TEST_F(UrlCacheRequestTest, AFailedCacheWriteStillDeliversTheBytes) {
    server.answer("GET", "/c", LoopbackAnswer::text("kept in memory"));
    // A plain file where the cache folder should be: no cache file can be written under it.
    ASSERT_TRUE(createDirectory(UrlCacheManager::MakeFolderPath("")));
    ASSERT_TRUE(writeFileAtomically(UrlCacheManager::MakeFolderPath("blocked"), std::string_view("x")));
    Ref<UrlCacheRequest> r = make<UrlCacheRequest>();
    // This form takes a folder name before the key, so the cache file would go under the blocked
    // path.
    r->initWithUrlGet(server.url("/c"), std::string("blocked"), std::string("key"), 30, 3600, 1, "", "",
                      delegate.get());
    r->SendRequest();
    ASSERT_TRUE(runUntil([&] { return !delegate->calls.empty(); }));
    EXPECT_EQ(delegate->calls[0].code, 0);
    EXPECT_EQ(delegate->calls[0].level, 2);
    EXPECT_EQ(delegate->calls[0].content, "kept in memory");
    // Not stored, so the next send downloads again.
    EXPECT_FALSE(r->WillUseCache());
    r->SendRequest();
    ASSERT_TRUE(runUntil([&] { return delegate->calls.size() == 2; }));
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(UrlCacheRequestTest, ADelegateGoneBeforeTheAnswerHearsNothing) {
    server.answer("GET", "/c", LoopbackAnswer::text("late"));
    Ref<Recorder> gone = make<Recorder>();
    // Interval 0 forces a download.
    Ref<UrlCacheRequest> r = get(server.url("/c"), 0, gone.get());
    r->SendRequest();
    // The delegate is dropped before the answer arrives; the test waits for the connection to
    // finish and expects no cache file.
    gone = nullptr;
    ASSERT_TRUE(runUntil([&] { return !UrlConnectionManager::shared()->AreThereActiveRequests(); }));
    EXPECT_EQ(read(fileOf("key")), "<missing>");
}

TEST_F(UrlCacheRequestTest, SendingFromAWorkerThreadAnswersOnTheMainThread) {
    server.answer("POST", "/p", LoopbackAnswer::text("posted"));
    Ref<UrlCacheRequest> r = make<UrlCacheRequest>();
    r->initWithUrlPost(server.url("/p"), std::string("post key"), std::string("a=1"), delegate.get());
    // SendRequest runs on another thread, and that thread is joined before the run loop turns, so
    // the callback can only come through the main loop.
    std::thread worker([&] { r->SendRequest(); });
    worker.join();
    ASSERT_TRUE(runUntil([&] { return !delegate->calls.empty(); }));
    EXPECT_TRUE(delegate->calls[0].onMain);
    EXPECT_EQ(delegate->calls[0].content, "posted");
    ASSERT_EQ(server.requests().size(), 1u);
    // The POST body given at init reaches the server unchanged.
    EXPECT_EQ(server.requests()[0].body, "a=1");
}

TEST_F(UrlCacheRequestTest, CancellingAQueuedRequestCallsNothing) {
    server.answer("GET", "/slow", LoopbackAnswer::text("slow").held());
    std::vector<Ref<UrlCacheRequest>> requests;
    for (int i = 0; i < 4; ++i) {
        Ref<UrlCacheRequest> r = make<UrlCacheRequest>();
        // Four requests with distinct keys against a held answer: three take the manager's three
        // slots and the fourth waits in the queue.
        r->initWithUrlGet(server.url("/slow"), std::string("k") + char('0' + i), delegate.get());
        r->SendRequest();
        requests.push_back(r);
    }
    // Cancels the queued request and one running request; only the other two are answered once the
    // server releases.
    requests[3]->CancelRequest();
    requests[0]->CancelRequest();
    server.release();
    ASSERT_TRUE(runUntil([&] { return delegate->calls.size() == 2; }));
    // Waiting until the manager is idle makes sure no late call comes for the cancelled pair.
    EXPECT_TRUE(runUntil([&] { return !UrlConnectionManager::shared()->AreThereActiveRequests(); }));
    EXPECT_EQ(delegate->calls.size(), 2u);
}

TEST(UrlCacheStateBundledTest, NamesItsContentRoot) {
    fixtures::TempSandbox sandbox;
    Ref<UrlCacheStateBundled> s = make<UrlCacheStateBundled>();
    s->initWithStateFromBundle("", "My Pages/en");
    std::string root = sandbox.bundle() + "/My Pages/en";
    std::string expected;
    for (char c : root)
        expected += c == '/' ? "//" : c == ' ' ? "%20" : std::string(1, c);
    EXPECT_EQ(s->ContentRootUrl, "file:/" + expected + "//");
    // A bundled state has no cached time and no data of its own.
    EXPECT_FALSE(s->CachedTime);
    EXPECT_FALSE(s->GetContentAsData());
}

TEST_F(UrlCacheRequestTest, ALocalPhotoIsStoredWithItsEscapedCaptionAndAnswersFromStorage) {
    std::vector<uint8_t> pixels(4 * 4 * 4, 200);
    // A 4x4 RGBA8 image with 16 bytes per row and every channel set to 200.
    Ref<Image> photo = Image::imageWithPixels(pixels.data(), 4, 4, 16, ImagePixelFormat::RGBA8);
    ASSERT_TRUE(photo);
    ASSERT_TRUE(
        UrlCacheStateLocalPhoto::writePhotoData("snap", std::string("Photos"), "a < b & c", photo.get()));
    const std::string folder = UrlCacheManager::MakeFolderPath("photos");
    // The caption is XML-escaped into a sidecar snap.xml in the lower-cased photos folder.
    EXPECT_EQ(read(folder + "/snap.xml"), "<PhotoData><Caption>a &lt; b &amp; c</Caption></PhotoData>");

    Ref<UrlCacheRequest> r = make<UrlCacheRequest>();
    r->initWithUrlLocalPhoto("snap.jpg", std::string("Photos"), delegate.get());
    // A local photo request has no URL, and its hash key is the file name as given.
    EXPECT_FALSE(r->Url());
    EXPECT_EQ(r->HashKey(), "snap.jpg");
    // Answers synchronously from storage at level 1, with the stored photo bytes as content.
    r->SendRequest();
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_EQ(delegate->calls[0].level, 1);
    EXPECT_EQ(delegate->calls[0].state->CacheStateType, UrlCacheState::kLocalPhoto);
    EXPECT_EQ(delegate->calls[0].content, read(folder + "/snap.jpg"));
    // No thumbnail was written, so none comes back.
    EXPECT_FALSE(static_cast<UrlCacheStateLocalPhoto*>(delegate->calls[0].state)->GetThumbContentAsData());

    Ref<UrlCacheRequest> missing = make<UrlCacheRequest>();
    missing->initWithUrlLocalPhoto("none.jpg", std::string("Photos"), delegate.get());
    missing->SendRequest();
    // A missing photo produces no callback at all.
    EXPECT_EQ(delegate->calls.size(), 1u);
}

} // namespace url_cache_request_test
