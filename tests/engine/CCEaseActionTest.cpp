/*
 * Checks each ease curve by wrapping a TimeSink, an inner action that only records the time it is
 * given, and reading back the eased time after one update. A shared table of curve makers feeds
 * the value test. Further tests cover overshoot, the bounce joins, in-out symmetry, the elastic
 * period default, how reverse and copy pair classes and parameters, the nil-argument assertion, a
 * run through the action manager, and the clamping of fades and tints.
 */
#include "engine/CCEaseAction.h"

#include <array>
#include <cmath>
#include <map>
#include <functional>

#include <gtest/gtest.h>

#include "ActionTestSupport.h"

namespace cc_ease_action_test {

class CCEaseActionTest : public EngineFixture {};

// An inner action that keeps the last time it was given.
class TimeSink : public CCIntervalAction {
public:
    static Ref<TimeSink> make(float duration = 1) {
        auto sink = platform::make<TimeSink>();
        sink->initWithDuration(duration);
        return sink;
    }
    // Stores the time unchanged, so the time the ease passes in can be read back directly; the
    // start value of -99 shows whether update was ever called.
    void update(ccTime t) override { last = t; }
    Ref<CCFiniteTimeAction> reverse() const override {
        // Flipping isReverse marks the result, so the reverse test can tell that an ease reversed
        // its inner action rather than reusing it.
        auto reversed = make(duration_);
        reversed->isReverse = !isReverse;
        return reversed;
    }
    Ref<CCAction> copy() const override { return make(duration_); }
    float last = -99;
    bool isReverse = false;
};

using EaseMaker = std::function<Ref<CCEaseAction>(CCIntervalAction*)>;

// The time an ease hands its inner action for t.
float eased(const EaseMaker& make, float t) {
    // A new sink, ease and node are built on every call, so no sample can leak state into the
    // next; startWithTarget must come before update.
    auto sink = TimeSink::make();
    auto ease = make(sink.get());
    auto node = CCNode::node();
    ease->startWithTarget(node.get());
    ease->update(t);
    return sink->last;
}

struct Curve {
    const char* name;
    EaseMaker make;
};

// Each name is also a key in the expected-value map below, and expected.at throws if a name is
// missing there, so both tables must be kept in step.
const Curve kCurves[] = {
    {"in 2", [](CCIntervalAction* a) { return CCEaseIn::actionWithAction(a, 2); }},
    {"out 2", [](CCIntervalAction* a) { return CCEaseOut::actionWithAction(a, 2); }},
    {"in-out 2", [](CCIntervalAction* a) { return CCEaseInOut::actionWithAction(a, 2); }},
    {"in-out 3", [](CCIntervalAction* a) { return CCEaseInOut::actionWithAction(a, 3); }},
    {"exponential in", [](CCIntervalAction* a) { return CCEaseExponentialIn::actionWithAction(a); }},
    {"exponential out", [](CCIntervalAction* a) { return CCEaseExponentialOut::actionWithAction(a); }},
    {"exponential in-out", [](CCIntervalAction* a) { return CCEaseExponentialInOut::actionWithAction(a); }},
    {"sine in", [](CCIntervalAction* a) { return CCEaseSineIn::actionWithAction(a); }},
    {"sine out", [](CCIntervalAction* a) { return CCEaseSineOut::actionWithAction(a); }},
    {"sine in-out", [](CCIntervalAction* a) { return CCEaseSineInOut::actionWithAction(a); }},
    {"elastic in", [](CCIntervalAction* a) { return CCEaseElasticIn::actionWithAction(a); }},
    {"elastic out", [](CCIntervalAction* a) { return CCEaseElasticOut::actionWithAction(a); }},
    {"elastic in-out", [](CCIntervalAction* a) { return CCEaseElasticInOut::actionWithAction(a); }},
    {"bounce", [](CCIntervalAction* a) { return CCEaseBounce::actionWithAction(a); }},
    {"bounce in", [](CCIntervalAction* a) { return CCEaseBounceIn::actionWithAction(a); }},
    {"bounce out", [](CCIntervalAction* a) { return CCEaseBounceOut::actionWithAction(a); }},
    {"bounce in-out", [](CCIntervalAction* a) { return CCEaseBounceInOut::actionWithAction(a); }},
    {"back in", [](CCIntervalAction* a) { return CCEaseBackIn::actionWithAction(a); }},
    {"back out", [](CCIntervalAction* a) { return CCEaseBackOut::actionWithAction(a); }},
    {"back in-out", [](CCIntervalAction* a) { return CCEaseBackInOut::actionWithAction(a); }},
    {"plain", [](CCIntervalAction* a) { return CCEaseAction::actionWithAction(a); }},
};

TEST_F(CCEaseActionTest, EveryCurveAtZeroHalfAndOne) {
    // Expected f(0), f(0.5), f(1).
    const std::map<std::string, std::array<float, 3>> expected = {
        {"in 2", {0, 0.25f, 1}},
        {"out 2", {0, 0.70710677f, 1}},
        {"in-out 2", {0, 0.5f, 1}},
        {"in-out 3", {0, 0.5f, 1}},
        {"exponential in", {0, 0.03125f - 0.001f, 0.999f}},
        {"exponential out", {0, 0.96875f, 1}},
        {"exponential in-out", {0.00048828125f, 0.5f, 0.99951171875f}},
        {"sine in", {0, 0.29289322f, 1}},
        {"sine out", {0, 0.70710677f, 1}},
        {"sine in-out", {0, 0.5f, 1}},
        {"elastic in", {0, -0.015625f, 1}},
        {"elastic out", {0, 1.015625f, 1}},
        {"elastic in-out", {0, 0.5f, 1}},
        {"bounce", {0, 0.5f, 1}},
        {"bounce in", {0, 0.234375f, 1}},
        {"bounce out", {0, 0.765625f, 1}},
        {"bounce in-out", {0, 0.5f, 1}},
        {"back in", {0, -0.0876975f, 1}},
        {"back out", {0, 1.0876975f, 1}},
        {"back in-out", {0, 0.5f, 1}},
        {"plain", {0, 0.5f, 1}},
    };
    for (const Curve& curve : kCurves) {
        SCOPED_TRACE(curve.name);
        const auto& values = expected.at(curve.name);
        EXPECT_NEAR(eased(curve.make, 0), values[0], 1e-6);
        EXPECT_NEAR(eased(curve.make, 0.5f), values[1], 1e-6);
        EXPECT_NEAR(eased(curve.make, 1), values[2], 1e-6);
    }
    // The exponential ends are not 0 and 1.
    auto exponentialIn = [](CCIntervalAction* a) -> Ref<CCEaseAction> {
        return CCEaseExponentialIn::actionWithAction(a);
    };
    auto exponentialInOut = [](CCIntervalAction* a) -> Ref<CCEaseAction> {
        return CCEaseExponentialInOut::actionWithAction(a);
    };
    EXPECT_EQ(eased(exponentialIn, 1), 1 - 0.001f);
    // Near zero the power term is about 2 to the −10, roughly 0.00098, which is below 0.001, so
    // the result falls just under zero.
    EXPECT_LT(eased(exponentialIn, 0.0001f), 0);
    // 0.00048828125 is half of 2 to the −10, and the end value at 1 is one minus that amount.
    EXPECT_EQ(eased(exponentialInOut, 0), 0.00048828125f);
    EXPECT_EQ(eased(exponentialInOut, 1), 0.99951171875f);
}

TEST_F(CCEaseActionTest, OvershootsReachTheInnerActionUnclamped) {
    // The low starts at 1 and the high at 0. Both sample 1001 evenly spaced times from 0 to 1, so
    // any dip below 0 or rise above 1 is found.
    auto lowest = [](const EaseMaker& make) {
        float low = 1;
        for (int i = 0; i <= 1000; ++i)
            low = std::min(low, eased(make, i / 1000.0f));
        return low;
    };
    auto highest = [](const EaseMaker& make) {
        float high = 0;
        for (int i = 0; i <= 1000; ++i)
            high = std::max(high, eased(make, i / 1000.0f));
        return high;
    };
    // These bounds show the ease hands out-of-range times to the inner action without clamping
    // them to 0 to 1.
    EXPECT_NEAR(lowest([](CCIntervalAction* a) { return CCEaseBackIn::actionWithAction(a); }), -0.1f, 0.001f);
    EXPECT_GT(highest([](CCIntervalAction* a) { return CCEaseBackOut::actionWithAction(a); }), 1.09f);
    EXPECT_GT(highest([](CCIntervalAction* a) { return CCEaseElasticOut::actionWithAction(a); }), 1.03f);
}

TEST_F(CCEaseActionTest, BounceIsContinuousAtItsJoins) {
    // At 1/2.75, 2/2.75 and 2.5/2.75 one parabola ends and the next begins. Each must give 1
    // there, and so must the neighbouring float on either side, so no step appears at a join.
    for (double join : {1 / 2.75, 2 / 2.75, 2.5 / 2.75}) {
        float at = static_cast<float>(join);
        float below = std::nextafter(at, 0.0f), above = std::nextafter(at, 1.0f);
        for (float t : {below, at, above})
            EXPECT_NEAR(CCEaseBounce::bounceTime(t), 1, 1e-5) << "t = " << t;
    }
    EXPECT_NEAR(CCEaseBounce::bounceTime(1), 1, 1e-6);
    EXPECT_EQ(CCEaseBounce::bounceTime(0), 0);
    // Between the joins it dips and comes back.
    EXPECT_NEAR(CCEaseBounce::bounceTime(1.5f / 2.75f), 0.75f, 1e-6);
    EXPECT_NEAR(CCEaseBounce::bounceTime(2.25f / 2.75f), 0.9375f, 1e-6);
}

// The fractional rate 2.5 is included because std::pow of a negative base with a non-integer
// exponent returns NaN. The isfinite check catches a second half computed from a negative base.
TEST_F(CCEaseActionTest, InOutRateCurvesAreSymmetricForWholeAndFractionalRates) {
    for (float rate : {2.0f, 3.0f, 2.5f}) {
        EaseMaker make = [rate](CCIntervalAction* a) { return CCEaseInOut::actionWithAction(a, rate); };
        for (float t : {0.1f, 0.25f, 0.4f}) {
            float low = eased(make, t), high = eased(make, 1 - t);
            ASSERT_TRUE(std::isfinite(high)) << "rate " << rate;
            EXPECT_NEAR(low + high, 1, 1e-6) << "rate " << rate << ", t " << t;
            // For t = 0.25 and rate 2 the first half gives 0.5 × 0.5², which is 0.125, so the
            // mirrored time 0.75 must give 0.875.
            EXPECT_NEAR(low, 0.5f * std::pow(2 * t, rate), 1e-6);
        }
    }
}

// A period of 0 is left alone while the ends 0 and 1 pass through. The first time in between
// replaces it with 0.45 and keeps it, giving the same result as an explicit 0.45.
TEST_F(CCEaseActionTest, ElasticInOutWithPeriodZeroUsesAndKeepsPointFourFive) {
    auto sink = TimeSink::make();
    auto ease = CCEaseElasticInOut::actionWithAction(sink.get(), 0);
    auto node = CCNode::node();
    ease->startWithTarget(node.get());
    ease->update(0);
    EXPECT_EQ(ease->period(), 0); // the ends pass through
    ease->update(0.25f);
    EXPECT_EQ(ease->period(), 0.45f);
    float withZero = sink->last;
    EXPECT_FLOAT_EQ(
        eased([](CCIntervalAction* a) { return CCEaseElasticInOut::actionWithAction(a, 0.45f); }, 0.25f),
        withZero);
    // When no period is given, the period defaults to 0.3.
    EXPECT_EQ(CCEaseElastic::actionWithAction(sink.get())->period(), 0.3f);
}

TEST_F(CCEaseActionTest, ReversesPairTheCurvesOverTheInnerReverse) {
    struct Case {
        const char* name;
        EaseMaker make;
        const std::type_info& reversedClass;
        std::function<void(CCEaseAction*)> check;
    };
    // Reverse swaps "in" and "out" classes but keeps the in-out ones. The in and out rate classes
    // invert the rate (2 becomes 0.5, 4 becomes 0.25), while in-out keeps it. Elastic curves keep
    // their period.
    auto rate = [](float expected) {
        return
            [expected](CCEaseAction* e) { EXPECT_EQ(dynamic_cast<CCEaseRateAction*>(e)->rate(), expected); };
    };
    auto period = [](float expected) {
        return
            [expected](CCEaseAction* e) { EXPECT_EQ(dynamic_cast<CCEaseElastic*>(e)->period(), expected); };
    };
    auto nothing = [](CCEaseAction*) {};
    const Case cases[] = {
        {"in", [](CCIntervalAction* a) { return CCEaseIn::actionWithAction(a, 2); }, typeid(CCEaseIn),
         rate(0.5f)},
        {"out", [](CCIntervalAction* a) { return CCEaseOut::actionWithAction(a, 4); }, typeid(CCEaseOut),
         rate(0.25f)},
        {"in-out", [](CCIntervalAction* a) { return CCEaseInOut::actionWithAction(a, 2); },
         typeid(CCEaseInOut), rate(2)},
        {"rate", [](CCIntervalAction* a) { return CCEaseRateAction::actionWithAction(a, 2); },
         typeid(CCEaseRateAction), rate(0.5f)},
        {"exponential in", [](CCIntervalAction* a) { return CCEaseExponentialIn::actionWithAction(a); },
         typeid(CCEaseExponentialOut), nothing},
        {"exponential out", [](CCIntervalAction* a) { return CCEaseExponentialOut::actionWithAction(a); },
         typeid(CCEaseExponentialIn), nothing},
        {"exponential in-out",
         [](CCIntervalAction* a) { return CCEaseExponentialInOut::actionWithAction(a); },
         typeid(CCEaseExponentialInOut), nothing},
        {"sine in", [](CCIntervalAction* a) { return CCEaseSineIn::actionWithAction(a); },
         typeid(CCEaseSineOut), nothing},
        {"sine out", [](CCIntervalAction* a) { return CCEaseSineOut::actionWithAction(a); },
         typeid(CCEaseSineIn), nothing},
        {"sine in-out", [](CCIntervalAction* a) { return CCEaseSineInOut::actionWithAction(a); },
         typeid(CCEaseSineInOut), nothing},
        {"elastic in", [](CCIntervalAction* a) { return CCEaseElasticIn::actionWithAction(a, 0.5f); },
         typeid(CCEaseElasticOut), period(0.5f)},
        {"elastic out", [](CCIntervalAction* a) { return CCEaseElasticOut::actionWithAction(a, 0.4f); },
         typeid(CCEaseElasticIn), period(0.4f)},
        {"elastic in-out", [](CCIntervalAction* a) { return CCEaseElasticInOut::actionWithAction(a, 0.6f); },
         typeid(CCEaseElasticInOut), period(0.6f)},
        {"bounce", [](CCIntervalAction* a) { return CCEaseBounce::actionWithAction(a); },
         typeid(CCEaseBounce), nothing},
        {"bounce in", [](CCIntervalAction* a) { return CCEaseBounceIn::actionWithAction(a); },
         typeid(CCEaseBounceOut), nothing},
        {"bounce out", [](CCIntervalAction* a) { return CCEaseBounceOut::actionWithAction(a); },
         typeid(CCEaseBounceIn), nothing},
        {"bounce in-out", [](CCIntervalAction* a) { return CCEaseBounceInOut::actionWithAction(a); },
         typeid(CCEaseBounceInOut), nothing},
        {"back in", [](CCIntervalAction* a) { return CCEaseBackIn::actionWithAction(a); },
         typeid(CCEaseBackOut), nothing},
        {"back out", [](CCIntervalAction* a) { return CCEaseBackOut::actionWithAction(a); },
         typeid(CCEaseBackIn), nothing},
        {"back in-out", [](CCIntervalAction* a) { return CCEaseBackInOut::actionWithAction(a); },
         typeid(CCEaseBackInOut), nothing},
        {"plain", [](CCIntervalAction* a) { return CCEaseAction::actionWithAction(a); }, typeid(CCEaseAction),
         nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A duration of 2 checks that the ease takes its duration from the inner action and that
        // reverse and copy keep it.
        auto sink = TimeSink::make(2);
        auto ease = c.make(sink.get());
        EXPECT_EQ(ease->duration(), 2);
        auto reversed = ease->reverse();
        ASSERT_TRUE(reversed);
        EXPECT_EQ(typeid(*reversed), c.reversedClass);
        auto* reversedEase = dynamic_cast<CCEaseAction*>(reversed.get());
        // The reversed ease must wrap the inner action's own reverse, shown by isReverse; reusing
        // the original sink would fail here.
        auto* inner = dynamic_cast<TimeSink*>(reversedEase->innerAction());
        ASSERT_NE(inner, nullptr);
        EXPECT_TRUE(inner->isReverse);
        c.check(reversedEase);

        // A copy: the same class and parameters over a copy of the inner action.
        auto copy = CCAction::copyOf(ease.get());
        EXPECT_EQ(typeid(*copy), typeid(*ease));
        EXPECT_NE(copy->innerAction(), sink.get());
        EXPECT_NE(dynamic_cast<TimeSink*>(copy->innerAction()), nullptr);
        EXPECT_EQ(copy->duration(), 2);
    }

    // The base elastic class has no reverse of its own and raises the "Override me" assertion,
    // which the platform reports as an exception.
    auto elastic = CCEaseElastic::actionWithAction(TimeSink::make().get());
    try {
        elastic->reverse();
        ADD_FAILURE() << "no assertion";
    } catch (const platform::AssertionFailure& e) {
        EXPECT_EQ(e.message(), "Override me");
    }
}

TEST_F(CCEaseActionTest, ANilActionIsAProgrammingError) {
    try {
        // Creating an ease with no inner action raises an assertion exception instead of returning
        // an object.
        CCEaseIn::actionWithAction(nullptr, 2);
        ADD_FAILURE() << "no assertion";
    } catch (const platform::AssertionFailure& e) {
        EXPECT_EQ(e.message(), "Ease: arguments must be non-nil");
    }
}

TEST_F(CCEaseActionTest, AnEasedMoveRunByTheManager) {
    auto node = CCNode::node();
    // onEnter lets the node's actions run under the manager's ticks; the matching onExit is at the
    // end.
    node->onEnter();
    auto move = CCMoveBy::actionWithDuration(1, {100, 0});
    node->runAction(CCEaseIn::actionWithAction(move.get(), 2).get());
    // Running the ease starts the inner move on the same node straight away.
    EXPECT_EQ(move->target(), node.get()); // started with the ease
    // The expected 25 after the next 0.5-second tick is 100 × 0.5², so this first short tick does
    // not count toward the action's elapsed time.
    tick(0.016f);
    tick(0.5f);
    EXPECT_NEAR(node->position().x, 25, 1e-4);
    tick(0.5f);
    EXPECT_EQ(node->position(), CGPointMake(100, 0));
    // When the ease finishes, it is removed from the node and the inner move is stopped, which
    // clears its target.
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(move->target(), nullptr); // stopped with the ease
    node->onExit();
}

TEST_F(CCEaseActionTest, OvershootingFadesAndTintsSaturate) {
    struct Case {
        const char* name;
        std::function<Ref<CCIntervalAction>()> make;
        float t;
        uint8_t opacity;
        ccColor3B color;
    };
    // The node starts at opacity 100 and colour (100, 100, 100).
    const Case cases[] = {
        {"back out of a fade in",
         [] { return CCEaseBackOut::actionWithAction(CCFadeIn::actionWithDuration(1).get()); },
         0.5f,
         255,
         {100, 100, 100}},
        {"back in of a fade in",
         [] { return CCEaseBackIn::actionWithAction(CCFadeIn::actionWithDuration(1).get()); },
         0.5f,
         0,
         {100, 100, 100}},
        {"elastic out of a fade to",
         [] { return CCEaseElasticOut::actionWithAction(CCFadeTo::actionWithDuration(1, 255).get()); },
         0.5f,
         255,
         {100, 100, 100}},
        {"back out of a tint to",
         [] { return CCEaseBackOut::actionWithAction(CCTintTo::actionWithDuration(1, 255, 0, 100).get()); },
         0.5f,
         100,
         {255, 0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = ColorNode::make();
        node->setOpacity(100);
        node->setColor({100, 100, 100});
        auto action = c.make();
        // The ease is driven directly, without the manager, so one update at c.t sets the node's
        // values.
        action->startWithTarget(node.get());
        action->update(c.t);
        EXPECT_EQ(node->opacity(), c.opacity);
        EXPECT_EQ(node->color(), c.color);
    }
}

} // namespace cc_ease_action_test
