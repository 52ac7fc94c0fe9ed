/*
 * Tests a speech-bubble shape made from a corner radius, a pointer location in degrees around the
 * rectangle's edge, a pointer angle, and a pointer size. subtractPointFromRect gives the body left
 * after room is made for the pointer. addToPath and the edge methods trace the outline, checked as
 * recorded path elements and as a filled render. A location with a matching outward angle takes
 * the pointer's height from that side: 5 on top at 90, 5 at the bottom at 270, and 10 from the
 * left or right at 0 and 180. Other angles leave the full rectangle.
 */
#include "uitoolkit/style/TTSpeechBubbleShape.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Color.h"
#include "tests/support/RenderFixtures.h"
#include "tests/uitoolkit/ShapeRecording.h"

namespace tt_speech_bubble_shape_test {

using namespace platform;
using fixtures::pixelAt;

TEST(TTSpeechBubbleShapeTest, TheBodyLeavesRoomWhereThePointerPointsOut) {
    struct Case {
        float location, angle;
        Rect body;
    };
    // Locations 0 and 315 both narrow the left side by 10. Angles that do not point outward from
    // their edge keep the whole rectangle, and so do a negative angle and NaN.
    const Case cases[] = {
        {0, 0, {{10, 0}, {90, 50}}},    {315, 300, {{10, 0}, {90, 50}}}, {90, 90, {{0, 5}, {100, 45}}},
        {90, 200, {{0, 0}, {100, 50}}}, {180, 180, {{0, 0}, {90, 50}}},  {270, 270, {{0, 0}, {100, 45}}},
        {270, 90, {{0, 0}, {100, 50}}}, {90, -10, {{0, 0}, {100, 50}}},  {90, NAN, {{0, 0}, {100, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.location << " " << c.angle);
        auto bubble = TTSpeechBubbleShape::shapeWithRadius(5, c.location, c.angle, Size{10, 5});
        // The result starts at (0, 0) even though the rectangle is at (7, 7).
        EXPECT_EQ(bubble->subtractPointFromRect(makeRect(7, 7, 100, 50)), c.body) << "the origin is not used";
    }
}

TEST(TTSpeechBubbleShapeTest, PointerOnTheTopEdgeTipsOutAboveTheBody) {
    auto bubble = TTSpeechBubbleShape::shapeWithRadius(10, 90, 90, Size{10, 5});
    // Recording captures the path elements that addToPath adds.
    auto path = shapes::recorded([&] { bubble->addToPath(makeRect(20, 30, 100, 50)); });
    // The body is (0, 5, 100, 45) of the rectangle; the tip 5 above it at x 50.
    EXPECT_TRUE(shapes::sameRect(path->boundingBox(), makeRect(20, 30, 100, 50)));
    bool tip = false;
    for (const PathElement& e : path->elements())
        tip = tip || (e.type == PathElementType::AddLineToPoint && e.points[0] == Point{70, 30});
    EXPECT_TRUE(tip);
}

// At 180 and 0 the body loses 10 on one side, but the outline is just the rounded body: four arcs
// and at most four lines, and its box is the body's.
TEST(TTSpeechBubbleShapeTest, SideLocationsNarrowTheBodyButDrawNoPointer) {
    struct Case {
        float location, angle;
        Rect body;
    } cases[] = {{180, 180, makeRect(0, 0, 90, 50)}, {0, 0, makeRect(10, 0, 90, 50)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        auto bubble = TTSpeechBubbleShape::shapeWithRadius(10, c.location, c.angle, Size{10, 5});
        auto path = shapes::recorded([&] { bubble->addToPath(makeRect(0, 0, 100, 50)); });
        EXPECT_TRUE(shapes::sameRect(path->boundingBox(), c.body));
        EXPECT_EQ(shapes::arcsOf(path.get()).size(), 4u);
        size_t lines = 0;
        for (const PathElement& e : path->elements())
            lines += e.type == PathElementType::AddLineToPoint;
        EXPECT_LE(lines, 4u) << "the four straight sides, no pointer";
    }
}

// The tip lands at y 45, 5 inside the 50-point rectangle, and the box stays the full rectangle.
TEST(TTSpeechBubbleShapeTest, BottomPointerPointsInWhenAngledUp) {
    // Location 270 is the middle of the bottom edge; angle 90 turns the tip into the body.
    auto bubble = TTSpeechBubbleShape::shapeWithRadius(10, 270, 90, Size{10, 5});
    auto path = shapes::recorded([&] { bubble->addToPath(makeRect(0, 0, 100, 50)); });
    bool tip = false;
    for (const PathElement& e : path->elements())
        tip = tip || (e.type == PathElementType::AddLineToPoint && e.points[0] == Point{50, 45});
    EXPECT_TRUE(tip);
    EXPECT_TRUE(shapes::sameRect(path->boundingBox(), makeRect(0, 0, 100, 50)));
}

// With the pointer on top, the body starts at y 5. So the top edge starts at (10, 5), one radius
// in, and the left edge stops at y 5 + 10 = 15.
TEST(TTSpeechBubbleShapeTest, EdgesAndInverseSitOnTheBody) {
    auto bubble = TTSpeechBubbleShape::shapeWithRadius(10, 90, 90, Size{10, 5});
    Rect rect = makeRect(0, 0, 100, 50);
    auto top = shapes::recorded([&] { bubble->addTopEdgeToPath(rect, 0); });
    EXPECT_EQ(top->elements().front().points[0], (Point{10, 5}));
    auto left = shapes::recorded([&] { bubble->addLeftEdgeToPath(rect, 125); });
    EXPECT_EQ(left->currentPoint(), (Point{0, 15}))
        << "lit from above 90, the left edge stops below the corner";
    auto inverse = shapes::recorded([&] { bubble->addInverseToPath(rect); });
    // The inverse path's box runs from −5 to 105 across and from 0 to 55 down.
    EXPECT_TRUE(shapes::sameRect(inverse->boundingBox(), makeRect(-5, 0, 110, 55)));
}

// Fills the outline in black and reads alpha. Row 3 lies above the body's top at y 5, so it is
// inked only under the tip at x 50.
TEST(TTSpeechBubbleShapeTest, TheTipIsInked) {
    beginImageContext(Size{100, 50});
    GraphicsContext* gc = GraphicsContext::current();
    gc->setFillColor(Color::blackColor().get());
    TTSpeechBubbleShape::shapeWithRadius(10, 90, 90, Size{10, 5})->addToPath(makeRect(0, 0, 100, 50));
    gc->fillPath();
    Ref<Image> image = imageFromCurrentImageContext();
    endImageContext();
    fixtures::saveRender(image.get(), "speech-bubble");
    EXPECT_GT(pixelAt(image.get(), 50, 3).a, 128) << "the tip";
    EXPECT_LT(pixelAt(image.get(), 30, 3).a, 16) << "beside the tip, above the body";
    EXPECT_GT(pixelAt(image.get(), 50, 30).a, 250);
}

} // namespace tt_speech_bubble_shape_test
