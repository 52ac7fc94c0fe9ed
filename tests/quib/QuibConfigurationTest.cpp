/*
 * Checks QuibConfiguration, which gets named plist files from the app bundle, the caches folder or
 * a configuration host named in the info dictionary. A fetched or cached file is stamped with an
 * expiredDate of now plus kLifetime, kept in memory and on disk, and fetched again once that date
 * passes. If fetching fails, the disk copy is used, and without a host the bundle copy is used.
 * The fixture drives a fake clock, a fake reachability source, a key window and a loopback server.
 * The tests also cover the encrypted .enc variant, the rating, update and personal-information
 * alerts that are chosen by their tags, and the messages shown when the customer information fails
 * to send.
 */
#include "ClassesUIKit/QuibConfiguration.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClassesUIKit/NSDictionary_AES256.h"
#include "ClassesUIKit/QuibAlertView.h"
#include "ClassesUIKit/QuibSettings.h"
#include "ClassesUIKit/UrlCacheManager.h"
#include "ClassesUIKit/UrlConnectionManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RawAnswerServer.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"

namespace quib_configuration_test {

using namespace platform;
using fixtures::LoopbackAnswer;

// Builds a dictionary Value from key and value pairs. When a key appears twice, the later set call
// wins.
Value group(std::initializer_list<std::pair<std::string, Value>> entries) {
    Value g = Value::dictionary();
    for (const auto& [k, v] : entries)
        g.set(k, v);
    return g;
}

// An AboutUs.plist whose tweet text names where it came from.
Value aboutUs(const std::string& from, int launches = 3) {
    // The tweet text is set to `from`, so each test can tell whether a value came from the bundle,
    // disk or server copy just by reading the tweet.
    Value file = Value::dictionary();
    file.set("Vintaro_ShareScore", group({{"TwitterTweet", from}}));
    file.set("RatingPrompt", group({{"NumOfLaunchesBeforePrompts", launches},
                                    {"Title", "Enjoying Park Dash?"},
                                    {"Description", "Please rate it."},
                                    {"appStoreURL", "http://apps.parkdash.invalid/app/"},
                                    {"appStoreID", "1234"}}));
    return file;
}

// Serialises a Value as an XML property list. This is the form the loopback server serves and the
// bundle files are written in.
std::string xml(const Value& value) {
    Bytes bytes = writePropertyList(value, PropertyListFormat::XML);
    return std::string(bytes.begin(), bytes.end());
}

// UITest supplies the `clock` that the tests advance and the run loop and renderer the alerts use.
class QuibConfigurationTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        ReachabilitySource::install(fake);
        fake->setHostFlags("127.0.0.1", kReachabilityFlagReachable);
        window = makeView<Window>(Screen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        // By default the bundle copy says "bundle", and the info dictionary names the loopback
        // server as the configuration host.
        sandbox.addBundleFile("AboutUs.plist", xml(aboutUs("bundle")));
        setInfo(true);
    }
    void TearDown() override {
        QuibConfiguration::purgeSharedInstance();
        UrlConnectionManager::DestroySingleton();
        UrlCacheManager::DestroySingleton();
        QuibSettings::reset();
        ReachabilitySource::install(nullptr);
        window = nullptr;
        UITest::TearDown();
        NotificationCenter::defaultCenter().reset();
    }
    // `port`: the configuration host's, the scripted server's when 0.
    void setInfo(bool withHost, bool encrypted = false, int port = 0) {
        // withHost=false leaves out QuibFrameworkServer, and that puts QuibConfiguration in
        // bundle-only mode. When a port is given, it replaces the loopback server's port, so a raw
        // server can act as the host.
        Value info = Value::dictionary();
        info.set("CFBundleIdentifier", "com.parkdash.game");
        info.set("CFBundleShortVersionString", "1.2");
        if (withHost)
            info.set("QuibFrameworkServer", "127.0.0.1:" + std::to_string(port ? port : server.port()));
        info.set("isQuibFrameworkServerEncrypted", encrypted);
        sandbox.setInfoDictionary(info);
    }
    // Lists the request paths in the order they arrived, so a test can check exactly which files
    // were fetched.
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            out.push_back(r.path);
        return out;
    }
    std::string tweet(QuibConfiguration* c) {
        return c->configurationForKey("TwitterTweet", "Vintaro_ShareScore", "AboutUs.plist")
            .stringValue("<none>");
    }
    AlertView* onlyAlert() {
        auto alerts = AlertView::visibleAlerts();
        return alerts.size() == 1 ? alerts[0] : nullptr;
    }
    Ref<UserDefaults> defaults() { return UserDefaults::standardUserDefaults(); }
    // Runs the loop until the customer information has had its answer.
    static bool sendsSettle() {
        // The shared queue is created lazily, so it can be null before the first send. A null
        // queue counts as not settled, so the wait does not end before the send has begun.
        return RunLoop::main().runUntil(
            [] {
                UrlConnectionManager* queue = UrlConnectionManager::shared();
                return queue && !queue->AreThereActiveRequests();
            },
            30);
    }

    fixtures::TempSandbox sandbox;
    fixtures::LoopbackServer server;
    // Each fixture makes its own fake source, and SetUp installs it before any QuibConfiguration
    // is built.
    Ref<FakeReachabilitySource> fake = make<FakeReachabilitySource>();
    Ref<Window> window;
    LogCapture logs;
};

// With a versioned file on the server, only that file is fetched. The short version 1.2 appears as
// 1200 in the path, and the plain file registered beside it is never asked for.
TEST_F(QuibConfigurationTest, TheVersionedFileIsFetchedDatedAndKeptInTheCaches) {
    server.answer("GET", "/com.parkdash.game/1200/AboutUs.plist",
                  LoopbackAnswer::text(xml(aboutUs("versioned"))));
    server.answer("GET", "/com.parkdash.game/AboutUs.plist", LoopbackAnswer::text(xml(aboutUs("plain"))));
    // init() reads the host from the info dictionary and loads AboutUs.plist as part of starting
    // up.
    Ref<QuibConfiguration> c = make<QuibConfiguration>();
    ASSERT_TRUE(c->init());
    // The configuration server is an http address built from the info dictionary's host and port,
    // followed by the bundle identifier and a slash. Files are then fetched relative to it.
    EXPECT_EQ(c->configurationServer(),
              "http://127.0.0.1:" + std::to_string(server.port()) + "/com.parkdash.game/");
    EXPECT_EQ(tweet(c.get()), "versioned");
    EXPECT_EQ(paths(), std::vector<std::string>{"/com.parkdash.game/1200/AboutUs.plist"})
        << "never the plain one";
    Value file = c->readPlist("AboutUs.plist");
    // The fake clock does not move during init, so the stamp equals wallTime plus kLifetime
    // exactly.
    EXPECT_EQ(file["expiredDate"].dateValue(), Clock::wallTime() + QuibConfiguration::kLifetime);
    Value disk = readPropertyListFile(Sandbox::caches() + "/AboutUs.plist");
    EXPECT_EQ(disk["Vintaro_ShareScore"]["TwitterTweet"].asString(), "versioned");
    EXPECT_TRUE(disk["expiredDate"].isDate());

    // The date on the memory copy is still in the future, so readPlist serves the copy from memory
    // without a request.
    c->readPlist("AboutUs.plist"); // in force: no new request
    EXPECT_EQ(server.requests().size(), 1u);
    // Moving one unit past the lifetime is the smallest step that makes the copy expire.
    clock.advance(QuibConfiguration::kLifetime + 1);
    // Becoming active goes through the memory copies and drops the expired ones. The next lookup
    // then fetches again and raises the request count to 2.
    c->applicationDidBecomeActive(nullptr); // the memory copy expires
    EXPECT_TRUE(logs.contains("AboutUs.plist has expire from memory"));
    EXPECT_EQ(tweet(c.get()), "versioned");
    EXPECT_EQ(server.requests().size(), 2u) << "fetched again";
}

// An expired disk copy written 60 units in the past is reused when the host is unreachable.
// Without any host, the bundle copy is used.
TEST_F(QuibConfigurationTest, AnUnreachableHostReusesTheExpiredDiskCopyAndNoHostTheBundle) {
    Value expired = aboutUs("disk");
    expired.set("expiredDate", Value(Date{Clock::wallTime() - 60}));
    ASSERT_TRUE(writePropertyListFile(Sandbox::caches() + "/AboutUs.plist", expired));
    // With the host flags cleared, not even the versioned file is requested. The expired disk copy
    // is served and given a new date, so it is not checked again at once.
    fake->setHostFlags("127.0.0.1", 0);
    Ref<QuibConfiguration> c = make<QuibConfiguration>();
    c->init();
    EXPECT_EQ(tweet(c.get()), "disk");
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(c->readPlist("AboutUs.plist")["expiredDate"].dateValue(),
              Clock::wallTime() + QuibConfiguration::kLifetime)
        << "dated again";
    EXPECT_TRUE(logs.contains("AboutUs.plist has expired from disk"));

    // Reachable but serving nothing usable: the disk copy.
    fake->setHostFlags("127.0.0.1", kReachabilityFlagReachable);
    // Three ways to be reachable and still serve nothing usable: a 404 status, a property list
    // that is not a dictionary, and a body that announces 2u << 20 = 2,097,152 bytes, which is
    // above the 1 MiB limit for a file.
    LoopbackAnswer unusable[] = {
        LoopbackAnswer::text(xml(aboutUs("error page")), 404),
        LoopbackAnswer::text("<plist><string>no dictionary</string></plist>"),
        LoopbackAnswer::text("").announcing(2u << 20), // past the 1 MiB a file may have
    };
    // Before each answer the clock moves past the lifetime, so updatePlistFromURL actually tries
    // the server and does not return the copy that is still in force.
    for (LoopbackAnswer& answer : unusable) {
        clock.advance(QuibConfiguration::kLifetime + 1);
        server.answer("GET", "/com.parkdash.game/AboutUs.plist", answer);
        c->updatePlistFromURL("AboutUs.plist");
        EXPECT_EQ(tweet(c.get()), "disk");
    }
    EXPECT_TRUE(logs.contains("Unable to load from http://127.0.0.1:"));

    // The time moves past the lifetime again, so the disk copy is expired when the instance
    // without a host loads.
    clock.advance(QuibConfiguration::kLifetime + 1);
    setInfo(false);
    Ref<QuibConfiguration> local = make<QuibConfiguration>();
    local->init();
    // Without QuibFrameworkServer the hostname is empty. The expired disk copy is then ignored in
    // favour of the bundle copy, and that copy is given no expiredDate.
    EXPECT_FALSE(local->hostname());
    EXPECT_EQ(tweet(local.get()), "bundle") << "the disk copy is dropped without a host";
    EXPECT_TRUE(local->readPlist("AboutUs.plist")["expiredDate"].isNull()) << "undated";
    EXPECT_TRUE(logs.contains(
        "QuibFrameworkServer not defined in info.plist.  Not using server based app configuration."));
    EXPECT_TRUE(local->readPlist("Missing.plist").isNull());
    EXPECT_TRUE(logs.contains("Unable to copy Missing.plist from app bundle"));
}

TEST_F(QuibConfigurationTest, AnAnswerCutInsideItsHeadKeepsThePreviousCopy) {
    Value expired = aboutUs("disk");
    expired.set("expiredDate", Value(Date{Clock::wallTime() - 60}));
    ASSERT_TRUE(writePropertyListFile(Sandbox::caches() + "/AboutUs.plist", expired));
    // A failed answer whose head never ends: no response, no body, and no success either.
    fixtures::RawAnswerServer cut("HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/plain\r\n");
    // The raw server's port becomes the configuration host, so both requests go to a server whose
    // response head never ends.
    setInfo(true, false, cut.port());
    Ref<QuibConfiguration> c = make<QuibConfiguration>();
    c->init();
    EXPECT_EQ(tweet(c.get()), "disk");
    // Two connections show that a failed versioned request is followed by a try for the plain
    // file. Only after both fail is the disk copy kept.
    EXPECT_EQ(cut.connections(), 2) << "the versioned file, then the plain one";
    Value disk = readPropertyListFile(Sandbox::caches() + "/AboutUs.plist");
    EXPECT_EQ(disk["Vintaro_ShareScore"]["TwitterTweet"].asString(), "disk");

    // The encrypted fetch sees the same headless answer. It returns a null Value and logs the
    // failure, and nothing is thrown.
    EXPECT_TRUE(
        dictionaryWithEncrpytedContentsAtUrl(cut.url("/com.parkdash.game/AboutUs.plist.enc")).isNull());
    EXPECT_TRUE(logs.contains("Encrypted configuration: nothing could be read from"));
}

// In encrypted mode the path takes a .enc suffix, and on the simulator model the fetched copy is
// written to the caches folder encrypted.
TEST_F(QuibConfigurationTest, EncryptedModeFetchesTheEncFileAndASimulatorWritesOne) {
    setInfo(true, true);
    std::string path = sandbox.home() + "/served.enc";
    // encryptToFile writes the file that the server is then given as its body, so the bytes served
    // are exactly what the decryption expects.
    ASSERT_TRUE(encryptToFile(aboutUs("encrypted"), path, true));
    std::optional<Bytes> served = readFile(path);
    server.answer("GET", "/com.parkdash.game/1200/AboutUs.plist.enc",
                  LoopbackAnswer::text(std::string(served->begin(), served->end())));
    // The device model is set before init, because the choice to write the .enc copy to disk is
    // made while the file loads.
    Device::currentDevice()->setModel("iPhone Simulator");
    Ref<QuibConfiguration> c = make<QuibConfiguration>();
    c->init();
    EXPECT_EQ(tweet(c.get()), "encrypted");
    EXPECT_EQ(paths(), std::vector<std::string>{"/com.parkdash.game/1200/AboutUs.plist.enc"});
    // The copy on disk is decrypted again with dictionaryWithEncryptedData to prove that it
    // round-trips and that it was stamped.
    std::optional<Bytes> copy = readFile(Sandbox::caches() + "/AboutUs.plist.enc");
    ASSERT_TRUE(copy);
    Value back = dictionaryWithEncryptedData(*copy);
    EXPECT_EQ(back["Vintaro_ShareScore"]["TwitterTweet"].asString(), "encrypted");
    EXPECT_TRUE(back["expiredDate"].isDate()) << "an archive without a date receives one";
}

// NumOfLaunchesBeforePrompts is 3, so the first two checks return false. Pressing Maybe Later
// holds the prompt back for three more checks, and rating stops all further prompts.
TEST_F(QuibConfigurationTest, TheRatingPromptShowsFromTheThirdCheckAndMaybeLaterSilencesThree) {
    Ref<QuibConfiguration> c = make<QuibConfiguration>();
    c->init();
    std::vector<bool> shown;
    // Each check closes any alert with button 0 and then clears promptForRatingIsDisplayed, so
    // every check is judged afresh and not blocked by an earlier showing.
    for (int check = 0; check < 4; ++check) {
        shown.push_back(c->promptForRating());
        if (AlertView* alert = onlyAlert()) alert->dismissWithClickedButtonIndex(0, false);
        defaults()->setBool(false, "promptForRatingIsDisplayed");
    }
    // Checks three and four show the prompt. The expected vector is false, false, true, true.
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, true}));

    ASSERT_TRUE(c->promptForRating());
    AlertView* alert = onlyAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), 903);
    EXPECT_EQ(alert->title(), "Enjoying Park Dash?");
    EXPECT_EQ(alert->buttonTitleAtIndex(2), "Maybe Later");
    // Button 2 is Maybe Later. Of the next four checks, only the fourth shows the prompt again.
    alert->pressButtonAtIndex(2);
    shown.clear();
    for (int check = 0; check < 4; ++check)
        shown.push_back(c->promptForRating());
    // The alert from that fourth check is left open, and the next step presses its button 1.
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true}));

    // Rating opens the store link through the application and ends the prompts.
    onlyAlert()->pressButtonAtIndex(1);
    // The link that is opened is appStoreURL followed by appStoreID, and it goes through the
    // application's openURL path.
    EXPECT_EQ(Application::sharedApplication()->openedURLs(),
              std::vector<std::string>{"http://apps.parkdash.invalid/app/1234"});
    EXPECT_FALSE(c->promptForRating());
}

// The update alert is driven through Update Now, No Thanks and No. Each quiet outcome of
// checkForITunesUpdates is then tied to its log line.
TEST_F(QuibConfigurationTest, UpdateChecksLogWhyTheyStayQuietAndNoStoresTheVersion) {
    Value file = aboutUs("bundle");
    // Version 1300 is above the short version 1.2 read as 1200. The appStoreUrl uses the file
    // scheme, and Update Now must not open it.
    file.set("CurrentAppStoreVersion", group({{"Version", 1300},
                                              {"Title", "Update"},
                                              {"Description", "A new version"},
                                              {"Required", false},
                                              {"appStoreUrl", "file:///etc/passwd"}}));
    sandbox.addBundleFile("AboutUs.plist", xml(file));
    setInfo(false);
    Ref<QuibConfiguration> c = make<QuibConfiguration>();
    c->init();
    // Without a host, init uses the bundle file, so this first check already sees version 1300.
    ASSERT_TRUE(c->checkForITunesUpdates());
    AlertView* update = onlyAlert();
    ASSERT_TRUE(update);
    EXPECT_EQ(update->tag(), 900);
    update->pressButtonAtIndex(1); // "Update Now": a file link is not opened
    EXPECT_TRUE(Application::sharedApplication()->openedURLs().empty());

    // The prompt is asked for again because pressing Update Now recorded nothing that would
    // silence it.
    ASSERT_TRUE(c->checkForITunesUpdates());
    onlyAlert()->pressButtonAtIndex(0); // "No Thanks": the remind-again question
    AlertView* remind = onlyAlert();
    ASSERT_TRUE(remind);
    EXPECT_EQ(remind->tag(), 901);
    EXPECT_EQ(remind->message(), "Do you want another reminder about this software update?");
    remind->pressButtonAtIndex(0); // "No"
    // Pressing No on the remind question stores 1300 as the version the user opted out of.
    EXPECT_EQ(defaults()->integerForKey("checkForUpdatesRemindedVersion"), 1300);

    // opted is the stored opted-out version, laterIn is how far ahead the remind-later date lies
    // (0 removes the date), and latest is the advertised version.
    struct Case {
        std::int64_t opted;
        double laterIn;
        int latest;
        const char* line;
    } cases[] = {
        {0, 0, 1200, "No software updates found"},
        {1300, 0, 1300, "Software updates found, but user opted out of this particular update"},
        {0, 3600, 1300, "Software updates found, but user wanted to be reminded later"},
        {1400, 0, 1300, "Software updates found, but user not prompted for unknown reason"},
    };
    // The cases trace as follows. At 1200 the latest equals the current version, so there is no
    // update. Opted equal to 1300 means the user opted out. A date 3600 ahead means remind later.
    // An opted version of 1400, above the latest 1300, fits none of these, so the reason is
    // unknown.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        // Each case rewrites the bundle file with only the version, and the check picks up the new
        // version. No alert may appear in any case.
        file.set("CurrentAppStoreVersion", group({{"Version", k.latest}}));
        sandbox.addBundleFile("AboutUs.plist", xml(file));
        defaults()->setInteger(k.opted, "checkForUpdatesRemindedVersion");
        if (k.laterIn)
            defaults()->setObject(Value(Date{Clock::wallTime() + k.laterIn}),
                                  "checkForUpdatesRemindLaterDate");
        else
            defaults()->removeObjectForKey("checkForUpdatesRemindLaterDate");
        logs.clear();
        EXPECT_FALSE(c->checkForITunesUpdates());
        EXPECT_TRUE(logs.contains(k.line));
        EXPECT_TRUE(AlertView::visibleAlerts().empty());
    }
}

// Pressing Return on the last of the three text fields sends the customer information once and
// closes the prompt. The Return presses on the first two fields do not send.
TEST_F(QuibConfigurationTest, TheLastFieldsReturnKeySendsTheCustomerInformationOnce) {
    Value file = aboutUs("bundle");
    file.set("PersonalInfoPrompt", group({{"NumOfLaunchesBeforePrompts", 1},
                                          {"Title", "Stay in touch"},
                                          {"Description", "News of our games"},
                                          {"CustomerInfoURL", server.url("/customer/Index.ashx")}}));
    sandbox.addBundleFile("AboutUs.plist", xml(file));
    server.answer("POST", "/customer/Index.ashx",
                  LoopbackAnswer::text("<Zorvex><ErrCode>0</ErrCode></Zorvex>"));
    setInfo(false);
    Ref<QuibConfiguration> c = make<QuibConfiguration>();
    c->init();
    ASSERT_TRUE(c->promptForPersonalInfo());
    // The Ref holds the alert after its dismissal, so its frame and fields can still be checked.
    // Releasing it later ends what the alert started.
    Ref<QuibAlertView> alert(dynamic_cast<QuibAlertView*>(onlyAlert())); // kept past its dismissal
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), 902);
    // Advancing the clock and running the loop once lets the presentation finish, and the alert
    // then sits at y 20, just under the status bar.
    clock.advance(1);
    RunLoop::main().runOnce(); // presented: moved to the top
    EXPECT_EQ(alert->frame().origin.y, 20);
    EXPECT_EQ(c->pendingQuibAlertView(), alert.get());

    // The last name has an apostrophe, so the body must escape it as &apos;.
    const char* texts[] = {"Ann", "O'Neil", "ann@example.com"};
    for (int i = 0; i < 3; ++i) {
        TextField* field = alert->textFieldAtIndex(i);
        ASSERT_TRUE(field->becomeFirstResponder());
        // Each field has to become first responder before it takes typed text. Return on the third
        // field sends the information and dismisses the alert.
        field->insertText(texts[i]);
        field->returnKey();
    }
    // The declined flag is set on send as well as on decline, so the prompt is not raised again.
    EXPECT_FALSE(alert->isVisible());
    EXPECT_TRUE(defaults()->boolForKey("promptForPersonalInfoUserDeclined"));
    EXPECT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(sendsSettle());
    RunLoop::main().runOnce();
    EXPECT_TRUE(AlertView::visibleAlerts().empty()) << "a send that went through says nothing";
    EXPECT_FALSE(logs.contains("Error trying to send user information"));
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string udid = Device::currentDevice()->uniqueIdentifier();
    // Here AppVersion is 1.2, the short version, because this fixture sets no CFBundleVersion. The
    // field order also differs from the body QuibConfig sends.
    EXPECT_EQ(server.requests()[0].body, "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Zorvex>\n"
                                         "\t<Version>1.0</Version>\n"
                                         "\t<AppID>com.parkdash.game</AppID>\n"
                                         "\t<AppVersion>1.2</AppVersion>\n"
                                         "\t<Platform>iPhone</Platform>\n"
                                         "\t<Device>iPhone OS</Device>\n"
                                         "\t<OSVersion>4.3</OSVersion>\n"
                                         "\t<UDID>" +
                                             udid +
                                             "</UDID>\n"
                                             "\t<Call Method=\"Customer.SendBasicInfo\">\n"
                                             "\t\t<FirstName>Ann</FirstName>\n"
                                             "\t\t<LastName>O&apos;Neil</LastName>\n"
                                             "\t\t<Email>ann@example.com</Email>\n"
                                             "\t</Call>\n"
                                             "</Zorvex>\n");
    // Releasing the last reference lets the alert end its orientation notifications. The prompt
    // ends its own as well, and the device then reports none active.
    alert = nullptr;
    EXPECT_FALSE(Device::currentDevice()->isGeneratingDeviceOrientationNotifications())
        << "both the alert and the prompt ended what they began";
}

// The prompt is gone when the answer comes: the player is told the details did not arrive, and why. The
// alert is saved as subscribe_not_sent.png when PARKDASH_SAVE_RENDERS names a folder.
TEST_F(QuibConfigurationTest, AFailedSendOfTheCustomerInformationIsToldToThePlayer) {
    struct Case {
        const char* name;
        std::string url;
        bool online;
        std::string message;
    };
    // The .invalid top-level name never resolves, which gives the unknown-host case. With the
    // network switched off, the offline message is expected instead.
    const std::string unknown = "http://customers.parkdash.invalid/Index.ashx";
    const Case cases[] = {
        {"server error", server.url("/customer/Index.ashx"), true,
         "Your details could not be sent. The server answered with an error (HTTP 500). Please try again "
         "later."},
        {"unknown host", unknown, true,
         "Your details could not be sent. A server with the specified hostname could not be found. Please "
         "try again later."},
        {"offline", unknown, false,
         "Your details could not be sent. The Internet connection appears to be offline. Please try again "
         "later."},
    };
    // The server answers 500. The first case turns that status into the message that names the
    // HTTP 500 error.
    server.answer("POST", "/customer/Index.ashx", LoopbackAnswer::text("busy", 500));
    setInfo(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the address flags makes the send report offline without trying to connect.
        fake->setAddressFlags("0.0.0.0", c.online ? std::uint32_t{kReachabilityFlagReachable} : 0u);
        Value file = aboutUs("bundle");
        file.set("PersonalInfoPrompt", group({{"Title", "Stay in touch"},
                                              {"Description", "News of our games"},
                                              {"CustomerInfoURL", c.url}}));
        sandbox.addBundleFile("AboutUs.plist", xml(file));
        Ref<QuibConfiguration> configuration = make<QuibConfiguration>();
        configuration->init();
        logs.clear();
        // presentUserInfoPrompt is called directly. That skips the launch threshold, which this
        // file's PersonalInfoPrompt group does not set.
        configuration->presentUserInfoPrompt();
        Ref<QuibAlertView> prompt(dynamic_cast<QuibAlertView*>(onlyAlert()));
        ASSERT_TRUE(prompt);
        // Two buttons on the prompt are expected even though Return on the last field, not a
        // button, does the sending.
        EXPECT_EQ(prompt->numberOfButtons(), 2) << "the prompt keeps its buttons";
        for (int i = 0; i < 3; ++i) {
            TextField* field = prompt->textFieldAtIndex(i);
            ASSERT_TRUE(field->becomeFirstResponder());
            field->insertText(i == 2 ? "ann@example.com" : "Ann");
            field->returnKey();
        }
        // The prompt is already closed when the answer arrives. The failure therefore needs a new
        // alert and cannot be shown on the prompt.
        EXPECT_FALSE(prompt->isVisible()) << "Return on the e-mail field sends";
        ASSERT_TRUE(sendsSettle());
        // The failure alert comes from a later callback, so the loop is pumped until exactly one
        // alert is visible.
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return onlyAlert() != nullptr; }, 5));
        AlertView* told = onlyAlert();
        EXPECT_EQ(told->title(), "Details Not Sent");
        EXPECT_EQ(told->message(), c.message);
        EXPECT_EQ(told->numberOfButtons(), 1);
        EXPECT_EQ(told->buttonTitleAtIndex(told->cancelButtonIndex()), "OK");
        EXPECT_TRUE(logs.contains("Error trying to send user information"));
        // The render is taken only for the case that is online with an unknown host.
        if (c.online && c.url == unknown) {
            Ref<Image> screen = Renderer::renderScreen();
            ASSERT_TRUE(screen);
            fixtures::saveRender(screen.get(), "subscribe_not_sent");
        }
        told->dismissWithClickedButtonIndex(0, false);
        // The declined flag is set even when the send fails. It is removed so the next case can
        // show the prompt again.
        EXPECT_TRUE(defaults()->boolForKey("promptForPersonalInfoUserDeclined"))
            << "as before: not asked again";
        defaults()->removeObjectForKey("promptForPersonalInfoUserDeclined");
    }
}

// alertView dispatches only on the alert's tag. An alert from some other source that carries a
// known tag is handled as that prompt.
TEST_F(QuibConfigurationTest, AnswersDispatchOnTheirTagOnly) {
    setInfo(false);
    Ref<QuibConfiguration> c = make<QuibConfiguration>();
    c->init();
    Ref<AlertView> other = make<AlertView>();
    // The configuration is the delegate of this plain AlertView, but tag 1000 matches no prompt,
    // so button 0 changes nothing.
    other->initWithTitle("Other", "", c.get(), "OK", {});
    other->setTag(1000);
    // The handler is called directly with button 0 and does not go through a press.
    c->alertView(other.get(), 0);
    EXPECT_FALSE(defaults()->boolForKey("promptForRatingInfoUserDeclined"));
    // Tag 903 is the rating prompt's tag. Button 0 on it now sets the rating-declined flag.
    other->setTag(903);
    c->alertView(other.get(), 0);
    EXPECT_TRUE(defaults()->boolForKey("promptForRatingInfoUserDeclined"));
}

// On becoming active, the update is offered ahead of the personal-information prompt. The prompt
// stays under the status bar when the device turns, and terminating the app clears its displayed
// flag.
TEST_F(QuibConfigurationTest, BecomingActiveOffersTheUpdateFirstAndTurnsWithTheDevice) {
    Value file = aboutUs("served", 1);
    file.set("CurrentAppStoreVersion", group({{"Version", 1300}, {"Title", "Update"}}));
    file.set("PersonalInfoPrompt", group({{"NumOfLaunchesBeforePrompts", 1}, {"Title", "Stay in touch"}}));
    server.answer("GET", "/com.parkdash.game/1200/AboutUs.plist", LoopbackAnswer::text(xml(file)));
    // The shared instance is used so that the application's lifecycle notifications reach it.
    QuibConfiguration* c = QuibConfiguration::sharedInstance();
    Application* application = Application::sharedApplication();
    // Version 1300 is above 1200, so the update alert, tag 900, is shown ahead of the
    // personal-information prompt whose threshold of 1 is already met.
    application->launch(); // becoming active: the update first
    ASSERT_TRUE(onlyAlert());
    EXPECT_EQ(onlyAlert()->tag(), 900);
    onlyAlert()->dismissWithClickedButtonIndex(0, false);

    // Storing 1300 as opted out makes the next activation skip the update, and the
    // personal-information prompt comes next.
    defaults()->setInteger(1300, "checkForUpdatesRemindedVersion");
    application->resignActive();
    application->becomeActive(); // then the personal-information question
    Ref<QuibAlertView> alert(dynamic_cast<QuibAlertView*>(onlyAlert()));
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), 902);
    clock.advance(1);
    RunLoop::main().runOnce();
    EXPECT_EQ(alert->frame().origin.y, 20);
    // After the turn to landscape, one pass of the loop lays the alert out again and puts it back
    // at y 20.
    Device::currentDevice()->setOrientation(DeviceOrientation::LandscapeRight);
    RunLoop::main().runOnce();
    EXPECT_EQ(alert->frame().origin.y, 20) << "back under the status bar after the turn";
    EXPECT_TRUE(alert->layoutDone());
    EXPECT_EQ(c->pendingQuibAlertView(), alert.get());

    // Terminating clears promptForPersonalInfoIsDisplayed, so the next launch does not find a
    // prompt marked as still up.
    application->terminate();
    EXPECT_FALSE(defaults()->boolForKey("promptForPersonalInfoIsDisplayed"));
}

} // namespace quib_configuration_test
