/*
 * Checks interval actions: the clock that turns step deltas into a time t for update, the
 * geometry, colour and visibility actions with their reverses and copies, and the composite
 * actions that map their own t onto their parts. Most tests call update(t) directly with a
 * TimeProbe, which logs its start, each update as name.t, and its stop into an EventLog. Comparing
 * the logs pins down the order in which sequences, spawns and repeats start, update and stop their
 * parts. The remaining tests run actions through a node and the fixture's tick to see when the
 * node drops them.
 */
#include "engine/CCIntervalAction.h"

#include <algorithm>
#include <cfloat>
#include <functional>

#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine/CCInstantAction.h"

namespace cc_interval_action_test {

class CCIntervalActionTest : public EngineFixture {};

using ActionMaker = std::function<Ref<CCFiniteTimeAction>()>;

TEST_F(CCIntervalActionTest, TheClockAppliesZeroFirstThenElapsedOverDuration) {
    struct Case {
        const char* name;
        float duration;
        std::vector<float> deltas;
        EventLog updates;
        std::vector<bool> done;
    };
    // For duration 1 with deltas of 0.5, the first step applies 0 without counting its delta, and
    // elapsed 0.5 then 1.0 give 0.5 and 1. Duration 0 still applies 0 first and 1 on the second
    // step. With overshoot, 0.3 is not counted, then 0.25 and 2.25 follow, the last held at 1.
    const Case cases[] = {
        {"first delta not counted", 1, {0.5f, 0.5f, 0.5f}, {"p.0", "p.0.5", "p.1"}, {false, false, true}},
        {"duration 0 ends on the second step", 0, {0.1f, 0.1f}, {"p.0", "p.1"}, {false, true}},
        {"overshoot is held at 1", 1, {0.3f, 0.25f, 2}, {"p.0", "p.0.25", "p.1"}, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        auto probe = TimeProbe::make("p", c.duration, &log);
        probe->startWithTarget(CCNode::node().get());
        // This drops whatever starting logged, so only the steps are compared.
        log.clear();
        std::vector<bool> done;
        for (float dt : c.deltas) {
            probe->step(dt);
            done.push_back(probe->isDone());
        }
        EXPECT_EQ(log, c.updates);
        EXPECT_EQ(done, c.done);
    }
    // A delay of 0 gets FLT_EPSILON as its duration rather than 0.
    EXPECT_EQ(CCDelayTime::actionWithDuration(0)->duration(), FLT_EPSILON);
}

TEST_F(CCIntervalActionTest, RestartingResetsTheClock) {
    EventLog log;
    auto probe = TimeProbe::make("p", 1, &log);
    auto node = CCNode::node();
    probe->startWithTarget(node.get());
    probe->step(0);
    probe->step(0.75f);
    // Starting again after elapsed reached 0.75 resets elapsed to 0, and the next step again
    // applies 0 without counting its 0.5.
    probe->startWithTarget(node.get());
    EXPECT_EQ(probe->elapsed(), 0);
    log.clear();
    probe->step(0.5f);
    EXPECT_EQ(log, (EventLog{"p.0"}));
}

TEST_F(CCIntervalActionTest, InitWithoutADurationAndMissingReversesRaise) {
    expectException([] { platform::make<CCIntervalAction>()->init(); }, "IntervalActionInit",
                    "Init not supported. Use InitWithDuration");
    // These absolute actions, and a plain interval action, raise on reverse with the name and
    // message below.
    const std::pair<const char*, ActionMaker> noReverse[] = {
        {"move to",
         [] {
             return CCMoveTo::actionWithDuration(1, {1, 1});
         }},
        {"rotate to", [] { return CCRotateTo::actionWithDuration(1, 90); }},
        {"scale to", [] { return CCScaleTo::actionWithDuration(1, 2); }},
        {"fade to", [] { return CCFadeTo::actionWithDuration(1, 10); }},
        {"tint to", [] { return CCTintTo::actionWithDuration(1, 1, 2, 3); }},
        {"plain interval", [] { return CCIntervalAction::actionWithDuration(1); }},
    };
    for (const auto& [name, make] : noReverse) {
        SCOPED_TRACE(name);
        auto action = make();
        expectException([&] { action->reverse(); }, "ReverseActionNotImplemented",
                        "Reverse Action not implemented");
    }
}

TEST_F(CCIntervalActionTest, RotateToTakesTheShortWay) {
    struct Case {
        float from, to, start, turn;
    };
    // Each case holds the rotation set, the target, the start the action normalises to, and the
    // turn it takes. 350 to 10 turns +20; 810 is taken as 90 and turns -90 to reach 0; -720
    // becomes 0; a turn of exactly 180, from -90 to 90, goes positive.
    const Case cases[] = {
        {350, 10, 350, 20}, {-350, 0, -350, -10}, {0, 270, 0, -90},  {10, 350, 10, -20},
        {810, 0, 90, -90},  {-90, 90, -90, 180},  {-720, 45, 0, 45}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::format("%g -> %g", c.from, c.to));
        auto node = CCNode::node();
        node->setRotation(c.from);
        auto rotate = CCRotateTo::actionWithDuration(1, c.to);
        rotate->startWithTarget(node.get());
        // update is called directly, so the clock is bypassed and t is the fraction of the action.
        rotate->update(0);
        EXPECT_FLOAT_EQ(node->rotation(), c.start);
        rotate->update(0.5f);
        EXPECT_FLOAT_EQ(node->rotation(), c.start + c.turn / 2);
        rotate->update(1);
        EXPECT_FLOAT_EQ(node->rotation(), c.start + c.turn);
    }
}

// Each action from the same starting geometry: the geometry half way and at the end, and where there is a
// reverse, that running it afterwards brings the node back to the start.
TEST_F(CCIntervalActionTest, GeometryActionsAndTheirReverses) {
    // The start is position 10,20, rotation 30 and scale 1.5 by 2. at() keeps rotation and scale
    // and swaps only the position.
    const Geometry start{{10, 20}, 30, 1.5f, 2};
    auto at = [&](CGPoint p) { return Geometry{p, start.rotation, start.scaleX, start.scaleY}; };
    // In the expected values the first member is the end point, and the absolute form is the
    // relative one plus the start 10,20. Half way is the start plus (3/8*0 + 3/8*40 + 1/8*40,
    // 3/8*40 + 3/8*40 + 1/8*0) = 30,50.
    ccBezierConfig relative{{40, 0}, {0, 40}, {40, 40}};
    ccBezierConfig absolute{{50, 20}, {10, 60}, {50, 60}};
    struct Case {
        const char* name;
        ActionMaker make;
        Geometry half, end;
        bool reversible;
    };
    // Scale to 3 from 1.5 and 2 is 2.25 and 2.5 half way. Scale by 2 ends at 3 and 4. Rotate by
    // -90 from 30 gives -15, then -60.
    const Case cases[] = {
        {"move to",
         [] {
             return CCMoveTo::actionWithDuration(1, {30, 0});
         },
         at({20, 10}), at({30, 0}), false},
        {"move by",
         [] {
             return CCMoveBy::actionWithDuration(1, {30, 0});
         },
         at({25, 20}), at({40, 20}), true},
        {"rotate by",
         [] { return CCRotateBy::actionWithDuration(1, -90); },
         {{10, 20}, -15, 1.5f, 2},
         {{10, 20}, -60, 1.5f, 2},
         true},
        {"scale to",
         [] { return CCScaleTo::actionWithDuration(1, 3); },
         {{10, 20}, 30, 2.25f, 2.5f},
         {{10, 20}, 30, 3, 3},
         false},
        {"scale by",
         [] { return CCScaleBy::actionWithDuration(1, 2); },
         {{10, 20}, 30, 2.25f, 3},
         {{10, 20}, 30, 3, 4},
         true},
        {"scale by per axis",
         [] { return CCScaleBy::actionWithDuration(1, 2, 0.5f); },
         {{10, 20}, 30, 2.25f, 1.5f},
         {{10, 20}, 30, 3, 1},
         true},
        // Two hops: half way is the end of the first hop, on the line.
        {"jump by",
         [] {
             // Each of the two hops covers 50 in x, so half way is where the first hop lands, at
             // 60,20.
             return CCJumpBy::actionWithDuration(1, {100, 0}, 50, 2);
         },
         at({60, 20}), at({110, 20}), true},
        {"jump by, one hop",
         [] {
             // With one hop, half way is x 10+50 and y 20+10/2 on the line plus the full height
             // 50, which is 75.
             return CCJumpBy::actionWithDuration(1, {100, 10}, 50, 1);
         },
         at({60, 75}), at({110, 30}), true},
        {"jump to",
         [] {
             // Jumping to 100,0 from 10,20 is a jump by 90,-20, so half way is x 55 and y 20-10+50
             // = 60.
             return CCJumpTo::actionWithDuration(1, {100, 0}, 50, 1);
         },
         at({55, 60}), at({100, 0}), false},
        // B(0.5) = 3/8 C1 + 3/8 C2 + 1/8 E.
        {"bezier by", [=] { return CCBezierBy::actionWithDuration(1, relative); }, at({30, 50}), at({50, 20}),
         true},
        {"bezier to", [=] { return CCBezierTo::actionWithDuration(1, absolute); }, at({30, 50}), at({50, 20}),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = CCNode::node();
        start.applyTo(node.get());
        auto action = c.make();
        action->startWithTarget(node.get());
        action->update(0);
        expectNear(Geometry::of(node.get()), start);
        action->update(0.5f);
        expectNear(Geometry::of(node.get()), c.half);
        action->update(1);
        expectNear(Geometry::of(node.get()), c.end);
        action->stop();
        // Only the relative actions are reversed, since the absolute ones raise on reverse.
        if (!c.reversible) continue;
        auto reversed = action->reverse();
        ASSERT_TRUE(reversed);
        // Started from the end geometry and run to 1, the reverse has to land back on the start.
        EXPECT_EQ(typeid(*reversed), typeid(*action)); // reverses into its own class
        reversed->startWithTarget(node.get());
        reversed->update(1);
        expectNear(Geometry::of(node.get()), start);
    }
}

TEST_F(CCIntervalActionTest, ScaleByTwoFromOneAndAHalfEndsAtThreeAndReversesByHalf) {
    auto node = CCNode::node();
    node->setScale(1.5f);
    auto scale = CCScaleBy::actionWithDuration(2, 2);
    node->onEnter();
    node->runAction(scale.get());
    // The first tick of 0.1 applies t = 0 and is not counted. The two ticks of 1.0 then fill the
    // duration 2 and finish it, so the node drops the action.
    for (float dt : {0.1f, 1.0f, 1.0f})
        tick(dt);
    EXPECT_FLOAT_EQ(node->scale(), 3);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    auto reversed = scale->reverse();
    auto* reversedScale = dynamic_cast<CCScaleBy*>(reversed.get());
    ASSERT_NE(reversedScale, nullptr);
    EXPECT_EQ(reversedScale->factorX(), 0.5f);
    EXPECT_EQ(reversedScale->factorY(), 0.5f);
    EXPECT_EQ(reversedScale->duration(), 2);
    node->onExit();
}

TEST_F(CCIntervalActionTest, DestinationsStayAbsoluteWhenRestarted) {
    // Repeating a jump-to or bezier-to reaches the destination and then stays there.
    struct Case {
        const char* name;
        ActionMaker make;
    };
    const Case cases[] = {
        {"jump to",
         [] {
             return CCJumpTo::actionWithDuration(1, {100, 50}, 30, 2);
         }},
        {"bezier to",
         [] {
             return CCBezierTo::actionWithDuration(1, ccBezierConfig{{100, 50}, {0, 90}, {90, 90}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = CCNode::node();
        node->setPosition({-20, 10});
        auto action = c.make();
        auto repeat = CCRepeat::actionWithAction(action.get(), 2);
        repeat->startWithTarget(node.get());
        // Two rounds of a 1-second action split t at 0.5. So 0.75 completes round one at 100,50
        // and starts round two from there, where the absolute destination adds no movement.
        repeat->update(0.75f); // finishes the first round; the second starts from the destination
        repeat->update(1);
        EXPECT_EQ(node->position(), CGPointMake(100, 50));
        // A copy started from 0,0 also ends at 100,50, so the copy carries the absolute
        // destination.
        auto copy = CCAction::copyOf(action.get());
        node->setPosition({0, 0});
        copy->startWithTarget(node.get());
        copy->update(1);
        EXPECT_EQ(node->position(), CGPointMake(100, 50));
    }
}

TEST_F(CCIntervalActionTest, BlinkShowsTheNodeInTheSecondHalfOfEachSlice) {
    auto node = CCNode::node();
    auto blink = CCBlink::actionWithDuration(1, 5);
    blink->startWithTarget(node.get());
    // Duration 1 with 5 blinks gives slices of 0.2, and the node is visible past the middle of its
    // slice. For example, 0.35 is 0.15 into its slice and shown, and 0.85 is 0.05 into its slice
    // and hidden.
    const std::pair<float, bool> cases[] = {{0, false},    {0.05f, false}, {0.09f, false},
                                            {0.11f, true}, {0.19f, true},  {0.21f, false},
                                            {0.35f, true}, {0.85f, false}, {0.95f, true}};
    for (auto [t, visible] : cases) {
        blink->update(t);
        EXPECT_EQ(node->visible(), visible) << "t = " << t;
    }
    auto reversed = blink->reverse();
    ASSERT_NE(dynamic_cast<CCBlink*>(reversed.get()), nullptr);
    // The reverse is another blink with the same duration.
    EXPECT_EQ(reversed->duration(), 1);
}

TEST_F(CCIntervalActionTest, FadesAndTintsTruncateAndSaturate) {
    struct Case {
        const char* name;
        ActionMaker make;
        float t;
        uint8_t opacity;
        ccColor3B color;
    };
    // The node starts at opacity 200 and colour (100, 150, 200).
    const Case cases[] = {
        {"fade in", [] { return CCFadeIn::actionWithDuration(1); }, 0.5f, 127, {100, 150, 200}},
        {"fade out", [] { return CCFadeOut::actionWithDuration(1); }, 0.25f, 191, {100, 150, 200}},
        {"fade to", [] { return CCFadeTo::actionWithDuration(1, 100); }, 0.25f, 175, {100, 150, 200}},
        {"fade to end", [] { return CCFadeTo::actionWithDuration(1, 100); }, 1, 100, {100, 150, 200}},
        {"tint to", [] { return CCTintTo::actionWithDuration(1, 0, 255, 201); }, 0.5f, 200, {50, 202, 200}},
        {"tint by", [] { return CCTintBy::actionWithDuration(1, -100, 50, 10); }, 0.5f, 200, {50, 175, 205}},
        // Overshooting eases and tints leaving the range saturate instead of wrapping.
        {"fade in past 1", [] { return CCFadeIn::actionWithDuration(1); }, 1.2f, 255, {100, 150, 200}},
        {"fade in below 0", [] { return CCFadeIn::actionWithDuration(1); }, -0.1f, 0, {100, 150, 200}},
        {"fade out past 1", [] { return CCFadeOut::actionWithDuration(1); }, 1.1f, 0, {100, 150, 200}},
        {"fade to past 1", [] { return CCFadeTo::actionWithDuration(1, 250); }, 2, 255, {100, 150, 200}},
        {"tint to past 1",
         [] { return CCTintTo::actionWithDuration(1, 0, 255, 250); },
         1.5f,
         200,
         {0, 255, 255}},
        {"tint by out of range",
         [] { return CCTintBy::actionWithDuration(1, -300, 300, 0); },
         1,
         200,
         {0, 255, 200}},
    };
    // Values are truncated. Fade in at 0.5 gives 127.5, so 127. Fade out ignores the starting 200:
    // at 0.25 it gives 255*0.75 = 191.25, so 191. Tint to 0,255,201 at 0.5 gives 50, then 202.5 to
    // 202 and 200.5 to 200. Tint to at 1.5 gives -50, 307.5 and 275, which clamp to 0, 255, 255.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = ColorNode::make();
        node->setOpacity(200);
        node->setColor({100, 150, 200});
        auto action = c.make();
        action->startWithTarget(node.get());
        action->update(c.t);
        EXPECT_EQ(node->opacity(), c.opacity);
        EXPECT_EQ(node->color(), c.color);
    }
    // A target without a colour is refused when the action starts.
    EXPECT_THROW(CCFadeIn::actionWithDuration(1)->startWithTarget(CCNode::node().get()),
                 platform::AssertionFailure);
}

TEST_F(CCIntervalActionTest, FadeAndTintReverses) {
    auto node = ColorNode::make();
    node->setColor({100, 100, 100});
    auto tint = CCTintBy::actionWithDuration(1, 20, -30, 40);
    tint->startWithTarget(node.get());
    tint->update(1);
    // The reverse of this tint by, run to its end, brings the colour back to 100,100,100.
    auto back = tint->reverse();
    back->startWithTarget(node.get());
    back->update(1);
    EXPECT_EQ(node->color(), ccc3(100, 100, 100));

    // Fade in and fade out reverse into each other, and the duration carries over.
    EXPECT_NE(dynamic_cast<CCFadeOut*>(CCFadeIn::actionWithDuration(2)->reverse().get()), nullptr);
    auto fadeIn = CCFadeOut::actionWithDuration(2)->reverse();
    EXPECT_NE(dynamic_cast<CCFadeIn*>(fadeIn.get()), nullptr);
    EXPECT_EQ(fadeIn->duration(), 2);
}

TEST_F(CCIntervalActionTest, SequenceUpdatesItsPartsAroundTheSplit) {
    struct Case {
        const char* name;
        std::vector<float> times;
        EventLog log;
    };
    // Two 1-second parts split t at 0.5, and each part gets its half rescaled, so t 0.25 is a.0.5.
    // Reaching the split updates a to 1, stops it, and starts b at 0. An update to 1 does not stop
    // b. Going back from 0.75 to 0.25 finishes and stops b, then restarts a at 0.5.
    const Case cases[] = {
        {"forwards, the split belongs to the second",
         {0, 0.25f, 0.5f, 1},
         {"a.start", "a.0", "a.0.5", "a.1", "a.stop", "b.start", "b.0", "b.1"}},
        {"first update at the split runs the first through and starts the second at 0",
         {0.5f},
         {"a.start", "a.1", "a.stop", "b.start", "b.0"}},
        {"first update past the split runs the first through",
         {0.75f},
         {"a.start", "a.1", "a.stop", "b.start", "b.0.5"}},
        {"backwards finishes the second and restarts the first",
         {0.75f, 0.25f},
         {"a.start", "a.1", "a.stop", "b.start", "b.0.5", "b.1", "b.stop", "a.start", "a.0.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        auto sequence =
            CCSequence::actionOne(TimeProbe::make("a", 1, &log).get(), TimeProbe::make("b", 1, &log).get());
        EXPECT_EQ(sequence->duration(), 2);
        sequence->startWithTarget(CCNode::node().get());
        EXPECT_TRUE(log.empty()); // the parts start when reached
        for (float t : c.times)
            sequence->update(t);
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(CCIntervalActionTest, SequenceOfUnequalPartsSplitsByDuration) {
    EventLog log;
    auto sequence =
        CCSequence::actionOne(TimeProbe::make("a", 1, &log).get(), TimeProbe::make("b", 3, &log).get());
    sequence->startWithTarget(CCNode::node().get());
    // Durations 1 and 3 put the split at 1/4. So 0.125 is half of a, and 0.625 is
    // (0.625-0.25)/0.75 = 0.5 of b.
    sequence->update(0.125f);
    sequence->update(0.625f);
    EXPECT_EQ(log, (EventLog{"a.start", "a.0.5", "a.1", "a.stop", "b.start", "b.0.5"}));

    // Stopping stops only what runs.
    sequence->stop();
    EXPECT_EQ(log.back(), "b.stop");
    // a was stopped once at the split and is not stopped again.
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.stop"), 1);
}

TEST_F(CCIntervalActionTest, SequenceOfTwoInstantActionsActsOnItsFirstStepAndEndsOnTheSecond) {
    auto node = CCNode::node();
    // Both parts last 0, so, as with a zero duration on the clock above, the first tick applies
    // both and the second tick ends the sequence.
    auto sequence = CCSequence::actions({CCPlace::actionWithPosition({4, 5}).get(), CCHide::action().get()});
    node->onEnter();
    node->runAction(sequence.get());
    EXPECT_TRUE(node->visible());
    tick(0.016f);
    EXPECT_EQ(node->position(), CGPointMake(4, 5));
    EXPECT_FALSE(node->visible());
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    tick(0.016f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    node->onExit();
}

TEST_F(CCIntervalActionTest, ListConstructorsFoldFromTheLeft) {
    EventLog log;
    auto a = TimeProbe::make("a", 1, &log);
    auto b = TimeProbe::make("b", 2, &log);
    auto c = TimeProbe::make("c", 3, &log);
    // A one-element list hands back that action itself, with no wrapper.
    EXPECT_EQ(CCSequence::actions({a.get()}).get(), a.get());
    EXPECT_EQ(CCSpawn::actions({a.get()}).get(), a.get());

    // Three actions become sequence(sequence(a, b), c), so the outer duration is 1+2+3 = 6 and c
    // is its second part.
    auto three = CCSequence::actions({a.get(), b.get(), c.get()});
    auto* outer = dynamic_cast<CCSequence*>(three.get());
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->duration(), 6);
    EXPECT_EQ(outer->actionAt(1), c.get());
    auto* inner = dynamic_cast<CCSequence*>(outer->actionAt(0));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->actionAt(0), a.get());
    EXPECT_EQ(inner->actionAt(1), b.get());

    // A spawn of durations 1, 2 and 3 lasts as long as its longest part, 3.
    EXPECT_EQ(CCSpawn::actions({a.get(), b.get(), c.get()})->duration(), 3);

    // Returns the message of the AssertionFailure that body raises, or none if nothing is raised.
    auto message = [](auto body) {
        try {
            body();
        } catch (const platform::AssertionFailure& e) {
            return e.message();
        }
        return std::string("none");
    };
    // An empty list fails on argument one, and a null in second place fails on argument two. Spawn
    // checks each argument the same way.
    EXPECT_EQ(message([&] { CCSequence::actions({}); }), "Sequence: argument one must be non-nil");
    EXPECT_EQ(message([&] {
                  CCSequence::actions({a.get(), nullptr});
              }),
              "Sequence: argument two must be non-nil");
    EXPECT_EQ(message([&] { CCSpawn::actionOne(nullptr, a.get()); }), "Spawn: argument one must be non-nil");
    EXPECT_EQ(message([&] { CCSpawn::actionOne(a.get(), nullptr); }), "Spawn: argument two must be non-nil");
}

TEST_F(CCIntervalActionTest, SpawnOfUnequalDurationsLastsAsLongAsTheLonger) {
    auto node = CCNode::node();
    auto spawn = CCSpawn::actionOne(CCMoveBy::actionWithDuration(1, {30, 0}).get(),
                                    CCRotateBy::actionWithDuration(3, 90).get());
    EXPECT_EQ(spawn->duration(), 3);
    spawn->startWithTarget(node.get());
    const struct {
        float t, x, rotation;
    } cases[] = {{0, 0, 0}, {1.0f / 6, 15, 15}, {1.0f / 3, 30, 30}, {2.0f / 3, 30, 60}, {1, 30, 90}};
    for (auto c : cases) {
        spawn->update(c.t);
        EXPECT_NEAR(node->position().x, c.x, 1e-4) << "t = " << c.t;
        EXPECT_NEAR(node->rotation(), c.rotation, 1e-4) << "t = " << c.t;
    }

    // Stopping stops both; the reverse runs both backwards.
    EventLog log;
    auto probes =
        CCSpawn::actionOne(TimeProbe::make("a", 2, &log).get(), TimeProbe::make("b", 2, &log).get());
    probes->startWithTarget(node.get());
    probes->update(0.5f);
    probes->stop();
    // Both parts start with the spawn, a before b, and each update and stop goes to both.
    EXPECT_EQ(log, (EventLog{"a.start", "b.start", "a.0.5", "b.0.5", "a.stop", "b.stop"}));
    log.clear();
    auto reversed = probes->reverse();
    reversed->startWithTarget(node.get());
    // Starting the reversed spawn starts the reverses of both parts.
    EXPECT_EQ(log, (EventLog{"a~.start", "b~.start"}));
}

TEST_F(CCIntervalActionTest, RepeatAtExactAndJumpedBoundaries) {
    struct Case {
        const char* name;
        std::vector<float> times; // the repeat's own t, as the clock or an ease hands it
        EventLog log;
        std::vector<bool> done;
    };
    // Three rounds of a 1-second probe put boundaries at 1/3 and 2/3 of t. In the second case, 0.5
    // crosses one boundary: the probe gets 1, is stopped and restarted, and gets 0.5. Then 0.9
    // does the same and gets 0.7. Finally 1.05 jumps the last boundary, so the probe restarts at 0
    // and the repeat is done.
    const Case cases[] = {
        {"steps landing on the boundaries",
         {0, 1.0f / 6, 1.0f / 3, 0.5f, 2.0f / 3, 5.0f / 6, 1},
         {"m.0", "m.0.5", "m.0", "m.1", "m.stop", "m.start", "m.0.5", "m.0", "m.1", "m.stop", "m.start",
          "m.0.5", "m.1"},
         {false, false, false, false, false, false, true}},
        {"a step jumping over the last boundary restarts the inner action at 0",
         {0.5f, 0.9f, 1.05f},
         {"m.1", "m.stop", "m.start", "m.0.5", "m.1", "m.stop", "m.start", "m.0.7", "m.1", "m.stop",
          "m.start", "m.0"},
         {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        auto repeat = CCRepeat::actionWithAction(TimeProbe::make("m", 1, &log).get(), 3);
        EXPECT_EQ(repeat->duration(), 3);
        repeat->startWithTarget(CCNode::node().get());
        log.clear();
        std::vector<bool> done;
        for (float t : c.times) {
            repeat->update(t);
            done.push_back(repeat->isDone());
        }
        for (std::string& entry : log) // rounding noise of u - total
            if (entry.rfind("m.0.", 0) == 0) entry = platform::format("m.%.1f", std::stof(entry.substr(2)));
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(done, c.done);
    }
}

TEST_F(CCIntervalActionTest, RepeatOfAMoveRunByTheManager) {
    auto node = CCNode::node();
    node->onEnter();
    auto repeat = CCRepeat::actionWithAction(CCMoveBy::actionWithDuration(1, {10, 0}).get(), 3);
    node->runAction(repeat.get());
    tick(0.5f); // the first step applies t = 0
    // Five more ticks of 0.5 are 2.5 seconds of the move at 10 per second, which gives x 25. The
    // next tick ends the third round at 30, and the node drops the repeat.
    for (int i = 0; i < 5; ++i)
        tick(0.5f);
    EXPECT_NEAR(node->position().x, 25, 1e-4);
    tick(0.5f);
    EXPECT_NEAR(node->position().x, 30, 1e-4);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    auto reversed = repeat->reverse();
    auto* reversedRepeat = dynamic_cast<CCRepeat*>(reversed.get());
    ASSERT_NE(reversedRepeat, nullptr);
    // The reverse is again a repeat with the same count, and a null inner action yields no repeat.
    EXPECT_EQ(reversedRepeat->times(), 3u);
    EXPECT_EQ(CCRepeat::actionWithAction(nullptr, 2), nullptr);
    node->onExit();
}

TEST_F(CCIntervalActionTest, ReverseTimeRunsTheInnerActionBackwards) {
    auto node = CCNode::node();
    auto move = CCMoveBy::actionWithDuration(2, {10, 0});
    auto backwards = CCReverseTime::actionWithAction(move.get());
    EXPECT_EQ(backwards->duration(), 2);
    backwards->startWithTarget(node.get());
    // update(0) of the wrapper applies 1 to the move, so the node starts at the move's end, 10,0.
    // Then 0.75 applies 0.25, which gives x 2.5.
    backwards->update(0);
    EXPECT_EQ(node->position(), CGPointMake(10, 0));
    backwards->update(0.75f);
    EXPECT_NEAR(node->position().x, 2.5f, 1e-5);
    backwards->stop();
    // Stopping the wrapper stops the inner move, which clears its target.
    EXPECT_EQ(move->target(), nullptr);

    auto forwards = backwards->reverse();
    // Reversing hands back a new move rather than the wrapped one.
    EXPECT_NE(forwards.get(), move.get());
    EXPECT_NE(dynamic_cast<CCMoveBy*>(forwards.get()), nullptr);
}

TEST_F(CCIntervalActionTest, CopiesAreFreshActionsOfTheSameClassWithoutTheTag) {
    const std::pair<const char*, ActionMaker> cases[] = {
        {"move by",
         [] {
             return CCMoveBy::actionWithDuration(2, {5, 5});
         }},
        {"rotate to", [] { return CCRotateTo::actionWithDuration(2, 90); }},
        {"scale by", [] { return CCScaleBy::actionWithDuration(2, 3); }},
        {"jump by",
         [] {
             return CCJumpBy::actionWithDuration(2, {5, 0}, 10, 3);
         }},
        {"bezier by",
         [] {
             return CCBezierBy::actionWithDuration(2, ccBezierConfig{{5, 0}, {1, 1}, {2, 2}});
         }},
        {"sequence",
         [] {
             return CCSequence::actions({CCMoveBy::actionWithDuration(1, {5, 0}).get(),
                                         CCRotateBy::actionWithDuration(1, 90).get()});
         }},
        {"spawn",
         [] {
             return CCSpawn::actions({CCMoveBy::actionWithDuration(2, {5, 0}).get(),
                                      CCRotateBy::actionWithDuration(1, 90).get()});
         }},
        {"repeat", [] { return CCRepeat::actionWithAction(CCRotateBy::actionWithDuration(1, 10).get(), 2); }},
        {"reverse time",
         [] {
             return CCReverseTime::actionWithAction(CCMoveBy::actionWithDuration(2, {5, 0}).get());
         }},
        {"delay", [] { return CCDelayTime::actionWithDuration(2); }},
        {"blink", [] { return CCBlink::actionWithDuration(2, 3); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        auto action = make();
        action->setTag(7);
        auto original = CCNode::node();
        action->startWithTarget(original.get());
        // step(0) and then step(1.5) leave elapsed at 1.5 of 2, because the first step is not
        // counted.
        action->step(0);
        action->step(1.5f);
        Geometry reached = Geometry::of(original.get());

        auto copy = CCAction::copyOf(action.get());
        ASSERT_TRUE(copy);
        // The copy has the same class and duration, no tag, and a clock at 0 even though the
        // original stands at 1.5. Run the same way on a fresh node, it must reach the same
        // geometry.
        EXPECT_EQ(typeid(*copy), typeid(*action));
        EXPECT_EQ(copy->tag(), -1);
        EXPECT_EQ(copy->duration(), 2);
        auto* interval = dynamic_cast<CCIntervalAction*>(copy.get());
        ASSERT_NE(interval, nullptr);
        EXPECT_EQ(interval->elapsed(), 0);
        auto other = CCNode::node();
        copy->startWithTarget(other.get());
        copy->step(0);
        copy->step(1.5f);
        expectNear(Geometry::of(other.get()), reached);
    }
}

TEST_F(CCIntervalActionTest, SpeedTwoFinishesAOneSecondMoveInHalfASecond) {
    auto node = CCNode::node();
    node->onEnter();
    node->runAction(CCSpeed::actionWithAction(CCMoveBy::actionWithDuration(1, {100, 0}).get(), 2).get());
    tick(0.016f); // t = 0
    // At speed 2, each 0.25 s of ticks is 0.5 s of the move, so x reaches 50. The next 0.25 s
    // finishes it, and the node drops the action.
    tick(0.25f);
    EXPECT_NEAR(node->position().x, 50, 1e-4);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    tick(0.25f);
    EXPECT_EQ(node->position(), CGPointMake(100, 0));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    node->onExit();
}

TEST_F(CCIntervalActionTest, RepeatForeverOfAnIntervalActionBeginsEachCycleInTheSameFrame) {
    auto node = CCNode::node();
    node->onEnter();
    node->runAction(CCRepeatForever::actionWithAction(CCRotateBy::actionWithDuration(1, 90).get()).get());
    tick(0.016f);
    for (int i = 0; i < 4; ++i)
        tick(0.5f);
    // Two full turns of 90; the third cycle began at t = 0 in the frame that ended the second.
    EXPECT_NEAR(node->rotation(), 180, 1e-4);
    // Half a second into the third cycle adds 45, giving 225. A repeat forever never finishes, so
    // it stays on the node.
    tick(0.5f);
    EXPECT_NEAR(node->rotation(), 225, 1e-4);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    node->onExit();
}

} // namespace cc_interval_action_test
