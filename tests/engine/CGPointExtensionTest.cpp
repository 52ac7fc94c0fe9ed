/*
 * Checks the CGPoint helper functions against hand-worked values in three table-driven or
 * direct-assertion tests. The tests cover line intersection, including the cases that report no
 * hit, inclusive tolerance in fuzzy equality, and the length, angle, rotation, projection and
 * clamping helpers. Each expected number can be traced by hand from its inputs.
 */
#include "engine/Support/CGPointExtension.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace cg_point_extension_test {

// In the first case the lines meet at (1,0), halfway along each segment, so s = t = 0.5. In the
// third, x = 3 is 3 steps along A→B and y = 0 is one step backwards from C along C→D, so s = 3 and
// t = -1.
TEST(CGPointExtensionTest, LineIntersect) {
    struct Case {
        CGPoint a, b, c, d;
        bool hit;
        float s, t;
    } cases[] = {
        {ccp(0, 0), ccp(2, 0), ccp(1, -1), ccp(1, 1), true, 0.5f, 0.5f},
        {ccp(0, 0), ccp(1, 1), ccp(0, 2), ccp(2, 0), true, 1.f, 0.5f},
        {ccp(0, 0), ccp(1, 0), ccp(3, 1), ccp(3, 2), true, 3.f, -1.f}, // beyond both segments: no clamping
        {ccp(0, 0), ccp(2, 0), ccp(0, 1), ccp(2, 1), false, 0, 0},     // parallel
        {ccp(0, 0), ccp(2, 0), ccp(0, 0), ccp(4, 0), false, 0, 0},     // collinear
        {ccp(1, 1), ccp(1, 1), ccp(0, 0), ccp(2, 2), false, 0, 0},     // first line is a point
        {ccp(0, 0), ccp(2, 0), ccp(1, 1), ccp(1, 1), false, 0, 0},     // second line is a point
    };
    for (const auto& c : cases) {
        // Both outputs start at -7 so that a miss can be shown to leave them unwritten.
        float s = -7, t = -7;
        EXPECT_EQ(ccpLineIntersect(c.a, c.b, c.c, c.d, &s, &t), c.hit);
        if (c.hit) {
            EXPECT_FLOAT_EQ(s, c.s);
            EXPECT_FLOAT_EQ(t, c.t);
        } else {
            EXPECT_EQ(s, -7);
            EXPECT_EQ(t, -7);
        }
    }
}

// With variance 0.5, the point (1.5,1.5) differs from (1,2) by exactly 0.5 on each axis and still
// counts as equal. The point (1.5,2.6) is 0.6 off in y and does not, so the bound is inclusive.
TEST(CGPointExtensionTest, FuzzyEqualBoundsAreInclusive) {
    struct Case {
        CGPoint a, b;
        float variance;
        bool equal;
    } cases[] = {
        {ccp(1, 2), ccp(1, 2), 0, true},           {ccp(1, 2), ccp(1, 2.0001f), 0, false},
        {ccp(1, 2), ccp(1.5f, 1.5f), 0.5f, true},  {ccp(1, 2), ccp(0.5f, 2.5f), 0.5f, true},
        {ccp(1, 2), ccp(1.5f, 2.6f), 0.5f, false}, {ccp(1, 2), ccp(0.4f, 2), 0.5f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ccpFuzzyEqual(c.a, c.b, c.variance), c.equal)
            << c.b.x << "," << c.b.y << " ~" << c.variance;
}

TEST(CGPointExtensionTest, LengthsAnglesAndRotation) {
    EXPECT_FLOAT_EQ(ccpLength(ccp(3, 4)), 5.f);
    EXPECT_FLOAT_EQ(ccpDistance(ccp(1, 1), ccp(4, 5)), 5.f);
    CGPoint n = ccpNormalize(ccp(0, -3));
    EXPECT_FLOAT_EQ(n.x, 0.f);
    EXPECT_FLOAT_EQ(n.y, -1.f);
    // A zero vector has no direction, and the test expects NaN in both components rather than a
    // fallback value.
    CGPoint zero = ccpNormalize(CGPointZero);
    EXPECT_TRUE(std::isnan(zero.x) && std::isnan(zero.y));

    EXPECT_FLOAT_EQ(ccpToAngle(ccp(0, 2)), float(M_PI / 2));
    // Rotating (2,1) about (1,1) turns its offset (1,0) into (0,1), which gives (1,2). A tolerance
    // is used because π/2 is not exact in float.
    CGPoint r = ccpRotateByAngle(ccp(2, 1), ccp(1, 1), float(M_PI / 2));
    EXPECT_NEAR(r.x, 1.f, 1e-6);
    EXPECT_NEAR(r.y, 2.f, 1e-6);
    // At 0.25 the result is 0 + 0.25·10 = 2.5 and 10 + 0.25·10 = 12.5.
    CGPoint l = ccpLerp(ccp(0, 10), ccp(10, 20), 0.25f);
    EXPECT_EQ(l, ccp(2.5f, 12.5f));
    EXPECT_EQ(ccpCompMult(ccp(2, 3), ccp(4, -1)), ccp(8, -3));

    // Rotating by a unit vector and back is the identity.
    CGPoint v = ccp(3, -2), by = ccpForAngle(0.7f);
    CGPoint back = ccpUnrotate(ccpRotate(v, by), by);
    EXPECT_NEAR(back.x, v.x, 1e-5);
    EXPECT_NEAR(back.y, v.y, 1e-5);
    EXPECT_EQ(ccpPerp(ccp(1, 2)), ccp(-2, 1));
    EXPECT_EQ(ccpRPerp(ccp(1, 2)), ccp(2, -1));
    // The dot product 8 divided by |(4,0)|² = 16 gives 0.5, and 0.5·(4,0) = (2,0).
    EXPECT_EQ(ccpProject(ccp(2, 3), ccp(4, 0)), ccp(2, 0));
    EXPECT_EQ(ccpClamp(ccp(-5, 50), ccp(0, 0), ccp(10, 10)), ccp(0, 10));
    EXPECT_FLOAT_EQ(ccpCross(ccp(1, 0), ccp(0, 1)), 1.f);
    // Turning from (0,1) to (1,0) is clockwise, so the signed angle is negative.
    EXPECT_FLOAT_EQ(ccpAngleSigned(ccp(0, 1), ccp(1, 0)), float(-M_PI / 2));
}

} // namespace cg_point_extension_test
