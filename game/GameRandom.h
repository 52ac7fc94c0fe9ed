// The game's one way to the C library's random numbers: `random` (seeded at launch) for every draw of the
// game, scaled by 2^-31 in single precision, and an unseeded `rand` sequence of its own (the C library's
// `rand_r` from seed 1, apart from `random`) for the toilet-sound variants. Tests seed it or script the
// values that come next.
//
// Main thread only (as every game draw is).
#pragma once

#include <vector>

class GameRandom {
public:
    GameRandom() = delete;

    // srandom(seed).
    static void seed(unsigned seed);
    // The launch's seeding: srandom(time(0)), or, when PARKDASH_SEED holds a decimal number n, srandom(n)
    // and the rand sequence restarted from seed 1, so that a launch replays exactly. A value that is not such
    // a number is logged and the time is used. Answers the seed used.
    static unsigned seedAtLaunch();
    // The next value of random() (0 to 2^31 - 1), a scripted one first.
    static long random();
    // random() × 2^-31 in single precision, kept below 1: [0, 1).
    static float unit();
    // The next value of the rand sequence, a scripted one first.
    static int rand();

    // The values answered next, before the C library is asked again.
    static void scriptRandom(std::vector<long> values);
    static void scriptRand(std::vector<int> values);
    // Drops the scripts; the rand sequence starts again from seed 1, as in a new process.
    static void reset();
};
