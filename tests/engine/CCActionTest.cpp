/*
 * Checks the base action and the two wrappers over an inner action, CCSpeed and CCRepeatForever.
 * Each test drives them by hand on a plain node through startWithTarget, step, update and stop.
 * The wrappers sit over ClockedAction, and the tests read back its starts, stops, elapsed and
 * times to see what each wrapper passed down. An action is always started on a target before it is
 * stepped.
 */
#include "engine/CCAction.h"

#include <gtest/gtest.h>

#include "NodeTestSupport.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"

namespace cc_action_test {

class CCActionTest : public EngineFixture {};

TEST_F(CCActionTest, ANewActionHasNoTagAndNoTarget) {
    auto action = CCAction::action();
    EXPECT_EQ(action->tag(), -1);
    EXPECT_EQ(action->target(), nullptr);
    EXPECT_EQ(action->originalTarget(), nullptr);
    // The base action already counts as done before it has ever been started.
    EXPECT_TRUE(action->isDone());
}

TEST_F(CCActionTest, StopClearsTheTargetButKeepsTheOriginalTarget) {
    auto node = CCNode::node();
    auto action = CCAction::action();
    action->startWithTarget(node.get());
    EXPECT_EQ(action->target(), node.get());
    action->stop();
    EXPECT_EQ(action->target(), nullptr);
    EXPECT_EQ(action->originalTarget(), node.get());
}

TEST_F(CCActionTest, BaseStepAndUpdateOnlyLog) {
    platform::LogCapture capture;
    auto action = CCAction::action();
    action->step(0.1f);
    action->update(0.5f);
    // The base step and base update each write one fixed line to the log, in call order, and do
    // nothing else.
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"[Action step]. override me", "[Action update]. override me"}));
}

TEST_F(CCActionTest, BaseCopyIsAFreshActionOfTheSameClassWithTheTag) {
    auto node = CCNode::node();
    auto action = CCFiniteTimeAction::action();
    action->setTag(5);
    action->setDuration(2);
    action->startWithTarget(node.get());
    // The copy is a new object of the started action's class. It carries the tag but not the
    // target, so a copy must be started again before use.
    Ref<CCAction> copy = action->copy();
    ASSERT_NE(dynamic_cast<CCFiniteTimeAction*>(copy.get()), nullptr);
    EXPECT_NE(copy.get(), action.get());
    EXPECT_EQ(copy->tag(), 5);
    EXPECT_EQ(copy->target(), nullptr);
    // The base reverse gives null.
    EXPECT_EQ(action->reverse(), nullptr);
}

TEST_F(CCActionTest, BaseCopyRefusesToLoseASubclass) {
    // This subclass has no copy of its own, so the inherited copy throws rather than return an
    // object of the wrong class.
    class Bare : public CCAction {};
    auto bare = make<Bare>();
    EXPECT_THROW(bare->copy(), platform::AssertionFailure);
}

TEST_F(CCActionTest, DescriptionNamesClassAddressAndTag) {
    auto action = CCAction::action();
    action->setTag(3);
    // The expected text prints the address as uppercase hex, zero-padded to at least eight digits.
    EXPECT_EQ(action->description(),
              platform::format("<CCAction = %08llX | Tag = 3>",
                               static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(action.get()))));
}

TEST_F(CCActionTest, SpeedScalesTheDeltaAndTakesANewFactorFromTheNextStep) {
    auto node = CCNode::node();
    auto move = ClockedAction::make(1);
    auto speed = CCSpeed::actionWithAction(move.get(), 2);
    speed->startWithTarget(node.get());
    EXPECT_EQ(move->target(), node.get());

    speed->step(0.1f); // the first step only starts the clock
    // At speed 2 each 0.25 s frame advances the 1 s inner action by 0.5 s, so it finishes on the
    // second such frame.
    speed->step(0.25f);
    EXPECT_FALSE(speed->isDone());
    speed->step(0.25f);
    EXPECT_TRUE(speed->isDone()); // 0.5 s of frames at speed 2

    auto slow = ClockedAction::make(1);
    auto changing = CCSpeed::actionWithAction(slow.get(), 1);
    changing->startWithTarget(node.get());
    changing->step(0);
    changing->step(0.25f);
    // The new factor applies from the next step: 0.25 s at speed 1 plus 0.25 s at speed 3 gives
    // 0.25 + 0.75 = 1.0 s.
    changing->setSpeed(3);
    changing->step(0.25f);
    EXPECT_FLOAT_EQ(slow->elapsed, 1.0f);

    // Stopping the wrapper stops the inner action exactly once and clears the wrapper's own
    // target.
    changing->stop();
    EXPECT_EQ(slow->stops, 1);
    EXPECT_EQ(changing->target(), nullptr);
}

TEST_F(CCActionTest, SpeedCopiesAndReversesOverItsInnerAction) {
    auto inner = ClockedAction::make(1);
    auto speed = CCSpeed::actionWithAction(inner.get(), 1.5f);
    // copyOf returns the copy typed as CCSpeed. The copy's inner action is a fresh ClockedAction,
    // not the one the original holds.
    auto copy = CCAction::copyOf(speed.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->speed(), 1.5f);
    EXPECT_NE(copy->innerAction(), inner.get());
    EXPECT_NE(dynamic_cast<ClockedAction*>(copy->innerAction()), nullptr);

    // The reverse keeps the speed factor.
    auto reversed = speed->reverse();
    ASSERT_TRUE(reversed);
    EXPECT_EQ(reversed->speed(), 1.5f);

    // Without an inner reverse there is none.
    auto plain = CCSpeed::actionWithAction(CCAction::action().get(), 2);
    EXPECT_EQ(plain->reverse(), nullptr);
    // A null inner action gives no wrapper at all.
    EXPECT_EQ(CCSpeed::actionWithAction(nullptr, 2), nullptr);
}

TEST_F(CCActionTest, RepeatForeverNeverEndsAndStartsTheNextCycleInTheSameFrame) {
    auto node = CCNode::node();
    auto inner = ClockedAction::make(1);
    auto repeat = CCRepeatForever::actionWithAction(inner.get());
    repeat->startWithTarget(node.get());
    EXPECT_EQ(inner->starts, 1);

    repeat->step(0);
    repeat->step(0.5f);
    repeat->step(0.5f); // inner done: restarted and stepped at once at t = 0
    EXPECT_FALSE(repeat->isDone());
    EXPECT_EQ(inner->starts, 2);
    // With a 1 s inner action the recorded times are 0 on the starting step, then 0.5, then 1 when
    // it finishes, then 0 again from the restart inside that same step.
    EXPECT_EQ(inner->times, (std::vector<float>{0, 0.5f, 1, 0}));
    repeat->step(0.5f);
    EXPECT_EQ(inner->times.back(), 0.5f);

    // Stopping it leaves the inner action running on the node.
    repeat->stop();
    // The inner action got no stop call and still has the node as its target.
    EXPECT_EQ(inner->stops, 0);
    EXPECT_EQ(inner->target(), node.get());
}

TEST_F(CCActionTest, RepeatForeverCopiesAndReversesItsInnerAction) {
    auto inner = ClockedAction::make(2);
    auto repeat = CCRepeatForever::actionWithAction(inner.get());
    auto copy = CCAction::copyOf(repeat.get());
    ASSERT_TRUE(copy);
    // The copy wraps a new inner action with the same 2 s duration.
    EXPECT_NE(copy->innerAction(), inner.get());
    EXPECT_EQ(copy->innerAction()->duration(), 2);
    EXPECT_TRUE(repeat->reverse());

    // A plain CCFiniteTimeAction has no reverse, so the wrapper over it has none either.
    auto noReverse = CCRepeatForever::actionWithAction(CCFiniteTimeAction::action().get());
    EXPECT_EQ(noReverse->reverse(), nullptr);
    EXPECT_EQ(CCRepeatForever::actionWithAction(nullptr), nullptr);
}

} // namespace cc_action_test
