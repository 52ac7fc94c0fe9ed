#include "game/GameRandom.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <deque>

#include "platform/foundation/Log.h"

namespace {
std::deque<long> gRandom;
std::deque<int> gRand;
// The C library's rand and random share one generator here, so a draw of one would move the other and
// restarting rand would restart random. rand gets a generator of its own, unseeded (seed 1) as in a new
// process.
unsigned gRandState = 1;
} // namespace

void GameRandom::seed(unsigned seed) {
    ::srandom(seed);
}

unsigned GameRandom::seedAtLaunch() {
    const char* text = std::getenv("PARKDASH_SEED");
    if (text && *text) {
        char* end = nullptr;
        errno = 0;
        const unsigned long long value = std::strtoull(text, &end, 10);
        if (*text >= '0' && *text <= '9' && *end == '\0' && errno == 0 && value <= 0xffffffffull) {
            seed(unsigned(value));
            gRandState = 1;
            return unsigned(value);
        }
        platform::log("PARKDASH_SEED \"%s\" is not a number from 0 to 4294967295: seeding from the time",
                      text);
    }
    const unsigned now = unsigned(time(nullptr));
    seed(now);
    return now;
}

long GameRandom::random() {
    if (!gRandom.empty()) {
        long v = gRandom.front();
        gRandom.pop_front();
        return v;
    }
    return ::random();
}

float GameRandom::unit() {
    // Values within 64 of 2^31 round up to 1.0 in single precision; an index drawn as int(unit() × count)
    // would then be count, one past the end. They give the largest value below 1 instead.
    const float u = float(random()) * (1.0f / 2147483648.0f);
    return u < 1.0f ? u : 0.99999994f;
}

int GameRandom::rand() {
    if (!gRand.empty()) {
        int v = gRand.front();
        gRand.pop_front();
        return v;
    }
    return ::rand_r(&gRandState);
}

void GameRandom::scriptRandom(std::vector<long> values) {
    gRandom.assign(values.begin(), values.end());
}

void GameRandom::scriptRand(std::vector<int> values) {
    gRand.assign(values.begin(), values.end());
}

void GameRandom::reset() {
    gRandom.clear();
    gRand.clear();
    gRandState = 1;
}
