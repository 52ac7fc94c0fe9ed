// The current level: 1 before any choice, and a change of level (only a change) makes the statistics
// reload.
#include <gtest/gtest.h>

#include "tests/game/GameTesting.h"

namespace choose_level_menuu_test {

TEST(ChooseLevelMenuu, TheLevelIsOneBeforeAnyChoice) {
    GameStateGuard guard;
    EXPECT_EQ(ChooseLevelMenuu::getLevel(), 1);
    ChooseLevelMenuu::setLevel(4);
    EXPECT_EQ(ChooseLevelMenuu::getLevel(), 4);
}

TEST(ChooseLevelMenuu, OnlyAChangeOfLevelForcesTheStatisticsReload) {
    struct Case {
        const char* name;
        std::vector<int> choices;
        int reloads;
    } cases[] = {
        {"3 then 3", {3, 3}, 1},
        {"3 then 4", {3, 4}, 2},
        {"a first 1", {1}, 1},
        {"1, 1, 2, 2, 1", {1, 1, 2, 2, 1}, 3},
    };
    for (const Case& c : cases) {
        GameStateGuard guard;
        int reloads = 0;
        for (int level : c.choices) {
            GameHUD::resetScore();
            GameHUD::increaseScore(); // a run with a load: runsPlayed is not 0
            ChooseLevelMenuu::setLevel(level);
            if (GameHUD::runsPlayed() == 0) ++reloads;
        }
        EXPECT_EQ(reloads, c.reloads) << c.name;
    }
}

} // namespace choose_level_menuu_test
