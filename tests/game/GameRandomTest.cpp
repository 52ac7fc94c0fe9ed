// The one seam over the C library's random numbers.
#include <gtest/gtest.h>

#include "game/GameRandom.h"

namespace {

struct GameRandomTest : ::testing::Test {
    void TearDown() override { GameRandom::reset(); }
};

TEST_F(GameRandomTest, ScriptedValuesComeFirstThenTheLibraryAgain) {
    GameRandom::scriptRandom({0, 1073741824, 2147483647});
    EXPECT_EQ(GameRandom::unit(), 0.0f);
    EXPECT_EQ(GameRandom::unit(), 0.5f);
    EXPECT_LT(GameRandom::unit(), 1.0f) << "2^31 - 1 would round up to 1 in single precision";
    GameRandom::scriptRand({7, 3});
    EXPECT_EQ(GameRandom::rand(), 7);
    EXPECT_EQ(GameRandom::rand(), 3);
    EXPECT_GE(GameRandom::rand(), 0);
}

TEST_F(GameRandomTest, TheSameSeedGivesTheSameDraws) {
    GameRandom::seed(42);
    const long a = GameRandom::random(), b = GameRandom::random();
    GameRandom::seed(42);
    EXPECT_EQ(GameRandom::random(), a);
    EXPECT_EQ(GameRandom::random(), b);
    const float u = GameRandom::unit();
    EXPECT_GE(u, 0.0f);
    EXPECT_LE(u, 1.0f);
}

} // namespace
