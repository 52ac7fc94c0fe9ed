/*
 * Rounds a 32-bit value up to a power of two.
 */
#include "engine/Support/ccUtils.h"

extern "C" uint32_t ccNextPOT(uint32_t x) {
    x = x - 1;
    x |= x >> 1;
    x |= x >> 2;
    x |= x >> 4;
    x |= x >> 8;
    x |= x >> 16;
    return x + 1;
}
