/*
 * Checks the rounded right arrow: its outline starts at the tip in the middle of the right side
 * and keeps to the rect, its inverse adds nothing, and its inset is on the right. Its top edge
 * takes the top-left corner only for light values above 90 when compared unsigned.
 */
#include "uitoolkit/style/TTRoundedRightArrowShape.h"

#include <gtest/gtest.h>

#include "tests/uitoolkit/ShapeRecording.h"

namespace tt_rounded_right_arrow_shape_test {

using namespace platform;

TEST(TTRoundedRightArrowShapeTest, OutlinePointsRightAndHasNoInverse) {
    auto shape = TTRoundedRightArrowShape::shapeWithRadius(3);
    Rect rect = makeRect(0, 0, 100, 28);
    auto outline = shapes::recorded([&] { shape->addToPath(rect); });
    // Half the 28 height puts the tip at (100, 14).
    EXPECT_EQ(outline->elements().front().points[0], (Point{100, 14}));
    EXPECT_TRUE(shapes::sameRect(outline->boundingBox(), rect));
    auto inverse = shapes::recorded([&] { shape->addInverseToPath(rect); });
    EXPECT_TRUE(inverse->isEmpty());
}

TEST(TTRoundedRightArrowShapeTest, InsetsOnTheRight) {
    EXPECT_EQ(TTRoundedRightArrowShape::shapeWithRadius(3)->insetsForSize(Size{100, 28}),
              (EdgeInsets{0, 0, 0, 3}));
    EXPECT_EQ(TTRoundedRightArrowShape::shapeWithRadius(ttkRounded)->insetsForSize(Size{100, 30}),
              (EdgeInsets{0, 0, 0, 5}));
}

TEST(TTRoundedRightArrowShapeTest, TopEdgeTakesTheCornerWhenLitFromAbove90) {
    auto shape = TTRoundedRightArrowShape::shapeWithRadius(3);
    for (int light : {125, -1, 45}) {
        SCOPED_TRACE(light);
        auto path = shapes::recorded([&] { shape->addTopEdgeToPath(makeRect(0, 0, 100, 28), light); });
        // Lights 125 and -1 start the top edge at (0, 3), below the corner so the corner is drawn.
        // Light 45 starts after the corner at (3, 0). Every light ends at the tip.
        EXPECT_EQ(path->elements().front().points[0], light == 45 ? (Point{3, 0}) : (Point{0, 3}));
        EXPECT_EQ(path->currentPoint(), (Point{100, 14}));
    }
}

} // namespace tt_rounded_right_arrow_shape_test
