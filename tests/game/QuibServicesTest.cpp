// The game on the real app services with the deployed settings (no server): the launch starts the
// configuration, metrics and the share manager's clients, the high-scores button shows the game service's
// leaderboard over the game until Done, and each run's score reaches the level's leaderboard (the new
// best's metrics event is seen in the seeded run, where the score display finds it).
#include <gtest/gtest.h>

#include "ClassesUIKit/QuibConfig.h"
#include "ClassesUIKit/QuibConfiguration.h"
#include "ClassesUIKit/QuibGameCenterManager.h"
#include "ClassesUIKit/QuibMetrics.h"
#include "ClassesUIKit/QuibSettings.h"
#include "game/Leaderboards.h"
#include "game/MainMenu.h"
#include "game/QuibServices.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/GameService.h"
#include "social/FacebookConnect.h"
#include "social/QuibShareManager.h"
#include "social/TwitterManager.h"
#include "tests/game/MenuTesting.h"

namespace quib_services_test {

class QuibServicesTest : public test::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        clean();
        game::installQuibServices();
    }
    void TearDown() override {
        settle();
        MenuFixture::TearDown(); // takes the adapters away
        clean();
    }
    static void clean() {
        platform::GameService::reset();
        platform::removeItem(platform::GameService::shared()->path());
        ::QuibGameCenterManager::purgeSharedManager();
        ::QuibMetrics::destroySingleton();
        ::QuibConfig::destroySingleton();
        ::QuibConfiguration::purgeSharedInstance();
        QuibSettings::reset();
    }
    // Lets the service answer and the main loop deliver, until nothing is left.
    static void settle() {
        for (int idle = 0; idle < 2;) {
            platform::GameService::shared()->waitForCompletions();
            idle = platform::RunLoop::main().runOnce() ? 0 : idle + 1;
        }
    }
};

TEST_F(QuibServicesTest, TheLaunchStartsConfigurationMetricsAndSignInWithNothingSent) {
    launch();
    settle();
    ASSERT_TRUE(::QuibConfig::existing());
    ASSERT_TRUE(::QuibMetrics::existing());
    EXPECT_FALSE(::QuibMetrics::existing()->sessionId().empty());
    EXPECT_TRUE(::QuibGameCenterManager::isAuthenticated());
    EXPECT_EQ(::QuibMetrics::existing()->uploadsInFlight(), 0u);
    EXPECT_TRUE(screen<MainMenu>());
    // The social clients the share manager uses, and the manager letting the player edit a post.
    EXPECT_TRUE(TwitterManager::instance());
    EXPECT_TRUE(FacebookConnect::existing());
    EXPECT_TRUE(::QuibShareManager::sharedInstance()->facebookAllowEdit());
}

TEST_F(QuibServicesTest, HighScoresShowTheLeaderboardOverTheGameUntilDone) {
    launch();
    settle();
    MainMenu* menu = screen<MainMenu>();
    ASSERT_TRUE(menu);
    menu->onHighScores(nullptr);
    settle();
    auto* board =
        dynamic_cast<platform::LeaderboardViewController*>(app->controller()->modalViewController());
    ASSERT_TRUE(board);
    EXPECT_EQ(board->category(), "");
    ::QuibGameCenterManager::sharedManager()->leaderboardViewControllerDidFinish(board);
    settle();
    refreshes(30);
    EXPECT_EQ(app->controller()->modalViewController(), nullptr);
    EXPECT_TRUE(screen<MainMenu>());
}

TEST_F(QuibServicesTest, EachRunsScoreGoesToTheLevelsLeaderboard) {
    launch();
    settle();
    ChooseLevelMenuu::setLevel(2);
    GameHUD::loadBestScore();
    GameHUD::resetScore();
    for (int i = 0; i < 4; ++i)
        GameHUD::increaseScore();
    GameHUD::saveBestScore();
    settle();
    auto reports = platform::GameService::shared()->scoreReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].category, game::leaderboardCategory(2));
    EXPECT_EQ(reports[0].value, 4);

    // A lesser run is reported too.
    GameHUD::resetScore();
    GameHUD::increaseScore();
    GameHUD::saveBestScore();
    settle();
    reports = platform::GameService::shared()->scoreReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].value, 1);
}

} // namespace quib_services_test
