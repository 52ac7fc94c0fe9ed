/*
 * Checks that ccNextPOT returns the smallest power of two at or above its input, with 0 giving 0.
 */
#include "engine/Support/ccUtils.h"

#include <gtest/gtest.h>

namespace cc_utils_test {

TEST(ccNextPOT, RoundsUpToAPowerOfTwo) {
    struct Case {
        uint32_t in, out;
    } cases[] = {{0, 0},
                 {1, 1},
                 {2, 2},
                 {3, 4},
                 {60, 64},
                 {100, 128},
                 {513, 1024},
                 {1024, 1024},
                 {0x40000001u, 0x80000000u},
                 {0x80000000u, 0x80000000u},
                 {0x80000001u, 0}};
    // Above 0x80000000 the next power of two does not fit in 32 bits, so the expected result wraps
    // to 0.
    for (const Case& c : cases)
        EXPECT_EQ(ccNextPOT(c.in), c.out) << c.in;
}

} // namespace cc_utils_test
