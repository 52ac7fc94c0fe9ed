// The current level: 1 before any choice, and a change of level (only a change) makes the statistics
// reload. The "swipe for more" hint shows only where a page follows.
#include <gtest/gtest.h>

#include "engine/CCSprite.h"
#include "game/CCScrollLayer.h"
#include "tests/game/GameTesting.h"
#include "tests/game/MenuTesting.h"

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

class ChooseLevelHintTest : public test::MenuFixture {
protected:
    // Dark pixels where the hint stands (centred 24 points above the bottom): its text and arrows.
    int hintInk() const {
        platform::PixelBuffer frame = pixels();
        int dark = 0;
        for (int y = frame.height - 34; y < frame.height - 14; ++y)
            for (int x = frame.width / 2 - 90; x < frame.width / 2 + 90; ++x) {
                platform::PixelBuffer::RGBA c = frame.at(x, y);
                dark += c.r + c.g + c.b < 200;
            }
        return dark;
    }
};

TEST_F(ChooseLevelHintTest, TheSwipeHintShowsOnlyWhereAPageFollows) {
    launch();
    show(ChooseLevelMenuu::scene());
    ChooseLevelMenuu* choice = screen<ChooseLevelMenuu>();
    ASSERT_TRUE(choice && choice->swipeHint());
    EXPECT_GT(hintInk(), 150);
    saveFrame("choose-level-page1");
    const struct {
        int page;
        bool shown;
    } steps[] = {{2, true}, {3, false}, {2, true}, {3, false}, {1, true}};
    for (const auto& step : steps) {
        choice->scrollLayer()->moveToPage(step.page);
        refreshes(30);
        SCOPED_TRACE(step.page);
        EXPECT_EQ(choice->swipeHint()->opacity(), step.shown ? 255 : 0);
        if (step.shown)
            EXPECT_GT(hintInk(), 150);
        else
            EXPECT_EQ(hintInk(), 0);
        saveFrame("choose-level-page" + std::to_string(step.page));
    }
}

} // namespace choose_level_menuu_test
