// What the like and share buttons' tests share: the dialog fixture (a fake Facebook on loopback, a key
// window, the manual clock) with the network reachable, a configuration bundled with the application's keys
// and the given extra pairs, the layer's session manager on the fixture's session, a login button for
// the controls to log in through, and every shared instance dropped afterwards.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClassesUIKit/QuibConfig.h"
#include "ClassesUIKit/QuibNetworkActivity.h"
#include "ClassesUIKit/QuibSettings.h"
#include "ClassesUIKit/UrlCacheManager.h"
#include "ClassesUIKit/UrlConnectionManager.h"
#include "platform/foundation/Log.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AlertView.h"
#include "social/FacebookConnect.h"
#include "social/FacebookLoginButton.h"
#include "social/FacebookSessionManager.h"
#include "tests/social/FBDialogTesting.h"
#include "tests/social/ThrottledWait.h"

namespace test {

class FacebookControlsFixture : public FBDialogFixture {
protected:
    void SetUp() override {
        FBDialogFixture::SetUp();
        session = nullptr;
        FBSession::setSession(nullptr);
        assetgen::Output out(sandbox.bundle());
        assetgen::writeFacebookLayerImages(out);
        ASSERT_TRUE(out.ok());
        reachability = platform::make<platform::FakeReachabilitySource>();
        platform::ReachabilitySource::install(reachability);
        reachability->setAddressFlags("0.0.0.0", platform::kReachabilityFlagReachable);
        platform::Value info = platform::Value::dictionary();
        info.set("CFBundleIdentifier", "com.parkdash.game");
        sandbox.setInfoDictionary(info);
        QuibSettings::setConfigUrl(fake.server().url("/Index.ashx"));
        // The server refuses a fresh configuration, so the bundled one holds.
        fake.server().answer("POST", "/Index.ashx",
                             fixtures::LoopbackAnswer::text("<Zorvex><ErrCode>1</ErrCode></Zorvex>"));
        std::vector<std::string> pairs = {"facebook.apiKey=KEY", "facebook.apiSecret=APPSECRET",
                                          "facebook.sessionProxy=", "facebook.infiniteSessionKey=INFINITE"};
        pairs.insert(pairs.end(), extraConfig.begin(), extraConfig.end());
        std::string xml = "<Zorvex><ErrCode>0</ErrCode><Config>";
        for (const std::string& p : pairs) {
            const size_t eq = p.find('=');
            xml += "<n><k>" + p.substr(0, eq) + "</k><v>" + p.substr(eq + 1) + "</v><t>String</t></n>";
        }
        sandbox.addBundleFile("BundledQuibConfig.xml", xml + "</Config></Zorvex>");
        QuibConfig* config = QuibConfig::defaultConfig();
        ASSERT_TRUE(waitFor([&] { return !config->isDownloading(); }));
        session.reset(FacebookSessionManager::sharedInstance()->session());
        ASSERT_EQ(FBSession::session(), session.get());
        FacebookConnect::sharedInstance()->setLoginPermissions({});
        FacebookConnect::sharedInstance()->setBecomeFanArray(std::nullopt);
        loginButton = platform::makeView<FacebookLoginButton>(platform::RectZero);
        window->addSubview(loginButton.get());
    }
    void TearDown() override {
        for (const auto& view : std::vector<platform::Ref<platform::View>>(window->subviews()))
            view->removeFromSuperview();
        loginButton = nullptr;
        session = nullptr;
        FacebookConnect::purgeSharedInstance();
        FacebookSessionManager::purgeSharedInstance();
        QuibNetworkActivity::deleteSharedInstance();
        QuibConfig::destroySingleton();
        UrlConnectionManager::DestroySingleton();
        UrlCacheManager::DestroySingleton();
        QuibSettings::reset();
        platform::AlertView::resetVisibleAlerts();
        platform::ReachabilitySource::install(nullptr);
        FBDialogFixture::TearDown();
    }

    void logIn() { session->begin(1001, "fakesessionkey", std::string("fakesessionsecret"), std::nullopt); }
    void goOffline() {
        QuibNetworkActivity::sharedInstance();
        reachability->setAddressFlags("0.0.0.0", 0);
        ASSERT_TRUE(waitFor([] { return !QuibNetworkActivity::sharedInstance()->isNetworkReachable(); }));
    }
    // The calls the fake received for `method`.
    std::vector<fixtures::FakeFacebook::Call> callsTo(const std::string& method) const {
        std::vector<fixtures::FakeFacebook::Call> out;
        for (const auto& call : fake.calls())
            if (call.method == method) out.push_back(call);
        return out;
    }
    bool settle(const std::function<bool()>& done) { return runPastThrottle(clock, done); }
    ::testing::AssertionResult answerLogin() {
        return answerDialog(fixtures::FakeFacebook::kLoginTitle, "allow");
    }
    // The one visible alert, or null.
    platform::AlertView* onlyAlert() {
        auto alerts = platform::AlertView::visibleAlerts();
        return alerts.size() == 1 ? alerts[0] : nullptr;
    }

    // Configuration pairs ("key=value") a test sets before SetUp.
    std::vector<std::string> extraConfig;
    platform::Ref<platform::FakeReachabilitySource> reachability;
    platform::Ref<FacebookLoginButton> loginButton;
    platform::LogCapture logs;
};

} // namespace test
