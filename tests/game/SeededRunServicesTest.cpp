// A seeded run on the app services: with no server configured it plays exactly as on the silent
// stand-ins; against loopback servers the configuration request and the metrics upload arrive in their
// envelopes, the level's leaderboard holds the run's score and the new best is in the metrics session.
#include <algorithm>

#include <gtest/gtest.h>

#include "ClassesUIKit/QuibConfig.h"
#include "ClassesUIKit/QuibConfiguration.h"
#include "ClassesUIKit/QuibGameCenterManager.h"
#include "ClassesUIKit/QuibMetrics.h"
#include "ClassesUIKit/QuibSettings.h"
#include "game/ChooseLevelMenuu.h"
#include "game/GameHUD.h"
#include "game/GameScene.h"
#include "game/Leaderboards.h"
#include "game/QuibServices.h"
#include "platform/services/GameService.h"
#include "platform/ui/Application.h"
#include "tests/game/GeneratedBundle.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/game/GameDriver.h"
#include "tests/support/game/ScriptedPlayer.h"

namespace seeded_run_services_test {

constexpr unsigned kSeed = 20261212;
constexpr unsigned kLoads = 3;

void cleanServices() {
    platform::GameService::reset();
    ::QuibGameCenterManager::purgeSharedManager();
    ::QuibMetrics::destroySingleton();
    ::QuibConfig::destroySingleton();
    ::QuibConfiguration::purgeSharedInstance();
    QuibSettings::reset();
}

// Level 1 from the main menu to the game-over overlay; the state hash at its end.
uint64_t playLevelOne(test::GameDriver& game) {
    EXPECT_TRUE(game.tapButtonAndWait("2030_playbtn.png"));
    EXPECT_TRUE(game.tapButtonAndWait("2039_btn_level1.png"));
    EXPECT_TRUE(game.tapButtonAndWait("2025_startbtn.png"));
    if (!GameScene::instance()) return 0;
    test::ScriptedPlayer player(game, kLoads);
    EXPECT_TRUE(player.playUntilGameOver(240));
    return game.stateHash();
}

struct SeededRunServicesTest : ::testing::Test {
    void SetUp() override { cleanServices(); }
    void TearDown() override {
        cleanServices();
        test::GameDriver::resetProcessState();
    }
};

TEST_F(SeededRunServicesTest, WithNoServerTheRunPlaysAsOnTheSilentStandIns) {
    uint64_t silent = 0, services = 0;
    {
        test::GameDriver game{{test::generatedBundle(), 1, kSeed}};
        ASSERT_TRUE(game.launch());
        silent = playLevelOne(game);
        game.quit();
    }
    cleanServices();
    {
        test::GameDriver game{{test::generatedBundle(), 1, kSeed}};
        game.setBeforeLaunch([] { game::installQuibServices(); });
        ASSERT_TRUE(game.launch());
        ASSERT_TRUE(::QuibMetrics::existing());
        services = playLevelOne(game);
        EXPECT_EQ(::QuibMetrics::existing()->uploadsInFlight(), 0u) << "nothing is sent";
        game.quit();
    }
    EXPECT_NE(silent, 0u);
    EXPECT_EQ(services, silent);
}

TEST_F(SeededRunServicesTest, AgainstLoopbackServersTheRunIsConfiguredReportedAndMeasured) {
    fixtures::LoopbackServer configServer, metricsServer;
    test::GameDriver game{{test::generatedBundle(), 1, kSeed}};
    game.setBeforeLaunch([&] {
        QuibSettings::setConfigUrl(configServer.url("/Index.ashx"));
        QuibSettings::setMetricsUrl(metricsServer.url("/Index.ashx"));
        game::installQuibServices();
    });
    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(configServer.waitForRequests(1));
    const std::string configBody = configServer.requests()[0].body;
    EXPECT_NE(configBody.find("<Version>1.0</Version>"), std::string::npos) << configBody;
    EXPECT_NE(configBody.find("<Call Method=\"Config.GetConfig\"></Call>"), std::string::npos) << configBody;

    playLevelOne(game);
    const unsigned score = GameHUD::getScore();
    ASSERT_GE(score, kLoads);
    EXPECT_TRUE(GameHUD::newBestScore());
    const std::string category = game::leaderboardCategory(1);
    ASSERT_TRUE(game.runUntil(
        [&] {
            platform::GameService::shared()->waitForCompletions();
            return !platform::GameService::shared()->storedScores(category).empty();
        },
        2));
    auto stored = platform::GameService::shared()->storedScores(category);
    EXPECT_TRUE(
        std::any_of(stored.begin(), stored.end(), [&](auto& s) { return s.second == int64_t(score); }));

    // Leaving sends the session that holds the new best.
    auto highscoreSent = [&] {
        for (const fixtures::LoopbackRequest& r : metricsServer.requests())
            if (r.body.find("highscore") != std::string::npos) return true;
        return false;
    };
    platform::Application::sharedApplication()->terminate();
    game.runUntil(
        [&] {
            metricsServer.waitForRequests(metricsServer.requests().size() + 1, 0.1);
            return highscoreSent();
        },
        5);
    ASSERT_TRUE(highscoreSent());
    const std::string metricsBody = metricsServer.requests()[0].body;
    EXPECT_NE(metricsBody.find("<Version>2.0</Version>"), std::string::npos) << metricsBody;
    EXPECT_NE(metricsBody.find("Method=\"Analytics.SendAnalytics\""), std::string::npos) << metricsBody;
}

} // namespace seeded_run_services_test
