/*
 * Tests the grid-action layer around the grids: how starting an action installs, reuses or
 * replaces the node's grid, how `CCReuseGrid` and `CCStopGrid` act, how the amplitude wrappers
 * compute the rate they hand to their inner action, and how copies and reverses are built.
 * `AmplitudeProbe` records what a wrapper passes to its inner action. `UnmadeGridAction` forces
 * grid creation to fail, to check that such an action only logs and leaves the node drawn plainly.
 * The base classes are checked to raise their "abstract" exceptions.
 */
#include "engine/CCGridAction.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Assertions.h"

#include "engine/CCGrid3DEffects.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "tests/engine/GridTestSupport.h"

namespace cc_grid_action_test {

using namespace gridtest;

class CCGridActionTest : public GridTest {
protected:
    // The name and reason of what `call` raises, "" when it raises nothing.
    template <class F> static std::string raised(F&& call) {
        // Only `platform::Exception` is caught here; any other exception still escapes the test.
        try {
            call();
        } catch (const platform::Exception& e) {
            return e.name() + " / " + e.reason();
        }
        return "";
    }
};

// Records the amplitude rates and progress it is given.
class AmplitudeProbe : public CCIntervalAction {
public:
    static Ref<AmplitudeProbe> make(ccTime duration) {
        auto probe = platform::make<AmplitudeProbe>();
        probe->initWithDuration(duration);
        return probe;
    }
    void setAmplitudeRate(float rate) override { rates.push_back(rate); }
    void update(ccTime t) override { times.push_back(t); }
    // A copy is a fresh probe with the same duration, so it starts with empty records.
    Ref<CCAction> copy() const override { return make(duration_); }
    std::vector<float> rates, times;
};

// A grid survives a start only when reuse was granted on an active grid of the same size and kind.
// A reuse that cannot be honoured raises instead.
TEST_F(CCGridActionTest, AStartInstallsReplacesOrReusesTheTargetsGrid) {
    const struct {
        const char* name;
        // Puts a grid on the node (or not) before the 2 × 2 action starts.
        std::function<Ref<CCGridBase>(CCNode*)> before;
        bool keepsGrid;
        const char* raises;
    } cases[] = {
        {"no grid", [](CCNode*) { return Ref<CCGridBase>(); }, false, ""},
        {"active grid without reuse",
         [](CCNode* n) {
             n->runAction(CCGrid3DAction::actionWithSize(ccg(2, 2), 1).get());
             return Ref<CCGridBase>(n->grid());
         },
         false, ""},
        {"reuse granted, same size and kind",
         [](CCNode* n) {
             n->runAction(CCGrid3DAction::actionWithSize(ccg(2, 2), 1).get());
             n->runAction(CCReuseGrid::actionWithTimes(1).get());
             return Ref<CCGridBase>(n->grid());
         },
         true, ""},
        {"reuse granted, other size",
         [](CCNode* n) {
             n->runAction(CCGrid3DAction::actionWithSize(ccg(3, 2), 1).get());
             n->runAction(CCReuseGrid::actionWithTimes(1).get());
             return Ref<CCGridBase>(n->grid());
         },
         false, "GridBase / Cannot reuse grid"},
        {"reuse granted, other kind",
         [](CCNode* n) {
             n->runAction(CCTiledGrid3DAction::actionWithSize(ccg(2, 2), 1).get());
             n->runAction(CCReuseGrid::actionWithTimes(1).get());
             return Ref<CCGridBase>(n->grid());
         },
         false, "GridBase / Cannot reuse grid"},
        {"reuse left on a grid switched off",
         [](CCNode* n) {
             n->runAction(CCGrid3DAction::actionWithSize(ccg(2, 2), 1).get());
             n->runAction(CCReuseGrid::actionWithTimes(1).get());
             n->runAction(CCStopGrid::action().get());
             return Ref<CCGridBase>(n->grid());
         },
         false, "GridBase / Cannot reuse grid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = CCNode::node();
        Ref<CCGridBase> old = c.before(node.get());
        if (auto* old3D = dynamic_cast<CCGrid3D*>(old.get()))
            old3D->setVertex(ccg(1, 1), ccVertex3F{1, 2, 3}); // the shape it shows now

        auto action = CCGrid3DAction::actionWithSize(ccg(2, 2), 1);
        EXPECT_EQ(raised([&] { action->startWithTarget(node.get()); }), c.raises);
        // A non-empty expected message means the start raised, so there is no grid to inspect.
        if (*c.raises) continue;

        auto* grid = dynamic_cast<CCGrid3D*>(node->grid());
        ASSERT_TRUE(grid);
        EXPECT_TRUE(grid->active());
        EXPECT_EQ(grid->gridSize(), ccg(2, 2));
        EXPECT_EQ(grid == old.get(), c.keepsGrid);
        if (c.keepsGrid) {
            // Taking the reused grid uses up the one granted reuse.
            EXPECT_EQ(grid->reuseGrid(), 0);
            ccVertex3F start = grid->originalVertex(ccg(1, 1));
            EXPECT_EQ(start.x, 1);
            EXPECT_EQ(start.z, 3);
        } else if (old) {
            EXPECT_FALSE(old->active());
            // A replaced grid is switched off. The new grid's point (1, 1) starts at the window's
            // middle, x = 240.
            EXPECT_EQ(grid->originalVertex(ccg(1, 1)).x, 240);
        }
    }
}

// Reuse and stop on a node without a grid change nothing and make no grid.
TEST_F(CCGridActionTest, ReuseAndStopActOnlyOnAnActiveGrid) {
    auto bare = CCNode::node();
    bare->runAction(CCReuseGrid::actionWithTimes(2).get());
    bare->runAction(CCStopGrid::action().get());
    EXPECT_EQ(bare->grid(), nullptr);

    auto node = CCNode::node();
    node->runAction(CCTiledGrid3DAction::actionWithSize(ccg(2, 2), 1).get());
    CCGridBase* grid = node->grid();
    node->runAction(CCReuseGrid::actionWithTimes(2).get());
    node->runAction(CCReuseGrid::actionWithTimes(1).get());
    // Reuse counts add up: 2 + 1 = 3.
    EXPECT_EQ(grid->reuseGrid(), 3);

    node->runAction(CCStopGrid::action().get());
    // Stopping keeps the grid on the node but switches it off. Reuses granted after that leave the
    // count at 3.
    EXPECT_EQ(node->grid(), grid);
    EXPECT_FALSE(grid->active());
    node->runAction(CCReuseGrid::actionWithTimes(4).get());
    node->runAction(CCStopGrid::action().get());
    EXPECT_EQ(grid->reuseGrid(), 3);
    EXPECT_FALSE(grid->active());
}

// The cases fix the formulas. Accel hands on t^rate and Deccel hands on (1 − t)^rate. AccelDeccel
// doubles t, folds values above 1 back as 2 − f, and raises the result to rate. For example, t =
// 0.75 with rate 3 gives f = 1.5, folded to 0.5, and 0.5³ = 0.125.
TEST_F(CCGridActionTest, AmplitudeActionsSetTheInnerRateBeforeEachUpdate) {
    enum Kind { AccelDeccel, Accel, Deccel };
    const struct {
        Kind kind;
        float rate, t, expected;
    } cases[] = {
        {AccelDeccel, 3, 0.5f, 1}, {AccelDeccel, 3, 0.75f, 0.125f}, {AccelDeccel, 2, 0.25f, 0.25f},
        {AccelDeccel, 1, 0, 0},    {AccelDeccel, 1, 1, 0},          {Accel, 2, 0.5f, 0.25f},
        {Accel, 1, 1, 1},          {Deccel, 2, 0.25f, 0.5625f},     {Deccel, 1, 1, 0},
    };
    auto node = CCNode::node();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " rate " + std::to_string(c.rate) + " t " +
                     std::to_string(c.t));
        auto probe = AmplitudeProbe::make(2);
        Ref<CCIntervalAction> amplitude;
        switch (c.kind) {
        case AccelDeccel: {
            auto a = CCAccelDeccelAmplitude::actionWithAction(probe.get(), 1);
            // The wrapper's rate starts at 1.
            EXPECT_EQ(a->rate(), 1);
            a->setRate(c.rate);
            amplitude = a;
            break;
        }
        case Accel: {
            auto a = CCAccelAmplitude::actionWithAction(probe.get(), 1);
            a->setRate(c.rate);
            amplitude = a;
            break;
        }
        case Deccel: {
            auto a = CCDeccelAmplitude::actionWithAction(probe.get(), 1);
            a->setRate(c.rate);
            amplitude = a;
            break;
        }
        }
        // Starting the wrapper starts the inner action on the same target.
        amplitude->startWithTarget(node.get());
        EXPECT_EQ(probe->target(), node.get());
        amplitude->update(c.t);
        ASSERT_EQ(probe->rates.size(), 1u);
        EXPECT_FLOAT_EQ(probe->rates[0], c.expected);
        // The rate is set once before the update, and the inner action gets the same t even though
        // its own duration differs.
        EXPECT_EQ(probe->times, std::vector<float>{c.t});
    }
}

// An inner action with no amplitude hook raises when the wrapper drives it. `CCWaves3D` stores a
// rate through `setAmplitudeRate`, but its `getAmplitudeRate` raises just as `CCMoveBy`'s does.
TEST_F(CCGridActionTest, AnActionWithoutAnAmplitudeRaisesWhenDriven) {
    auto node = CCNode::node();
    auto move = CCMoveBy::actionWithDuration(1, ccp(10, 0));
    auto amplitude = CCAccelAmplitude::actionWithAction(move.get(), 1);
    amplitude->startWithTarget(node.get());
    EXPECT_EQ(raised([&] { amplitude->update(0.5f); }),
              "IntervalAction (Amplitude) / Abstract class needs implementation");

    auto waves = CCWaves3D::actionWithWaves(1, 10, ccg(2, 2), 1);
    waves->setAmplitudeRate(0.5f);
    EXPECT_EQ(waves->amplitudeRate(), 0.5f);
    EXPECT_EQ(raised([&] { waves->getAmplitudeRate(); }),
              "IntervalAction (Amplitude) / Abstract class needs implementation");
    EXPECT_EQ(raised([&] { CCMoveBy::actionWithDuration(1, ccp(1, 1))->getAmplitudeRate(); }),
              "IntervalAction (Amplitude) / Abstract class needs implementation");
}

// Reversing an amplitude wrapper gives a wrapper of the same kind and rate around a
// `CCReverseTime` of the inner effect.
TEST_F(CCGridActionTest, AReversedAmplitudeEffectKeepsItsAmplitude) {
    auto node = CCNode::node();
    auto waves = CCWaves3D::actionWithWaves(1, 10, ccg(4, 4), 1);
    auto accel = CCAccelAmplitude::actionWithAction(waves.get(), 1);
    accel->setRate(2);
    auto back = accel->reverse();
    auto* backAccel = dynamic_cast<CCAccelAmplitude*>(back.get());
    ASSERT_TRUE(backAccel);
    EXPECT_EQ(backAccel->rate(), 2);
    EXPECT_TRUE(dynamic_cast<CCReverseTime*>(backAccel->innerAction()));

    back->startWithTarget(node.get());
    EXPECT_EQ(raised([&] { back->update(0.5f); }), "");
    auto* inner =
        dynamic_cast<CCWaves3D*>(static_cast<CCReverseTime*>(backAccel->innerAction())->innerAction());
    ASSERT_TRUE(inner);
    // At t = 0.5 with rate 2, the accel wrapper hands on 0.5² = 0.25, and the reversed waves
    // receive it.
    EXPECT_FLOAT_EQ(inner->amplitudeRate(), 0.25f);
}

TEST_F(CCGridActionTest, CopiesAndReversesAreFreshActionsOfTheSameArguments) {
    auto tiled = CCTiledGrid3DAction::actionWithSize(ccg(3, 5), 2);
    auto copy = CCAction::copyOf(tiled.get());
    EXPECT_NE(copy.get(), tiled.get());
    EXPECT_EQ(copy->gridSize(), ccg(3, 5));
    EXPECT_EQ(copy->duration(), 2);

    // A reverse wraps a new action of the same size in `CCReverseTime`; it does not wrap the
    // original.
    auto reverse = tiled->reverse();
    auto* reverseTime = dynamic_cast<CCReverseTime*>(reverse.get());
    ASSERT_TRUE(reverseTime);
    auto* inner = dynamic_cast<CCTiledGrid3DAction*>(reverseTime->innerAction());
    ASSERT_TRUE(inner);
    EXPECT_NE(inner, tiled.get());
    EXPECT_EQ(inner->gridSize(), ccg(3, 5));

    auto probe = AmplitudeProbe::make(1);
    auto deccel = CCDeccelAmplitude::actionWithAction(probe.get(), 3);
    deccel->setRate(4);
    auto deccelCopy = CCAction::copyOf(deccel.get());
    EXPECT_EQ(deccelCopy->rate(), 4);
    EXPECT_EQ(deccelCopy->duration(), 3);
    // The copy gets its own inner action while keeping the rate and duration.
    EXPECT_NE(deccelCopy->innerAction(), probe.get());
    // With no inner action there is no wrapper.
    EXPECT_EQ(CCAccelAmplitude::actionWithAction(nullptr, 1), nullptr);

    EXPECT_EQ(CCAction::copyOf(CCReuseGrid::actionWithTimes(3).get())->times(), 3);
}

// A grid action whose grid cannot be made: its texture has no storage for the framebuffer to take.
class UnmadeGridAction : public CCGrid3DAction {
public:
    static Ref<UnmadeGridAction> make(ccTime duration) {
        return actionOf<UnmadeGridAction>(ccg(4, 4), duration);
    }
    // `gridWithSize` answers null for a texture without storage, so every start of this action
    // ends without a grid.
    Ref<CCGridBase> grid() const override {
        auto empty = platform::make<CCTexture2D>();
        return CCGrid3D::gridWithSize(gridSize_, empty.get(), false);
    }
    void update(ccTime t) override {
        // Writes t into point (0, 0) of whatever grid `targetGrid` answers, so a grid that was
        // wrongly reused would show the write. It counts every update either way.
        if (CCGrid3D* grid = targetGrid()) grid->setVertex(ccg(0, 0), ccVertex3F{t, t, t});
        ++updates;
    }
    Ref<CCAction> copy() const override { return make(duration_); }
    int updates = 0;
};

// The earlier waves last 0.1 s and are still running after 3 refreshes. The sequence then runs the
// failing action for 0.2 s, calls the block and stops the grid.
TEST_F(CCGridActionTest, AnActionWhoseGridCannotBeMadeLogsOnceAndLeavesTheNodePlain) {
    auto node = quarters();
    scene->addChild(node.get());
    // A grid from an earlier effect, still on: the node must not stay drawn through it.
    node->runAction(CCWaves3D::actionWithWaves(2, 40, ccg(8, 8), 0.1f).get());
    refreshes(3);
    CCGridBase* earlier = node->grid();

    platform::LogCapture log;
    auto unmade = UnmadeGridAction::make(0.2f);
    bool ended = false;
    node->runAction(
        CCSequence::actions({unmade.get(), CCCallBlock::actionWithBlock([&] { ended = true; }).get(),
                             CCStopGrid::action().get()})
            .get());
    refreshes(20);

    EXPECT_TRUE(ended);
    // The action still receives its updates without a grid.
    EXPECT_GT(unmade->updates, 1);
    EXPECT_EQ(node->grid(), earlier);
    EXPECT_FALSE(earlier->active());
    // The earlier grid's point (0, 0) was never written, so the failing action did not draw
    // through it.
    EXPECT_EQ(static_cast<CCGrid3D*>(earlier)->vertex(ccg(0, 0)).x,
              static_cast<CCGrid3D*>(earlier)->originalVertex(ccg(0, 0)).x);
    int lines = 0;
    for (const std::string& line : log.lines())
        lines += line.find("no grid could be made") != std::string::npos;
    // The failure is logged once although the action was updated many times.
    EXPECT_EQ(lines, 1);

    const struct {
        int x, y;
        ccColor4B color;
    } points[] = {
        {120, 240, kRed}, {360, 240, kGreen}, {120, 80, kBlue}, {360, 80, kYellow}, {10, 10, kBlue}};
    // The plain picture, including the blue at the bottom-left corner, shows the node drawn
    // without any grid.
    for (const auto& p : points)
        EXPECT_TRUE(near(pixelAt(p.x, p.y), p.color))
            << p.x << ", " << p.y << ": " << describe(pixelAt(p.x, p.y));
}

// The base grid action has no grid of its own, so both asking for one and starting on a node raise
// the "abstract" exception.
TEST_F(CCGridActionTest, TheBaseGridActionHasNoGridOfItsOwn) {
    auto base = platform::make<CCGridAction>();
    ASSERT_TRUE(base->initWithSize(ccg(2, 2), 1));
    EXPECT_EQ(raised([&] { base->grid(); }), "GridBase / Abstract class needs implementation");
    auto node = CCNode::node();
    EXPECT_EQ(raised([&] { base->startWithTarget(node.get()); }),
              "GridBase / Abstract class needs implementation");
}

} // namespace cc_grid_action_test
