/*
 * Drives each 3D grid effect by hand on a node that is not running, then checks the computed
 * vertices against values worked out from the effect's arguments. Grids of N × M cells span the
 * 480 × 320 window, so each grid point's position follows from its indices. Later tests put
 * effects on a visible scene and read back window pixels to check that the picture survives.
 * `effectCases` supplies a fresh action per call to both the copy test and the drawing test.
 */
#include "engine/CCGrid3DEffects.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Assertions.h"

#include "engine/CCActionManager.h"
#include "platform/foundation/Exception.h"
#include "tests/engine/EngineTypesTesting.h"
#include "tests/engine/GridTestSupport.h"

namespace cc_grid3d_effects_test {

using namespace gridtest;

// Phases below are built as waves · t · kTwoPi, mirroring how the tests expect each effect to
// advance with time.
constexpr float kTwoPi = 6.2831855f;

class CCGrid3DEffectsTest : public GridTest {
protected:
    // Starts the effect on a node of its own (not running: the test drives the updates) and answers the
    // node's grid.
    CCGrid3D* start(CCGrid3DAction* action) {
        auto node = CCNode::node();
        // Holding the node in `nodes_` keeps it, and so its grid, alive for the whole test, which
        // keeps the raw grid pointer returned here valid.
        nodes_.push_back(node);
        action->startWithTarget(node.get());
        // Answers null if starting the action installed no `CCGrid3D`, which is why several tests
        // assert on the result.
        return dynamic_cast<CCGrid3D*>(node->grid());
    }
    static std::vector<ccVertex3F> verticesOf(CCGrid3D* grid) { return grid->vertices(); }
    static bool same(ccVertex3F a, ccVertex3F b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

    std::vector<Ref<CCNode>> nodes_;
};

// A 48 × 32 grid over the window has a step of 10 pixels. At t = 0 the phase is zero, so the point
// at (50, 0) rises to 10 · sin(0.5), the origin stays at 0, and x is left alone.
TEST_F(CCGrid3DEffectsTest, Waves3DRaisesPointsAlongTheDiagonalByTheDrivenAmplitude) {
    auto waves = CCWaves3D::actionWithWaves(2, 10, ccg(48, 32), 1);
    CCGrid3D* grid = start(waves.get());
    ASSERT_TRUE(grid);
    waves->update(0);
    EXPECT_EQ(grid->vertex(ccg(0, 0)).z, 0);
    ccVertex3F v = grid->vertex(ccg(5, 0)); // at (50, 0)
    EXPECT_FLOAT_EQ(v.z, 10 * sinf(0.5f));
    EXPECT_EQ(v.x, 50);

    // With the amplitude rate at 0, every point lies flat whatever the time.
    waves->setAmplitudeRate(0);
    waves->update(0.3f);
    for (const ccVertex3F& p : grid->vertices())
        ASSERT_EQ(p.z, 0);
}

// Centre (100, 80), radius 30, 2 waves and amplitude 10 on a 10-pixel grid. Point (10, 8) sits on
// the centre and gets sin(30 · 0.1 + phase) · 10. One step away, at distance 10, it gets sin(20 ·
// 0.1 + phase) · 10 · (20/30)², which is the 4/9. At distance 30 or beyond, points keep their
// original place.
TEST_F(CCGrid3DEffectsTest, Ripple3DIsFullAtItsCentreAndGoneAtItsRadius) {
    auto ripple = CCRipple3D::actionWithPosition(ccp(100, 80), 30, 2, 10, ccg(48, 32), 1);
    CCGrid3D* grid = start(ripple.get());
    ASSERT_TRUE(grid);
    ripple->update(0.25f);
    const float phase = 2 * 0.25f * kTwoPi;
    EXPECT_NEAR(grid->vertex(ccg(10, 8)).z, sinf(30 * 0.1f + phase) * 10, 1e-5f); // at the centre
    EXPECT_NEAR(grid->vertex(ccg(11, 8)).z, sinf(20 * 0.1f + phase) * 10 * (4.0f / 9), 1e-5f);
    ccVertex3F edge = grid->vertex(ccg(13, 8)); // 30 away
    EXPECT_TRUE(same(edge, grid->originalVertex(ccg(13, 8))));
    EXPECT_TRUE(same(grid->vertex(ccg(0, 0)), grid->originalVertex(ccg(0, 0))));

    // A radius of 0 reaches no point, so the whole grid stays at its originals.
    auto flat = CCRipple3D::actionWithPosition(ccp(100, 80), 0, 2, 10, ccg(48, 32), 1);
    CCGrid3D* flatGrid = start(flat.get());
    flat->update(0.25f);
    EXPECT_EQ(verticesOf(flatGrid), flatGrid->originalVertices());
}

TEST_F(CCGrid3DEffectsTest, LiquidMovesOnlyTheInnerPoints) {
    // A single cell has only border points, and none of them move.
    auto single = CCLiquid::actionWithWaves(3, 20, ccg(1, 1), 1);
    CCGrid3D* one = start(single.get());
    single->update(0.4f);
    EXPECT_EQ(one->vertices(), one->originalVertices());

    auto liquid = CCLiquid::actionWithWaves(3, 20, ccg(2, 2), 1);
    CCGrid3D* grid = start(liquid.get());
    liquid->update(0.4f);
    // On a 2 × 2 grid only point (1, 1) is inner, and every border point keeps its original.
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) {
            bool inner = i == 1 && j == 1;
            EXPECT_EQ(same(grid->vertex(ccg(i, j)), grid->originalVertex(ccg(i, j))), !inner)
                << i << ", " << j;
        }
    const float phase = 3 * 0.4f * kTwoPi;
    ccVertex3F centre = grid->vertex(ccg(1, 1));
    // That inner point sits at (240, 160), so x moves by sin(240 · 0.01 + phase) · 20 and y by
    // sin(160 · 0.01 + phase) · 20.
    EXPECT_FLOAT_EQ(centre.x, 240 + sinf(2.4f + phase) * 20);
    EXPECT_FLOAT_EQ(centre.y, 160 + sinf(1.6f + phase) * 20);
}

// The "vertical" flag shifts x by an amount driven by y, and the "horizontal" flag shifts y by an
// amount driven by x. With both flags set, the y shift uses the x that was already shifted, so the
// order of the two steps matters. z always stays 0.
TEST_F(CCGrid3DEffectsTest, WavesSwayXAlongYThenYAlongTheNewX) {
    const float t = 0.1f, phase = 1 * t * kTwoPi, a = 10;
    // A 4 × 4 grid has steps of 120 × 80, so point (1, 2) sits at (120, 160).
    const float x0 = 120, y0 = 160; // point (1, 2) of a 4 × 4 grid
    const float shiftedX = x0 + sinf(y0 * 0.01f + phase) * a;
    const struct {
        bool horizontal, vertical;
        float x, y;
    } cases[] = {
        {false, false, x0, y0},
        {false, true, shiftedX, y0},
        {true, false, x0, y0 + sinf(x0 * 0.01f + phase) * a},
        {true, true, shiftedX, y0 + sinf(shiftedX * 0.01f + phase) * a},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.horizontal ? "horizontal " : "") + (c.vertical ? "vertical" : ""));
        auto waves = CCWaves::actionWithWaves(1, a, c.horizontal, c.vertical, ccg(4, 4), 1);
        CCGrid3D* grid = start(waves.get());
        waves->update(t);
        ccVertex3F v = grid->vertex(ccg(1, 2));
        EXPECT_FLOAT_EQ(v.x, c.x);
        EXPECT_FLOAT_EQ(v.y, c.y);
        EXPECT_EQ(v.z, 0);
    }
}

// Point (2, 2) of a 4 × 4 grid is the grid's centre at (240, 160), and it stays put even though
// the twirl's position is (100, 50). Other points turn about the position, as the corner shows.
TEST_F(CCGrid3DEffectsTest, TwirlLeavesTheGridsCentrePointWhereItIs) {
    auto twirl = CCTwirl::actionWithPosition(ccp(100, 50), 2, 3, ccg(4, 4), 1);
    CCGrid3D* grid = start(twirl.get());
    twirl->update(0.3f);
    EXPECT_TRUE(same(grid->vertex(ccg(2, 2)), grid->originalVertex(ccg(2, 2))));
    ccVertex3F corner = grid->vertex(ccg(0, 0)), from = grid->originalVertex(ccg(0, 0));
    EXPECT_FALSE(same(corner, from));
    // A turn about the position keeps the distance to it.
    EXPECT_NEAR(std::hypot(corner.x - 100, corner.y - 50), std::hypot(from.x - 100, from.y - 50), 1e-3f);

    twirl->setPosition(ccp(7, 8));
    EXPECT_EQ(twirl->position(), ccp(7, 8));
}

TEST_F(CCGrid3DEffectsTest, FlipsTurnTheOneCellPictureOver) {
    // At t = 0.5 each vertical edge has come in by (1 − cos(π/4)) · 480. The test fixes z at +120
    // and −120 for the 480-wide picture, and later at +80 and −80 for the 320-high one.
    const float dx = (1 - cosf(3.1415927f * 0.5f * 0.5f)) * 480;
    auto flipX = CCFlipX3D::actionWithDuration(1);
    CCGrid3D* grid = start(flipX.get());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->gridSize(), ccg(1, 1));
    flipX->update(0.5f);
    for (int row = 0; row <= 1; ++row) {
        SCOPED_TRACE(row);
        ccVertex3F left = grid->vertex(ccg(0, row)), right = grid->vertex(ccg(1, row));
        EXPECT_FLOAT_EQ(left.x, dx);
        EXPECT_EQ(left.z, 120);
        EXPECT_FLOAT_EQ(right.x, 480 - dx);
        EXPECT_EQ(right.z, -120);
        EXPECT_EQ(left.y, row * 320.0f);
    }
    // At t = 1 the edges have swapped sides: the left point is at x = 480 and the right one at x =
    // 0.
    flipX->update(1);
    EXPECT_NEAR(grid->vertex(ccg(0, 0)).x, 480, 1e-3f);
    EXPECT_NEAR(grid->vertex(ccg(1, 1)).x, 0, 1e-3f);

    auto flipY = CCFlipY3D::actionWithDuration(1);
    CCGrid3D* gridY = start(flipY.get());
    flipY->update(0.5f);
    ccVertex3F lower = gridY->vertex(ccg(1, 0)), upper = gridY->vertex(ccg(1, 1));
    EXPECT_FLOAT_EQ(lower.y, (1 - cosf(3.1415927f * 0.25f)) * 320);
    EXPECT_EQ(lower.z, 80);
    EXPECT_EQ(upper.z, -80);
    EXPECT_EQ(lower.x, 480);

    // `CCFlipY3D` converts to `Ref<CCFlipX3D>`, and both refuse any grid but 1 × 1 with the same
    // exception name, "FlipX3D".
    for (Ref<CCFlipX3D> flip : {platform::make<CCFlipX3D>(), Ref<CCFlipX3D>(platform::make<CCFlipY3D>())}) {
        try {
            flip->initWithSize(ccg(2, 1), 1);
            ADD_FAILURE() << "no exception";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.name(), "FlipX3D");
            EXPECT_EQ(e.reason(), "Grid size must be (1,1)");
        }
    }
}

// `lensEffect` defaults to 0.7. On a 24 × 16 grid the step is 20, so point (13, 8) is 20 pixels
// from the centre (240, 160) with radius 100. Its bulge is 0.8^0.7 · 100 · 0.7, where 0.8 = (100 −
// 20) / 100.
TEST_F(CCGrid3DEffectsTest, TheLensIsComputedAfterAStartAndAfterAMoveOnly) {
    auto lens = CCLens3D::actionWithPosition(ccp(240, 160), 100, ccg(24, 16), 1);
    EXPECT_FLOAT_EQ(lens->lensEffect(), 0.7f);
    CCGrid3D* grid = start(lens.get());
    const ccGridSize centre = ccg(12, 8), near = ccg(13, 8); // at the lens's centre, 20 pixels from it
    lens->update(0);
    EXPECT_EQ(grid->vertex(centre).z, 0); // no direction to bulge along at the very centre
    const float bulge = expf(logf(0.8f) * 0.7f) * 100 * 0.7f;
    EXPECT_NEAR(grid->vertex(near).z, bulge, 1e-3f);

    // Unmoved, the next updates leave the grid alone.
    grid->setVertex(near, grid->originalVertex(near));
    lens->update(0.5f);
    EXPECT_EQ(grid->vertex(near).z, 0);
    // Setting the same position again does not count as a move.
    lens->setPosition(ccp(240, 160));
    lens->update(0.6f);
    EXPECT_EQ(grid->vertex(near).z, 0);

    // Moving 20 pixels right makes the near point the new centre, with no bulge, and puts the old
    // centre 20 pixels away, with the full bulge.
    lens->setPosition(ccp(260, 160));
    lens->update(0.7f);
    EXPECT_EQ(grid->vertex(near).z, 0); // now the centre
    EXPECT_NEAR(grid->vertex(centre).z, bulge, 1e-3f);

    // A restart brings a flat grid, and the lens is drawn on it again.
    lens->stop();
    CCGrid3D* again = start(lens.get());
    ASSERT_NE(again, nullptr);
    lens->update(0);
    EXPECT_NEAR(again->vertex(centre).z, bulge, 1e-3f);

    // A lens at (-1, -1) reaches the bottom-left corner.
    auto corner = CCLens3D::actionWithPosition(ccp(-1, -1), 50, ccg(24, 16), 1);
    CCGrid3D* cornerGrid = start(corner.get());
    corner->update(0);
    EXPECT_GT(cornerGrid->vertex(ccg(0, 0)).z, 0);
}

// With the generator seeded to 11, every offset is a whole number from −range to range − 1. z
// moves only when shakeZ is set.
TEST_F(CCGrid3DEffectsTest, ShakyJitterStaysInItsRangeAndFollowsTheSeed) {
    const struct {
        int range;
        bool shakeZ;
    } cases[] = {{1, false}, {1, true}, {4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("range " + std::to_string(c.range) + (c.shakeZ ? " with z" : ""));
        auto shaky = CCShaky3D::actionWithRange(c.range, c.shakeZ, ccg(6, 4), 1);
        CCGrid3D* grid = start(shaky.get());
        srand(11);
        shaky->update(0.5f);
        std::vector<ccVertex3F> first = grid->vertices();
        bool anyZ = false;
        for (size_t k = 0; k < first.size(); ++k) {
            const ccVertex3F& v = first[k];
            const ccVertex3F& o = grid->originalVertices()[k];
            for (float d : {v.x - o.x, v.y - o.y, v.z - o.z}) {
                EXPECT_GE(d, -c.range);
                EXPECT_LE(d, c.range - 1);
                EXPECT_EQ(d, std::floor(d));
            }
            anyZ = anyZ || v.z != 0;
        }
        EXPECT_EQ(anyZ, c.shakeZ);
        // Reseeding and updating at a different time reproduces the same vertices, so the result
        // depends on the random sequence and not on t.
        srand(11);
        shaky->update(0.9f);
        EXPECT_EQ(grid->vertices(), first);
    }
    // A range of 0 fails an assertion with this message.
    EXPECT_EQ(test::assertionMessage([] { CCShaky3D::actionWithRange(0, false, ccg(2, 2), 1); }),
              "Shaky3D: range must be between 1 and 1073741823");
}

// Each effect with its arguments, made afresh.
struct EffectCase {
    const char* name;
    // Builds a new action on every call, so no case sees state left by an earlier run.
    std::function<Ref<CCGrid3DAction>()> make;
};

// Every effect has a duration of 2, which the copy test checks and the drawing test uses for its
// half-way point.
std::vector<EffectCase> effectCases() {
    return {
        {"waves3d", [] { return Ref<CCGrid3DAction>(CCWaves3D::actionWithWaves(3, 15, ccg(12, 8), 2)); }},
        {"flipx", [] { return Ref<CCGrid3DAction>(CCFlipX3D::actionWithDuration(2)); }},
        {"flipy", [] { return Ref<CCGrid3DAction>(CCFlipY3D::actionWithDuration(2)); }},
        {"lens",
         [] {
             return Ref<CCGrid3DAction>(CCLens3D::actionWithPosition(ccp(200, 140), 120, ccg(24, 16), 2));
         }},
        {"ripple",
         [] {
             return Ref<CCGrid3DAction>(
                 CCRipple3D::actionWithPosition(ccp(240, 160), 200, 4, 30, ccg(24, 16), 2));
         }},
        {"shaky", [] { return Ref<CCGrid3DAction>(CCShaky3D::actionWithRange(4, true, ccg(12, 8), 2)); }},
        {"liquid", [] { return Ref<CCGrid3DAction>(CCLiquid::actionWithWaves(2, 12, ccg(16, 12), 2)); }},
        {"waves",
         [] { return Ref<CCGrid3DAction>(CCWaves::actionWithWaves(3, 12, true, true, ccg(16, 12), 2)); }},
        {"twirl",
         [] { return Ref<CCGrid3DAction>(CCTwirl::actionWithPosition(ccp(240, 160), 1, 2, ccg(12, 8), 2)); }},
    };
}

// Copies keep the effect's type, duration and grid size. Rates changed on the original after
// construction are not carried over: the amplitude rate is back at 1 and the lens effect at 0.7.
TEST_F(CCGrid3DEffectsTest, CopiesKeepTheArgumentsAndStartFromTheDefaults) {
    for (const EffectCase& c : effectCases()) {
        SCOPED_TRACE(c.name);
        Ref<CCGrid3DAction> original = c.make();
        if (auto* waves = dynamic_cast<CCWaves3D*>(original.get())) waves->setAmplitudeRate(0.25f);
        if (auto* lens = dynamic_cast<CCLens3D*>(original.get())) lens->setLensEffect(0.2f);
        Ref<CCGrid3DAction> copy = CCAction::copyOf(original.get());
        ASSERT_TRUE(copy);
        EXPECT_EQ(typeid(*copy), typeid(*original));
        EXPECT_EQ(copy->duration(), 2);
        EXPECT_EQ(copy->gridSize(), original->gridSize());
        if (auto* waves = dynamic_cast<CCWaves3D*>(copy.get())) {
            EXPECT_EQ(waves->amplitudeRate(), 1);
        }
        if (auto* lens = dynamic_cast<CCLens3D*>(copy.get())) {
            EXPECT_FLOAT_EQ(lens->lensEffect(), 0.7f);
        }

        // The copy draws what a fresh action of the same arguments draws.
        Ref<CCGrid3DAction> fresh = c.make();
        CCGrid3D* copied = start(copy.get());
        CCGrid3D* made = start(fresh.get());
        // Seeding before each update keeps shaky's random offsets identical, so the copy and the
        // fresh action can be compared exactly.
        srand(5);
        copy->update(0.35f);
        srand(5);
        fresh->update(0.35f);
        EXPECT_EQ(copied->vertices(), made->vertices());
        // Checks that the effect really moved points at t = 0.35, so the equality above is not two
        // flat grids.
        EXPECT_NE(copied->vertices(), copied->originalVertices());
    }
}

TEST_F(CCGrid3DEffectsTest, EffectsMidWayStillShowThePicture) {
    // Mid-way, each effect bends the picture but the middle of every quarter keeps its colour.
    auto node = quarters();
    // The quarters meet off the camera's axis, so bulges in z show too.
    node->setPosition(ccp(-40, -30));
    scene->addChild(node.get());
    for (const EffectCase& c : effectCases()) {
        // rfind with position 0 tests for the prefix "flip".
        if (std::string(c.name).rfind("flip", 0) == 0) continue; // turned edge-on half-way
        SCOPED_TRACE(c.name);
        node->runAction(c.make().get());
        refreshes(60); // 1 s of 2
        saveFrame(std::string("effect-") + c.name);
        const struct {
            int x, y;
            ccColor4B color;
        } points[] = {{120, 240, kRed}, {360, 240, kGreen}, {120, 80, kBlue}, {360, 80, kYellow}};
        for (const auto& p : points)
            EXPECT_TRUE(near(pixelAt(p.x, p.y), p.color, 8))
                << p.x << ", " << p.y << ": " << describe(pixelAt(p.x, p.y));
        // Stops this effect before the next one starts on the same node.
        node->stopAllActions();
    }
}

// A flip of 1 s is finished after 70 refreshes. Its grid stays active, so the picture stays drawn
// mirrored: blue on the left and red on the right, at three heights.
TEST_F(CCGrid3DEffectsTest, AFlipDrawsThePictureMirroredAtItsEnd) {
    auto sprite = halves(kRed, kBlue);
    ASSERT_TRUE(sprite);
    scene->addChild(sprite.get());
    refreshes(1);
    EXPECT_TRUE(near(pixelAt(60, 160), kRed));
    EXPECT_TRUE(near(pixelAt(420, 160), kBlue));

    sprite->runAction(CCFlipX3D::actionWithDuration(1).get());
    refreshes(20);
    saveFrame("flipx-third");
    refreshes(50);
    ASSERT_EQ(CCActionManager::sharedManager()->numberOfRunningActionsInTarget(sprite.get()), 0u);
    ASSERT_TRUE(sprite->grid() && sprite->grid()->active());
    saveFrame("flipx-end");
    for (int y : {20, 160, 300}) {
        EXPECT_TRUE(near(pixelAt(60, y), kBlue)) << describe(pixelAt(60, y));
        EXPECT_TRUE(near(pixelAt(420, y), kRed)) << describe(pixelAt(420, y));
    }
}

} // namespace cc_grid3d_effects_test
