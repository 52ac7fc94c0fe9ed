/*
 * Checks the rounded rectangle shape through recorded paths and rendered images. With ttkRounded
 * every corner circle has half the height as radius, even when the rect is narrow. The light
 * direction decides whether the top-left corner goes with the top edge or with the left edge. A
 * filled outline leaves its corners clear, and an even-odd fill of the inverse gives a frame
 * around the outline.
 */
#include "uitoolkit/style/TTRoundedRectangleShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/Color.h"
#include "tests/support/RenderFixtures.h"
#include "tests/uitoolkit/ShapeRecording.h"

namespace tt_rounded_rectangle_shape_test {

using namespace platform;
using fixtures::near;
using fixtures::pixelAt;
using fixtures::Rgba8;

TEST(TTRoundedRectangleShapeTest, RoundedRadiusIsHalfTheHeightAtEveryCornerWhateverTheWidth) {
    for (float w : {100.0f, 40.0f}) {
        SCOPED_TRACE(w);
        // The 30 height gives radius 15, so at width 40 the right and left centres are (35, 35)
        // and (25, 35), only 10 apart.
        auto shape = TTRoundedRectangleShape::shapeWithRadius(ttkRounded);
        Rect rect = makeRect(10, 20, w, 30);
        auto path = shapes::recorded([&] { shape->addToPath(rect); });
        EXPECT_TRUE(shapes::sameRect(path->boundingBox(), rect));
        // Every piece of every arc lies on one of the corner circles, centred 15 in from each corner, and
        // each arc ends where its corner's straight edges begin.
        const Point centres[] = {{10 + w - 15, 35}, {25, 35}};
        // These are the points where the arcs meet the straight edges: the bottom at the right
        // corner, the left side's middle, the top at the left corner, and the right side's middle.
        const Point ends[] = {{10 + w - 15, 50}, {10, 35}, {25, 20}, {10 + w, 35}};
        std::vector<Point> arcEnds;
        for (const shapes::Arc& arc : shapes::arcsOf(path.get())) {
            EXPECT_LT(std::min(arc.offCircle(centres[0], 15), arc.offCircle(centres[1], 15)), 0.02);
            // Samples at odd indices are collected, and each expected end point must match one of
            // them within 0.01.
            for (size_t i = 1; i < arc.samples.size(); i += 2)
                arcEnds.push_back(arc.samples[i]);
        }
        for (Point end : ends) {
            SCOPED_TRACE(testing::Message() << end.x << ", " << end.y);
            EXPECT_TRUE(std::any_of(arcEnds.begin(), arcEnds.end(),
                                    [&](Point p) { return std::hypot(p.x - end.x, p.y - end.y) < 0.01f; }));
        }
        EXPECT_EQ(path->elements().back().type, PathElementType::CloseSubpath);
    }
}

TEST(TTRoundedRectangleShapeTest, TheTopLeftCornerGoesWithTheLitEdge) {
    // Directions above 90, compared unsigned (so -1 too), light the top edge through the corner.
    struct Case {
        int light;
        bool cornerOnTop;
    };
    for (Case c : {Case{125, true}, Case{91, true}, Case{-1, true}, Case{90, false}, Case{45, false}}) {
        SCOPED_TRACE(c.light);
        auto shape = TTRoundedRectangleShape::shapeWithRadius(5);
        Rect rect = makeRect(0, 0, 60, 30);
        auto top = shapes::recorded([&] { shape->addTopEdgeToPath(rect, c.light); });
        auto left = shapes::recorded([&] { shape->addLeftEdgeToPath(rect, c.light); });
        // When the corner goes with the top, the top edge starts at (0, 5) on the left side and
        // draws two arcs, and the left edge stops at (0, 5). Otherwise the top starts at (5, 0)
        // with one arc, and the left edge runs through the corner to (5, 0).
        EXPECT_EQ(top->elements().front().points[0], c.cornerOnTop ? (Point{0, 5}) : (Point{5, 0}));
        EXPECT_EQ(shapes::arcsOf(top.get()).size(), c.cornerOnTop ? 2u : 1u);
        EXPECT_EQ(top->currentPoint(), (Point{60, 5}));
        Point leftEnd = left->currentPoint();
        EXPECT_NEAR(leftEnd.x, c.cornerOnTop ? 0 : 5, 1e-4);
        EXPECT_NEAR(leftEnd.y, c.cornerOnTop ? 5 : 0, 1e-4);
    }
}

TEST(TTRoundedRectangleShapeTest, FilledRoundedRectangleHasClearCorners) {
    beginImageContext(Size{100, 40});
    GraphicsContext* gc = GraphicsContext::current();
    gc->setFillColor(Color::redColor().get());
    TTRoundedRectangleShape::shapeWithRadius(ttkRounded)->addToPath(makeRect(0, 0, 100, 40));
    gc->fillPath();
    Ref<Image> image = imageFromCurrentImageContext();
    endImageContext();
    fixtures::saveRender(image.get(), "rounded-rectangle");
    // Height 40 gives radius 20, so (1, 1) and (98, 38) fall outside the corner circles and stay
    // clear, while (50, 1) lies under the straight top edge.
    EXPECT_TRUE(near(pixelAt(image.get(), 1, 1), Rgba8{0, 0, 0, 0}));
    EXPECT_TRUE(near(pixelAt(image.get(), 98, 38), Rgba8{0, 0, 0, 0}));
    EXPECT_TRUE(near(pixelAt(image.get(), 50, 20), Rgba8{255, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(image.get(), 50, 1), Rgba8{255, 0, 0, 255})) << "straight along the middle";
}

TEST(TTRoundedRectangleShapeTest, InverseIsAFrameAroundTheOutline) {
    beginImageContext(Size{60, 40});
    GraphicsContext* gc = GraphicsContext::current();
    gc->setFillColor(Color::whiteColor().get());
    TTRoundedRectangleShape::shapeWithRadius(8)->addInverseToPath(makeRect(10, 10, 40, 20));
    // The even-odd fill leaves the outline's inside clear and fills out to 5 past the rect. (11,
    // 11) is inside the rect but outside the radius-8 corner, so it is filled.
    gc->eoFillPath();
    Ref<Image> image = imageFromCurrentImageContext();
    endImageContext();
    EXPECT_TRUE(near(pixelAt(image.get(), 30, 20), Rgba8{0, 0, 0, 0})) << "inside the outline";
    EXPECT_TRUE(near(pixelAt(image.get(), 7, 20), Rgba8{255, 255, 255, 255})) << "in the 5-point frame";
    EXPECT_TRUE(near(pixelAt(image.get(), 11, 11), Rgba8{255, 255, 255, 255})) << "the cut-off corner";
    EXPECT_TRUE(near(pixelAt(image.get(), 2, 20), Rgba8{0, 0, 0, 0})) << "past the frame";
}

} // namespace tt_rounded_rectangle_shape_test
