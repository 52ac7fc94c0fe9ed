// The game's one way to the C library's random numbers: `random` (seeded at launch) for every draw of the
// game, scaled by 2^-31 in single precision, and the unseeded `rand` for the toilet-sound variants. Tests
// seed it or script the values that come next.
//
// Main thread only (as every game draw is).
#pragma once

#include <vector>

class GameRandom {
public:
    GameRandom() = delete;

    // srandom(seed).
    static void seed(unsigned seed);
    // The next value of random() (0 to 2^31 - 1), a scripted one first.
    static long random();
    // random() × 2^-31 in single precision, kept below 1: [0, 1).
    static float unit();
    // The next value of rand(), a scripted one first.
    static int rand();

    // The values answered next, before the C library is asked again.
    static void scriptRandom(std::vector<long> values);
    static void scriptRand(std::vector<int> values);
    // Drops the scripts.
    static void reset();
};
