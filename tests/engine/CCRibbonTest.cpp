/*
 * Checks CCRibbon: how points become segment geometry, how a segment fills to 50 points and spills
 * into the next, fading by age, reuse of finished segments, argument checks, the geometry helpers
 * and an on-screen draw. SetUp adds an 8 x 8 opaque white "strip.png" through EffectsTest. The
 * helpers read a CCRibbonSegment's raw verts, coords and colors arrays. update(dt) advances the
 * ribbon's clock, and draw() recomputes each segment's alpha, begin and finished from that clock.
 */
#include "engine/CCRibbon.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "tests/engine/EffectsTestSupport.h"
#include "tests/support/Assertions.h"

namespace cc_ribbon_test {

using platform::Ref;

// Opaque red, the default ribbon colour.
constexpr ccColor4B kRed{255, 0, 0, 255};

class CCRibbonTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // The ribbon's content size is expected to match this image's 8 x 8.
        addImage("strip.png", 8, 8, {255, 255, 255, 255});
    }

    static Ref<CCRibbon> ribbon(float fade = 1, ccColor4B color = kRed) {
        // Width 10 and texture length 20: the edges lie 5 on each side of the path, and the
        // texture repeats every 20 units.
        return CCRibbon::ribbonWithWidth(10, "strip.png", 20, color, fade);
    }

    // Points 0, 10, 20, ... along the x axis, the first one priming the ribbon.
    static void addPoints(CCRibbon* ribbon, int count, int first = 0) {
        // Adds points from index first, 10 apart along x; for example first = 50 with count 1 adds
        // (500, 0).
        for (int i = first; i < first + count; ++i)
            ribbon->addPointAt(CGPoint{10.0f * i, 0}, 10);
    }

    static CGPoint vertex(const CCRibbonSegment* segment, unsigned point, int edge) {
        // Reads verts as 6 floats per point, two edges of x, y, z each; point 1, edge 1 starts at
        // float 9.
        const float* v = &segment->verts[point * 6 + edge * 3];
        return CGPoint{v[0], v[1]};
    }
    static uint8_t alpha(const CCRibbonSegment* segment, unsigned point) {
        // Reads colors as 8 bytes per point, two RGBA edge colours; byte 3 is the first edge's
        // alpha, so point 1's is byte 11.
        return segment->colors[point * 8 + 3];
    }
};

void expectPoint(CGPoint actual, CGPoint expected) {
    // A tolerance of 1e-4 absorbs float rounding from the rotation.
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

TEST_F(CCRibbonTest, TheSecondPointMakesAQuadStartingAtTheFirstLocation) {
    auto r = ribbon();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->contentSize(), (CGSize{8, 8}));
    r->addPointAt(CGPoint{0, 0}, 10);
    // end counts the points written into the segment.
    EXPECT_EQ(r->segments().front()->end, 0u) << "the first point only primes";

    r->addPointAt(CGPoint{10, 0}, 10);
    ASSERT_EQ(r->segments().size(), 1u);
    const CCRibbonSegment* segment = r->segments().front().get();
    EXPECT_EQ(segment->end, 2u);
    // Moving right, the left edge is above the line and the right edge below.
    expectPoint(vertex(segment, 0, 0), CGPoint{0, 5});
    expectPoint(vertex(segment, 0, 1), CGPoint{0, -5});
    expectPoint(vertex(segment, 1, 0), CGPoint{10, 5});
    expectPoint(vertex(segment, 1, 1), CGPoint{10, -5});
    // Ten points along a texture length of 20: half a repetition.
    EXPECT_FLOAT_EQ(segment->coords[1], 0);
    EXPECT_FLOAT_EQ(segment->coords[4 + 1], 0.5f);
    EXPECT_FLOAT_EQ(segment->coords[4 + 2], 1);
}

TEST_F(CCRibbonTest, TheFiftyFirstPointStartsASegmentThatRepeatsTheFiftieth) {
    auto r = ribbon();
    // Fifty points exactly fill the first segment.
    addPoints(r.get(), 50);
    ASSERT_EQ(r->segments().size(), 1u);
    EXPECT_EQ(r->segments()[0]->end, 50u);

    // Point index 50 lands at x 500.
    addPoints(r.get(), 1, 50);
    ASSERT_EQ(r->segments().size(), 2u);
    const CCRibbonSegment* full = r->segments()[0].get();
    const CCRibbonSegment* next = r->segments()[1].get();
    EXPECT_EQ(next->end, 2u);
    for (int edge : {0, 1})
        expectPoint(vertex(next, 0, edge), vertex(full, 49, edge));
    // The texture coordinate carries over as well, so the texture continues across segments.
    EXPECT_FLOAT_EQ(next->coords[1], full->coords[49 * 4 + 1]);
    expectPoint(vertex(next, 1, 0), CGPoint{500, 5});
}

TEST_F(CCRibbonTest, PointsFadeOverTheFadeTimeAndDeadOnesMoveBeginOn) {
    auto r = ribbon(1);
    // The clock starts at 0; each update(1) moves it forward one unit before the next point is
    // added.
    r->update(1);
    r->addPointAt(CGPoint{0, 0}, 10);
    r->update(1);
    r->addPointAt(CGPoint{10, 0}, 10); // point 0 at time 1, point 1 at time 2
    CCRibbonSegment* segment = r->segments().front().get();

    // The clock is now 2.5. Point 0 is 1.5 old, at least the fade of 1, so its alpha is 0 and
    // begin passes it. Point 1 is 0.5 old, giving 255 * (1 - 0.5) = 127.5, stored as 127.
    r->update(0.5f);
    r->draw();
    EXPECT_EQ(segment->begin, 1u) << "point 0 is 1.5 fade times old";
    EXPECT_EQ(alpha(segment, 0), 0);
    EXPECT_EQ(alpha(segment, 1), 127);
    // colors[8] is point 1's red byte.
    EXPECT_EQ(segment->colors[8], 255) << "the colour stays";

    // At 3.5, point 1 is 1.5 old, so begin reaches end; finished is not set by this draw.
    r->update(1);
    r->draw();
    EXPECT_EQ(segment->begin, 2u);
    EXPECT_FALSE(segment->finished);
}

TEST_F(CCRibbonTest, APointNewerThanTheRibbonsClockIsFullyOpaque) {
    // Builds a bare segment so creation times can be set exactly.
    auto segment = platform::make<CCRibbonSegment>();
    segment->init();
    segment->end = 2;
    segment->creationTime[0] = 2;
    segment->creationTime[1] = 2.75f;
    // With the clock at 2.5 and a fade of 1, point 0 is 0.5 old and gets 127.
    segment->draw(2.5f, 1, kRed);
    EXPECT_EQ(alpha(segment.get(), 0), 127);
    EXPECT_EQ(alpha(segment.get(), 1), 255) << "age -0.25 is held at full alpha";
    EXPECT_EQ(segment->begin, 0u);
}

TEST_F(CCRibbonTest, WithoutAFadeTimeThePointsKeepTheColoursAlphaForEver) {
    // Zero and negative fade times both disable fading.
    for (float fade : {0.0f, -1.0f}) {
        SCOPED_TRACE(fade);
        auto r = ribbon(fade, ccColor4B{0, 255, 0, 200});
        addPoints(r.get(), 3);
        // Five seconds pass without changing anything: every alpha stays at the colour's 200 and
        // begin stays 0.
        r->update(5);
        r->draw();
        const CCRibbonSegment* segment = r->segments().front().get();
        EXPECT_EQ(segment->begin, 0u);
        for (unsigned point = 0; point < segment->end; ++point)
            EXPECT_EQ(alpha(segment, point), 200);
    }
}

TEST_F(CCRibbonTest, FinishedSegmentsAreReusedButNeverTheLastOne) {
    auto r = ribbon(1);
    // Moves the clock to 1, so all 50 points are created at time 1.
    r->update(1);
    addPoints(r.get(), 50);
    CCRibbonSegment* first = r->segments()[0].get();

    // Every point dies; the draw after that reports the segment finished.
    r->update(5);
    // This draw moves begin to 50; finished is only reported by the draw after it.
    r->draw();
    EXPECT_EQ(first->begin, 50u);
    r->draw();
    EXPECT_TRUE(first->finished);

    // Still the last segment when the next point arrives: kept, and a new segment starts.
    addPoints(r.get(), 1, 50);
    ASSERT_EQ(r->segments().size(), 2u);
    EXPECT_EQ(r->segments()[0].get(), first);
    EXPECT_TRUE(r->deletedSegments().empty());

    // No longer the last one: set aside at the next point, and taken back when the new segment is full.
    addPoints(r.get(), 1, 51);
    ASSERT_EQ(r->segments().size(), 1u);
    ASSERT_EQ(r->deletedSegments().size(), 1u);
    EXPECT_EQ(r->deletedSegments()[0].get(), first);

    // The second segment held 3 points after point 51, so points 52 to 98 fill it to 50. Point 99
    // then starts a third segment by taking the set-aside one back, reset to begin 0 and end 2.
    addPoints(r.get(), 48, 52); // the second segment holds 50
    ASSERT_EQ(r->segments().size(), 2u);
    EXPECT_EQ(r->segments()[1].get(), first);
    EXPECT_TRUE(r->deletedSegments().empty());
    EXPECT_EQ(first->end, 2u);
    EXPECT_EQ(first->begin, 0u);
    EXPECT_FALSE(first->finished);
}

TEST_F(CCRibbonTest, RefusesAMissingImageAndAsksForAPositiveTextureLength) {
    {
        platform::LogCapture log;
        // A missing image yields no ribbon and logs the image name.
        EXPECT_FALSE(CCRibbon::ribbonWithWidth(10, "missing.png", 20, kRed, 1));
        EXPECT_TRUE(log.contains("CCRibbon: cannot load the image 'missing.png'"));
    }
    // A length of 0 or less trips an assertion, whose message assertionMessage captures.
    for (float length : {0.0f, -3.0f})
        EXPECT_EQ(
            test::assertionMessage([&] { CCRibbon::ribbonWithWidth(10, "strip.png", length, kRed, 1); }),
            "CCRibbon: the texture length must be greater than 0");
}

TEST_F(CCRibbonTest, RotatePointAndSideOfLine) {
    // 1.5707964 is a quarter turn in float, so (1, 0) rotates to (0, 1).
    expectPoint(CCRibbon::rotatePoint(CGPoint{1, 0}, 1.5707964f), CGPoint{0, 1});
    expectPoint(CCRibbon::rotatePoint(CGPoint{2, 3}, 0), CGPoint{2, 3});
    const CGPoint l1{0, 0}, l2{10, 0};
    // For a line running along +x, points above it give a negative result, points below a positive
    // one, and points on it 0.
    EXPECT_LT(CCRibbon::sideOfLine(CGPoint{5, 1}, l1, l2), 0);
    EXPECT_GT(CCRibbon::sideOfLine(CGPoint{5, -1}, l1, l2), 0);
    EXPECT_EQ(CCRibbon::sideOfLine(CGPoint{5, 0}, l1, l2), 0);
}

TEST_F(CCRibbonTest, ARibbonWhoseClockNeverRanIsDrawnInItsColour) {
    // runScene and frame come from EffectsTest.
    auto scene = runScene();
    auto r = ribbon(1, ccColor4B{0, 0, 255, 255});
    // Width 20 here, so the strip spans y 90 to 110: y 108 is inside and y 130 outside.
    r->addPointAt(CGPoint{100, 100}, 20);
    r->addPointAt(CGPoint{300, 100}, 20);
    scene->addChild(r.get());
    frame();
    // No update ran, so the points were created at time 0, have age 0, and are drawn at full
    // alpha.
    EXPECT_EQ(r->currentTime(), 0);
    EXPECT_TRUE(isBlue(at(200, 100)));
    EXPECT_TRUE(isBlue(at(200, 108)));
    EXPECT_TRUE(isClear(at(200, 130)));
}

} // namespace cc_ribbon_test
