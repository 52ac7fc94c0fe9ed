/*
 * Covers GraphicsPath building and its use through GraphicsContext. Tangent arcs are checked both
 * as the elements addArcToPoint appends and as stroked pixels. A table of degenerate inputs is run
 * through a path and a context side by side. Other tests move paths into a context and copy them
 * back, fill and clip with the even-odd rule, build Gradient stops from colours, and draw linear
 * and radial gradients under each extend option. Rendered checks sample single pixels, with ink
 * meaning alpha above half.
 */
#include "platform/ui/GraphicsPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "tests/support/RenderFixtures.h"

namespace graphics_path_test {

using namespace platform;
using fixtures::near;
using fixtures::pixelAt;
using fixtures::Rgba8;

constexpr Rgba8 kClear{0, 0, 0, 0};
constexpr Rgba8 kWhite{255, 255, 255, 255};

template <class Draw> Ref<Image> drawn(Draw draw, Size size = Size{40, 40}) {
    beginImageContext(size);
    draw(*GraphicsContext::current());
    Ref<Image> image = imageFromCurrentImageContext();
    endImageContext();
    return image;
}

// The cubic's point halfway along its parameter.
Point curveMiddle(Point from, const PathElement& curve) {
    // A cubic at t = 0.5 is (P0 + 3 P1 + 3 P2 + P3) / 8, with from as P0 and the element's two
    // control points and end point as P1 to P3.
    const Point* p = curve.points;
    return Point{(from.x + 3 * p[0].x + 3 * p[1].x + p[2].x) / 8,
                 (from.y + 3 * p[0].y + 3 * p[1].y + p[2].y) / 8};
}

bool inked(const Image* image, int x, int y) {
    return pixelAt(image, x, y).a > 128;
}

TEST(GraphicsPathTest, TangentArcRoundsTheCornerBetweenTheTwoLines) {
    // Both turning directions: down-then-right (clockwise on screen) and its mirror.
    for (float turn : {1.0f, -1.0f}) {
        SCOPED_TRACE(turn);
        auto path = GraphicsPath::path();
        path->moveToPoint(0, 0);
        // The legs meet at (20, 0) at a right angle, so with radius 5 the circle touches them 5
        // from the corner, at (15, 0) and (20, 5 * turn), around a centre at (15, 5 * turn).
        path->addArcToPoint(20, 0, 20, 20 * turn, 5);
        const auto& e = path->elements();
        // A move, a line to the first tangent point, and one cubic for the quarter circle.
        ASSERT_EQ(e.size(), 3u);
        EXPECT_EQ(e[1].type, PathElementType::AddLineToPoint);
        EXPECT_NEAR(e[1].points[0].x, 15, 1e-4);
        EXPECT_NEAR(e[1].points[0].y, 0, 1e-4);
        ASSERT_EQ(e[2].type, PathElementType::AddCurveToPoint);
        EXPECT_NEAR(e[2].points[2].x, 20, 1e-4);
        EXPECT_NEAR(e[2].points[2].y, 5 * turn, 1e-4);
        Point mid = curveMiddle(Point{15, 0}, e[2]);
        // A cubic only approximates the circle, so its midpoint may be up to 0.01 off the radius.
        EXPECT_NEAR(std::hypot(mid.x - 15, mid.y - 5 * turn), 5, 0.01) << "on the circle around the centre";
        // The arc leaves the current point at the second tangent point, not at the far end (20, 20
        // * turn).
        EXPECT_EQ(path->currentPoint(), e[2].points[2]);
    }
}

// Degenerate tangent arcs: what the path gets, and on a 40 x 40 canvas where a 2-wide stroke shows ink.
struct DegenerateArc {
    const char* name;
    bool current;        // whether there is a current point at (5, 20)
    Point start, p1, p2; // start: the current point
    float radius;
    // The element addArcToPoint must append: a move when there was no current point, otherwise a
    // line.
    PathElementType added;
    // Pixels that must and must not show ink; an inkAt x below 0 skips the ink check.
    Point inkAt, clearAt;
};
// Apart from the first row, each clearAt point lies beyond P1, so its staying clear shows the
// stroke stops at P1. For example, collinear P2 ahead strokes (5, 20) to (30, 20): (17, 20) is
// inked, (34, 20) is not. In the first row, (17, 20) stays clear because a path that only moves
// has nothing to stroke.
const DegenerateArc kDegenerateArcs[] = {
    {"no current point", false, {}, {30, 20}, {30, 35}, 5, PathElementType::MoveToPoint, {-1, -1}, {17, 20}},
    {"current point at P1",
     true,
     {30, 20},
     {30, 20},
     {30, 35},
     5,
     PathElementType::AddLineToPoint,
     {-1, -1},
     {30, 28}},
    {"collinear, P2 ahead",
     true,
     {5, 20},
     {30, 20},
     {38, 20},
     5,
     PathElementType::AddLineToPoint,
     {17, 20},
     {34, 20}},
    {"collinear, P2 behind",
     true,
     {5, 20},
     {30, 20},
     {10, 20},
     5,
     PathElementType::AddLineToPoint,
     {29, 20},
     {34, 20}},
    {"radius 0", true, {5, 20}, {30, 20}, {30, 35}, 0, PathElementType::AddLineToPoint, {29, 20}, {30, 28}},
    {"P1 on P2", true, {5, 20}, {30, 20}, {30, 20}, 5, PathElementType::AddLineToPoint, {29, 20}, {33, 20}},
};

TEST(GraphicsPathTest, DegenerateTangentArcsMoveOrDrawALineToTheFirstPoint) {
    for (const DegenerateArc& c : kDegenerateArcs) {
        SCOPED_TRACE(c.name);
        auto path = GraphicsPath::path();
        // Without a current point the path starts empty, so the arc call makes its first element.
        if (c.current) path->moveToPoint(c.start.x, c.start.y);
        path->addArcToPoint(c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.radius);
        // One element from the arc, plus the move when there was one.
        ASSERT_EQ(path->elements().size(), c.current ? 2u : 1u);
        EXPECT_EQ(path->elements().back().type, c.added);
        // Every degenerate case ends its element at P1.
        EXPECT_EQ(path->elements().back().points[0], c.p1);

        Ref<Image> image = drawn([&](GraphicsContext& gc) {
            gc.setStrokeColor(Color::whiteColor().get());
            gc.setLineWidth(2);
            // The context gets the same calls, so the stroked image shows what the degenerate path
            // draws.
            if (c.current) gc.moveToPoint(c.start.x, c.start.y);
            gc.addArcToPoint(c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.radius);
            // currentPoint ends at P1 in every row, including the one that started with no current
            // point.
            EXPECT_EQ(gc.currentPoint(), c.p1);
            gc.strokePath();
        });
        fixtures::saveRender(image.get(), std::string("arc-to ") + c.name);
        // Rows with a negative inkAt have nothing visible to check: no stroke at all, or one of
        // zero length at P1.
        if (c.inkAt.x >= 0) {
            EXPECT_TRUE(inked(image.get(), int(c.inkAt.x), int(c.inkAt.y)));
        }
        EXPECT_FALSE(inked(image.get(), int(c.clearAt.x), int(c.clearAt.y)));
    }
}

TEST(GraphicsPathTest, ContextTangentArcCutsTheCorner) {
    Ref<Image> image = drawn([](GraphicsContext& gc) {
        gc.setStrokeColor(Color::whiteColor().get());
        gc.setLineWidth(2);
        gc.moveToPoint(5, 10);
        // The corner (30, 10) is a right angle, so radius 10 touches the legs at (20, 10) and (30,
        // 20) around a centre at (20, 20).
        gc.addArcToPoint(30, 10, 30, 35, 10);
        // This line runs on from the arc's end at (30, 20), which is why (30, 28) is inked.
        gc.addLineToPoint(30, 35);
        gc.strokePath();
    });
    EXPECT_TRUE(inked(image.get(), 12, 10));
    EXPECT_TRUE(inked(image.get(), 30, 28));
    // (29, 11) lies in the corner the arc cuts off. The next check samples the arc itself: 10 /
    // sqrt 2 ≈ 7.07, so 27.07 and 12.93 round to pixel (27, 13).
    EXPECT_FALSE(inked(image.get(), 29, 11)) << "the corner is rounded off";
    // On the arc: 45 degrees from its centre (20, 20).
    EXPECT_TRUE(
        inked(image.get(), int(std::lround(20 + 10 * M_SQRT1_2)), int(std::lround(20 - 10 * M_SQRT1_2))));
}

TEST(GraphicsPathTest, PathsAddToTheContextAndCopyBack) {
    auto inner = GraphicsPath::path();
    inner->addRect(makeRect(0, 0, 10, 10));
    auto outer = GraphicsPath::path();
    outer->addRect(makeRect(0, 0, 30, 30));
    // The inner square, shifted by (10, 10), spans 10 to 20, inside the outer one, so the bounding
    // box stays the outer square.
    outer->addPath(inner.get(), Point{10, 10});
    EXPECT_EQ(outer->boundingBox(), makeRect(0, 0, 30, 30));
    EXPECT_EQ(outer->currentPoint(), (Point{10, 10})) << "a closed subpath ends where it began";
    EXPECT_EQ(GraphicsPath::path()->boundingBox(), RectZero);

    beginImageContext(Size{40, 40});
    GraphicsContext& gc = *GraphicsContext::current();
    // A new context has no current point, so the copied path holds only what addPath brought in.
    EXPECT_FALSE(gc.hasCurrentPoint());
    gc.addPath(outer.get());
    // copyPath runs while the context is still current, before endImageContext ends it.
    Ref<GraphicsPath> back = gc.copyPath();
    endImageContext();
    ASSERT_EQ(back->elements().size(), outer->elements().size());
    // Only the type and first point of each element are compared.
    for (size_t i = 0; i < back->elements().size(); ++i) {
        EXPECT_EQ(back->elements()[i].type, outer->elements()[i].type) << i;
        EXPECT_EQ(back->elements()[i].points[0], outer->elements()[i].points[0]) << i;
    }
}

TEST(GraphicsPathTest, EvenOddFillAndClipLeaveTheNestedHoleEmpty) {
    auto frame = GraphicsPath::path();
    frame->addRect(makeRect(0, 0, 40, 40));
    frame->addRect(makeRect(10, 10, 20, 20)); // same winding: non-zero would fill it
    Ref<Image> image = drawn([&](GraphicsContext& gc) {
        gc.setFillColor(Color::whiteColor().get());
        gc.addPath(frame.get());
        // Even-odd fills points whose ray crosses the outline an odd number of times: a point in
        // the ring crosses once, one in the inner square twice, so (20, 20) stays clear.
        gc.eoFillPath();
    });
    EXPECT_TRUE(near(pixelAt(image.get(), 5, 5), kWhite));
    EXPECT_TRUE(near(pixelAt(image.get(), 20, 20), kClear));

    Ref<Image> clipped = drawn([&](GraphicsContext& gc) {
        gc.setFillColor(Color::whiteColor().get());
        gc.addPath(frame.get());
        // The clip is built from the same two rectangles with the even-odd rule, so it is the ring
        // alone.
        gc.eoClip();
        gc.fillRect(makeRect(0, 0, 40, 40));
        gc.beginPath();
        gc.addPath(frame.get());
        // Under the non-zero rule this fill would cover the hole, so (20, 20) staying clear shows
        // the even-odd clip still holds.
        gc.fillPath(); // the non-zero rule is back for plain fills
    });
    EXPECT_TRUE(near(pixelAt(clipped.get(), 5, 5), kWhite));
    EXPECT_TRUE(near(pixelAt(clipped.get(), 20, 20), kClear));
}

TEST(GraphicsPathTest, GradientStopsFromColours) {
    // A nullptr colour becomes a stop of all zeros, and three colours without locations spread
    // over 0, 0.5 and 1. colorWithWhite(0.5, 0.5) gives grey 0.5 at alpha 0.5.
    auto g = Gradient::gradientWithColors({Color::colorWithWhite(0.5f, 0.5f), nullptr, Color::redColor()});
    ASSERT_EQ(g->stops().size(), 3u);
    // Each row is a location followed by r, g, b, a.
    const float expected[3][5] = {{0, 0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0, 0, 0, 0}, {1, 1, 0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(g->stops()[i].location, expected[i][0]);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(g->stops()[i].rgba[k], expected[i][k + 1]);
    }
    // A location above 1 is clamped: 1.5 reads back as 1, while 0.2 is kept.
    auto placed = Gradient::gradientWithColors({Color::redColor(), Color::blueColor()}, {0.2f, 1.5f});
    EXPECT_FLOAT_EQ(placed->stops()[0].location, 0.2f);
    EXPECT_FLOAT_EQ(placed->stops()[1].location, 1.0f);
    // A single colour sits at location 0.
    EXPECT_FLOAT_EQ(Gradient::gradientWithColors({Color::redColor()})->stops()[0].location, 0);
    // Null components and locations give no stops even with a count of 3.
    EXPECT_TRUE(Gradient::gradientWithColorComponents(nullptr, nullptr, 3)->stops().empty());
}

TEST(GraphicsPathTest, GradientsExtendOnlyWhereAsked) {
    auto g = Gradient::gradientWithColors({Color::redColor(), Color::blueColor()});
    constexpr Rgba8 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};
    const unsigned kBoth = GradientDrawsBeforeStartLocation | GradientDrawsAfterEndLocation;
    for (unsigned options :
         {0u, unsigned(GradientDrawsBeforeStartLocation), unsigned(GradientDrawsAfterEndLocation), kBoth}) {
        SCOPED_TRACE(options);
        bool before = options & GradientDrawsBeforeStartLocation,
             after = options & GradientDrawsAfterEndLocation;
        Ref<Image> linear = drawn([&](GraphicsContext& gc) {
            // No clip is set, so the axis from x 10 to x 30 decides every column: x 4 lies before
            // the start and x 36 after the end.
            gc.drawLinearGradient(g.get(), Point{10, 0}, Point{30, 0}, options);
        });
        // Outside the axis a pixel takes the end colour only when that end's flag is set, and
        // stays clear otherwise.
        EXPECT_TRUE(near(pixelAt(linear.get(), 4, 20), before ? kRed : kClear));
        EXPECT_TRUE(near(pixelAt(linear.get(), 36, 20), after ? kBlue : kClear));
        // x 20 is halfway along the axis, so blue is about 128 whatever the options.
        EXPECT_NEAR(pixelAt(linear.get(), 20, 20).b, 128, 12);

        Ref<Image> radial = drawn([&](GraphicsContext& gc) {
            // Concentric circles of radius 5 and 15 around (20, 20): the centre lies inside the
            // start circle, and the corner (1, 1), about 26.9 away, lies beyond the end circle.
            gc.drawRadialGradient(g.get(), Point{20, 20}, 5, Point{20, 20}, 15, options);
        });
        EXPECT_TRUE(near(pixelAt(radial.get(), 20, 20), before ? kRed : kClear));
        EXPECT_TRUE(near(pixelAt(radial.get(), 1, 1), after ? kBlue : kClear));
        // (30, 20) is 10 from the centre, halfway from radius 5 to 15, so blue is about 128.
        EXPECT_NEAR(pixelAt(radial.get(), 30, 20).b, 128, 20);
    }
    Ref<Image> none = drawn([&](GraphicsContext& gc) {
        // A zero-length axis and a null gradient must both draw nothing, even with both extend
        // flags set.
        gc.drawLinearGradient(g.get(), Point{10, 10}, Point{10, 10}, kBoth);
        gc.drawLinearGradient(nullptr, Point{0, 0}, Point{10, 10}, kBoth);
    });
    EXPECT_TRUE(near(pixelAt(none.get(), 10, 10), kClear)) << "a zero-length axis draws nothing";

    // Drawing a gradient leaves the caller's path as it was.
    beginImageContext(Size{40, 40});
    GraphicsContext& gc = *GraphicsContext::current();
    gc.addRect(makeRect(1, 2, 3, 4));
    gc.drawLinearGradient(g.get(), Point{10, 0}, Point{30, 0}, GradientDrawsAfterEndLocation);
    gc.drawRadialGradient(g.get(), Point{20, 20}, 5, Point{20, 20}, 15, GradientDrawsBeforeStartLocation);
    // The rectangle added before the two gradient calls is still the whole path afterwards.
    EXPECT_EQ(gc.copyPath()->boundingBox(), makeRect(1, 2, 3, 4));
    endImageContext();
}

} // namespace graphics_path_test
