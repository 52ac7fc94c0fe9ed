// The driver that plays the whole application: a launch reaches the main menu, its buttons are found and
// tapped through the menus (swiping to a later page), a relaunch starts from the values of a new process on
// the same home, and the state hash follows the statistics and the score file.
#include <gtest/gtest.h>

#include "game/ChooseLevelMenuu.h"
#include "game/GameHUD.h"
#include "game/GameScene.h"
#include "game/LevelMenu.h"
#include "game/MainMenu.h"
#include "platform/foundation/Files.h"
#include "tests/game/GeneratedBundle.h"
#include "tests/support/game/GameDriver.h"

namespace game_driver_test {

struct GameDriverTest : ::testing::Test {
    test::GameDriver game{{test::generatedBundle(), 1, 7}};
};

TEST_F(GameDriverTest, TheMenusLeadFromTheLaunchToARunOfTheChosenLevel) {
    for (int level : {1, 4, 5}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(game.launch());
        ASSERT_TRUE(game.screen<MainMenu>());
        EXPECT_EQ(game.sounds().music, std::vector<std::string>{"play song1.mp3"});
        ASSERT_TRUE(game.tapButtonAndWait("2030_playbtn.png"));
        ASSERT_TRUE(game.screen<ChooseLevelMenuu>());
        ASSERT_TRUE(game.tapButtonAndWait("2039_btn_level" + std::to_string(level) + ".png"));
        ASSERT_TRUE(game.screen<LevelMenu>());
        EXPECT_EQ(ChooseLevelMenuu::getLevel(), level);
        ASSERT_TRUE(game.tapButtonAndWait("2025_startbtn.png"));
        EXPECT_TRUE(game.screen<GameScene>());
        EXPECT_EQ(GameScene::instance(), game.screen<GameScene>());
    }
}

TEST_F(GameDriverTest, ARelaunchStartsAfreshOnTheSameHome) {
    ASSERT_TRUE(game.launch());
    ChooseLevelMenuu::setLevel(3);
    GameHUD::increaseScore();
    GameHUD::saveBestScore();
    const std::string file = GameHUD::getScoresFile();
    ASSERT_TRUE(platform::fileExists(file));
    const uint64_t before = game.stateHash();

    ASSERT_TRUE(game.relaunch());
    EXPECT_EQ(ChooseLevelMenuu::getLevel(), 1) << "the level is not kept between launches";
    EXPECT_EQ(GameHUD::getScore(), 0u);
    EXPECT_EQ(GameHUD::runsPlayed(), 0u);
    EXPECT_TRUE(platform::fileExists(file)) << "the home is kept";
    EXPECT_TRUE(game.screen<MainMenu>());

    ChooseLevelMenuu::setLevel(3);
    GameHUD::loadBestScore();
    EXPECT_EQ(GameHUD::bestScore(), 1u);
    const uint64_t loaded = game.stateHash();
    EXPECT_NE(loaded, before) << "the run's score is 0 again";
    ASSERT_TRUE(platform::writeFileAtomically(file, std::string_view("changed")));
    EXPECT_NE(game.stateHash(), loaded) << "the score file's bytes are hashed";
}

} // namespace game_driver_test
