/*
 * Tests the metrics recorder against a loopback HTTP server inside a temporary sandbox. Sessions
 * live as folders named by UUID under a root cache folder. Each holds event files named by log id,
 * plus a SessionData file once the session has ended. Tests build such folders by hand, drive the
 * application lifecycle, and run the main loop until every upload has its answer. They then
 * inspect the request bodies, which session folders remain and the captured log. SetUp points the
 * metrics URL at the server, whose default answer is accepted and closes no session; TearDown
 * destroys the singletons and resets shared state.
 */
#include "ClassesUIKit/QuibMetrics.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "ClassesUIKit/LoadString.h"
#include "ClassesUIKit/QuibSettings.h"
#include "ClassesUIKit/UrlCacheManager.h"
#include "ClassesUIKit/UrlConnectionManager.h"
#include "platform/crypto/MD5.h"
#include "platform/crypto/UUID.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempSandbox.h"

namespace quib_metrics_test {

using namespace platform;
using fixtures::LoopbackAnswer;

// Used both as the bundle identifier and as the key given to createSingleton, so the upload's
// AppID must equal it.
const char* const kKey = "com.parkdash.game";

std::string text(const TiXmlElement* e) {
    // Missing elements and empty text both read as "", so absent fields compare equal to an empty
    // string.
    return e && e->GetText() ? e->GetText() : "";
}

// An event file's children by name.
std::map<std::string, std::string> readEvent(const std::string& path) {
    std::map<std::string, std::string> children;
    std::optional<Bytes> bytes = readFile(path);
    if (!bytes) return children;
    std::string xml(bytes->begin(), bytes->end());
    TiXmlDocument document;
    if (!LoadString(document, xml.c_str())) return children;
    for (const TiXmlElement* c = TiXmlHandle(&document).FirstChild("e").FirstChildElement().ToElement(); c;
         c = c->NextSiblingElement())
        children[c->Value()] = text(c);
    return children;
}

std::string answer(const std::vector<std::string>& closed, const std::string& code = "0",
                   const std::string& extra = "") {
    // answer({"a"}) gives
    // "<Zorvex><ErrCode>0</ErrCode><ClosedSessions><s>a</s></ClosedSessions></Zorvex>"; extra is
    // placed ahead of the Zorvex element.
    std::string xml = extra + "<Zorvex><ErrCode>" + code + "</ErrCode><ClosedSessions>";
    for (const std::string& s : closed)
        xml += "<s>" + s + "</s>";
    return xml + "</ClosedSessions></Zorvex>";
}

class QuibMetricsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Makes this thread the main loop, so answers are delivered while settle runs it here.
        RunLoop::main().adoptCurrentThread();
        Application::resetSharedApplication();
        Device::resetCurrentDevice();
        Value info = Value::dictionary();
        info.set("CFBundleIdentifier", kKey);
        info.set("CFBundleVersion", "1.3");
        sandbox.setInfoDictionary(info);
        QuibSettings::setMetricsUrl(server.url("/Index.ashx"));
        // Default reply: accepted, closing nothing, so sessions stay on disk unless a test
        // replaces it.
        server.answer("POST", "/Index.ashx", LoopbackAnswer::text(answer({})));
    }
    void TearDown() override {
        // Singletons go first so nothing keeps using the settings, loop or notification center
        // being reset after them.
        QuibMetrics::destroySingleton();
        UrlConnectionManager::DestroySingleton();
        UrlCacheManager::DestroySingleton();
        QuibSettings::reset();
        RunLoop::main().reset();
        NotificationCenter::defaultCenter().reset();
        Application::resetSharedApplication();
        Device::resetCurrentDevice();
    }

    QuibMetrics* start() {
        QuibMetrics::createSingleton(kKey);
        return QuibMetrics::existing();
    }
    // Runs the main loop until every upload has its answer.
    void settle(QuibMetrics* metrics) {
        // Fails the test, but does not abort it, if uploads are still unanswered after 30 seconds.
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return metrics->uploadsInFlight() == 0; }, 30));
    }
    std::string root() const { return QuibMetrics::makeRootSessionCacheFolderName(); }
    // A finished session folder made by hand, with `events` event files.
    std::string storedSession(int events = 1) {
        std::string id = newUUIDString();
        std::string folder = stringByAppendingPathComponent(root(), id);
        createDirectory(folder);
        writeFileAtomically(folder + "/SessionData",
                            std::string_view("<t0>1.5</t0>\n<t1>2.5</t1>\n<st>SpringBoard</st>\n"));
        for (int i = 0; i < events; ++i)
            writeFileAtomically(folder + "/" + std::to_string(i),
                                std::string_view("<e>\n\t<l>" + std::to_string(i) + "</l>\n</e>\n"));
        return id;
    }
    std::vector<std::string> sessionsOnDisk() const { return contentsOfDirectory(root()); }

    fixtures::TempSandbox sandbox;
    fixtures::LoopbackServer server;
    LogCapture logs;
};

TEST_F(QuibMetricsTest, TheUploadIsTheEnvelopeOfEveryFinishedSessionWithItsSessionID) {
    QuibMetrics* metrics = start();
    ASSERT_TRUE(metrics);
    // A fresh sandbox holds no finished session, so starting sends nothing.
    EXPECT_TRUE(server.requests().empty()) << "nothing stored yet: no request";
    std::string first = metrics->sessionId();
    EXPECT_EQ(metrics->sessionType(), "SpringBoard");
    metrics->logEvent("highscore", std::string("42"));
    // With logEvent, this gives two events in the first session; the second carries medium
    // "Twitter".
    metrics->shareAction(2, 3);

    // Launch, then the become-active notice: the SpringBoard session is written and sent at once.
    Application::sharedApplication()->launch();
    // The become-active notice ends the SpringBoard session and opens a Foreground one under a new
    // ID.
    EXPECT_EQ(metrics->sessionType(), "Foreground");
    EXPECT_NE(metrics->sessionId(), first);
    settle(metrics);
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string body = server.requests()[0].body;

    TiXmlDocument document;
    ASSERT_TRUE(LoadString(document, body.c_str()));
    TiXmlHandle zorvex = TiXmlHandle(&document).FirstChild("Zorvex");
    EXPECT_EQ(text(zorvex.FirstChild("Version").ToElement()), "2.0");
    EXPECT_EQ(text(zorvex.FirstChild("AppID").ToElement()), kKey);
    EXPECT_EQ(text(zorvex.FirstChild("AppVersion").ToElement()), "1.3");
    EXPECT_EQ(text(zorvex.FirstChild("UDID").ToElement()), Device::currentDevice()->uniqueIdentifier());
    EXPECT_EQ(text(zorvex.FirstChild("OSVersion").ToElement()), "4.3");
    EXPECT_EQ(text(zorvex.FirstChild("Platform").ToElement()), "iPhone");
    EXPECT_EQ(text(zorvex.FirstChild("Device").ToElement()), "iPhone OS");
    const TiXmlElement* call = zorvex.FirstChild("Call").ToElement();
    ASSERT_TRUE(call);
    EXPECT_STREQ(call->Attribute("Method"), "Analytics.SendAnalytics");
    TiXmlHandle session = TiXmlHandle(const_cast<TiXmlElement*>(call)).FirstChild("Session");
    EXPECT_EQ(text(session.FirstChild("s").ToElement()), first);
    EXPECT_EQ(text(session.FirstChild("st").ToElement()), "SpringBoard");
    EXPECT_FALSE(text(session.FirstChild("t0").ToElement()).empty());
    const TiXmlElement* e = session.FirstChild("Events").FirstChild("e").ToElement();
    ASSERT_TRUE(e);
    EXPECT_EQ(text(e->FirstChildElement("et")), "ge");
    EXPECT_EQ(text(e->FirstChildElement("k")), "highscore");
    EXPECT_EQ(text(e->FirstChildElement("v")), "42");
    EXPECT_EQ(text(e->NextSiblingElement("e")->FirstChildElement("m")), "Twitter");

    // The identifier: MD5 of key, salt, device and the call's letters and digits.
    size_t from = body.find("<Call");
    // The signed text runs from "<Call" up to, but not including, "</Zorvex>", keeping only
    // letters and digits.
    std::string callText = body.substr(from, body.rfind("</Zorvex>") - from);
    std::string letters;
    for (char c : callText)
        if (std::isalnum(static_cast<unsigned char>(c))) letters += c;
    std::string expected = md5Hex(std::string(kKey) + "|" + QuibSettings::metricsSalt() + "|" +
                                      Device::currentDevice()->uniqueIdentifier() + "|" + letters,
                                  true);
    EXPECT_EQ(text(zorvex.FirstChild("SessionID").ToElement()), expected);
    // Only the salt's length is pinned.
    EXPECT_EQ(QuibSettings::metricsSalt().size(), 38u);
}

TEST_F(QuibMetricsTest, OnlyTheSessionsTheServerClosedAreDeleted) {
    // Three finished sessions with 2, 0 and 1 events, one folder without SessionData, and a folder
    // outside the root.
    std::string a = storedSession(2), b = storedSession(0), c = storedSession(1);
    std::string unfinished = newUUIDString();
    createDirectory(stringByAppendingPathComponent(root(), unfinished));
    createDirectory(stringByAppendingPathComponent(Sandbox::documents(), "x"));
    server.answer("POST", "/Index.ashx",
                  LoopbackAnswer::text(answer({b, "../x", "/", "not-a-session", newUUIDString(), ""})));

    QuibMetrics* metrics = start();
    settle(metrics);
    ASSERT_EQ(server.requests().size(), 1u);
    for (const std::string& id : {a, b, c})
        EXPECT_NE(server.requests()[0].body.find("<s>" + id + "</s>"), std::string::npos) << id;
    // A folder without SessionData is not uploaded.
    EXPECT_EQ(server.requests()[0].body.find(unfinished), std::string::npos);

    std::vector<std::string> left = sessionsOnDisk();
    EXPECT_EQ(std::count(left.begin(), left.end(), b), 0) << "the closed one";
    for (const std::string& id : {a, c, metrics->sessionId()})
        EXPECT_EQ(std::count(left.begin(), left.end(), id), 1) << id;
    // The unfinished folder is removed, while the running session's folder remains.
    EXPECT_EQ(std::count(left.begin(), left.end(), unfinished), 0) << "a session that never ended is dropped";
    EXPECT_TRUE(isDirectory(stringByAppendingPathComponent(Sandbox::documents(), "x")));
    EXPECT_TRUE(isDirectory(root()));
    EXPECT_TRUE(logs.contains("QuibMetrics: the answer closes no session of ours: ../x"));
    EXPECT_TRUE(logs.contains("QuibMetrics: the answer closes no session of ours: not-a-session"));
}

TEST_F(QuibMetricsTest, RefusedAnswersDeleteNothingAndMetricsUrlMovesTheNextUpload) {
    std::string a = storedSession();
    // ErrCode 1 refuses the upload, so a is kept although the answer names it.
    server.answer("POST", "/Index.ashx", LoopbackAnswer::text(answer({a}, "1")));
    QuibMetrics* metrics = start();
    settle(metrics);
    std::vector<std::string> left = sessionsOnDisk();
    EXPECT_EQ(std::count(left.begin(), left.end(), a), 1) << "ErrCode 1: kept";

    // An accepted answer naming a new endpoint: the next upload goes there.
    server.answer("POST", "/Index.ashx",
                  LoopbackAnswer::text(
                      answer({}, "0", "<MetricsUrl>" + server.url("/v2/Index.ashx") + "</MetricsUrl>")));
    server.answer("POST", "/v2/Index.ashx",
                  LoopbackAnswer::text(answer({a}, "0", "<MetricsUrl>file:///etc/passwd</MetricsUrl>")));
    // The first accepted answer after launch moves the endpoint to /v2.
    Application::sharedApplication()->launch();
    settle(metrics);
    EXPECT_EQ(metrics->metricsUrl(), server.url("/v2/Index.ashx"));
    Application::sharedApplication()->resignActive();
    settle(metrics);
    // Three requests: at start, after launch, and after resignActive, the last one sent to /v2.
    ASSERT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.requests()[2].path, "/v2/Index.ashx");
    // The /v2 answer both closes a and names a non-http URL, which is logged and ignored.
    EXPECT_EQ(metrics->metricsUrl(), server.url("/v2/Index.ashx")) << "a file URL is ignored";
    EXPECT_TRUE(logs.contains("ignored a MetricsUrl that is no http or https URL: file:///etc/passwd"));
    left = sessionsOnDisk();
    EXPECT_EQ(std::count(left.begin(), left.end(), a), 0);
}

TEST_F(QuibMetricsTest, GuardsAndValueTables) {
    QuibMetrics* metrics = start();
    const std::string session = metrics->sessionId();
    struct Case {
        const char* what;
        std::function<void()> log;
        std::map<std::string, std::string> written; // empty: nothing written
    } cases[] = {
        {"empty name", [&] { metrics->logEvent("", std::string("1")); }, {}},
        {"custom, no value",
         [&] { metrics->logCustomEvent("menu", std::nullopt); },
         {{"et", "ce"}, {"k", "menu"}}},
        {"empty page", [&] { metrics->pageVisit(""); }, {}},
        {"page", [&] { metrics->pageVisit("About"); }, {{"et", "pv"}, {"n", "About"}}},
        {"medium 4", [&] { metrics->shareAction(4, 1); }, {}},
        {"content 0", [&] { metrics->shareAction(1, 0); }, {}},
        {"share", [&] { metrics->shareAction(3, 1); }, {{"et", "sa"}, {"m", "Email"}, {"c", "Photo"}}},
        {"action 11", [&] { metrics->socialMediaAction(11); }, {}},
        {"action 5", [&] { metrics->socialMediaAction(5); }, {{"et", "sma"}, {"a", "FacebookLogin"}}},
        {"action 10", [&] { metrics->socialMediaAction(10); }, {{"et", "sma"}, {"a", "TwitterLogout"}}},
        {"kind 3 without source", [&] { metrics->imageImpression("", "pic"); }, {}},
        {"kind 0", [&] { metrics->contentImpression(0, "src", "n", false); }, {}},
        {"kind 8", [&] { metrics->contentImpression(8, "src", "n", false); }, {}},
        {"full list",
         [&] { metrics->fullListImpression("ignored", "apps"); },
         {{"et", "ci"}, {"i", "FullList"}, {"n", "apps"}}},
        {"video",
         [&] { metrics->videoImpression("feed", "trailer", true); },
         {{"et", "ci"}, {"i", "Video"}, {"s", "feed"}, {"n", "trailer"}, {"f", "True"}}},
        {"audio",
         [&] { metrics->audioImpression("feed", "", false); },
         {{"et", "ci"}, {"i", "Audio"}, {"s", "feed"}, {"f", "False"}}},
        {"image",
         [&] { metrics->imageImpression("feed", "pic"); },
         {{"et", "ci"}, {"i", "Image"}, {"s", "feed"}, {"n", "pic"}}},
        {"fan",
         [&] { metrics->facebookFan("page", "Park Dash"); },
         {{"et", "ci"}, {"i", "FacebookFan"}, {"s", "page"}, {"n", "Park Dash"}}},
        {"cross-sell",
         [&] { metrics->crossSell("more", "Other"); },
         {{"et", "ci"}, {"i", "CrossSell"}, {"s", "more"}, {"n", "Other"}}},
        {"prompt 3", [&] { metrics->appNotification(3, 1); }, {}},
        {"choice 4", [&] { metrics->appNotification(1, 4); }, {}},
        {"prompt",
         [&] { metrics->appNotification(2, 3); },
         {{"et", "an"}, {"n", "Upgrade"}, {"c", "RemindMeLater"}}},
        {"exception without one", [&] { metrics->logException("e", "m", nullptr); }, {}},
    };
    // Each case is judged by the event file for the log id held before the call: a rejected call
    // writes no file and leaves the id unchanged; an accepted one writes l equal to that id and a
    // non-empty t, then bumps the id by one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::int64_t before = metrics->logId();
        c.log();
        std::map<std::string, std::string> written = readEvent(QuibMetrics::makeLogFileName(session, before));
        if (c.written.empty()) {
            EXPECT_EQ(metrics->logId(), before);
            EXPECT_TRUE(written.empty());
            continue;
        }
        EXPECT_EQ(metrics->logId(), before + 1);
        EXPECT_EQ(written["l"], std::to_string(before));
        EXPECT_FALSE(written["t"].empty());
        // l and t vary per run, so they are removed before the exact comparison.
        written.erase("l");
        written.erase("t");
        EXPECT_EQ(written, c.written);
    }
}

TEST_F(QuibMetricsTest, AnExceptionReportEndsTheSessionAndLaterEventsGoToANewOne) {
    QuibMetrics* metrics = start();
    std::string crashed = metrics->sessionId();
    metrics->logEvent("a", std::nullopt);
    Exception exception("GameStateException", "no level");
    metrics->logException("Error", "while loading", &exception);
    // Event 0 is "a", so the exception report is event 1 of the same session.
    std::map<std::string, std::string> report = readEvent(QuibMetrics::makeLogFileName(crashed, 1));
    EXPECT_EQ(report["et"], "ex");
    EXPECT_EQ(report["e"], "Error");
    EXPECT_EQ(report["m"], "while loading");
    EXPECT_EQ(report["n"], "GameStateException");
    EXPECT_EQ(report["r"], "no level");
    EXPECT_FALSE(report["s"].empty()) << "the call stack";
    // The report finishes the session by writing its SessionData, then a Foreground session
    // replaces it.
    EXPECT_TRUE(fileExists(QuibMetrics::makeSessionDataFileName(crashed)));
    EXPECT_NE(metrics->sessionId(), crashed);
    EXPECT_EQ(metrics->sessionType(), "Foreground");

    // Numbers run on across sessions.
    metrics->logEvent("b", std::nullopt);
    // Ids keep counting in the new session, so "b" is event 2 there.
    EXPECT_EQ(readEvent(QuibMetrics::makeLogFileName(metrics->sessionId(), 2))["k"], "b");
    settle(metrics);
    // Only the crashed session is finished, so one upload goes out.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(QuibMetricsTest, AResignWhileABackgroundUploadIsPendingStartsNoSecondTask) {
    // Held answers keep every upload in flight until release.
    server.answer("POST", "/Index.ashx", LoopbackAnswer::text(answer({})).held());
    QuibMetrics* metrics = start();
    Application* application = Application::sharedApplication();
    application->launch();       // SpringBoard sent, no task
    application->resignActive(); // Foreground sent under a task
    EXPECT_EQ(application->backgroundTaskCount(), 1u);
    unsigned task = metrics->backgroundTaskSend();
    EXPECT_NE(task, 0u);
    application->becomeActive();
    application->resignActive(); // another upload, no second task
    EXPECT_EQ(application->backgroundTaskCount(), 1u);
    EXPECT_EQ(metrics->backgroundTaskSend(), task);
    // Four uploads are pending and all share the one background task.
    EXPECT_EQ(metrics->uploadsInFlight(), 4u);
    EXPECT_TRUE(server.waitForRequests(3)); // three at once; the fourth waits for a free connection
    server.release();
    settle(metrics);
    EXPECT_EQ(server.requests().size(), 4u);
    // The task ends with the answer to the upload that started it, and its identifier returns to
    // 0.
    EXPECT_EQ(application->backgroundTaskCount(), 0u) << "ended with its upload's answer";
    EXPECT_EQ(metrics->backgroundTaskSend(), 0u);
}

} // namespace quib_metrics_test
