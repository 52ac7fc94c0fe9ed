// The service seams: defaults that answer nothing and send nothing, installed objects in their place, and
// a reset that brings the defaults back.
#include <gtest/gtest.h>

#include "game/ServiceSeams.h"

namespace service_seams_test {

// Each call it receives is stored as one string, in the order it arrives, so the test can compare
// both the sequence and the arguments. The Twitter call puts the key and secret after the word,
// separated by spaces.
struct RecordingShare : game::QuibShareManager {
    std::vector<std::string> calls;
    void createTwitterManager(const std::string& key, const std::string& secret) override {
        calls.push_back("twitter " + key + " " + secret);
    }
    void createFacebookConnect() override { calls.push_back("facebook"); }
    void setFacebookAllowEdit(bool allow) override { calls.push_back(allow ? "allow edit" : "no edit"); }
};

// Overrides only available(), which is enough to show that the static isGameCenterAvailable() asks
// whatever object is installed.
struct AvailableGameCenter : game::QuibGameCenterManager {
    bool available() const override { return true; }
};

struct SeamsTest : ::testing::Test {
    // Resets after every test, so a service installed by one test cannot answer calls in the next.
    void TearDown() override { game::resetServiceSeams(); }
};

TEST_F(SeamsTest, TheDefaultsAnswerNothing) {
    EXPECT_FALSE(game::QuibGameCenterManager::isGameCenterAvailable());
    EXPECT_FALSE(game::QuibGameCenterManager::isAuthenticated());
    const std::string group = "Vintaro_ShareScore";
    EXPECT_TRUE(game::QuibConfiguration::sharedInstance()->readPlist("AboutUs.plist", &group).isNull());
    EXPECT_TRUE(game::QuibConfig::defaultConfig());
    EXPECT_TRUE(game::QuibMetrics::defaultMetrics());
}

TEST_F(SeamsTest, AnInstalledServiceTakesTheCallsUntilReset) {
    auto share = platform::make<RecordingShare>();
    game::QuibShareManager::install(share);
    // Neither of these two entry points names the share object, yet the expected list below holds
    // "twitter key secret" and "facebook". So both calls reach the installed object, in the order
    // they were made.
    game::TwitterManager::CreateSingleton("key", "secret");
    game::FacebookConnect::sharedInstance();
    game::QuibShareManager::sharedInstance()->setFacebookAllowEdit(true);
    EXPECT_EQ(share->calls, (std::vector<std::string>{"twitter key secret", "facebook", "allow edit"}));

    game::QuibGameCenterManager::install(platform::make<AvailableGameCenter>());
    EXPECT_TRUE(game::QuibGameCenterManager::isGameCenterAvailable());
    // After the reset the default answers again: availability turns false, and the shared share
    // manager is no longer the recording object.
    game::resetServiceSeams();
    EXPECT_FALSE(game::QuibGameCenterManager::isGameCenterAvailable());
    EXPECT_NE(game::QuibShareManager::sharedInstance(), static_cast<game::QuibShareManager*>(share.get()));
}

} // namespace service_seams_test
