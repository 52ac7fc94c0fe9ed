/*
 * Tests CCProgressTimer, which builds vertex data showing part of its sprite's picture according
 * to its type and percentage. Radial types build a fan around the centre whose last vertex lies
 * where the sweep meets the picture's edge; bar types build a four-vertex strip. The timer helper
 * loads a 100 x 100 image held in a larger texture, so expected texture coordinates are scaled by
 * texMax. Setting a percentage rebuilds the vertices, while changing the type or removing the
 * sprite clears them. Most tests read positions, texture coordinates and colours straight from
 * vertexData; the last two draw a frame and check pixels.
 */
#include "engine/CCProgressTimer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/EffectsTestSupport.h"

namespace cc_progress_timer_test {

using platform::Ref;

class CCProgressTimerTest : public EffectsTest {
protected:
    // A 100 x 100 picture stored in a 128 x 128 texture, so maxS and maxT are below 1.
    Ref<CCProgressTimer> timer(int type, fixtures::Rgba8 color = {255, 0, 0, 255}) {
        // The image is registered under the name that progressWithFile then loads.
        addImage("dial.png", 100, 100, color);
        auto t = CCProgressTimer::progressWithFile("dial.png");
        EXPECT_TRUE(t);
        t->setType(type);
        return t;
    }

    static CGPoint texMax(const CCProgressTimer* t) {
        // These are the largest texture coordinates covering the picture, each below 1 for this
        // texture.
        return CGPoint{t->sprite()->texture()->maxS(), t->sprite()->texture()->maxT()};
    }

    static std::vector<CGPoint> positions(const CCProgressTimer* t) {
        std::vector<CGPoint> out;
        for (int i = 0; i < t->vertexDataCount(); ++i)
            out.push_back(CGPoint{t->vertexData()[i].vertices.x, t->vertexData()[i].vertices.y});
        return out;
    }
};

// The default tolerance suits texture coordinates; position checks pass 1e-2 because they are in
// points.
void expectNear(CGPoint actual, CGPoint expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void expectPositions(const std::vector<CGPoint>& actual, const std::vector<CGPoint>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        expectNear(actual[i], expected[i], 1e-2f);
    }
}

CGPoint texCoord(const ccV2F_C4F_T2F& vertex) {
    return CGPoint{vertex.texCoords.u, vertex.texCoords.v};
}

TEST_F(CCProgressTimerTest, StartsEmptyCentredAndTheSizeOfItsPicture) {
    auto t = timer(kCCProgressTimerTypeRadialCCW);
    EXPECT_EQ(t->percentage(), 0);
    EXPECT_EQ(t->anchorPoint(), (CGPoint{0.5f, 0.5f}));
    EXPECT_EQ(t->contentSize(), (CGSize{100, 100}));
    // A new timer has no vertex data until a percentage is set.
    EXPECT_EQ(t->vertexData(), nullptr);
    EXPECT_FALSE(CCProgressTimer::progressWithFile("missing.png"));
}

TEST_F(CCProgressTimerTest, PercentagesAreClampedToZeroToHundred) {
    auto t = timer(kCCProgressTimerTypeHorizontalBarLR);
    struct Case {
        float set, stored;
    };
    // Values above 100 clamp down and values below 0 clamp up; 100.5 shows that the clamp is exact
    // at the top edge.
    for (Case c : {Case{150, 100}, Case{-5, 0}, Case{50, 50}, Case{100.5f, 100}}) {
        t->setPercentage(c.set);
        EXPECT_EQ(t->percentage(), c.stored) << c.set;
    }
}

TEST_F(CCProgressTimerTest, BoundaryCornersRunInSweepOrder) {
    auto t = timer(kCCProgressTimerTypeRadialCCW);
    // The sweep starts at the top. Counter-clockwise corners run bottom-left, top-left, top-right,
    // bottom-right and back, in 0 to 1 units with v down. Clockwise corners start at bottom-right;
    // both give (0, 0) at index 4.
    const std::vector<CGPoint> ccw{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (uint8_t i = 0; i < 5; ++i)
        EXPECT_EQ(t->boundaryTexCoord(i), ccw[i]) << int(i);
    t->setType(kCCProgressTimerTypeRadialCW);
    const std::vector<CGPoint> cw{{1, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0}};
    for (uint8_t i = 0; i < 5; ++i)
        EXPECT_EQ(t->boundaryTexCoord(i), cw[i]) << int(i);
    t->setType(kCCProgressTimerTypeHorizontalBarLR);
    // Bar types have no sweep corners, so any index gives the zero point.
    EXPECT_EQ(t->boundaryTexCoord(1), CGPointZero);
}

TEST_F(CCProgressTimerTest, RadialFansEndWhereThePercentageMeetsTheEdge) {
    struct Case {
        int type;
        float percentage;
        int count;
        // The last vertex, in units of (maxS, maxT).
        CGPoint hit;
    };
    // The count is the centre, the top-middle start, each corner passed and the hit point.
    // Clockwise at 25% passes the top-right corner and stops at the right middle, giving 4. At 50%
    // it also passes bottom-right, giving 5. At 100% it passes all four corners and returns to the
    // top, giving 7.
    const Case cases[] = {
        {kCCProgressTimerTypeRadialCW, 25, 4, {1, 0.5f}},   {kCCProgressTimerTypeRadialCCW, 25, 4, {0, 0.5f}},
        {kCCProgressTimerTypeRadialCW, 50, 5, {0.5f, 1}},   {kCCProgressTimerTypeRadialCW, 100, 7, {0.5f, 0}},
        {kCCProgressTimerTypeRadialCCW, 100, 7, {0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.percentage));
        auto t = timer(c.type);
        t->setPercentage(c.percentage);
        ASSERT_EQ(t->vertexDataCount(), c.count);
        const CGPoint m = texMax(t.get());
        const ccV2F_C4F_T2F* v = t->vertexData();
        // The fan's first vertex is the picture's centre, and its second is the top middle, where
        // v is 0.
        expectNear(texCoord(v[0]), CGPoint{m.x / 2, m.y / 2});
        expectNear(texCoord(v[1]), CGPoint{m.x / 2, 0});
        expectNear(texCoord(v[c.count - 1]), CGPoint{c.hit.x * m.x, c.hit.y * m.y});
        // Texture v grows downwards, positions upwards.
        expectNear(positions(t.get()).back(), CGPoint{c.hit.x * 100, (1 - c.hit.y) * 100}, 1e-2f);
    }
}

TEST_F(CCProgressTimerTest, RadialFanCornersAndTheEmptyFan) {
    auto t = timer(kCCProgressTimerTypeRadialCW);
    t->setPercentage(25);
    // The fan runs through the centre, the top middle, the top-right corner and the right middle.
    expectPositions(positions(t.get()), {{50, 50}, {50, 100}, {100, 100}, {100, 50}});

    t->setPercentage(100);
    expectPositions(positions(t.get()),
                    {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}, {50, 100}});
    t->setPercentage(0);
    // At 0% the fan keeps three vertices, with the top middle repeated, so it covers no area.
    expectPositions(positions(t.get()), {{50, 50}, {50, 100}, {50, 100}});

    // A new type drops the vertices until the percentage changes again.
    t->setType(kCCProgressTimerTypeRadialCCW);
    EXPECT_EQ(t->vertexData(), nullptr);
    // The percentage is still 0, so setting it again does not rebuild.
    t->setPercentage(0);
    EXPECT_EQ(t->vertexData(), nullptr);
    t->setPercentage(75);
    // Counter-clockwise from the top, 75% passes left and bottom and ends at the right middle.
    expectNear(positions(t.get()).back(), CGPoint{100, 50}, 1e-2f);
}

TEST_F(CCProgressTimerTest, BarsShowThirtyPercentFromTheirEdgeAndFlipsMirrorThePicture) {
    struct Case {
        int type;
        // Strip order: the quad's corners as positions.
        std::vector<CGPoint> positions;
    };
    // At 30% each bar covers the 30 points nearest its starting edge: x 0 to 30, x 70 to 100, y 0
    // to 30 or y 70 to 100.
    const Case cases[] = {
        {kCCProgressTimerTypeHorizontalBarLR, {{0, 100}, {0, 0}, {30, 100}, {30, 0}}},
        {kCCProgressTimerTypeHorizontalBarRL, {{70, 0}, {70, 100}, {100, 0}, {100, 100}}},
        {kCCProgressTimerTypeVerticalBarBT, {{0, 30}, {0, 0}, {100, 30}, {100, 0}}},
        {kCCProgressTimerTypeVerticalBarTB, {{0, 100}, {0, 70}, {100, 100}, {100, 70}}},
    };
    for (const Case& c : cases)
        for (bool flipX : {false, true})
            for (bool flipY : {false, true}) {
                SCOPED_TRACE(std::to_string(c.type) + (flipX ? " flipX" : "") + (flipY ? " flipY" : ""));
                auto t = timer(c.type);
                t->sprite()->setFlipX(flipX);
                t->sprite()->setFlipY(flipY);
                t->setPercentage(30);
                ASSERT_EQ(t->vertexDataCount(), 4);
                const std::vector<CGPoint> shown = positions(t.get());
                const CGPoint m = texMax(t.get());
                for (int i = 0; i < 4; ++i) {
                    expectNear(shown[i], c.positions[i], 1e-2f);
                    // Each corner shows its own spot of the picture, mirrored by the flips.
                    float u = shown[i].x / 100 * m.x, v = (1 - shown[i].y / 100) * m.y;
                    if (flipX) u = m.x - u;
                    if (flipY) v = m.y - v;
                    expectNear(texCoord(t->vertexData()[i]), CGPoint{u, v});
                }
            }
}

TEST_F(CCProgressTimerTest, VerticesCarryTheSpritesColourAndOpacity) {
    auto t = timer(kCCProgressTimerTypeHorizontalBarLR);
    t->sprite()->setColor(ccColor3B{255, 0, 51});
    t->sprite()->setOpacity(102);
    t->setPercentage(40);
    // Vertex 3 is one of the bar's corners; all of them carry the same colour.
    const ccColor4F c = t->vertexData()[3].colors;
    // An opacity of 102 out of 255 gives 0.4.
    EXPECT_NEAR(c.a, 0.4f, 1e-3);
    // With premultiplied alpha the RGB channels are scaled by the alpha; 51 out of 255 gives 0.2
    // before scaling.
    const float scale = t->sprite()->texture()->hasPremultipliedAlpha() ? 0.4f : 1;
    EXPECT_NEAR(c.r, 1 * scale, 1e-3);
    EXPECT_NEAR(c.g, 0, 1e-3);
    EXPECT_NEAR(c.b, 0.2f * scale, 1e-3);
}

TEST_F(CCProgressTimerTest, WithoutASpriteNothingIsBuiltOrDrawn) {
    auto scene = runScene();
    auto t = timer(kCCProgressTimerTypeRadialCW);
    t->setPercentage(50);
    // Removing the sprite clears the vertices, and later percentage changes do not rebuild them.
    t->setSprite(nullptr);
    EXPECT_EQ(t->vertexData(), nullptr);
    t->setPercentage(60);
    EXPECT_EQ(t->vertexData(), nullptr);
    // Without a sprite there is no texture to map from, so the zero point comes back.
    EXPECT_EQ(t->vertexFromTexCoord(CGPoint{0.5f, 0.5f}), CGPointZero);
    t->setPosition(CGPoint{240, 160});
    scene->addChild(t.get());
    frame();
    // Nothing is drawn where the timer sits.
    EXPECT_TRUE(isClear(at(240, 160)));
}

TEST_F(CCProgressTimerTest, ALeftBarAtThirtyPercentShowsTheLeftThirtyPixels) {
    auto scene = runScene();
    auto t = timer(kCCProgressTimerTypeHorizontalBarLR);
    t->setPosition(CGPoint{240, 160}); // picture from x 190 to 290
    t->setPercentage(30);
    scene->addChild(t.get());
    frame();
    saveFrame("progress-bar");
    // At 30% the bar covers x 190 to 220, so x 210 is red and x 230 is not.
    EXPECT_TRUE(isRed(at(190 + 20, 160)));
    EXPECT_TRUE(isClear(at(190 + 40, 160)));
    // The picture spans y 110 to 210, so y 220 is above it.
    EXPECT_TRUE(isClear(at(190 + 20, 160 + 60)));
}

TEST_F(CCProgressTimerTest, AClockwiseQuarterFillsOnlyTheTopRightQuadrant) {
    auto scene = runScene();
    auto t = timer(kCCProgressTimerTypeRadialCW);
    t->setPosition(CGPoint{240, 160});
    t->setPercentage(25);
    scene->addChild(t.get());
    frame();
    saveFrame("progress-radial");
    // A clockwise quarter covers x 240 to 290 and y 160 to 210. Both of these points lie in it,
    // one of them close to the right edge just above centre; the other three quadrants stay clear.
    EXPECT_TRUE(isRed(at(240 + 25, 160 + 25)));
    EXPECT_TRUE(isRed(at(240 + 45, 160 + 5)));
    EXPECT_TRUE(isClear(at(240 - 25, 160 + 25)));
    EXPECT_TRUE(isClear(at(240 - 25, 160 - 25)));
    EXPECT_TRUE(isClear(at(240 + 25, 160 - 25)));
}

} // namespace cc_progress_timer_test
