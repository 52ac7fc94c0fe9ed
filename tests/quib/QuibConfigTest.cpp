/*
 * Checks QuibConfig end to end against a loopback server that answers its POSTs with XML
 * documents. Each test fixes the bundle's info dictionary, points the configuration URL at the
 * server, builds the singleton and runs the main loop until its download ends. The tests then read
 * values, request bodies, user defaults and visible alerts. The bundled copy is used first, and a
 * fresh answer then replaces the whole set of pairs. Launches are counted in user defaults, and
 * the rating, update and personal-information prompts are raised from the server's keys. TearDown
 * destroys every singleton and shared object, so each test starts with none of them alive.
 */
#include "ClassesUIKit/QuibConfig.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClassesUIKit/QuibAlertView.h"
#include "ClassesUIKit/QuibNetworkActivity.h"
#include "ClassesUIKit/QuibSettings.h"
#include "ClassesUIKit/UrlCacheManager.h"
#include "ClassesUIKit/UrlConnectionManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/TextField.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempSandbox.h"

namespace quib_config_test {

using namespace platform;
using fixtures::LoopbackAnswer;

// The bundle identifier, which is also the key the singleton is created with and the AppID that
// the expected request body carries.
const char* const kKey = "com.parkdash.game";

// An answer document with `pairs` ("k=v"; a pair without "=" has no `v`).
std::string answer(const std::vector<std::string>& pairs, const std::string& code = "0",
                   const std::string& before = "", const std::string& inside = "") {
    // Text in `before` goes ahead of the root element and text in `inside` goes between ErrCode
    // and Config. The third test uses these two places to check which ConfigUrl counts.
    std::string xml = before + "<Zorvex><ErrCode>" + code + "</ErrCode>" + inside + "<Config>";
    for (const std::string& pair : pairs) {
        // When the pair has no "=", `eq` is npos, so substr(0, npos) keeps the whole pair as the
        // key and no value element is written. For example, "a=1" gives
        // <n><k>a</k><v>1</v><t>String</t></n>, while "novalue" gives only the key and the type.
        size_t eq = pair.find('=');
        xml += "<n><k>" + pair.substr(0, eq) + "</k>";
        if (eq != std::string::npos) xml += "<v>" + pair.substr(eq + 1) + "</v>";
        xml += "<t>String</t></n>";
    }
    // Pairs are written in the order given, so duplicates keep their order and the parser's
    // last-wins rule can be tested.
    return xml + "</Config></Zorvex>";
}

class QuibConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The main run loop is tied to the test thread so that settle() and runUntil can pump the
        // callbacks for the download and the alerts.
        RunLoop::main().adoptCurrentThread();
        Application::resetSharedApplication();
        Device::resetCurrentDevice();
        Value info = Value::dictionary();
        info.set("CFBundleIdentifier", kKey);
        // Two different versions are set on purpose. The request body shows that AppVersion is
        // taken from CFBundleVersion (1.3), and the update prompt compares against the short
        // version (1.2).
        info.set("CFBundleVersion", "1.3");
        info.set("CFBundleShortVersionString", "1.2");
        sandbox.setInfoDictionary(info);
        QuibSettings::setConfigUrl(server.url("/Index.ashx"));
        // This is the default fresh answer. Tests that need other pairs register a new answer for
        // the same method and path before start().
        server.answer("POST", "/Index.ashx", LoopbackAnswer::text(answer({"share.TwitterTweet=fresh"})));
    }
    // Everything that SetUp or the tests created is reset, including singletons, reachability, run
    // loop state and observers, so no state leaks from one test into the next.
    void TearDown() override {
        AlertView::resetVisibleAlerts();
        QuibNetworkActivity::deleteSharedInstance();
        ReachabilitySource::install(nullptr);
        QuibConfig::destroySingleton();
        UrlConnectionManager::DestroySingleton();
        UrlCacheManager::DestroySingleton();
        QuibSettings::reset();
        RunLoop::main().reset();
        NotificationCenter::defaultCenter().reset();
        Application::resetSharedApplication();
        Device::resetCurrentDevice();
    }
    // createSingleton takes the bundle key. existing() hands back the instance it made, and
    // ownership stays with the singleton until destroySingleton.
    QuibConfig* start() {
        QuibConfig::createSingleton(kKey);
        return QuibConfig::existing();
    }
    // The loop is pumped with a limit of 30 until isDownloading() turns false. If the limit runs
    // out, the test fails here and not at a later, less clear value check.
    void settle(QuibConfig* config) {
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return !config->isDownloading(); }, 30));
    }
    std::string value(QuibConfig* config, const std::string& key) {
        return config->getValue(key).value_or("<none>");
    }

    fixtures::TempSandbox sandbox;
    fixtures::LoopbackServer server;
    LogCapture logs;
};

TEST_F(QuibConfigTest, TheBundledCopyServesAtOnceAndTheFreshAnswerReplacesIt) {
    sandbox.addBundleFile("BundledQuibConfig.xml",
                          answer({"share.TwitterTweet=bundled", "app.iTunesName=Park Dash"}));
    // The bundled file is parsed inside createSingleton, so its values can be read before the loop
    // runs even once.
    QuibConfig* config = start();
    EXPECT_EQ(value(config, "share.TwitterTweet"), "bundled") << "inside creation";
    EXPECT_TRUE(config->isDownloading());
    // A second request while the first is still open must not be queued. The request count checked
    // below stays at 1.
    config->downloadConfig(); // pending: nothing more is sent
    EXPECT_EQ(value(config, "app.iTunesName"), "Park Dash");
    settle(config);
    EXPECT_EQ(value(config, "share.TwitterTweet"), "fresh");
    // After the fresh answer, the key that only the bundle had is gone. The old set is replaced,
    // not merged into.
    EXPECT_EQ(value(config, "app.iTunesName"), "<none>") << "each parse replaces the whole set";

    ASSERT_EQ(server.requests().size(), 1u);
    // The UDID changes from device to device, so it is read from the reset device and spliced into
    // the expected body.
    const std::string udid = Device::currentDevice()->uniqueIdentifier();
    EXPECT_EQ(server.requests()[0].body, "<Zorvex>\n"
                                         "\t<Version>1.0</Version>\n"
                                         "\t<AppID>com.parkdash.game</AppID>\n"
                                         "\t<AppVersion>1.3</AppVersion>\n"
                                         "\t<UDID>" +
                                             udid +
                                             "</UDID>\n"
                                             "\t<OSVersion>4.3</OSVersion>\n"
                                             "\t<Platform>iPhone</Platform>\n"
                                             "\t<Device>iPhone OS</Device>\n"
                                             "\t<Call Method=\"Config.GetConfig\"></Call>\n"
                                             "</Zorvex>\n");

    // The cached answer came in during this test, so it is still fresh. downloadConfig returns
    // without starting a download, and the server sees no new request.
    config->downloadConfig(); // nothing pending: a cached answer younger than an hour answers at once
    EXPECT_FALSE(config->isDownloading());
    EXPECT_EQ(server.requests().size(), 1u) << "no second request";
}

// Covers the edge cases of parsing pairs: a duplicate key, an empty value, a missing value element
// and an empty key.
TEST_F(QuibConfigTest, PairsDuplicatesAndEmptyValues) {
    server.answer("POST", "/Index.ashx",
                  LoopbackAnswer::text(answer({"a=1", "a=2", "empty=", "novalue", "=keyless"})));
    QuibConfig* config = start();
    // The missing bundle copy parses as an empty configuration.
    ASSERT_TRUE(config->getConfig());
    // When the bundle has no file, getConfig() still returns a non-null set that is empty, so
    // callers do not have to check for null before the download ends.
    EXPECT_TRUE(config->getConfig()->empty());
    EXPECT_EQ(value(config, "a"), "<none>");
    settle(config);
    EXPECT_EQ(value(config, "a"), "2") << "the last duplicate wins";
    EXPECT_EQ(value(config, "empty"), "");
    EXPECT_EQ(value(config, "novalue"), "<none>");
    // "=keyless" writes <k></k>, and the empty string becomes a real key that can be looked up.
    EXPECT_EQ(value(config, ""), "keyless") << "an empty key element is still a key";
}

TEST_F(QuibConfigTest, OnlyATopLevelConfigUrlMovesTheFreshCall) {
    server.answer("POST", "/moved/Index.ashx", LoopbackAnswer::text(answer({"where=moved"})));
    // In the first case the ConfigUrl is placed ahead of the root element, and in the second it
    // sits inside the root. Only the first is expected to send the fresh call to the moved path.
    struct Case {
        std::string before, inside, path;
    } cases[] = {
        {"<ConfigUrl>" + server.url("/moved/Index.ashx") + "</ConfigUrl>", "", "/moved/Index.ashx"},
        {"", "<ConfigUrl>" + server.url("/moved/Index.ashx") + "</ConfigUrl>", "/Index.ashx"},
    };
    // Each case recreates the singleton, so the bundled copy is parsed again with that case's
    // ConfigUrl before the fresh call is made.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        sandbox.addBundleFile("BundledQuibConfig.xml", answer({"where=bundle"}, "0", c.before, c.inside));
        QuibConfig* config = start();
        settle(config);
        ASSERT_FALSE(server.requests().empty());
        EXPECT_EQ(server.requests().back().path, c.path);
        QuibConfig::destroySingleton();
        UrlCacheManager::shared()->Flush(""); // forget the answer, so the next case asks again
    }
}

// The four error codes are near misses of the accepted "0": a doubled zero, a leading space, an
// empty element and the letter O. All of them must be refused, so the error code is compared as
// text and not as a number.
TEST_F(QuibConfigTest, ARefusedAnswerKeepsTheBundledValues) {
    sandbox.addBundleFile("BundledQuibConfig.xml", answer({"share.TwitterTweet=bundled"}));
    // Each code gets a fresh singleton. The bundled value must survive even though the refused
    // answer carries a value of its own.
    for (const char* code : {"00", " 1", "", "O"}) {
        SCOPED_TRACE(code);
        server.answer("POST", "/Index.ashx",
                      LoopbackAnswer::text(answer({"share.TwitterTweet=fresh"}, code)));
        QuibConfig* config = start();
        settle(config);
        EXPECT_EQ(value(config, "share.TwitterTweet"), "bundled");
        QuibConfig::destroySingleton();
    }
}

// Covers the launch bookkeeping that QuibConfig does in user defaults when it is created and again
// when the application comes to the foreground.
TEST_F(QuibConfigTest, LaunchesAreCountedAndDeferralsLowered) {
    Ref<UserDefaults> defaults = UserDefaults::standardUserDefaults();
    // The rating deferral starts at 1 and drops to 0. The personal-information deferral starts at
    // 0 and must stay at 0, which shows that the decrement is clamped.
    defaults->setInteger(1, "promptForRatingInfoDeferedCount");
    defaults->setInteger(0, "promptForPersonalInfoDeferedCount");
    defaults->setBool(true, "promptForRatingIsDisplayed");
    defaults->setBool(true, "promptForPersonalInfoIsDisplayed");
    start();
    // Creating the singleton counts as the first launch, so the counter goes from unset to 1.
    EXPECT_EQ(defaults->integerForKey("appLaunchCount"), 1);
    EXPECT_EQ(defaults->integerForKey("promptForRatingInfoDeferedCount"), 0);
    EXPECT_EQ(defaults->integerForKey("promptForPersonalInfoDeferedCount"), 0) << "never below 0";
    EXPECT_FALSE(defaults->boolForKey("promptForRatingIsDisplayed")) << "no prompt is up at start";
    EXPECT_FALSE(defaults->boolForKey("promptForPersonalInfoIsDisplayed"));
    // After the launch, background and foreground sequence, the count is 2. Only one of these
    // events adds a launch.
    Application::sharedApplication()->launch();
    Application::sharedApplication()->enterBackground();
    Application::sharedApplication()->enterForeground();
    EXPECT_EQ(defaults->integerForKey("appLaunchCount"), 2);
    EXPECT_EQ(defaults->integerForKey("promptForRatingInfoDeferedCount"), 0);
}

// Returns the alert only when exactly one is visible. With zero or several alerts it returns null,
// so an ASSERT on the result also catches stacked prompts.
AlertView* onlyAlert() {
    auto alerts = AlertView::visibleAlerts();
    return alerts.size() == 1 ? alerts[0] : nullptr;
}

// The fake reachability source decides whether prompts appear. The server keys set the launch
// thresholds, the rating text and store link, the update version and a file-scheme store URL that
// must not be opened.
TEST_F(QuibConfigTest, PromptsFollowTheServersKeysWhileTheNetworkIsThere) {
    Ref<FakeReachabilitySource> fake = make<FakeReachabilitySource>();
    ReachabilitySource::install(fake);
    server.answer("POST", "/Index.ashx",
                  LoopbackAnswer::text(answer(
                      {"personalinfo.NumOfLaunchesBeforePrompts=0", "ratings.NumOfLaunchesBeforePrompts=1",
                       "ratings.Title=Rate us", "ratings.appStoreURL=http://apps.parkdash.invalid/app/",
                       "app.appStoreID=1234", "upgrade.version=1300", "upgrade.Title=Update",
                       "app.iTunesAppStoreUrl=file:///etc/passwd"})));
    QuibConfig* config = start();
    settle(config);
    Ref<UserDefaults> defaults = UserDefaults::standardUserDefaults();

    // No address flags are set yet, so the network counts as absent and presentPromptControl shows
    // nothing.
    config->presentPromptControl(); // offline: nothing
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    fake->setAddressFlags("0.0.0.0", kReachabilityFlagReachable);
    config->presentPromptControl();
    AlertView* rating = onlyAlert();
    ASSERT_TRUE(rating);
    EXPECT_EQ(rating->tag(), 903);
    EXPECT_EQ(rating->title(), "Rate us");
    EXPECT_TRUE(defaults->boolForKey("promptForRatingIsDisplayed"));
    // Button 1 rates the app. The URL that is opened is the appStoreURL value with the appStoreID
    // appended.
    rating->pressButtonAtIndex(1);
    EXPECT_EQ(Application::sharedApplication()->openedURLs(),
              std::vector<std::string>{"http://apps.parkdash.invalid/app/1234"});
    // Rating also sets the declined flag, and it is this flag that stops the rating prompt from
    // coming back.
    EXPECT_TRUE(defaults->boolForKey("promptForRatingInfoUserDeclined"));

    // Rated: the update prompt is next (version 1.2 of the bundle is below 1300).
    config->presentPromptControl();
    // With the rating prompt done, the next prompt is the update, tag 900, because the server's
    // 1300 is above the bundle's short version.
    AlertView* update = onlyAlert();
    ASSERT_TRUE(update);
    EXPECT_EQ(update->tag(), 900);
    update->pressButtonAtIndex(1); // "Update Now" with a file link: not opened
    EXPECT_EQ(Application::sharedApplication()->openedURLs().size(), 1u);
    // Pressing button 0 on the update alert leads to the remind question, tag 901. Pressing button
    // 0 there stores the offered version as one not to offer again.
    ASSERT_TRUE(config->checkForITunesUpdates());
    onlyAlert()->pressButtonAtIndex(0);
    ASSERT_TRUE(onlyAlert());
    EXPECT_EQ(onlyAlert()->tag(), 901);
    onlyAlert()->pressButtonAtIndex(0); // "No": this version is not offered again
    // The stored version is compared with the server's on each later check. Because 1300 equals
    // 1300, the next check stays quiet and logs that the user opted out.
    EXPECT_EQ(defaults->objectForKey("checkForUpdatesRemindedVersion").integerValue(), 1300);
    logs.clear();
    EXPECT_FALSE(config->checkForITunesUpdates());
    EXPECT_TRUE(logs.contains("Software updates found, but user opted out of this particular update"));
}

// The Done button of the personal-information alert posts the entered fields to CustomerInfoURL as
// a second request, after the configuration download.
TEST_F(QuibConfigTest, DoneSendsTheCustomerInformation) {
    server.answer("POST", "/Index.ashx",
                  LoopbackAnswer::text(answer({"personalinfo.NumOfLaunchesBeforePrompts=1",
                                               "personalinfo.CustomerInfoURL=" + server.url("/customer")})));
    server.answer("POST", "/customer", LoopbackAnswer::text("<Zorvex><ErrCode>0</ErrCode></Zorvex>"));
    QuibConfig* config = start();
    settle(config);
    // The threshold of 1 is met by the launch that start() counted, so the prompt is shown right
    // away.
    ASSERT_TRUE(config->promptForPersonalInfo());
    Ref<QuibAlertView> alert(dynamic_cast<QuibAlertView*>(onlyAlert()));
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "Done");
    alert->textFieldAtIndex(0)->setText("Ann");
    alert->textFieldAtIndex(2)->setText("ann@example.com");
    alert->pressButtonAtIndex(1);
    // After a send, the declined flag is set as well, so the prompt is not shown again.
    EXPECT_TRUE(UserDefaults::standardUserDefaults()->boolForKey("promptForPersonalInfoUserDeclined"));
    // The send is asynchronous. The test first waits for the server to see both requests, then
    // pumps the loop until the connection manager has no active request left.
    EXPECT_TRUE(server.waitForRequests(2));
    EXPECT_TRUE(RunLoop::main().runUntil(
        [&] { return !UrlConnectionManager::shared()->AreThereActiveRequests(); }, 30));
    ASSERT_EQ(server.requests().size(), 2u);
    const std::string body = server.requests()[1].body;
    // rfind with position 0 checks that the body begins with the XML declaration followed by the
    // root element.
    EXPECT_EQ(body.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" ?><Zorvex>\n", 0), 0u);
    EXPECT_NE(body.find("<FirstName>Ann</FirstName>"), std::string::npos);
    EXPECT_NE(body.find("<Email>ann@example.com</Email>"), std::string::npos);
}

} // namespace quib_config_test
