// The one seam over the C library's random numbers.
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/GameRandom.h"
#include "platform/foundation/Log.h"

namespace game_random_test {

struct GameRandomTest : ::testing::Test {
    // Clears any scripted values or seed, so no test's draws reach the next test.
    void TearDown() override { GameRandom::reset(); }
};

TEST_F(GameRandomTest, ScriptedValuesComeFirstThenTheLibraryAgain) {
    // Scripted values are served before the library. 1073741824 is 2^30 and gives 0.5, so unit
    // divides a value by 2^31.
    GameRandom::scriptRandom({0, 1073741824, 2147483647});
    EXPECT_EQ(GameRandom::unit(), 0.0f);
    EXPECT_EQ(GameRandom::unit(), 0.5f);
    EXPECT_LT(GameRandom::unit(), 1.0f) << "2^31 - 1 would round up to 1 in single precision";
    GameRandom::scriptRand({7, 3});
    EXPECT_EQ(GameRandom::rand(), 7);
    EXPECT_EQ(GameRandom::rand(), 3);
    // With the script used up, rand draws from the library again and gives a value that is not
    // negative.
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
    // unit is checked only for its range here, 0 to 1, both ends included.
    EXPECT_LE(u, 1.0f);
}

// Sets PARKDASH_SEED (or removes it) for its lifetime, then puts back what was there.
struct ScopedSeedVariable {
    // Holds the value that was there before, or nothing if the variable was unset, so the
    // destructor can put it back.
    std::optional<std::string> old;
    explicit ScopedSeedVariable(const char* value) {
        // Saved before anything is changed. An unset variable is removed again at the end instead
        // of being set to an empty string.
        if (const char* v = std::getenv("PARKDASH_SEED")) old = v;
        if (value)
            setenv("PARKDASH_SEED", value, 1);
        else
            unsetenv("PARKDASH_SEED");
    }
    ~ScopedSeedVariable() {
        if (old)
            setenv("PARKDASH_SEED", old->c_str(), 1);
        else
            unsetenv("PARKDASH_SEED");
    }
};

TEST_F(GameRandomTest, ASeedVariableReplaysBothSequencesOfALaunch) {
    // seedAtLaunch reads the variable, here 12345, and returns the seed it used.
    ScopedSeedVariable seed("12345");
    EXPECT_EQ(GameRandom::seedAtLaunch(), 12345u);
    const long a = GameRandom::random(), b = GameRandom::random();
    const int r = GameRandom::rand();
    GameRandom::random();
    GameRandom::rand();
    // Reading the seed again restarts both sequences. The first two draws of random and the first
    // draw of rand come back, although each was drawn beyond.
    EXPECT_EQ(GameRandom::seedAtLaunch(), 12345u);
    EXPECT_EQ(GameRandom::random(), a);
    EXPECT_EQ(GameRandom::random(), b);
    EXPECT_EQ(GameRandom::rand(), r) << "rand starts its unseeded sequence again";
    ScopedSeedVariable other("54321");
    GameRandom::seedAtLaunch();
    // Another value of the variable gives another first draw.
    EXPECT_NE(GameRandom::random(), a);
}

TEST_F(GameRandomTest, RandDrawsLeaveTheSeededSequenceAlone) {
    GameRandom::seed(99);
    const long a = GameRandom::random(), b = GameRandom::random();
    GameRandom::seed(99);
    EXPECT_EQ(GameRandom::random(), a);
    GameRandom::rand();
    GameRandom::rand();
    // The rand draws in between do not use up the seeded sequence, so random still gives b next.
    EXPECT_EQ(GameRandom::random(), b);
}

TEST_F(GameRandomTest, ASeedVariableThatIsNoNumberIsLoggedAndTheTimeSeeds) {
    // Each is refused: letters, a trailing letter, a sign, a leading space, and 2^32, which is one
    // more than the largest 32-bit unsigned value.
    for (const char* value : {"abc", "12x", "-3", " 7", "4294967296"}) {
        SCOPED_TRACE(value);
        ScopedSeedVariable seed(value);
        platform::LogCapture log;
        const unsigned before = unsigned(time(nullptr));
        const unsigned used = GameRandom::seedAtLaunch();
        // A seed taken from the clock is no earlier than the time read just before.
        EXPECT_GE(used, before);
        EXPECT_TRUE(log.contains("PARKDASH_SEED \"" + std::string(value) + "\" is not a number"));
    }
    ScopedSeedVariable none(nullptr);
    platform::LogCapture log;
    GameRandom::seedAtLaunch();
    // An unset variable is not an error and writes no log line.
    EXPECT_TRUE(log.lines().empty());
}

} // namespace game_random_test
