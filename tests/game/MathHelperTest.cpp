// Directions, distances and the nearer of two nodes.
#include <gtest/gtest.h>

#include "engine/CCNode.h"
#include "game/MathHelper.h"

namespace math_helper_test {

// Angles run counterclockwise from the positive x axis, so (0, 5) is 90 and (0, -5) is 270. A
// point straight to the right reports 360 rather than 0. The last check shows the angle depends
// only on the offset from the first point: from (10, 10) to (10, 20) is an offset of (0, 10),
// which gives 90.
TEST(MathHelper, DirectionsLieInZeroToThreeSixtyWithStraightRightAsThreeSixty) {
    struct Case {
        CGPoint to;
        float degrees;
    } cases[] = {{{5, 0}, 360}, {{0, 5}, 90}, {{0, -5}, 270}, {{-5, 0}, 180}, {{5, 5}, 45}, {{5, -5}, 315}};
    for (const Case& c : cases)
        EXPECT_NEAR(MathHelper::getDirectionFromPoint(CGPointMake(0, 0), c.to), c.degrees, 1e-3)
            << c.to.x << ", " << c.to.y;
    EXPECT_NEAR(MathHelper::getDirectionFromPoint(CGPointMake(10, 10), CGPointMake(10, 20)), 90, 1e-3);
}

// From the origin, a at (10, 0) and b at (0, 10) are both 10 away. That tie returns whichever node
// is passed first, as the first two checks show by swapping the arguments.
TEST(MathHelper, TheNearerNodeWinsAndATieGivesTheFirst) {
    auto a = CCNode::node(), b = CCNode::node();
    a->setPosition(CGPointMake(10, 0));
    b->setPosition(CGPointMake(0, 10));
    EXPECT_EQ(MathHelper::getClosestNode(a.get(), b.get(), CGPointMake(0, 0)), a.get());
    EXPECT_EQ(MathHelper::getClosestNode(b.get(), a.get(), CGPointMake(0, 0)), b.get());
    // From (9, 0), a is 1 away and b is about 13.5 away, so a wins. From (0, 9) the roles swap and
    // b wins.
    EXPECT_EQ(MathHelper::getClosestNode(a.get(), b.get(), CGPointMake(9, 0)), a.get());
    EXPECT_EQ(MathHelper::getClosestNode(a.get(), b.get(), CGPointMake(0, 9)), b.get());
}

// The points form a 3-4-5 triangle. A distance exactly equal to the limit fails both the
// smaller-than and the greater-than test.
TEST(MathHelper, DistanceTestsAreStrict) {
    const CGPoint a = CGPointMake(0, 0), b = CGPointMake(3, 4); // 5 apart
    EXPECT_FALSE(MathHelper::isDistanceBetweenPointSmallerThan(a, b, 5));
    EXPECT_TRUE(MathHelper::isDistanceBetweenPointSmallerThan(a, b, 5.01f));
    EXPECT_FALSE(MathHelper::isDistanceBetweenPointGreaterThan(a, b, 5));
    EXPECT_TRUE(MathHelper::isDistanceBetweenPointGreaterThan(a, b, 4.99f));
}

// Direction 90 is the unit vector (0, 1). The duration is distance over speed: 50 / 25 = 2. The
// distant point lies 2000 units along the direction, so 180 degrees from (10, 20) reaches x = 10 -
// 2000 = -1990.
TEST(MathHelper, VectorsDurationsAndDistantPoints) {
    CGPoint up = MathHelper::getNormalizedDirectionVector(90);
    EXPECT_NEAR(up.x, 0, 1e-6);
    EXPECT_NEAR(up.y, 1, 1e-6);
    EXPECT_FLOAT_EQ(MathHelper::getFixedSpeedDurationBetweenPoint(CGPointMake(0, 0), CGPointMake(30, 40), 25),
                    2);
    CGPoint far = MathHelper::getDistantPointInDirection(180, CGPointMake(10, 20));
    EXPECT_NEAR(far.x, -1990, 1e-2);
    EXPECT_NEAR(far.y, 20, 1e-2);
    EXPECT_EQ(AssetHelper::getDeviceSpecificFileNameFor("sprites.plist"), "sprites.plist");
}

} // namespace math_helper_test
