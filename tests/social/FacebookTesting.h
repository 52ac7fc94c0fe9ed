// Shared by the Facebook layer's tests: a fresh sandbox whose bundled server configuration holds chosen
// keys, the shared configuration made from it (the server refuses the fresh copy, so the bundled one stays),
// the REST endpoints on a loopback server, and every shared instance of the layer dropped afterwards.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClassesUIKit/QuibConfig.h"
#include "ClassesUIKit/QuibNetworkActivity.h"
#include "ClassesUIKit/QuibSettings.h"
#include "ClassesUIKit/UrlCacheManager.h"
#include "ClassesUIKit/UrlConnectionManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "social/FBEndpoints.h"
#include "social/FBSession.h"
#include "social/FacebookConnect.h"
#include "social/FacebookSessionManager.h"
#include "tests/social/ThrottledWait.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ManualClockFixture.h"
#include "tests/support/TempSandbox.h"

class FacebookLayerTest : public ManualClockFixture {
protected:
    void SetUp() override {
        ManualClockFixture::SetUp();
        platform::Application::resetSharedApplication();
        platform::Device::resetCurrentDevice();
        FBSession::setSession(nullptr);
        platform::Value info = platform::Value::dictionary();
        info.set("CFBundleIdentifier", "com.parkdash.game");
        sandbox.setInfoDictionary(info);
        QuibSettings::setConfigUrl(server.url("/Index.ashx"));
        server.answer("POST", "/Index.ashx", fixtures::LoopbackAnswer::text(configDocument({}, "1")));
        FBEndpoints endpoints;
        endpoints.restURL = endpoints.secureRestURL = server.url("/restserver.php");
        endpoints.siteURL = server.url("/");
        FBEndpoints::set(endpoints);
    }
    void TearDown() override {
        FacebookConnect::purgeSharedInstance();
        FacebookSessionManager::purgeSharedInstance();
        FBSession::setSession(nullptr);
        FBEndpoints::reset();
        platform::AlertView::resetVisibleAlerts();
        QuibNetworkActivity::deleteSharedInstance();
        QuibConfig::destroySingleton();
        UrlConnectionManager::DestroySingleton();
        UrlCacheManager::DestroySingleton();
        QuibSettings::reset();
        platform::Application::resetSharedApplication();
        platform::Device::resetCurrentDevice();
        ManualClockFixture::TearDown();
    }

    // A configuration answer holding `pairs` ("key=value").
    static std::string configDocument(const std::vector<std::string>& pairs, const std::string& code = "0") {
        std::string xml = "<Zorvex><ErrCode>" + code + "</ErrCode><Config>";
        for (const std::string& pair : pairs) {
            const size_t eq = pair.find('=');
            xml += "<n><k>" + pair.substr(0, eq) + "</k><v>" + pair.substr(eq + 1) + "</v><t>String</t></n>";
        }
        return xml + "</Config></Zorvex>";
    }
    // Makes the shared configuration hold exactly `pairs`.
    QuibConfig* configure(const std::vector<std::string>& pairs) {
        sandbox.addBundleFile("BundledQuibConfig.xml", configDocument(pairs));
        QuibConfig* config = QuibConfig::defaultConfig();
        EXPECT_TRUE(test::runUntilAnswered([&] { return !config->isDownloading(); }));
        return config;
    }
    platform::UserDefaults& defaults() { return *platform::UserDefaults::standardUserDefaults(); }
    // A user session saved by an earlier launch.
    void saveUserSession(std::int64_t uid, const std::string& key) {
        defaults().setObject(platform::Value(uid), "FBUserId");
        defaults().setObject(platform::Value(key), "FBSessionKey");
    }

    fixtures::TempSandbox sandbox;
    fixtures::LoopbackServer server;
    platform::LogCapture logs;
};
