/*
 * Records the rounded left arrow's path for a 100 by 28 rect with radius 3 and checks the
 * geometry. The point's depth and rounding follow the height, and the top-right corner uses the
 * radius itself. The tests also cover the left inset that makes room for the point, where the
 * bottom edge stops, and the inverse frame.
 */
#include "uitoolkit/style/TTRoundedLeftArrowShape.h"

#include <gtest/gtest.h>

#include "tests/uitoolkit/ShapeRecording.h"

namespace tt_rounded_left_arrow_shape_test {

using namespace platform;

TEST(TTRoundedLeftArrowShapeTest, PointDepthAndRadiusFollowTheHeight) {
    // Height 28, radius 3: the point is floor(28 / 2.8) = 10 deep and rounded with 6.
    auto shape = TTRoundedLeftArrowShape::shapeWithRadius(3);
    auto path = shapes::recorded([&] { shape->addToPath(makeRect(0, 0, 100, 28)); });
    const auto& e = path->elements();
    ASSERT_GE(e.size(), 3u);
    EXPECT_EQ(e[0].points[0], (Point{0, 14}));
    // The line leaves the middle of the left side towards the point's corner at (10, 0).
    Point lineEnd = e[1].points[0];
    // The first line leaves (0, 14) with slope −1.4, which is 14 / 10, aiming at the corner (10,
    // 0). It must stop before x = 10, where the rounding starts.
    EXPECT_NEAR(lineEnd.y, 14 - 1.4f * lineEnd.x, 0.01);
    EXPECT_GT(lineEnd.x, 0);
    EXPECT_LT(lineEnd.x, 10);
    auto arcs = shapes::arcsOf(path.get());
    ASSERT_EQ(arcs.size(), 4u);
    Point pointEnd = arcs[0].to;
    EXPECT_NEAR(pointEnd.y, 0, 1e-3);
    EXPECT_GT(pointEnd.x, 10);
    // The first arc rounds the point's corner: it ends on the top edge past x = 10 and lies on a
    // circle of radius 6 centred 6 below that end.
    EXPECT_LT(arcs[0].offCircle(Point{pointEnd.x, 6}, 6), 0.02);
    // The top-right corner has the radius itself.
    EXPECT_NEAR(arcs[1].to.x, 100, 1e-3);
    EXPECT_NEAR(arcs[1].to.y, 3, 1e-3);
    EXPECT_LT(arcs[1].offCircle(Point{97, 3}, 3), 0.02);
    EXPECT_TRUE(shapes::sameRect(path->boundingBox(), makeRect(0, 0, 100, 28)));
}

TEST(TTRoundedLeftArrowShapeTest, InsetsMakeRoomForThePoint) {
    // The point's room shows only in the second inset value, 3 for radius 3 at height 28 and 5 for
    // ttkRounded at height 30.
    EXPECT_EQ(TTRoundedLeftArrowShape::shapeWithRadius(3)->insetsForSize(Size{100, 28}),
              (EdgeInsets{0, 3, 0, 0}));
    EXPECT_EQ(TTRoundedLeftArrowShape::shapeWithRadius(ttkRounded)->insetsForSize(Size{100, 30}),
              (EdgeInsets{0, 5, 0, 0}));
}

TEST(TTRoundedLeftArrowShapeTest, BottomEdgeStopsOnePointShortOfThePoint) {
    // floor(p + q) - 1 = 15 for height 28, radius 3.
    auto shape = TTRoundedLeftArrowShape::shapeWithRadius(3);
    auto path = shapes::recorded([&] { shape->addBottomEdgeToPath(makeRect(0, 0, 100, 28), 125); });
    // The bottom edge starts at (100, 25), 3 up the right side, and ends at (15, 28) on the bottom
    // line.
    EXPECT_EQ(path->elements().front().points[0], (Point{100, 25}));
    EXPECT_EQ(path->currentPoint(), (Point{15, 28}));
}

TEST(TTRoundedLeftArrowShapeTest, InverseFramesTheOutline) {
    auto shape = TTRoundedLeftArrowShape::shapeWithRadius(3);
    auto path = shapes::recorded([&] { shape->addInverseToPath(makeRect(10, 10, 100, 28)); });
    // The inverse's box is the rect grown by 5 on every side: 10, 10, 100, 28 gives 5, 5, 110, 38.
    EXPECT_TRUE(shapes::sameRect(path->boundingBox(), makeRect(5, 5, 110, 38)));
}

} // namespace tt_rounded_left_arrow_shape_test
