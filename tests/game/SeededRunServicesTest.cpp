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
#include "platform/ui/Button.h"
#include "tests/game/GeneratedBundle.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/game/GameDriver.h"
#include "tests/support/game/ScreenCapture.h"
#include "tests/support/game/ScriptedPlayer.h"

namespace seeded_run_services_test {

// A fixed seed gives every launch in this file the same run. kLoads is how many loads the scripted
// player delivers, and it is also the lowest score a run is asserted to reach.
constexpr unsigned kSeed = 20261212;
constexpr unsigned kLoads = 3;

// Drops every service singleton and the settings, so that each test, and the second launch within
// a test, builds them again from nothing; both SetUp and TearDown call it.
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
    // EXPECT rather than ASSERT because the function returns a value. If a tap fails, the
    // GameScene check below returns 0, which the callers reject with EXPECT_NE.
    EXPECT_TRUE(game.tapButtonAndWait("2030_playbtn.png"));
    EXPECT_TRUE(game.tapButtonAndWait("2039_btn_level1.png"));
    EXPECT_TRUE(game.tapButtonAndWait("2025_startbtn.png"));
    if (!GameScene::instance()) return 0;
    test::ScriptedPlayer player(game, kLoads);
    EXPECT_TRUE(player.playUntilGameOver(240));
    // With the same bundle, seed and scripted inputs, two runs hash equal only if nothing outside
    // the game changed how it played.
    return game.stateHash();
}

struct SeededRunServicesTest : ::testing::Test {
    void SetUp() override { cleanServices(); }
    void TearDown() override {
        cleanServices();
        // The services are cleared first, then the driver's process-wide state.
        test::GameDriver::resetProcessState();
    }
};

// Two launches of the same bundle and seed: the first without installQuibServices, the second with
// it installed from the pre-launch hook. Both hashes must be nonzero and equal.
TEST_F(SeededRunServicesTest, WithNoServerTheRunPlaysAsOnTheSilentStandIns) {
    uint64_t silent = 0, services = 0;
    {
        test::GameDriver game{{test::generatedBundle(), 1, kSeed}};
        ASSERT_TRUE(game.launch());
        silent = playLevelOne(game);
        game.quit();
    }
    // Clears between the launches so the second launch installs its services fresh and none are
    // left from the first.
    cleanServices();
    {
        test::GameDriver game{{test::generatedBundle(), 1, kSeed}};
        // The hook runs before launch, so the services are in place when the game starts; the
        // metrics check below confirms the launch made them.
        game.setBeforeLaunch([] { game::installQuibServices(); });
        ASSERT_TRUE(game.launch());
        ASSERT_TRUE(::QuibMetrics::existing());
        services = playLevelOne(game);
        // No URL is configured, so the metrics client must have no upload in flight after the
        // whole run.
        EXPECT_EQ(::QuibMetrics::existing()->uploadsInFlight(), 0u) << "nothing is sent";
        game.quit();
    }
    EXPECT_NE(silent, 0u);
    EXPECT_EQ(services, silent);
}

TEST_F(SeededRunServicesTest, AgainstLoopbackServersTheRunIsConfiguredReportedAndMeasured) {
    // Two loopback servers. Their URLs are put into the settings before installQuibServices, so
    // the configuration request made at launch reaches configServer.
    fixtures::LoopbackServer configServer, metricsServer;
    test::GameDriver game{{test::generatedBundle(), 1, kSeed}};
    game.setBeforeLaunch([&] {
        QuibSettings::setConfigUrl(configServer.url("/Index.ashx"));
        QuibSettings::setMetricsUrl(metricsServer.url("/Index.ashx"));
        game::installQuibServices();
    });
    ASSERT_TRUE(game.launch());
    // Waits for the first request, then checks that its body carries the version 1.0 envelope and
    // the Config.GetConfig call.
    ASSERT_TRUE(configServer.waitForRequests(1));
    const std::string configBody = configServer.requests()[0].body;
    EXPECT_NE(configBody.find("<Version>1.0</Version>"), std::string::npos) << configBody;
    EXPECT_NE(configBody.find("<Call Method=\"Config.GetConfig\"></Call>"), std::string::npos) << configBody;

    playLevelOne(game);
    const unsigned score = GameHUD::getScore();
    ASSERT_GE(score, kLoads);
    // The run must beat the stored best (none here after cleanServices), so the metrics session
    // gets a high-score event.
    EXPECT_TRUE(GameHUD::newBestScore());
    const std::string category = game::leaderboardCategory(1);
    ASSERT_TRUE(game.runUntil(
        [&] {
            // Each poll first lets the game service finish its work and then checks whether level
            // 1's board holds any score; it stops after 2.
            platform::GameService::shared()->waitForCompletions();
            return !platform::GameService::shared()->storedScores(category).empty();
        },
        2));
    auto stored = platform::GameService::shared()->storedScores(category);
    // The board may hold other entries, so it is enough that one entry's second member equals this
    // run's score.
    EXPECT_TRUE(
        std::any_of(stored.begin(), stored.end(), [&](auto& s) { return s.second == int64_t(score); }));

    // Leaving sends the session that holds the new best.
    auto highscoreSent = [&] {
        for (const fixtures::LoopbackRequest& r : metricsServer.requests())
            if (r.body.find("highscore") != std::string::npos) return true;
        return false;
    };
    // Terminating is what sends the session. Each pass waits up to 0.1 for one more request than
    // have arrived so far and then looks for "highscore" in any body; it gives up after 5.
    platform::Application::sharedApplication()->terminate();
    game.runUntil(
        [&] {
            metricsServer.waitForRequests(metricsServer.requests().size() + 1, 0.1);
            return highscoreSent();
        },
        5);
    ASSERT_TRUE(highscoreSent());
    // Only the first request's body is checked for the version 2.0 envelope and the SendAnalytics
    // method, not the body that holds the high score.
    const std::string metricsBody = metricsServer.requests()[0].body;
    EXPECT_NE(metricsBody.find("<Version>2.0</Version>"), std::string::npos) << metricsBody;
    EXPECT_NE(metricsBody.find("Method=\"Analytics.SendAnalytics\""), std::string::npos) << metricsBody;
}

// The main menu's trophy names no board: the game service shows its default, the first level's, where two
// runs of that level were reported; its arrows lead to the other levels' boards.
TEST_F(SeededRunServicesTest, AfterTwoRunsTheTrophyShowsBothScoresOnTheFirstLevelsBoard) {
    test::GameDriver game{{test::generatedBundle(), 1, kSeed}};
    game.setBeforeLaunch([] { game::installQuibServices(); });
    ASSERT_TRUE(game.launch());
    const std::string category = game::leaderboardCategory(1);
    std::vector<int64_t> scores;
    // Two runs with kLoads + 1 and then kLoads loads, so the two scores are expected to differ.
    for (unsigned loads : {kLoads + 1, kLoads}) {
        ASSERT_TRUE(game.tapButtonAndWait("2030_playbtn.png"));
        ASSERT_TRUE(game.tapButtonAndWait("2039_btn_level1.png"));
        ASSERT_TRUE(game.tapButtonAndWait("2025_startbtn.png"));
        ASSERT_TRUE(GameScene::instance());
        test::ScriptedPlayer player(game, loads);
        ASSERT_TRUE(player.playUntilGameOver(240));
        scores.push_back(GameHUD::getScore());
        const size_t reported = scores.size();
        ASSERT_TRUE(game.runUntil(
            [&] {
                platform::GameService::shared()->waitForCompletions();
                // Waits until the local player's latest scores on level 1 number as many as the
                // runs played so far, 1 and then 2, so each run's report has landed before the
                // next begins.
                return platform::GameService::shared()->latestScores(category, "G:local").size() == reported;
            },
            2));
        // Back to the main menu, where the next run starts and where the trophy is.
        ASSERT_TRUE(game.tapButtonAndWait("2027_menubtn.png"));
    }

    // A plain tap without waiting, so the board may not be up yet; the loop below polls the modal
    // controller until it is, for up to 2.
    ASSERT_TRUE(game.tapButton("2030_highscorebtn.png"));
    auto* board =
        dynamic_cast<platform::LeaderboardViewController*>(game.app()->controller()->modalViewController());
    ASSERT_TRUE(game.runUntil(
        [&] {
            board = dynamic_cast<platform::LeaderboardViewController*>(
                game.app()->controller()->modalViewController());
            return board != nullptr;
        },
        2));
    // Runs one more second so the board's contents are in place before they are read.
    game.run(1);
    EXPECT_EQ(board->category(), "") << "the trophy names no board";
    EXPECT_EQ(board->shownCategory(), category);
    EXPECT_EQ(board->title(), "Amber Falls Park");
    // The board shows one row for the player, holding the higher of the two scores.
    EXPECT_EQ(board->rows(),
              std::vector<std::string>{"1. Me  " + std::to_string(std::max(scores[0], scores[1]))});
    // latestScores lists both runs, the newest first, so scores[1] comes before scores[0].
    EXPECT_EQ(board->latestScores(), (std::vector<int64_t>{scores[1], scores[0]}))
        << "both runs, latest first";
    test::saveScreenPNG(game, "trophy-first-level");
    // The board covers the game: its dark blue in a corner, white text on the first row's line.
    const platform::PixelBuffer frame = test::screenPixels(game);
    // A pixel 2 in from the left edge and 3 up from the bottom; its red and blue must each lie
    // within 8 of the expected colour.
    const platform::PixelBuffer::RGBA corner = frame.at(2, frame.height - 3);
    EXPECT_NEAR(corner.r, 41, 8);
    EXPECT_NEAR(corner.b, 71, 8);
    int white = 0;
    // Counts the pixels with red above 200 in a band 160 wide and 20 high (x 40 to 199, y 52 to
    // 71); more than 20 are required.
    for (int y = 52; y < 72; ++y)
        for (int x = 40; x < 200; ++x)
            white += frame.at(x, y).r > 200;
    EXPECT_GT(white, 20);

    // The next arrow is found by its tag. Touching it moves the board to level 2, which has no
    // rows because only level 1 was played.
    auto* next = dynamic_cast<platform::Button*>(
        board->view()->viewWithTag(platform::LeaderboardViewController::kNextTag));
    ASSERT_TRUE(next);
    next->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(board->shownCategory(), game::leaderboardCategory(2));
    EXPECT_EQ(board->title(), "Mudflats Meadow");
    EXPECT_TRUE(board->rows().empty());
}

} // namespace seeded_run_services_test
