/*
 * Drives CDFloatInterpolator through a table of curve types, endpoints and positions, checks each
 * result within 1e-5, then checks the rising exponential again, exactly at its end.
 */
#include "audio/CDFloatInterpolator.h"

#include <gtest/gtest.h>

namespace cd_float_interpolator_test {

TEST(CDFloatInterpolatorTest, Curves) {
    // Expected S-curve values fit 3t²−2t³: at 0.25 that is 0.1875 − 0.03125 = 0.15625, and 2
    // falling to 0 at 0.75 gives 2 − 2·0.84375 = 0.3125. Positions past 1 clamp to the end value,
    // and the unknown type 7 gives 0 mid-way but still lands on the end value at t = 1.
    struct Case {
        int type;
        float start, end, t, expected;
    } cases[] = {
        {kCDInterpolationLinear, 0, 10, 0.25f, 2.5f},
        {kCDInterpolationLinear, 4, 2, 0.5f, 3},
        {kCDInterpolationSCurve, 0, 1, 0.25f, 0.15625f},
        {kCDInterpolationSCurve, 0, 1, 0.5f, 0.5f},
        {kCDInterpolationSCurve, 2, 0, 0.75f, 0.3125f},
        {kCDInterpolationExponential, 0, 1, 0, 0},
        {kCDInterpolationExponential, 0, 1, 0.5f, 0.03025f},
        {kCDInterpolationExponential, 0, 1, 0.9999f, 0.998307f},
        {kCDInterpolationExponential, 0, 1, 1, 1}, // the end, not the curve's 0.999
        {kCDInterpolationExponential, 1, 0, 0, 1},
        {kCDInterpolationExponential, 1, 0, 0.5f, 0.03125f},
        {kCDInterpolationExponential, 0.5f, 0.5f, 0.3f, 0.5f},
        {kCDInterpolationLinear, 0, 10, 1.2f, 10},
        {7, 3, 5, 0.5f, 0},
        {7, 3, 5, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << " " << c.start << "->" << c.end << " t " << c.t);
        auto interpolator = platform::make<CDFloatInterpolator>();
        interpolator->init(c.type, c.start, c.end);
        EXPECT_NEAR(interpolator->interpolate(c.t), c.expected, 1e-5);
    }

    auto rising = platform::make<CDFloatInterpolator>();
    rising->init(kCDInterpolationExponential, 0, 1);
    EXPECT_FLOAT_EQ(rising->interpolate(0.5f), 0.03025f);
    // EXPECT_EQ insists on exactly 1.0 at the end, not a value within float tolerance.
    EXPECT_EQ(rising->interpolate(1.0f), 1.0f);
}

} // namespace cd_float_interpolator_test
