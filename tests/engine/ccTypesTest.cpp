/*
 * Checks that ccc3Premultiplied multiplies each channel by opacity / 255 and drops the fraction:
 * 128 × 128 / 255 ≈ 64.25 gives 64, and 3 × 128 / 255 ≈ 1.5 gives 1.
 */
#include "engine/ccTypes.h"

#include <gtest/gtest.h>

namespace cc_types_test {

TEST(ccTypesTest, PremultipliedColourScalesEachComponentRoundingDown) {
    struct Case {
        ccColor3B color;
        uint8_t opacity;
        ccColor3B expected;
    };
    const Case cases[] = {
        {ccc3(255, 128, 1), 255, ccc3(255, 128, 1)},
        {ccc3(255, 128, 1), 0, ccc3(0, 0, 0)},
        {ccc3(255, 128, 3), 128, ccc3(128, 64, 1)},
        {ccc3(200, 100, 10), 51, ccc3(40, 20, 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ccc3Premultiplied(c.color, c.opacity), c.expected) << int(c.opacity);
}

} // namespace cc_types_test
