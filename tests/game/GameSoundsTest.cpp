// The game's sounds: which files play and are preloaded, one proximity sound per second on the platform
// clock, toilet variants within the preloaded ranges, and nothing before the variants are preloaded.
#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "tests/game/GameTesting.h"

namespace game_sounds_test {

// Records every call instead of playing; playEffect returns the number of plays so far, so ids
// start at 1 and 0 can mean nothing played.
struct Recorder : GameSoundsPlayer {
    std::vector<std::string> played, preloaded, music;
    uint32_t playEffect(const std::string& file) override {
        played.push_back(file);
        return uint32_t(played.size());
    }
    void stopEffect(uint32_t) override {}
    void preloadEffect(const std::string& file) override { preloaded.push_back(file); }
    void preloadBackgroundMusic(const std::string& file) override { music.push_back("preload " + file); }
    void playBackgroundMusic(const std::string& file) override { music.push_back("play " + file); }
};

class GameSoundsTest : public ::testing::Test {
protected:
    // GameSounds plays through this test's recorder. The guard, recorder and clock are members, so
    // they are made before and gone after each test body.
    void SetUp() override { GameSounds::setPlayer(recorder); }
    GameStateGuard guard;
    platform::Ref<Recorder> recorder = platform::make<Recorder>();
    // Game time moves only when the test advances this clock.
    platform::ScopedManualClock clock;
};

// Trace: at 0 s the man's sound plays, at 0.5 s nothing, at 1 s the woman's, at 2 s the duck (type
// 6) plays nothing but starts a new second, so at 2.9 s type 5 still gets nothing and at 3 s it
// plays.
TEST_F(GameSoundsTest, OneProximitySoundPerSecondWhoeverAsks) {
    EXPECT_NE(GameSounds::proximitySoundForObjectType(0), 0u);
    clock.advance(0.5);
    EXPECT_EQ(GameSounds::proximitySoundForObjectType(1), 0u) << "within the second";
    clock.advance(0.5);
    EXPECT_NE(GameSounds::proximitySoundForObjectType(4), 0u) << "a second later";
    clock.advance(1.0);
    EXPECT_EQ(GameSounds::proximitySoundForObjectType(6), 0u) << "a duck plays nothing...";
    clock.advance(0.9);
    EXPECT_EQ(GameSounds::proximitySoundForObjectType(5), 0u) << "...but uses up the second";
    clock.advance(0.1);
    EXPECT_NE(GameSounds::proximitySoundForObjectType(5), 0u);
    // Only three files were played across the six requests.
    EXPECT_EQ(recorder->played, (std::vector<std::string>{"proximity_man.mp3", "proximity_woman.mp3",
                                                          "proximity_handicap.mp3"}));
}

TEST_F(GameSoundsTest, ToiletVariantsStayWithinThePreloadedRanges) {
    // Before the variants are preloaded the call plays nothing and returns 0.
    EXPECT_EQ(GameSounds::playFartPeeEffectForObjectType(0), 0u) << "before the variants are preloaded";
    EXPECT_TRUE(recorder->played.empty());
    GameSounds::preloadGameSounds2();
    struct Case {
        int type;
        int rand;
        const char* file;
    } cases[] = {
        {0, 0, "sfx_guy01.mp3"},     {0, 2, "sfx_guy03.mp3"},
        {0, 3, "sfx_generic01.mp3"}, {3, 10, "sfx_generic08.mp3"},
        {3, 11, "sfx_guy01.mp3"},    {1, 0, "sfx_girl01.mp3"},
        {1, 1, "sfx_girl02.mp3"},    {4, 9, "sfx_generic08.mp3"},
        {4, 10, "sfx_girl01.mp3"},   {2, 2, "sfx_guy03.mp3"},
        {2, 3, "sfx_girl01.mp3"},    {2, 4, "sfx_girl02.mp3"},
        {5, 5, "sfx_generic01.mp3"}, {5, 12, "sfx_generic08.mp3"},
        {5, 13, "sfx_guy01.mp3"},    {2, 2147483646, "sfx_generic05.mp3"},
    };
    for (const Case& c : cases) {
        recorder->played.clear();
        // With the draw scripted to c.rand, the cases expect types 0 and 3 to choose among 3 guy
        // and 8 generic files (11, so 11 wraps to guy01), types 1 and 4 among 2 girl and 8 generic
        // files (10), and types 2 and 5 among all 13; 2147483646 mod 13 is 9, the tenth file,
        // sfx_generic05.
        GameRandom::scriptRand({c.rand});
        EXPECT_NE(GameSounds::playFartPeeEffectForObjectType(c.type), 0u);
        EXPECT_EQ(recorder->played, std::vector<std::string>{c.file})
            << "type " << c.type << " rand " << c.rand;
    }
    recorder->played.clear();
    // Type 6 has no variant and plays nothing.
    EXPECT_EQ(GameSounds::playFartPeeEffectForObjectType(6), 0u);
    EXPECT_TRUE(recorder->played.empty());
}

TEST_F(GameSoundsTest, HurrySoundsByType) {
    const char* expected[] = {nullptr,          nullptr, nullptr, "vintaroman.mp3", "vintarowoman.mp3",
                              "vintaroman.mp3", nullptr};
    // Only types 3, 4 and 5 have a hurry sound; the others return 0 and play nothing.
    for (int type = 0; type <= 6; ++type) {
        recorder->played.clear();
        const uint32_t id = GameSounds::playHurryEffectForObjectType(type);
        if (expected[type]) {
            EXPECT_NE(id, 0u);
            EXPECT_EQ(recorder->played, std::vector<std::string>{expected[type]}) << type;
        } else {
            EXPECT_EQ(id, 0u);
            EXPECT_TRUE(recorder->played.empty()) << type;
        }
    }
}

TEST_F(GameSoundsTest, EachLevelPlaysItsMusicAndLevelsFourAndFiveTheSecondSong) {
    const char* songs[] = {"level1song.mp3", "level2song.mp3", "level3song.mp3", "level2song.mp3",
                           "level2song.mp3"};
    // Levels 4 and 5 reuse level 2's song.
    for (int level = 1; level <= 5; ++level) {
        recorder->music.clear();
        ChooseLevelMenuu::setLevel(level);
        GameSounds::playBackgroundMusic();
        EXPECT_EQ(recorder->music, std::vector<std::string>{std::string("play ") + songs[level - 1]});
    }
    recorder->music.clear();
    // Level 6 starts no music, while the button sound still plays.
    ChooseLevelMenuu::setLevel(6);
    GameSounds::playBackgroundMusic();
    EXPECT_TRUE(recorder->music.empty());
    EXPECT_NE(GameSounds::buttonPressed(), 0u);
    EXPECT_EQ(recorder->played.back(), "pushbuttonsound.mp3");
}

TEST_F(GameSoundsTest, TheTwoPreloadLists) {
    ChooseLevelMenuu::setLevel(3);
    // The first list preloads the chosen level's song as music and ten effects; the second
    // preloads the 13 toilet variants; neither plays anything.
    GameSounds::preloadGameSounds();
    EXPECT_EQ(recorder->music, std::vector<std::string>{"preload level3song.mp3"});
    EXPECT_EQ(recorder->preloaded,
              (std::vector<std::string>{"sfx_touchperson.wav", "sfx_quack.mp3", "proximity_man.mp3",
                                        "proximity_woman.mp3", "proximity_handicap.mp3",
                                        "enteringportopotty.mp3", "vintaroman.mp3", "vintarowoman.mp3",
                                        "sfx_gameover.mp3", "sfx_losefart.mp3"}));
    recorder->preloaded.clear();
    GameSounds::preloadGameSounds2();
    EXPECT_EQ(recorder->preloaded,
              (std::vector<std::string>{"sfx_guy01.mp3", "sfx_guy02.mp3", "sfx_guy03.mp3", "sfx_girl01.mp3",
                                        "sfx_girl02.mp3", "sfx_generic01.mp3", "sfx_generic02.mp3",
                                        "sfx_generic03.mp3", "sfx_generic04.mp3", "sfx_generic05.mp3",
                                        "sfx_generic06.mp3", "sfx_generic07.mp3", "sfx_generic08.mp3"}));
    EXPECT_TRUE(recorder->played.empty());
}

} // namespace game_sounds_test
