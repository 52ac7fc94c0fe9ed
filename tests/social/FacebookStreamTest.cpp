/*
 * Checks FacebookStream end to end against a loopback REST server. It covers the FQL multiqueries
 * the stream builds, how answers are sorted and joined with their authors before reaching the
 * delegate, how errors are routed by their code, and the answer cache kept on disk. The fixture
 * installs a fake reachability source so each test can switch between online and offline,
 * configures an anonymous infinite session, and resets the shared cache before and after every
 * test. Tests call waitForCacheWriters before reading the cache file or counting its entries, and
 * settle runs the main loop until the stream's request is gone. Recorder notes each delegate
 * callback and whether any of them arrived off the main thread.
 */
#include "social/FacebookStream.h"

#include <atomic>
#include <map>
#include <thread>

#include "platform/foundation/Files.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Thread.h"
#include "platform/net/Reachability.h"
#include "social/FacebookLoader.h"
#include "social/FacebookRequest.h"
#include "tests/social/FacebookTesting.h"
#include "tests/social/ThrottledWait.h"

namespace facebook_stream_test {

using fixtures::LoopbackAnswer;
using platform::make;
using platform::Ref;
using platform::Value;

// Each result callback records its name and value, and each error callback its name and code, in
// arrival order.
struct Recorder : platform::Object, FacebookStreamDelegate {
    void addStreamResults(const Value& v) override { record("addStream", v); }
    void addCommentResults(const Value& v) override { record("addComment", v); }
    void getCommentsResults(const Value& v) override { record("getComments", v); }
    void getCommentsWithProfilesResults(const Value& v) override { record("getCommentsWithProfiles", v); }
    void getStreamWithProfilesByKeyResults(const Value& v) override {
        record("getStreamWithProfilesByKey", v);
    }
    void addStreamError(int code) override { fail("addStream", code); }
    void addCommentError(int code) override { fail("addComment", code); }
    void getCommentsError(int code) override { fail("getComments", code); }
    void getCommentsWithProfilesError(int code) override { fail("getCommentsWithProfiles", code); }
    void getStreamWithProfilesByKeyError(int code) override { fail("getStreamWithProfilesByKey", code); }

    void record(const std::string& what, const Value& v) {
        // Sticky: once any callback runs off the main thread, the flag stays set.
        offMain = offMain || !platform::Thread::isMainThread();
        events.push_back(what);
        // Only the latest result is kept, so tests inspect the answer to the most recent call.
        last = v;
    }
    void fail(const std::string& what, int code) {
        offMain = offMain || !platform::Thread::isMainThread();
        events.push_back(what + " error " + std::to_string(code));
    }
    bool offMain = false;
    std::vector<std::string> events;
    Value last;
};

// One result set of a multiquery answer: its name and rows of "field=value" pairs.
struct ResultSet {
    std::string name;
    std::vector<std::vector<std::string>> rows;
};

// Builds a multiquery answer as XML, where each row field becomes an element named after the
// field.
std::string multiquery(const std::vector<ResultSet>& sets) {
    std::string xml = "<fql_multiquery_response list=\"true\">";
    for (const ResultSet& set : sets) {
        xml += "<fql_result><name>" + set.name + "</name><fql_result_set list=\"true\">";
        for (const auto& row : set.rows) {
            xml += "<row>";
            for (const std::string& pair : row) {
                // Splits at the first "=", so a value may itself contain "=". A pair with no "="
                // gives eq as npos, and npos + 1 wraps to 0, so the whole pair becomes both name
                // and value.
                const size_t eq = pair.find('=');
                const std::string field = pair.substr(0, eq);
                xml += "<" + field + ">" + pair.substr(eq + 1) + "</" + field + ">";
            }
            xml += "</row>";
        }
        xml += "</fql_result_set></fql_result>";
    }
    return xml + "</fql_multiquery_response>";
}

std::string restError(int code, const std::string& message) {
    return "<error_response><error_code>" + std::to_string(code) + "</error_code><error_msg>" + message +
           "</error_msg></error_response>";
}

// Three posts created at 100, 300 and 200, so newest first is 2, 3, 1; author 99 has no profile
// and Bob has no picture.
const std::vector<ResultSet> kPosts = {
    {"q0",
     {{"post_id=1", "actor_id=11", "created_time=100", "message=old"},
      {"post_id=2", "actor_id=12", "created_time=300", "message=new"},
      {"post_id=3", "actor_id=99", "created_time=200", "message=stranger"}}},
    {"p0", {{"id=11", "name=Ann", "pic_square=http://127.0.0.1/ann.jpg"}, {"id=12", "name=Bob"}}},
};

class FacebookStreamTest : public FacebookLayerTest {
protected:
    void SetUp() override {
        FacebookLayerTest::SetUp();
        // Installed before any stream is created, so every reachability check in the test sees the
        // fake.
        platform::ReachabilitySource::install(reachability);
        setOnline(true);
        configure({"facebook.apiKey=KEY", "facebook.apiSecret=SECRET",
                   "facebook.sessionProxy=", "facebook.infiniteSessionKey=INFINITE",
                   "app.iTunesName=Park \"Dash\"", "app.iTunesHref=http://store.example/app"});
        // Clears the shared cache in memory, so entries from an earlier test are not seen.
        FacebookStream::resetCache();
    }
    void TearDown() override {
        // Streams are released first, so none is left when the cache is reset and the fake source
        // is removed.
        streams.clear();
        FacebookStream::resetCache();
        platform::ReachabilitySource::install(nullptr);
        FacebookLayerTest::TearDown();
    }
    void setOnline(bool online) {
        reachability->setAddressFlags("0.0.0.0",
                                      online ? std::uint32_t(platform::kReachabilityFlagReachable) : 0u);
    }
    FacebookStream* stream(bool cached = true) {
        Ref<FacebookStream> s = make<FacebookStream>();
        // init gives a stream that uses the shared cache; initWithNoCache gives one that neither
        // reads nor writes it.
        cached ? s->init() : s->initWithNoCache();
        s->setDelegate(recorder.get());
        // Kept in streams so each stream lives until TearDown, even though the caller only gets a
        // plain pointer.
        streams.push_back(s);
        return s.get();
    }
    void answer(const std::string& body) {
        server.answer("POST", "/restserver.php", LoopbackAnswer::text(body));
    }
    // Runs the main loop until the stream's request is answered.
    void settle(FacebookStream* s) {
        // The stream clears its fbRequest once the answer has been handled, which ends the wait.
        EXPECT_TRUE(test::runPastThrottle(clock, [&] { return !s->fbRequest(); }));
    }
    std::vector<std::string> postIds(const Value& posts) {
        std::vector<std::string> ids;
        for (const Value& post : posts.asArray())
            ids.push_back(post["post_id"].stringValue());
        return ids;
    }
    const std::string& param(FacebookStream* s, const char* name) {
        // The reference points into the current request's parameters, so it is valid only while
        // that request remains the stream's current one.
        return s->fbRequest()->params()[name].asString();
    }

    Ref<platform::FakeReachabilitySource> reachability = make<platform::FakeReachabilitySource>();
    Ref<Recorder> recorder = make<Recorder>();
    std::vector<Ref<FacebookStream>> streams;
};

// Both prefixes stop at the opening of the id list; each query appends its id or ids and its own
// closing text.
const char* const kPostsSelect = "SELECT source_id, post_id, actor_id, message, attachment, comments, likes, "
                                 "created_time, updated_time FROM stream WHERE source_id IN (";
const char* const kAuthorsSelect =
    "SELECT id, name, pic_square FROM profile WHERE id IN (SELECT actor_id FROM "
    "stream WHERE source_id IN (";

TEST_F(FacebookStreamTest, AStreamReadAsksOneMultiqueryBuiltFromTheIdsAndFlags) {
    struct Case {
        const char* name;
        bool ownerOnly, fanOnly, allForMulti;
        std::vector<std::string> ids;
        std::optional<std::string> filter;
        std::string queries;
    };
    const std::string q = kPostsSelect, p = kAuthorsSelect;
    // One id puts the filter straight after the id in both queries, with the authors query adding
    // a parenthesis to close its subquery. Several ids with owner only, or with no flags at all,
    // ask for each owner's own posts plus one profiles query over the joined ids. Fan only asks
    // for posts by others, with an authors query per id. All posts for multiple feeds keeps only
    // the filter, whose quotes are escaped inside the JSON.
    const Case cases[] = {
        {"one id, no flags: the filter alone",
         false,
         false,
         false,
         {"111"},
         "LIMIT 5",
         "{\"q0\":\"" + q + "111) LIMIT 5\",\"p0\":\"" + p + "111) LIMIT 5)\"}"},
        {"owner only, two ids: one profiles query over both",
         true,
         false,
         false,
         {"111", "222"},
         std::nullopt,
         "{\"q0\":\"" + q + "111) AND actor_id=111 \",\"q1\":\"" + q +
             "222) AND actor_id=222 \",\"p0\":\"SELECT id, name, pic_square FROM profile WHERE id IN "
             "(111,222)\"}"},
        {"two ids without flags read the owners' posts",
         false,
         false,
         false,
         {"111", "222"},
         "",
         "{\"q0\":\"" + q + "111) AND actor_id=111 \",\"q1\":\"" + q +
             "222) AND actor_id=222 \",\"p0\":\"SELECT id, name, pic_square FROM profile WHERE id IN "
             "(111,222)\"}"},
        {"fan only: an authors query per id",
         false,
         true,
         false,
         {"111", "222"},
         "x",
         "{\"q0\":\"" + q + "111) AND actor_id<>111 x\",\"q1\":\"" + q +
             "222) AND actor_id<>222 x\",\"p0\":\"" + p + "111) x)\",\"p1\":\"" + p + "222) x)\"}"},
        {"all posts of several feeds, a quoting filter",
         false,
         false,
         true,
         {"111", "222"},
         "AND message<>\"\"",
         "{\"q0\":\"" + q + "111) AND message<>\\\"\\\"\",\"q1\":\"" + q +
             "222) AND message<>\\\"\\\"\",\"p0\":\"" + p + "111) AND message<>\\\"\\\")\",\"p1\":\"" + p +
             "222) AND message<>\\\"\\\")\"}"},
    };
    // All cases share this answer; only the request that gets built is checked here.
    answer(multiquery({{"q0", {}}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FacebookStream* s = stream();
        s->setGetOwnerPostsOnly(c.ownerOnly);
        s->setGetFanPostsOnly(c.fanOnly);
        s->setGetAllPostsForMultiFeeds(c.allForMulti);
        s->getStreamWithProfilesByKey("source_id", c.ids, c.filter);
        ASSERT_TRUE(s->fbRequest());
        EXPECT_EQ(param(s, "method"), "facebook.fql.multiquery");
        EXPECT_EQ(param(s, "queries"), c.queries);
        EXPECT_EQ(param(s, "fn"), "getStreamWithProfilesByKey");
        EXPECT_EQ(param(s, "myfilter"), c.filter.value_or(""));
        // The ids are joined with commas into a single parameter.
        EXPECT_EQ(param(s, "source_id"), c.ids.size() == 1 ? "111" : "111,222");
        // The cache key joins the function name, the key name, the joined ids and the filter, e.g.
        // "getStreamWithProfilesByKey" + "source_id" + "111" + "LIMIT 5".
        EXPECT_EQ(param(s, "cacheKeyy"),
                  "getStreamWithProfilesByKeysource_id" + param(s, "source_id") + c.filter.value_or(""));
        EXPECT_EQ(param(s, "session_key"), "INFINITE") << "logged out: the anonymous session";
        EXPECT_TRUE(s->fbRequest()->params().contains("sig"));
    }
}

TEST_F(FacebookStreamTest, PostsComeNewestFirstWithTheirAuthorsAndTheAnswerIsCachedWithoutSecrets) {
    answer(multiquery(kPosts));
    FacebookStream* s = stream();
    s->getStreamWithProfilesByKey("source_id", {"111"}, std::nullopt);
    settle(s);
    ASSERT_EQ(recorder->events, std::vector<std::string>{"getStreamWithProfilesByKey"});
    // Sorted by created_time descending: 300, 200, 100.
    EXPECT_EQ(postIds(recorder->last), (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_EQ(recorder->last.at(0)["actorprofile"]["name"].stringValue(), "Bob");
    EXPECT_FALSE(recorder->last.at(1).contains("actorprofile")) << "no profile for this author";
    EXPECT_EQ(recorder->last.at(2)["actorprofile"]["name"].stringValue(), "Ann");

    // Waits for the cache writers before reading the entry.
    FacebookStream::waitForCacheWriters();
    const std::string key = "getStreamWithProfilesByKeysource_id111";
    Ref<FacebookRequestCacheEntry> entry = FacebookStream::readCacheRequestForKey(key);
    ASSERT_TRUE(entry);
    const Value::Dictionary& params = entry->request()->params();
    EXPECT_TRUE(params.contains("cacheKeyyDate"));
    EXPECT_EQ(params["fn"].stringValue(), "getStreamWithProfilesByKey");
    // No session-bound parameter is stored, while the date and the function name are.
    for (const char* secret : {"session_key", "sig", "ss", "call_id"})
        EXPECT_FALSE(params.contains(secret)) << secret;

    // The file survives a new launch.
    FacebookStream::resetCache();
    FacebookStream* later = stream();
    EXPECT_EQ(FacebookStream::cacheEntryCount(), 1u);
    Ref<FacebookRequestCacheEntry> reloaded = FacebookStream::readCacheRequestForKey(key);
    ASSERT_TRUE(reloaded);
    EXPECT_FALSE(reloaded->request()->params().contains("session_key"));
    EXPECT_EQ(reloaded->response(), entry->response());
    (void)later;
}

TEST_F(FacebookStreamTest, OfflineReadsReplayTheCacheOrReportNotReachable) {
    answer(multiquery(kPosts));
    FacebookStream* online = stream();
    online->getStreamWithProfilesByKey("source_id", {"111"}, std::nullopt);
    settle(online);
    FacebookStream::waitForCacheWriters();
    // Server hits are counted before going offline, so the final check shows that no offline read
    // reached the server.
    const std::size_t hits = server.requests().size();
    setOnline(false);

    struct Case {
        const char* name;
        bool cached, useCachedResults;
        std::vector<std::string> ids;
        std::string expected;
    };
    // Offline, a cached key replays only for a caching stream that allows cached results; every
    // other case gets -1009.
    const Case cases[] = {
        {"an entry replays", true, true, {"111"}, "getStreamWithProfilesByKey"},
        {"no entry", true, true, {"222"}, "getStreamWithProfilesByKey error -1009"},
        {"cached results refused", true, false, {"111"}, "getStreamWithProfilesByKey error -1009"},
        {"a client without the cache", false, true, {"111"}, "getStreamWithProfilesByKey error -1009"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->events.clear();
        logs.clear();
        FacebookStream* s = stream(c.cached);
        s->getStreamWithProfilesByKey("source_id", c.ids, std::nullopt, c.useCachedResults);
        // The check comes straight after the call with no wait, so the offline answer is delivered
        // before the call returns.
        EXPECT_EQ(recorder->events, std::vector<std::string>{c.expected});
        if (c.expected == "getStreamWithProfilesByKey") {
            EXPECT_EQ(postIds(recorder->last).size(), 3u);
        }
    }
    FacebookStream::waitForCacheWriters();
    EXPECT_EQ(server.requests().size(), hits);
    EXPECT_FALSE(logs.contains("Updating cachefile")) << "a replayed answer is not stored again";
    EXPECT_EQ(FacebookStream::cacheEntryCount(), 1u);
}

TEST_F(FacebookStreamTest, AnEmptyAnswerFallsBackToTheCacheAndASecondReadReplacesTheEntry) {
    answer(multiquery(kPosts));
    FacebookStream* s = stream();
    s->getStreamWithProfilesByKey("source_id", {"111"}, std::nullopt);
    settle(s);
    FacebookStream::waitForCacheWriters();

    // An answer whose result sets are empty counts as no answer: the cached posts are delivered
    // instead, and the entry is left unchanged.
    answer(multiquery({{"q0", {}}, {"p0", {}}}));
    logs.clear();
    s->getStreamWithProfilesByKey("source_id", {"111"}, std::nullopt);
    settle(s);
    FacebookStream::waitForCacheWriters();
    EXPECT_EQ(postIds(recorder->last).size(), 3u);
    EXPECT_TRUE(logs.contains("FacebookStream empty results, using cache data as backup"));
    EXPECT_FALSE(logs.contains("Updating cachefile"));

    // A non-empty answer replaces the entry stored under the same key.
    answer(multiquery({{"q0", {{"post_id=9", "actor_id=11", "created_time=400"}}}}));
    s->getStreamWithProfilesByKey("source_id", {"111"}, std::nullopt);
    settle(s);
    FacebookStream::waitForCacheWriters();
    Ref<FacebookRequestCacheEntry> entry =
        FacebookStream::readCacheRequestForKey("getStreamWithProfilesByKeysource_id111");
    ASSERT_TRUE(entry);
    // The stored response holds the result sets as answered, so the new post is the first row of
    // the first set.
    EXPECT_EQ(entry->response().at(0)["fql_result_set"].at(0)["post_id"].stringValue(), "9");
}

TEST_F(FacebookStreamTest, ACacheFileThatDoesNotReadIsAnEmptyCache) {
    // The cache file lives in the sandbox caches directory under kCacheFileName.
    const std::string path = platform::Sandbox::caches() + "/" + FacebookStream::kCacheFileName;
    platform::createDirectory(platform::Sandbox::caches());
    Value notEntries = Value::dictionary();
    notEntries.set("k", "text instead of an entry");
    struct Case {
        const char* name;
        platform::Bytes bytes;
    };
    const std::string garbage = "not an archive";
    // Bytes that do not unarchive, an archive whose data is not a dictionary, and a dictionary
    // under "data" whose values are not entries all count as an empty cache.
    const Case cases[] = {
        {"garbage", platform::Bytes(garbage.begin(), garbage.end())},
        {"data is no dictionary", platform::KeyedArchiver::archivedDataWithRootObject(Value("x"))},
        {"entries are texts",
         [&] {
             platform::KeyedArchiver archiver;
             archiver.encodeValue(notEntries, "data");
             return archiver.finishEncoding();
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset so that the next stream created reads the file again.
        FacebookStream::resetCache();
        logs.clear();
        ASSERT_TRUE(platform::writeFileAtomically(path, c.bytes));
        // Creating a caching stream is what loads the file.
        stream();
        EXPECT_EQ(FacebookStream::cacheEntryCount(), 0u);
        EXPECT_TRUE(logs.contains("starting empty"));
    }
}

TEST_F(FacebookStreamTest, AnswersCachedWhileTheMainThreadReadsLeaveTheLastDictionaryInTheFile) {
    FacebookStream* s = stream();
    std::atomic<bool> done{false};
    // Reads keep racing the writes below until every write has finished.
    std::thread reader([&] {
        while (!done)
            FacebookStream::readCacheRequestForKey("key7");
    });
    for (int i = 0; i < 50; ++i) {
        Ref<FacebookRequest> request = make<FacebookRequest>();
        request->setParams({{"fn", "getStreamWithProfilesByKey"},
                            {"cacheKeyy", "key" + std::to_string(i)},
                            {"session_key", "SECRET"}});
        // Each call stores an entry for key0 through key49 with its number as the response; the
        // session key is there to show it is stripped before storing.
        s->cacheRequest(request.get(), Value(Value::Array{Value(i)}));
        // Reads of earlier keys are interleaved with the writes on this thread as well.
        FacebookStream::readCacheRequestForKey("key" + std::to_string(i / 2));
    }
    // The reader is stopped only after the writers finish, so its reads overlap every write.
    FacebookStream::waitForCacheWriters();
    done = true;
    reader.join();

    platform::KeyedUnarchiver unarchiver;
    std::optional<platform::Bytes> bytes = platform::readFile(FacebookStream::cacheFilePath());
    ASSERT_TRUE(bytes && unarchiver.initForReadingWithData(*bytes));
    Value data = unarchiver.decodeValue("data");
    EXPECT_EQ(data.size(), 50u) << "the newest snapshot is the one on disk";
    Ref<FacebookRequestCacheEntry> entry = data["key42"].objectAs<FacebookRequestCacheEntry>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->response(), Value(Value::Array{Value(42)}));
    EXPECT_FALSE(entry->request()->params().contains("session_key"));
}

TEST_F(FacebookStreamTest, ANewCallSilencesTheOneInFlight) {
    // held keeps the answer back until server.release, so the first call is still in flight when
    // the second one starts.
    server.answer("POST", "/restserver.php", LoopbackAnswer::text("<comments_get_response/>").held());
    FacebookStream* s = stream();
    s->getComments("1_2");
    Ref<FBRequest> first(s->fbRequest());
    s->addComment("1_2", "hello");
    // Starting addComment stops the getComments in flight and clears its delegate, so its late
    // answer reaches nobody.
    EXPECT_FALSE(first->loading());
    EXPECT_FALSE(first->delegate());
    server.release();
    settle(s);
    // Only the second call's result is reported.
    EXPECT_EQ(recorder->events, std::vector<std::string>{"addComment"});
}

TEST_F(FacebookStreamTest, ErrorsRouteByTheirCode) {
    struct Case {
        const char* name;
        int code;
        std::string message;
        std::vector<std::string> events;
        const char* alert; // the alert shown, if any
        const char* log;
    };
    // 612 prompts for read permission, and 200 and 210 show alerts; none of these reports to the
    // delegate. 2001 reaches it as -1 even though its message mentions 200, so the code, not the
    // text, chooses the route.
    const Case cases[] = {
        {"612 asks to read", 612, "no read", {}, nullptr, "Prompting for facebook read_stream permissions."},
        {"200 explains",
         200,
         "no post",
         {},
         "You have not authorized this application to post to your wall.  "
         "Please authorize and try again.",
         nullptr},
        {"210 is the fan alert",
         210,
         "not a fan",
         {},
         "You are currently not a fan of this Facebook page. Become "
         "a fan to write and like postings.",
         nullptr},
        {"2001 is -1", 2001, "Code=200 in the text", {"addStream error -1"}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->events.clear();
        logs.clear();
        // Alerts from earlier cases are cleared, so the count below belongs to this case.
        platform::AlertView::resetVisibleAlerts();
        answer(restError(c.code, c.message));
        FacebookStream* s = stream();
        // Passes no target and a message.
        s->addStream(std::nullopt, std::string("hi"));
        settle(s);
        EXPECT_EQ(recorder->events, c.events);
        auto alerts = platform::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_EQ(alerts[0]->message(), c.alert);
        }
        if (c.log) {
            EXPECT_TRUE(logs.contains(c.log));
        }
    }
}

TEST_F(FacebookStreamTest, DismissingThePostingAlertAsksToPublish) {
    answer(restError(200, "no post"));
    FacebookStream* s = stream();
    s->addStream(std::nullopt, std::string("hi"));
    settle(s);
    auto alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    // The alert's tag carries the error code it was shown for.
    EXPECT_EQ(alerts[0]->tag(), 200);
    alerts[0]->pressButtonAtIndex(0);
    EXPECT_TRUE(logs.contains("Prompting for facebook publish_stream permissions."));
    // The permission manager asks whether the permission is granted before it shows its dialog.
    auto asked = [&] {
        for (const auto& request : server.requests())
            if (request.body.find("facebook.fql.query") != std::string::npos &&
                request.body.find("publish_stream") != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(platform::RunLoop::main().runUntil(asked, 30));
    // The question's answer (the same refusal) ends the request, which would otherwise outlive the test.
    EXPECT_TRUE(platform::RunLoop::main().runUntil(
        [&] { return logs.contains("FacebookPermissionManager FBRequest didFailWithError"); }, 30));
}

TEST_F(FacebookStreamTest, ANetworkFailureReachesTheDelegateByTheRequestsName) {
    FBEndpoints endpoints = FBEndpoints::current();
    // A port with nothing listening, so the connection fails.
    fixtures::ClosedPort closed;
    endpoints.restURL = "http://127.0.0.1:" + std::to_string(closed.port()) + "/restserver.php";
    FBEndpoints::set(endpoints);
    FacebookStream* s = stream();
    s->getComments("1_2");
    settle(s);
    ASSERT_EQ(recorder->events.size(), 1u);
    // Only the request's name is checked; the error code is not fixed by the test.
    EXPECT_TRUE(recorder->events[0].starts_with("getComments error")) << recorder->events[0];
}

TEST_F(FacebookStreamTest, PublishingBuildsTheAttachmentWithTheViralLink) {
    const std::string viral = "\"properties\":{\"Posted via\":{\"text\":\"Park "
                              "\\\"Dash\\\"\",\"href\":\"http://store.example/app\"}}";
    struct Case {
        const char* name;
        std::optional<std::string> attachment;
        bool viral;
        std::optional<std::string> expected;
    };
    // The attachment is wrapped in braces and the viral properties are appended after a comma;
    // with neither, the parameter is left out.
    const Case cases[] = {
        {"attachment and link", std::string("\"name\":\"Score\""), true,
         "{\"name\":\"Score\"," + viral + "}"},
        {"attachment alone", std::string("\"name\":\"Score\""), false, std::string("{\"name\":\"Score\"}")},
        {"link alone", std::nullopt, true, "{" + viral + "}"},
        {"neither", std::nullopt, false, std::nullopt},
    };
    // The streams in the cases are only inspected while in flight; the last stream below settles
    // on this answer.
    answer("<stream_publish_response>1_9</stream_publish_response>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FacebookStream* s = stream();
        s->addStream(std::string("111"), std::string("Hello"), c.attachment, c.viral);
        const Value::Dictionary& params = s->fbRequest()->params();
        EXPECT_EQ(params["method"].stringValue(), "facebook.Stream.publish");
        EXPECT_EQ(params["target_id"].stringValue(), "111");
        EXPECT_EQ(params["message"].stringValue(), "Hello");
        EXPECT_EQ(params["fn"].stringValue(), "addStream");
        if (c.expected) {
            EXPECT_EQ(params["attachment"].stringValue(), *c.expected);
        } else {
            EXPECT_FALSE(params.contains("attachment"));
        }
    }
    FacebookStream* own = stream();
    // With no target and no message, neither parameter is sent.
    own->addStream(std::nullopt, std::nullopt);
    EXPECT_FALSE(own->fbRequest()->params().contains("target_id"));
    EXPECT_FALSE(own->fbRequest()->params().contains("message"));
    settle(own);
    EXPECT_EQ(recorder->events.back(), "addStream");
    // The publish answer's text, the new post's id, becomes the delegate's result.
    EXPECT_EQ(recorder->last.stringValue(), "1_9");
}

TEST_F(FacebookStreamTest, CommentsComeNewestFirstWithTheirAuthors) {
    // Comments at times 600, 500 and 100; only Ann (11) has a profile, and the last comment has no
    // author.
    answer(multiquery({{"q1",
                        {{"post_id=1_2", "fromid=11", "time=500", "text=later"},
                         {"post_id=1_2", "fromid=12", "time=600", "text=latest"},
                         {"post_id=1_2", "time=100", "text=anonymous"}}},
                       {"q2", {{"id=11", "name=Ann"}}}}));
    FacebookStream* s = stream();
    s->getCommentsWithProfiles("1_2", std::nullopt);
    // Both the comments query and the profiles subquery select by the post id in quotes.
    EXPECT_EQ(
        s->fbRequest()->params()["queries"].stringValue(),
        "{\"q1\":\"SELECT post_id, fromid, time, text FROM comment WHERE post_id='1_2' \",\"q2\":\"SELECT "
        "id, name, pic_square FROM profile where id in (SELECT fromid FROM comment WHERE post_id = '1_2' "
        ")\"}");
    settle(s);
    ASSERT_EQ(recorder->events, std::vector<std::string>{"getCommentsWithProfiles"});
    const Value& comments = recorder->last;
    ASSERT_EQ(comments.size(), 3u);
    EXPECT_EQ(comments.at(0)["text"].stringValue(), "latest");
    EXPECT_FALSE(comments.at(0).contains("fromprofile"));
    EXPECT_EQ(comments.at(1)["fromprofile"]["name"].stringValue(), "Ann");
    EXPECT_EQ(comments.at(2)["text"].stringValue(), "anonymous");
    // A comment whose author has no profile is logged, not dropped.
    EXPECT_TRUE(logs.contains("unable to match a fromid to a profile"));
}

TEST_F(FacebookStreamTest, APhotoUploadsAnswerReachesNoDelegate) {
    answer("<photos_upload_response><pid>5</pid></photos_upload_response>");
    FacebookStream* s = stream();
    s->uploadPhoto("caption", Value(platform::Bytes{1, 2, 3}));
    // An upload carries no fn, so its answer matches no delegate callback and is only logged.
    EXPECT_FALSE(s->fbRequest()->params().contains("fn"));
    settle(s);
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_TRUE(logs.contains("FacebookStream Unknown response"));
}

TEST_F(FacebookStreamTest, AClientWithoutTheCacheNeverTouchesTheFile) {
    answer(multiquery(kPosts));
    FacebookStream* s = stream(false);
    // After the fixture's reset, a stream made without the cache leaves the file path empty.
    EXPECT_TRUE(FacebookStream::cacheFilePath().empty());
    s->getStreamWithProfilesByKey("source_id", {"111"}, std::nullopt);
    settle(s);
    FacebookStream::waitForCacheWriters();
    EXPECT_EQ(FacebookStream::cacheEntryCount(), 0u);
    // Nothing is written, even after the writers have finished.
    EXPECT_FALSE(platform::fileExists(platform::Sandbox::caches() + "/" + FacebookStream::kCacheFileName));
}

TEST_F(FacebookStreamTest, TheLoaderFetchesTheAuthorsPictures) {
    answer(multiquery({{"q0", {{"post_id=1", "actor_id=11", "created_time=1"}, {"post_id=2", "actor_id=12"}}},
                       {"p0", {{"id=11", "pic_square=" + server.url("/ann.jpg")}, {"id=12", "name=Bob"}}}}));
    // Ann's picture is served by the loopback server; Bob's profile has no picture to fetch.
    server.answer("GET", "/ann.jpg", LoopbackAnswer::text("picture"));
    Ref<FacebookLoader> loader = make<FacebookLoader>();
    loader->init();
    // The loader makes its own stream, so the wait below watches that stream's request.
    loader->loadStreamWithProfilesByKey("source_id", {"111"}, std::nullopt);
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return !loader->stream()->fbRequest(); }, 30));
    EXPECT_TRUE(logs.contains("Updating FacebookStream.dat"));
    EXPECT_EQ(loader->imageCache()->pendingRequestCount(), 1u) << "Ann's picture; Bob has none";
    EXPECT_EQ(loader->imageCache()->waitingViewCount(), 0u);
    // The picture is fetched once and the queue drains.
    EXPECT_TRUE(platform::RunLoop::main().runUntil(
        [&] { return loader->imageCache()->pendingRequestCount() == 0; }, 30));
    const auto requests = server.requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const fixtures::LoopbackRequest& r) { return r.path == "/ann.jpg"; }),
              1);
}

TEST_F(FacebookStreamTest, AReadBegunOnAnotherThreadIsAnsweredOnTheMainThread) {
    answer(multiquery(kPosts));
    FacebookStream* s = stream();
    // Runs both the server path and the offline cache path.
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "from the server" : "from the cache");
        setOnline(online);
        recorder->events.clear();
        // The thread is joined before the checks, so the call has returned off the main thread;
        // its answer must still arrive only once the main loop runs.
        std::thread([&] { s->getStreamWithProfilesByKey("source_id", {"111"}, std::nullopt); }).join();
        EXPECT_TRUE(recorder->events.empty());
        EXPECT_TRUE(test::runPastThrottle(clock, [&] { return !recorder->events.empty(); }));
        EXPECT_EQ(recorder->events, std::vector<std::string>{"getStreamWithProfilesByKey"});
        FacebookStream::waitForCacheWriters();
    }
    // No callback in either path ran off the main thread.
    EXPECT_FALSE(recorder->offMain);
}

} // namespace facebook_stream_test
