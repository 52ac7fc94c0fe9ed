/*
 * Tests a metrics recorder that writes each event, and each session's start and end times, to
 * files in a per-session folder. On start it uploads earlier finished sessions to the metrics URL
 * and deletes the folders the answer closes. The fixture gives every test a temporary sandbox, a
 * manual clock, a log capture and a local server, and points the metrics URL at that server. It
 * builds the cache and connection singletons before any manager exists and tears them down after
 * the manager. Tests read the written files back through LoadString and drive the application life
 * cycle to make the manager write its session data.
 */
#include "ClassesUIKit/MetricsManager.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "ClassesUIKit/LoadString.h"
#include "ClassesUIKit/QuibSettings.h"
#include "ClassesUIKit/UrlCacheManager.h"
#include "ClassesUIKit/UrlCacheRequest.h"
#include "ClassesUIKit/UrlConnectionManager.h"
#include "platform/crypto/UUID.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempSandbox.h"

namespace metrics_manager_test {

using namespace platform;
using fixtures::LoopbackAnswer;

// Gives the whole file as text, or an empty string when it can't be read; LoadString refuses an
// empty text, so a missing file shows up as a failed parse.
std::string read(const std::string& path) {
    std::optional<Bytes> bytes = readFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "";
}

// Reads the text of a top-level element as a number, with -1 for a text that does not load, a
// missing element or an element with no text; for "<t0>1</t0>\n<t1>2</t1>\n" and "t1" it gives 2.
double number(const std::string& xml, const char* element) {
    TiXmlDocument document;
    if (!LoadString(document, xml.c_str())) return -1;
    const TiXmlElement* e = document.FirstChildElement(element);
    return e && e->GetText() ? std::stod(e->GetText()) : -1;
}

class MetricsManagerTest : public ::testing::Test {
protected:
    // The metrics URL and both singletons must exist before start() creates the manager, which is
    // built on them.
    void SetUp() override {
        RunLoop::main().adoptCurrentThread();
        Application::resetSharedApplication();
        Device::resetCurrentDevice();
        QuibSettings::setMetricsUrl(server.url("/Index.ashx"));
        UrlCacheManager::CreateSingleton();
        UrlConnectionManager::CreateSingleton(3);
    }
    // The manager goes first, before the connection and cache singletons it was built on; then
    // settings, queued run-loop work, observers, the application and the device are reset so no
    // test sees another's state.
    void TearDown() override {
        MetricsManager::DestroySingleton();
        UrlConnectionManager::DestroySingleton();
        UrlCacheManager::DestroySingleton();
        QuibSettings::reset();
        RunLoop::main().reset();
        NotificationCenter::defaultCenter().reset();
        Application::resetSharedApplication();
        Device::resetCurrentDevice();
    }
    // Creates the singleton under a fixed name; call it once per test, after SetUp.
    MetricsManager* start() {
        MetricsManager::CreateSingleton("com.parkdash.game");
        return MetricsManager::shared();
    }
    // Lays out a session folder as an earlier run would leave it: the event file "0" always, and
    // "SessionData" with a start and end time only when the run finished. The id is returned so
    // the test can look for it in the upload and on disk.
    std::string storedSession(bool finished) {
        std::string id = newUUIDString();
        std::string folder = MetricsManager::MakeSessionFolderName(id);
        createDirectory(folder);
        if (finished)
            writeFileAtomically(folder + "/SessionData", std::string_view("<t0>1</t0>\n<t1>2</t1>\n"));
        writeFileAtomically(folder + "/0", std::string_view("<e>\n\t<l>0</l>\n</e>\n"));
        return id;
    }

    // Members are built in this order and destroyed in reverse, so the sandbox outlives the
    // server, clock and log capture.
    fixtures::TempSandbox sandbox;
    fixtures::LoopbackServer server;
    ScopedManualClock clock;
    LogCapture logs;
};

// Three calls log two events: the empty name is dropped, so ids 0 and 1 are used and LogId reports
// the next one, 2. The array value and the empty key are left out of event 0's pairs.
TEST_F(MetricsManagerTest, EventsCarryStringAndNumberParametersOnly) {
    MetricsManager* manager = start();
    Value parameters = Value::dictionary();
    parameters.set("level", 3);
    parameters.set("name", "x");
    parameters.set("data", Value::array());
    parameters.set("", "no key");
    manager->LogEvent("LevelStart", parameters);
    manager->LogEvent("");
    manager->LogEvent("Plain");
    EXPECT_EQ(manager->LogId(), 2);

    TiXmlDocument document;
    ASSERT_TRUE(LoadString(document, read(MetricsManager::MakeLogFileName(manager->SessionId(), 0)).c_str()));
    const TiXmlElement* e = document.FirstChildElement("e");
    ASSERT_TRUE(e);
    EXPECT_STREQ(e->FirstChildElement("l")->GetText(), "0");
    EXPECT_STREQ(e->FirstChildElement("n")->GetText(), "LevelStart");
    std::vector<std::string> pairs;
    // Each d element holds one k/v pair, joined as key=value so the whole list compares in one
    // step.
    for (const TiXmlElement* d = e->FirstChildElement("d"); d; d = d->NextSiblingElement("d"))
        pairs.push_back(std::string(d->FirstChildElement("k")->GetText()) + "=" +
                        d->FirstChildElement("v")->GetText());
    EXPECT_EQ(pairs, (std::vector<std::string>{"level=3", "name=x"}));
    EXPECT_TRUE(fileExists(MetricsManager::MakeLogFileName(manager->SessionId(), 1)));
}

TEST_F(MetricsManagerTest, BackgroundTimeIsTakenOffTheSessionsEnd) {
    MetricsManager* manager = start();
    Application* application = Application::sharedApplication();
    application->launch();
    const std::string sessionData = MetricsManager::MakeSessionDataFileName(manager->SessionId());
    std::vector<bool> writtenBefore;
    // The observer runs when the will-write notice is posted, so it records whether the session
    // file already existed just before each write.
    Ref<Object> token = NotificationCenter::defaultCenter().addObserverForName(
        kMetricsManagerWillWriteDataNotification, nullptr,
        [&](Notification*) { writtenBefore.push_back(fileExists(sessionData)); });

    double start = manager->AppStartTime();
    clock.advance(10);
    application->enterBackground(); // the session is written on the way
    EXPECT_EQ(number(read(sessionData), "t1"), start + 10);
    clock.advance(100);
    application->enterForeground();
    EXPECT_EQ(manager->AppSuspendTotal(), 100);
    clock.advance(5);
    application->terminate();
    EXPECT_EQ(number(read(sessionData), "t0"), start);
    // The clock ran 10 + 100 + 5 = 115 seconds, 100 of them in the background, so the end is start
    // + 15.
    EXPECT_EQ(number(read(sessionData), "t1"), start + 115 - 100);
    EXPECT_EQ(writtenBefore, (std::vector<bool>{false, true})) << "posted before each write";
    NotificationCenter::defaultCenter().removeObserver(token.get());
}

TEST_F(MetricsManagerTest, StartingUploadsEarlierRunsOnceAndDeletesWhatTheServerClosed) {
    std::string a = storedSession(true), b = storedSession(true), unfinished = storedSession(false);
    // The answer is held until release(), so the upload is still in flight when a second send is
    // asked for. It closes session a and also names "../..", which must not be taken for a folder.
    server.answer("POST", "/Index.ashx",
                  LoopbackAnswer::text("<Zorvex><ErrCode>0</ErrCode><ClosedSessions><s>" + a +
                                       "</s><s>../..</s></ClosedSessions></Zorvex>")
                      .held());
    MetricsManager* manager = start();
    ASSERT_TRUE(manager->SendSessionDataRequest());
    // While a request is in flight a second send makes none, so only one request reaches the
    // server.
    manager->SendSessionData(true); // one at a time
    EXPECT_TRUE(server.waitForRequests(1));
    server.release();
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return !manager->SendSessionDataRequest(); }, 30));
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string body = server.requests()[0].body;
    EXPECT_NE(body.find("<Version>1.0</Version>"), std::string::npos);
    EXPECT_NE(body.find("<s>" + b + "</s>"), std::string::npos);
    EXPECT_EQ(body.find(unfinished), std::string::npos) << "a run that never ended is not sent";

    // Only the closed session's folder goes. b stays because the answer did not close it, the
    // unfinished run stays because it was never sent, and the root cache folder stays.
    EXPECT_FALSE(isDirectory(MetricsManager::MakeSessionFolderName(a)));
    EXPECT_TRUE(isDirectory(MetricsManager::MakeSessionFolderName(b)));
    EXPECT_TRUE(isDirectory(MetricsManager::MakeSessionFolderName(unfinished))) << "skipped, not deleted";
    EXPECT_TRUE(isDirectory(MetricsManager::MakeRootSessionCacheFolderName()));
    EXPECT_TRUE(logs.contains("MetricsManager: the answer closes no session of ours: ../.."));
}

} // namespace metrics_manager_test
