/*
 * Checks how the connector reads the bundled configuration: the permission and fan-page lists
 * built from indexed keys, the become-fan list, and the warning logged for each missing setting.
 * It also checks how the autologin setting decides whether a saved user is still there when the
 * session manager resumes. Both tests rely on the layer fixture's configure, logs, defaults and
 * saveUserSession helpers. Each case destroys the configuration singleton first; the second test
 * also purges the shared connector and session manager, so each case reads only its own pairs.
 */
#include "social/FacebookConnect.h"

#include <optional>

#include "tests/social/FacebookTesting.h"

namespace facebook_connect_test {

using Strings = FacebookConnect::Strings;

// The four exact log lines; every case checks each one for presence or absence.
const char* const kAutologinWarning = "Warning: autologin not defined in BundledQuibConfig.xml";
const char* const kPermissionsWarning = "Warning: Facebook Permissions not defined in BundledQuibConfig.xml";
const char* const kFanPagesWarning = "Warning: Facebook FanPages not defined in BundledQuibConfig.xml";
const char* const kBecomeFanWarning = "Warning: Facebook becomeFan not defined in BundledQuibConfig.xml";

using FacebookConnectTest = FacebookLayerTest;

TEST_F(FacebookConnectTest, TheConfigurationTableGivesTheListsAndWarnsOfWhatIsMissing) {
    struct Case {
        const char* name;
        std::vector<std::string> pairs;
        Strings permissions, fans;
        std::optional<Strings> becomeFan;
        std::vector<const char*> warnings;
    };
    // Traced cases. Items 0, 1 and 3 give two permissions, because the list stops at the missing
    // index 2. becomeFan set to YES copies the fan-page list. "true" without pages gives an empty
    // list rather than none. An empty value at item0 ends the list at once, so fanpages.item1 is
    // never read, and an empty list warns as if missing. A false, NO or absent becomeFan gives no
    // list. autologin with any value, even "false", logs no warning.
    const Case cases[] = {
        {"items 0, 1 and 3: the gap ends the list",
         {"facebook.autologin=1", "facebook.permissions.item0=read_stream",
          "facebook.permissions.item1=publish_stream", "facebook.permissions.item3=offline_access",
          "facebook.fanpages.item0=111", "facebook.fanpages.item1=222", "facebook.becomeFan=YES"},
         {"read_stream", "publish_stream"},
         {"111", "222"},
         Strings{"111", "222"},
         {}},
        {"nothing configured",
         {},
         {},
         {},
         std::nullopt,
         {kAutologinWarning, kPermissionsWarning, kFanPagesWarning, kBecomeFanWarning}},
        {"become a fan without pages: an empty list",
         {"facebook.autologin=0", "facebook.permissions.item0=email", "facebook.becomeFan=true"},
         {"email"},
         {},
         Strings{},
         {kFanPagesWarning}},
        {"empty values name nothing",
         {"facebook.permissions.item0=", "facebook.fanpages.item0=", "facebook.fanpages.item1=111",
          "facebook.autologin=false", "facebook.becomeFan=false"},
         {},
         {},
         std::nullopt,
         {kPermissionsWarning, kFanPagesWarning}},
        {"no index 0: no list",
         {"facebook.permissions.item1=email", "facebook.fanpages.item1=111", "facebook.autologin=0",
          "facebook.becomeFan=NO"},
         {},
         {},
         std::nullopt,
         {kPermissionsWarning, kFanPagesWarning}},
    };
    const char* const all[] = {kAutologinWarning, kPermissionsWarning, kFanPagesWarning, kBecomeFanWarning};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroying the singleton lets configure install a configuration holding only this case's
        // pairs.
        QuibConfig::destroySingleton();
        configure(c.pairs);
        // Logs are cleared after configuring, so only lines written by loadConfiguration are
        // counted.
        logs.clear();
        platform::Ref<FacebookConnect> connect = platform::make<FacebookConnect>();
        connect->loadConfiguration();
        EXPECT_EQ(connect->loginPermissions(), c.permissions);
        EXPECT_EQ(connect->fanIdArray(), c.fans);
        EXPECT_EQ(connect->becomeFanArray(), c.becomeFan);
        // Every warning is checked both ways, so an extra warning fails a case just as a missing
        // one does.
        for (const char* warning : all) {
            const bool expected =
                std::find(c.warnings.begin(), c.warnings.end(), warning) != c.warnings.end();
            EXPECT_EQ(logs.contains(warning), expected) << warning;
        }
    }
}

TEST_F(FacebookConnectTest, AutologinOffForgetsTheSavedUserBeforeTheSessionResumes) {
    struct Case {
        const char* autologin; // null: missing
        bool resumed;
    };
    // "0", "NO" and an absent autologin forget the saved user; "1" and "YES" let the session
    // resume uid 7.
    for (const Case c :
         {Case{"0", false}, Case{nullptr, false}, Case{"NO", false}, Case{"1", true}, Case{"YES", true}}) {
        SCOPED_TRACE(c.autologin ? c.autologin : "missing");
        // Purging the shared instances makes sharedInstance build everything again, running
        // configuration and resume once per case.
        FacebookConnect::purgeSharedInstance();
        FacebookSessionManager::purgeSharedInstance();
        QuibConfig::destroySingleton();
        std::vector<std::string> pairs = {"facebook.apiKey=KEY", "facebook.apiSecret=SECRET",
                                          "facebook.sessionProxy="};
        if (c.autologin) pairs.push_back(std::string("facebook.autologin=") + c.autologin);
        configure(pairs);
        // The user is saved before the connector exists, so creating the connector is the only
        // step between saving and resuming.
        saveUserSession(7, "SK");

        FacebookConnect* connect = FacebookConnect::sharedInstance();
        ASSERT_TRUE(connect);
        // existing() returns the manager without making one; a non-null result shows the connector
        // created it.
        FacebookSessionManager* manager = FacebookSessionManager::existing();
        ASSERT_TRUE(manager) << "made with the connector";
        EXPECT_EQ(manager->isLogin(), c.resumed);
        EXPECT_EQ(manager->fbuid(), c.resumed ? 7u : 0u);
        // With autologin off, the saved FBUserId is removed from the defaults, not just left
        // unused.
        EXPECT_EQ(defaults().objectForKey("FBUserId").isNull(), !c.resumed);
        EXPECT_TRUE(connect->promptLogin());
        EXPECT_TRUE(connect->imageCache());
        // Repeated calls to sharedInstance return the same connector.
        EXPECT_EQ(FacebookConnect::sharedInstance(), connect);
    }
}

} // namespace facebook_connect_test
