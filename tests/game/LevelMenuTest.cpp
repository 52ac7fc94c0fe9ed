// The level screen: the level's picture, the statistics labels where each screen size puts them, and an
// unknown level logged with the rest of the screen built.
#include <gtest/gtest.h>

#include "engine/CCBitmapFontAtlas.h"
#include "game/LevelMenu.h"
#include "platform/foundation/Log.h"
#include "tests/game/MenuTesting.h"

namespace level_menu_test {

// Gets useScale, show, screen and the fake sounds from the shared menu fixture.
class LevelMenuTest : public test::MenuFixture {};

TEST_F(LevelMenuTest, TheFirstLabelStandsWhereTheScreenSizeAndLevelPutIt) {
    struct Case {
        float scale;
        int level;
        CGPoint first, last;
    } cases[] = {
        {1, 1, {23, 83}, {23, 30}},
        {1, 2, {26, 84}, {26, 31}},
        {2, 2, {49, 174}, {49, 68}},
        {2, 4, {46, 172}, {46, 66}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " level " + std::to_string(c.level));
        useScale(c.scale);
        // The level is set before the scene is built, because that is when the screen is laid out
        // for it.
        ChooseLevelMenuu::setLevel(c.level);
        show(LevelMenu::scene());
        LevelMenu* menu = screen<LevelMenu>();
        ASSERT_TRUE(menu);
        ASSERT_TRUE(menu->statisticLabel(0));
        ASSERT_TRUE(menu->statisticLabel(3));
        EXPECT_EQ(menu->statisticLabel(0)->position(), c.first);
        EXPECT_EQ(menu->statisticLabel(3)->position(), c.last);
        EXPECT_EQ(menu->statisticLabel(0)->string(), "Best Run: 0");
        EXPECT_EQ(menu->statisticLabel(3)->string(), "Loads Completed: 0");
        // Tag 101 marks the level's picture child.
        EXPECT_TRUE(menu->getChildByTag(101)) << "the level's picture";
    }
}

TEST_F(LevelMenuTest, AnUnknownLevelIsLoggedAndTheRestIsBuilt) {
    // The capture starts before the scene is built, so the log line written during construction is
    // caught.
    platform::LogCapture log;
    ChooseLevelMenuu::setLevel(9);
    show(LevelMenu::scene());
    LevelMenu* menu = screen<LevelMenu>();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(log.contains("unknown background image"));
    // With level 9 no picture child exists, yet the statistics labels are still created.
    EXPECT_FALSE(menu->getChildByTag(101));
    EXPECT_TRUE(menu->statisticLabel(0));
}

} // namespace level_menu_test
