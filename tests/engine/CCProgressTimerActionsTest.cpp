/*
 * Tests CCProgressTo and CCProgressFromTo, which tween a CCProgressTimer's percentage over their
 * duration. The run helper starts an action on a timer and records the percentage after update at
 * 0, 0.5 and 1, so each case lists three expected values. CCProgressTo takes its start from the
 * timer when it starts, except that a full timer starts from 0. CCProgressFromTo keeps its own
 * range, and reverse swaps its ends. Both kinds assert when started on a node that is not a
 * progress timer.
 */
#include "engine/CCProgressTimerActions.h"

#include <gtest/gtest.h>

#include "engine/CCProgressTimer.h"
#include "tests/engine/EffectsTestSupport.h"
#include "tests/support/Assertions.h"

namespace cc_progress_timer_actions_test {

using platform::Ref;

class CCProgressTimerActionsTest : public EffectsTest {
protected:
    // This builds a horizontal bar timer on an 8 x 8 white texture with the given starting
    // percentage.
    Ref<CCProgressTimer> timerAt(float percentage) {
        auto t = CCProgressTimer::progressWithTexture(solidTexture(8, 8, {255, 255, 255, 255}).get());
        t->setType(kCCProgressTimerTypeHorizontalBarLR);
        t->setPercentage(percentage);
        return t;
    }
    // The percentages the action sets at t = 0, 0.5 and 1.
    static std::vector<float> run(CCFiniteTimeAction* action, CCProgressTimer* t) {
        std::vector<float> seen;
        // startWithTarget has to come before update, because that is when the action binds the
        // timer and reads its start.
        action->startWithTarget(t);
        for (float at : {0.0f, 0.5f, 1.0f}) {
            action->update(at);
            seen.push_back(t->percentage());
        }
        return seen;
    }
};

TEST_F(CCProgressTimerActionsTest, ProgressToStartsFromTheTimerAndAFullTimerFromEmpty) {
    struct Case {
        float start, to;
        std::vector<float> seen;
    };
    // A timer at 100 running to 60 goes 0, 30, 60, so a full timer is tweened from empty. The
    // other cases start where the timer is: 40 to 80 gives 60 halfway.
    const Case cases[] = {
        {100, 60, {0, 30, 60}},
        {40, 80, {40, 60, 80}},
        {40, 0, {40, 20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        auto t = timerAt(c.start);
        auto action = CCProgressTo::actionWithDuration(1, c.to);
        EXPECT_EQ(run(action.get(), t.get()), c.seen);
        // A copy reads the timer afresh.
        auto copy = CCAction::copyOf(action.get());
        // The first run left the timer at c.to. Setting 20 and then starting the copy shows that
        // the start comes from the timer at start time, not from the original action.
        t->setPercentage(20);
        copy->startWithTarget(t.get());
        EXPECT_EQ(copy->from(), 20);
        EXPECT_EQ(copy->to(), c.to);
    }
}

TEST_F(CCProgressTimerActionsTest, ProgressFromToRunsItsOwnRangeAndReversesIt) {
    auto t = timerAt(75);
    auto action = CCProgressFromTo::actionWithDuration(2, 10, 90);
    // The timer's 75 is ignored: the range 10 to 90 is interpolated directly, giving 50 at t =
    // 0.5.
    EXPECT_EQ(run(action.get(), t.get()), (std::vector<float>{10, 50, 90}));

    // The reverse is itself a CCProgressFromTo with the ends swapped and the same 2-second
    // duration.
    auto reverse = action->reverse();
    auto* back = dynamic_cast<CCProgressFromTo*>(reverse.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->from(), 90);
    EXPECT_EQ(back->to(), 10);
    EXPECT_EQ(back->duration(), 2);
    EXPECT_EQ(run(back, t.get()), (std::vector<float>{90, 50, 10}));

    auto copy = CCAction::copyOf(action.get());
    EXPECT_EQ(copy->from(), 10);
    EXPECT_EQ(copy->to(), 90);
}

TEST_F(CCProgressTimerActionsTest, TheTargetMustBeAProgressTimer) {
    auto node = CCNode::node();
    // Each action kind is tried against a plain CCNode; both report the same assertion text.
    for (Ref<CCIntervalAction> action :
         {Ref<CCIntervalAction>(CCProgressTo::actionWithDuration(1, 50)),
          Ref<CCIntervalAction>(CCProgressFromTo::actionWithDuration(1, 0, 50))})
        EXPECT_EQ(test::assertionMessage([&] { action->startWithTarget(node.get()); }),
                  "A progress action needs a CCProgressTimer target");
}

} // namespace cc_progress_timer_actions_test
