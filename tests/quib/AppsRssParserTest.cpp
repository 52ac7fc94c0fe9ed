/*
 * Runs AppsRssParser end to end against a loopback HTTP server. The feed is fetched through the
 * TTURLRequestQueue and TTURLCache, and its items become AppInfo objects. The delegate receives
 * them on the main thread in batches, followed by "end", or else gets a single "fail". The fixture
 * fakes reachability and purges the shared queue and caches around each test. Each parse runs the
 * main run loop until the recorder has seen its last callback. Further tests cover cache age under
 * each reachability state, a delegate released mid-parse, the abstract base parser, and keeping
 * AppInfo icon reads inside the bundle.
 */
#include "ClassesUIKit/AppsRssParser.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClassesUIKit/AppInfo.h"
#include "ClassesUIKit/QuibNetworkActivity.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Thread.h"
#include "platform/net/Reachability.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/Application.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ManualClockFixture.h"
#include "tests/support/TempSandbox.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/network/TTURLRequestQueue.h"

namespace apps_rss_parser_test {

using fixtures::LoopbackAnswer;
using fixtures::LoopbackServer;
using platform::Ref;

// The bundle id passed to feedURL; the request checks show the resulting feed path is kFeedPath.
constexpr const char* kBundleId = "com.example.parkdash";
constexpr const char* kFeedPath = "/com.example.parkdash/TamblewickApp.xml";

// Writes each callback as a line: "items <titles...>", "fail <code>", "end"; a call off the main thread is
// written "off main".
struct FeedRecorder : platform::Object, RssParserDelegate {
    // Titles are joined with spaces, so an empty title adds a lone space. Every item is cast to
    // AppInfo and kept so later checks can read its other fields.
    void parser(RssParser*, std::vector<Ref<platform::Object>>& items) override {
        onMain();
        std::string line = "items";
        for (auto& item : items) {
            auto* info = static_cast<AppInfo*>(item.get());
            line += " " + info->Title();
            kept.emplace_back(info);
        }
        log.push_back(line);
    }
    void parser(RssParser*, platform::Error* error) override {
        onMain();
        log.push_back("fail " + std::to_string(error->code()));
    }
    void parserDidEndParsingData(RssParser*) override {
        onMain();
        log.push_back("end");
    }
    void onMain() {
        if (!platform::Thread::isMainThread()) log.push_back("off main");
    }
    // A run is over once the last line is "end" or starts with "fail"; parse() waits on this.
    bool finished() const {
        return !log.empty() && (log.back() == "end" || log.back().rfind("fail", 0) == 0);
    }
    std::vector<std::string> log;
    std::vector<Ref<AppInfo>> kept;
};

// One feed item whose title is also used in its description, icon URL and store URL; the flags
// drop the store link or the description to test which fields are required.
std::string item(const std::string& title, bool withStore = true, bool withDescription = true) {
    std::string text = "<item><title>" + title + "</title>";
    if (withDescription) text += "<description>About " + title + "</description>";
    text +=
        "<released>2010</released><category>Games</category><image>http://icons/" + title + ".png</image>";
    if (withStore) text += "<storeurl>http://store/" + title + "</storeurl>";
    return text + "</item>";
}

// Items are titled a0 up to a<count-1> under the tamblewickapp root; a count of 0 gives a root
// with no items.
std::string feedOf(int count) {
    std::string text = "<?xml version=\"1.0\"?><tamblewickapp>";
    for (int i = 0; i < count; ++i)
        text += item("a" + std::to_string(i));
    return text + "</tamblewickapp>";
}

class AppsRssParserTest : public ManualClockFixture {
protected:
    // Reachability is made reachable before anything starts, and the queue and caches are purged,
    // so no cached feed from an earlier test can answer in place of the server.
    void SetUp() override {
        ManualClockFixture::SetUp();
        platform::ReachabilitySource::install(fake);
        fake->setAddressFlags("0.0.0.0", platform::kReachabilityFlagReachable);
        TTURLCache::purgeSharedCaches();
        TTURLRequestQueue::purgeMainQueue();
        platform::Application::resetSharedApplication();
    }
    // The queue is purged first, then the caches, the shared activity instance and the fake
    // reachability source, so nothing from this test outlives its server.
    void TearDown() override {
        TTURLRequestQueue::purgeMainQueue();
        TTURLCache::purgeSharedCaches();
        QuibNetworkActivity::deleteSharedInstance();
        platform::ReachabilitySource::install(nullptr);
        platform::Application::resetSharedApplication();
        ManualClockFixture::TearDown();
    }
    // The host is the loopback server's own port, so every fetch reaches this test's server.
    std::string url() const {
        return AppsRssParser::feedURL("127.0.0.1:" + std::to_string(server.port()), kBundleId);
    }
    // Runs one parse of the feed URL to its end and answers the delegate's lines.
    std::vector<std::string> parse() {
        Ref<AppsRssParser> parser = platform::make<AppsRssParser>();
        parser->setDelegate(recorder.get());
        parser->start(url());
        // After the final callback the loop is drained until runOnce finds nothing more, so every
        // queued step has run before the lines are compared.
        EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return recorder->finished(); }, 30));
        // The steps queued after the last callback (none follow a failure) are run too.
        while (platform::RunLoop::main().runOnce()) {
        }
        return recorder->log;
    }
    // Each call replaces the server's answer for the feed path.
    void serve(const std::string& body) { server.answer("GET", kFeedPath, LoopbackAnswer::text(body)); }

    fixtures::TempSandbox sandbox;
    LoopbackServer server;
    Ref<platform::FakeReachabilitySource> fake = platform::make<platform::FakeReachabilitySource>();
    Ref<FeedRecorder> recorder = platform::make<FeedRecorder>();
};

using Lines = std::vector<std::string>;

TEST_F(AppsRssParserTest, ItemsArriveInBatchesOfSevenThenTheEnd) {
    struct Case {
        int count;
        Lines expected;
    };
    // Batches hold seven items: 16 items give 7, 7 and 2; exactly 7 give one batch with no empty
    // batch after it; 0 give only "end".
    const Case cases[] = {
        {16, {"items a0 a1 a2 a3 a4 a5 a6", "items a7 a8 a9 a10 a11 a12 a13", "items a14 a15", "end"}},
        {7, {"items a0 a1 a2 a3 a4 a5 a6", "end"}},
        {0, {"end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The cache is emptied so each case fetches its own feed instead of reusing the previous
        // case's.
        TTURLCache::sharedCache()->removeAll(true);
        recorder = platform::make<FeedRecorder>();
        serve(feedOf(c.count));
        EXPECT_EQ(parse(), c.expected);
    }
    ASSERT_FALSE(server.requests().empty());
    EXPECT_EQ(server.requests().back().method, "GET");
    EXPECT_EQ(server.requests().back().path, kFeedPath);
    // After every parse has ended, the network activity indicator is off.
    EXPECT_FALSE(platform::Application::sharedApplication()->isNetworkActivityIndicatorVisible());
}

TEST_F(AppsRssParserTest, ItemsLackingANeededFieldAreSkipped) {
    // An empty <title> and one whose <title> holds an element are both kept with an empty title.
    serve("<tamblewickapp>" + item("plain") + item("nodesc", true, false) + item("nostore", false) +
          "<item><title></title><released>r</released><category>c</category><image>i</image>"
          "<storeurl>s</storeurl></item>"
          "<item><title><b>x</b></title><released>r</released><category>c</category><image>i</image>"
          "<storeurl>s</storeurl></item></tamblewickapp>");
    // Kept: plain, nodesc (no description) and the two odd titles, which add the two trailing
    // spaces. Skipped: nostore, which has no <storeurl>.
    EXPECT_EQ(parse(), (Lines{"items plain nodesc  ", "end"}));
    ASSERT_EQ(recorder->kept.size(), 4u);
    EXPECT_EQ(recorder->kept[0]->Description(), "About plain");
    EXPECT_EQ(recorder->kept[0]->IconUrl(), "http://icons/plain.png");
    EXPECT_EQ(recorder->kept[0]->StoreUrl(), "http://store/plain");
    EXPECT_EQ(recorder->kept[0]->Released(), "2010");
    EXPECT_EQ(recorder->kept[0]->Category(), "Games");
    // A missing description is kept as an empty optional, not as an empty string.
    EXPECT_EQ(recorder->kept[1]->Description(), std::nullopt);
    EXPECT_EQ(recorder->kept[2]->Title(), "");
    // A title whose first child is an element, not text.
    EXPECT_EQ(recorder->kept[3]->Title(), "");
}

TEST_F(AppsRssParserTest, HostileOrBrokenFeedsEndQuietly) {
    // Three hostile inputs: a million unclosed nested elements, 4096 seeded random bytes in 1..255
    // so none is NUL, and the three-item feed cut 20 characters into a2's item, inside "</title>".
    std::string deep = "<tamblewickapp>";
    for (int i = 0; i < 1000000; ++i)
        deep += "<a>";
    std::string noise(4096, '\0');
    std::mt19937 random(7);
    for (char& c : noise)
        c = static_cast<char>(random() % 255 + 1);
    std::string full = feedOf(3);
    std::string cut = full.substr(0, full.find(item("a2")) + 20);
    struct Case {
        const char* name;
        std::string body;
        Lines expected;
    };
    const Case cases[] = {
        {"no root", "<other>" + item("x") + "</other>", {"end"}},
        {"empty", "", {"end"}},
        {"nested a million deep", deep, {"end"}},
        {"random bytes", noise, {"end"}},
        {"cut short", cut, {"items a0 a1", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTURLCache::sharedCache()->removeAll(true);
        recorder = platform::make<FeedRecorder>();
        serve(c.body);
        // Log output from the broken input is captured for the span of the case.
        platform::LogCapture capture;
        EXPECT_EQ(parse(), c.expected);
    }
}

// A 500 answer and a connection closed with no response each produce exactly one line starting
// "fail ", with no "end" after it.
TEST_F(AppsRssParserTest, FailuresAreReportedAlone) {
    struct Case {
        const char* name;
        LoopbackAnswer answer;
    };
    Case cases[] = {
        {"server error", LoopbackAnswer::text("boom", 500)},
        {"closed", LoopbackAnswer::text("").closed()},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder = platform::make<FeedRecorder>();
        server.answer("GET", kFeedPath, std::move(c.answer));
        Lines lines = parse();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("fail ", 0), 0u) << lines[0];
    }
}

// The queue's own length cap is lifted for the feed; the transport's cap still bounds the answer.
TEST_F(AppsRssParserTest, AFeedPastTheQueuesDefaultCapArrivesButNotOnePastTheTransportsCap) {
    // The feed is padded with as many characters as the queue's default cap, so it is longer than
    // that cap. It still parses, and afterwards the main queue's cap reads 0.
    const std::size_t queueDefault = TTURLRequestQueue::mainQueue()->maxContentLength();
    ASSERT_GT(queueDefault, 0u);
    std::string big =
        "<tamblewickapp>" + item("big") + "<pad>" + std::string(queueDefault, 'x') + "</pad></tamblewickapp>";
    serve(big);
    EXPECT_EQ(parse(), (Lines{"items big", "end"}));
    EXPECT_EQ(TTURLRequestQueue::mainQueue()->maxContentLength(), 0u);

    TTURLCache::sharedCache()->removeAll(true);
    recorder = platform::make<FeedRecorder>();
    server.answer(
        "GET", kFeedPath,
        LoopbackAnswer::text("").announcing(platform::URLRequest::kDefaultMaximumResponseLength + 1));
    Lines lines = parse();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "fail " + std::to_string(platform::kURLErrorDataLengthExceedsMaximum));
}

TEST_F(AppsRssParserTest, CachedFeedAgeDependsOnReachability) {
    struct Case {
        const char* name;
        bool online;
        double age;
        bool fetched;
    };
    // Offline, a two-day-old cache is used. Online, a two-hour-old cache is refetched and a
    // half-hour-old one is used. The online age limit therefore lies between 1800 and 7200
    // seconds.
    const Case cases[] = {
        {"offline, two days old", false, 2 * 86400.0, false},
        {"online, two hours old", true, 2 * 3600.0, true},
        {"online, half an hour old", true, 1800.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shared activity instance is dropped so each case starts over under its own
        // reachability flags.
        QuibNetworkActivity::deleteSharedInstance();
        fake->setAddressFlags("0.0.0.0", c.online ? std::uint32_t{platform::kReachabilityFlagReachable} : 0u);
        recorder = platform::make<FeedRecorder>();
        serve(feedOf(1));
        TTURLCache* cache = TTURLCache::sharedCache();
        std::string cached = "<tamblewickapp>" + item("cached") + "</tamblewickapp>";
        cache->storeData(platform::Bytes(cached.begin(), cached.end()), url());
        // Cache age comes from the cache file's modification time, moved back by the case's age
        // from the current wall time.
        platform::setModificationTime(cache->cachePathForURL(url()), platform::Clock::wallTime() - c.age);
        std::size_t before = server.requests().size();
        platform::LogCapture capture;
        EXPECT_EQ(parse(), (Lines{c.fetched ? "items a0" : "items cached", "end"}));
        // The server sees exactly one new request when fetched and none when the cache answers;
        // the log line names the URL only in the cached case.
        EXPECT_EQ(server.requests().size(), before + (c.fetched ? 1 : 0));
        EXPECT_EQ(capture.contains("Using cached data for " + url()), !c.fetched);
    }
}

// The recorder's only reference is dropped while the parse is running. The parser still finishes,
// clears its delegate and keeps no parsed items.
TEST_F(AppsRssParserTest, AParserWhoseDelegateWentAwayTellsNoOne) {
    serve(feedOf(9));
    Ref<AppsRssParser> parser = platform::make<AppsRssParser>();
    parser->setDelegate(recorder.get());
    parser->start(url());
    // The only reference goes: under AddressSanitizer a call to it would be caught.
    recorder = nullptr;
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return parser->done(); }, 30));
    while (platform::RunLoop::main().runOnce()) {
    }
    EXPECT_EQ(parser->delegate(), nullptr);
    EXPECT_TRUE(parser->parsedItems().empty());
}

// The base parser has no item format: it logs that parseXmlData is abstract and reports only
// "end".
TEST_F(AppsRssParserTest, TheBaseParserHasNoFormatOfItsOwn) {
    serve(feedOf(2));
    Ref<QuibRssParser> parser = platform::make<QuibRssParser>();
    parser->setDelegate(recorder.get());
    platform::LogCapture capture;
    parser->start(url());
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return recorder->finished(); }, 30));
    EXPECT_EQ(recorder->log, Lines{"end"});
    EXPECT_TRUE(
        capture.contains("Class method parseXmlData not valid for abstract base class QuibRssParser"));
    EXPECT_STREQ(RssParser::parserName(), "Base Class");
    EXPECT_EQ(AppsRssParser::parserType(), -1);
}

// Icon data is read only from a relative path that stays inside the bundle. A missing file, an
// empty path, any ".." escape and an absolute path into the bundle each give no data.
TEST(AppInfoTest, IconDataIsReadOnlyFromInsideTheBundle) {
    fixtures::TempSandbox sandbox;
    sandbox.addBundleFile("icons/a.png", "PNG");
    sandbox.addBundleFile("../outside.png", "secret");
    struct Case {
        std::string path;
        std::optional<std::string> data;
    };
    const Case cases[] = {
        {"icons/a.png", "PNG"},
        {"icons/none.png", std::nullopt},
        {"", std::nullopt},
        {"../outside.png", std::nullopt},
        {"icons/../../outside.png", std::nullopt},
        {sandbox.bundle() + "/icons/a.png", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Ref<AppInfo> info = platform::make<AppInfo>();
        platform::LogCapture capture;
        info->initWithData("t", "r", "c", c.path, "s");
        auto data = info->GetIconData();
        EXPECT_EQ(data ? std::optional<std::string>(std::string(data->begin(), data->end())) : std::nullopt,
                  c.data);
    }
}

} // namespace apps_rss_parser_test
