// Opening URLs and background tasks on the application; the device's names and identifier.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Window.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"

namespace application_services_test {

using namespace platform;

using ApplicationServicesTest = test::UITest;

TEST_F(ApplicationServicesTest, OpenURLOpensOnlyWebLinks) {
    struct Case {
        const char* url;
        bool opens;
    };
    // Only http and https links open, and the scheme is matched without regard to case. A scheme
    // with nothing after the colon, a bare host and an empty string are refused.
    const Case cases[] = {
        {"http://example.org/app", true},
        {"https://example.org/rate?id=1", true},
        {"HTTPS://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/file", false},
        {"mailto:someone@example.org", false},
        {"http:", false},
        {"example.org", false},
        {"", false},
    };
    Application* app = Application::sharedApplication();
    std::vector<std::string> opened;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Each case gets its own capture, so one case's log message cannot satisfy another case's
        // check.
        LogCapture logs;
        EXPECT_EQ(app->canOpenURL(c.url), c.opens);
        EXPECT_EQ(app->openURL(c.url), c.opens);
        if (c.opens)
            opened.push_back(c.url);
        else
            EXPECT_TRUE(logs.contains("only http and https links are opened"));
    }
    // openedURLs records just the links that opened, in the order they were opened.
    EXPECT_EQ(app->openedURLs(), opened);

    // An installed opener gets the link and answers for it.
    std::vector<std::string> handed;
    // With an opener installed, a web link goes to the opener, and its return value becomes
    // openURL's answer. A non-web link is refused before the opener is asked, and nothing new is
    // added to openedURLs.
    app->setURLOpener([&](const std::string& url) {
        handed.push_back(url);
        return false;
    });
    EXPECT_FALSE(app->openURL("http://example.org/x"));
    EXPECT_FALSE(app->openURL("file:///x"));
    EXPECT_EQ(handed, std::vector<std::string>{"http://example.org/x"});
    EXPECT_EQ(app->openedURLs().size(), opened.size());
}

TEST_F(ApplicationServicesTest, BackgroundTasksBeginEndAndExpire) {
    Application* app = Application::sharedApplication();
    std::vector<std::string> expired;
    Application::BackgroundTaskIdentifier a = 0, b = 0;
    // a's handler ends its own task, while b is ended by hand before expiry, so only a's handler
    // runs.
    a = app->beginBackgroundTaskWithExpirationHandler([&] {
        expired.push_back("a");
        app->endBackgroundTask(a);
    });
    b = app->beginBackgroundTaskWithExpirationHandler([&] { expired.push_back("b"); });
    EXPECT_NE(a, Application::kBackgroundTaskInvalid);
    EXPECT_NE(a, b);
    EXPECT_EQ(app->backgroundTaskCount(), 2u);
    app->endBackgroundTask(b);
    app->endBackgroundTask(b);    // twice: nothing
    app->endBackgroundTask(9999); // unknown: nothing
    // Only a is open when expiry comes; its handler ends it, leaving no tasks.
    app->expireBackgroundTasks();
    EXPECT_EQ(expired, std::vector<std::string>{"a"});
    EXPECT_EQ(app->backgroundTaskCount(), 0u);

    // When background tasks are not offered, begin returns the invalid identifier and records
    // nothing.
    app->setBackgroundTasksOffered(false);
    EXPECT_EQ(app->beginBackgroundTaskWithExpirationHandler([] {}), Application::kBackgroundTaskInvalid);
    EXPECT_EQ(app->backgroundTaskCount(), 0u);
}

TEST_F(ApplicationServicesTest, DeviceNamesAreSettings) {
    Device* device = Device::currentDevice();
    // model and systemName have fixed defaults, and a model that is set reads back as set.
    EXPECT_EQ(device->model(), "iPhone");
    EXPECT_EQ(device->systemName(), "iPhone OS");
    device->setModel("iPhone Simulator");
    EXPECT_EQ(device->model(), "iPhone Simulator");
}

TEST_F(ApplicationServicesTest, UniqueIdentifierIsARandomUUIDKeptInTheSandbox) {
    // The temporary sandbox receives the identifier file, and resetCurrentDevice forces a fresh
    // read.
    fixtures::TempSandbox sandbox;
    Device::resetCurrentDevice();
    std::string id = Device::currentDevice()->uniqueIdentifier();
    ASSERT_EQ(id.size(), 36u);
    // Index 14 holds the version digit in the 8-4-4-4-12 layout.
    EXPECT_EQ(id[14], '4') << "a random (version 4) UUID";
    EXPECT_EQ(Device::currentDevice()->uniqueIdentifier(), id);
    Device::resetCurrentDevice(); // the next launch reads the same one
    EXPECT_EQ(Device::currentDevice()->uniqueIdentifier(), id);

    // A damaged file is replaced by a new identifier, which is kept in its place.
    std::string path = Sandbox::preferences() + "/DeviceIdentifier";
    // Replace the stored identifier with text that is not a UUID.
    ASSERT_TRUE(writeFileAtomically(path, std::string_view("not-a-uuid")));
    Device::resetCurrentDevice();
    LogCapture logs;
    std::string fresh = Device::currentDevice()->uniqueIdentifier();
    EXPECT_TRUE(logs.contains("is not valid"));
    EXPECT_EQ(fresh.size(), 36u);
    EXPECT_NE(fresh, id);
    auto stored = readFile(path);
    ASSERT_TRUE(stored);
    // The new identifier has overwritten the damaged file's contents.
    EXPECT_EQ(std::string(stored->begin(), stored->end()), fresh);
    // Reset again so later tests do not use a device read from this sandbox.
    Device::resetCurrentDevice();
}

TEST_F(ApplicationServicesTest, RegisteredSchemesOpenUntilTheApplicationIsReset) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The registered scheme opens in either case and with or without slashes, but only with
    // something after the colon. Other schemes stay refused, and web links still open.
    const Case cases[] = {
        {"fbconnect:cancel", true}, {"FBConnect://success", true}, {"fbconnect:", false},
        {"twitter://x", false},     {"http://example.org", true},
    };
    Application* app = Application::sharedApplication();
    app->registerOpenableScheme("FBConnect");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(app->canOpenURL(c.url), c.opens);
        EXPECT_EQ(app->openURL(c.url), c.opens);
    }
    // Registration lives on the shared application, so resetting the application clears it.
    Application::resetSharedApplication();
    EXPECT_FALSE(Application::sharedApplication()->canOpenURL("fbconnect:cancel"));
}

// Window that logs each motion callback with the subtype's integer value.
struct ShakenWindow : Window {
    void motionBegan(EventSubtype motion) override { log.push_back("began " + std::to_string(int(motion))); }
    void motionEnded(EventSubtype motion) override { log.push_back("ended " + std::to_string(int(motion))); }
    std::vector<std::string> log;
};

TEST_F(ApplicationServicesTest, AMotionGoesToTheKeyWindowOnly) {
    using application_services_test::ShakenWindow;
    Application* app = Application::sharedApplication();
    app->sendMotionEvent(EventSubtype::MotionShake); // no key window: nothing
    auto key = makeView<ShakenWindow>(Rect{{0, 0}, {100, 100}});
    auto other = makeView<ShakenWindow>(Rect{{0, 0}, {100, 100}});
    other->makeKeyAndVisible();
    // other was made key first and key then takes over, so only the current key window gets the
    // motion.
    key->makeKeyAndVisible();
    app->sendMotionEvent(EventSubtype::MotionShake);
    EXPECT_EQ(key->log, (std::vector<std::string>{"began 1", "ended 1"}));
    EXPECT_TRUE(other->log.empty());
}

} // namespace application_services_test
