#include "game/GameRandom.h"

#include <cstdlib>
#include <deque>

namespace {
std::deque<long> gRandom;
std::deque<int> gRand;
} // namespace

void GameRandom::seed(unsigned seed) {
    ::srandom(seed);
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
    return ::rand();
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
}
