/*
 * Implements the ease curves. Every factory makes the object, runs its init and returns null if
 * init fails, and every init takes its duration from the inner action and keeps that action in
 * other_. At run time the clock calls update with t, the curve maps it, and the result goes
 * straight to the inner action's update. copy and reverse build a new ease of the same family
 * through easeOver, rateOver or periodOver, whose class checks mean each subclass has to override
 * both. The file-local constants feed the sine and elastic curves.
 */
#include "engine/CCEaseAction.h"

#include <cmath>

namespace {
// kTwoPi is derived from kPi, so the two cannot drift apart.
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = kPi * 2;
} // namespace

// CCEaseAction

platform::Ref<CCEaseAction> CCEaseAction::actionWithAction(CCIntervalAction* action) {
    // Returns null rather than a half-built ease when init fails; every factory in this file
    // follows the same pattern.
    auto ease = platform::make<CCEaseAction>();
    return ease->initWithAction(action) ? ease : nullptr;
}

bool CCEaseAction::initWithAction(CCIntervalAction* action) {
    PLATFORM_ASSERT(action != nullptr, "Ease: arguments must be non-nil");
    // The duration is copied once, so a later change to the inner action's duration is not picked
    // up; other_ is left untouched when initWithDuration fails.
    if (!initWithDuration(action->duration())) return false;
    other_.reset(action);
    return true;
}

void CCEaseAction::startWithTarget(CCNode* target) {
    // The base call comes first because it sets target_, which the inner action is then started
    // on.
    CCIntervalAction::startWithTarget(target);
    other_->startWithTarget(target_);
}

void CCEaseAction::stop() {
    // The inner action stops before this one, the reverse of the start order.
    other_->stop();
    CCIntervalAction::stop();
}

void CCEaseAction::update(ccTime t) {
    other_->update(t);
}

platform::Ref<CCFiniteTimeAction> CCEaseAction::reverse() const {
    // A subclass that does not override reverse lands here, and easeOver's class check fails
    // because T is CCEaseAction.
    return easeOver<CCEaseAction>(innerReverse().get());
}

platform::Ref<CCAction> CCEaseAction::copy() const {
    return easeOver<CCEaseAction>(innerCopy().get());
}

platform::Ref<CCIntervalAction> CCEaseAction::innerCopy() const {
    return copyOf(other_.get());
}

platform::Ref<CCIntervalAction> CCEaseAction::innerReverse() const {
    platform::Ref<CCFiniteTimeAction> reversed = other_->reverse();
    // reverse() is typed as a finite-time action, but an ease can only wrap an interval action,
    // hence the cast and the assertion.
    auto* interval = dynamic_cast<CCIntervalAction*>(reversed.get());
    PLATFORM_ASSERT(interval != nullptr, "Ease: the reverse of %s is not an interval action",
                    std::string(other_->className()).c_str());
    return platform::Ref<CCIntervalAction>(interval);
}

// CCEaseRateAction, CCEaseIn, CCEaseOut, CCEaseInOut

platform::Ref<CCEaseRateAction> CCEaseRateAction::actionWithAction(CCIntervalAction* action, float rate) {
    auto ease = platform::make<CCEaseRateAction>();
    return ease->initWithAction(action, rate) ? ease : nullptr;
}

bool CCEaseRateAction::initWithAction(CCIntervalAction* action, float rate) {
    // rate_ is set only after the base init succeeds, so a failed init leaves it unchanged.
    if (!CCEaseAction::initWithAction(action)) return false;
    rate_ = rate;
    return true;
}

platform::Ref<CCFiniteTimeAction> CCEaseRateAction::reverse() const {
    // Rate 2 reverses to rate 0.5, so the curve bends the other way over the reversed inner
    // action.
    return rateOver<CCEaseRateAction>(innerReverse().get(), 1 / rate_);
}

platform::Ref<CCAction> CCEaseRateAction::copy() const {
    return rateOver<CCEaseRateAction>(innerCopy().get(), rate_);
}

platform::Ref<CCEaseIn> CCEaseIn::actionWithAction(CCIntervalAction* action, float rate) {
    auto ease = platform::make<CCEaseIn>();
    return ease->initWithAction(action, rate) ? ease : nullptr;
}

void CCEaseIn::update(ccTime t) {
    // With rate 2, t = 0.5 gives 0.25; for any positive rate the ends 0 and 1 map to themselves.
    other_->update(std::pow(t, rate_));
}

platform::Ref<CCFiniteTimeAction> CCEaseIn::reverse() const {
    // Stays a CCEaseIn: rate 2 becomes 0.5, giving t^0.5, the same curve a CCEaseOut of rate 2
    // gives.
    return rateOver<CCEaseIn>(innerReverse().get(), 1 / rate_);
}

platform::Ref<CCAction> CCEaseIn::copy() const {
    return rateOver<CCEaseIn>(innerCopy().get(), rate_);
}

platform::Ref<CCEaseOut> CCEaseOut::actionWithAction(CCIntervalAction* action, float rate) {
    auto ease = platform::make<CCEaseOut>();
    return ease->initWithAction(action, rate) ? ease : nullptr;
}

void CCEaseOut::update(ccTime t) {
    // With rate 2, t = 0.25 gives 0.5.
    other_->update(std::pow(t, 1 / rate_));
}

platform::Ref<CCFiniteTimeAction> CCEaseOut::reverse() const {
    // Stays a CCEaseOut with the rate inverted, in the same way as CCEaseIn.
    return rateOver<CCEaseOut>(innerReverse().get(), 1 / rate_);
}

platform::Ref<CCAction> CCEaseOut::copy() const {
    return rateOver<CCEaseOut>(innerCopy().get(), rate_);
}

platform::Ref<CCEaseInOut> CCEaseInOut::actionWithAction(CCIntervalAction* action, float rate) {
    auto ease = platform::make<CCEaseInOut>();
    return ease->initWithAction(action, rate) ? ease : nullptr;
}

void CCEaseInOut::update(ccTime t) {
    // With rate 2, t = 0.25 gives u = 0.5 and 0.125, t = 0.75 gives u = 1.5 and 0.875, and t = 0.5
    // takes the second branch and gives exactly 0.5.
    float u = t * 2;
    // The second half mirrors the first through (0.5, 0.5). Written with the positive base 2 - u it equals
    // the signed form 0.5 * sign * ((u - 2)^rate + 2 * sign) for whole rates, and stays defined for
    // fractional ones, where a negative base to a fractional power is not a number.
    if (u < 1)
        other_->update(0.5f * std::pow(u, rate_));
    else
        other_->update(1 - 0.5f * std::pow(2 - u, rate_));
}

platform::Ref<CCFiniteTimeAction> CCEaseInOut::reverse() const {
    // The curve is symmetric, so the reverse keeps the same rate.
    return rateOver<CCEaseInOut>(innerReverse().get(), rate_);
}

platform::Ref<CCAction> CCEaseInOut::copy() const {
    return rateOver<CCEaseInOut>(innerCopy().get(), rate_);
}

// Exponential

platform::Ref<CCEaseExponentialIn> CCEaseExponentialIn::actionWithAction(CCIntervalAction* action) {
    auto ease = platform::make<CCEaseExponentialIn>();
    return ease->initWithAction(action) ? ease : nullptr;
}

void CCEaseExponentialIn::update(ccTime t) {
    // t = 0 is special-cased to give exactly 0, since 2^-10 - 0.001 is a little below 0; t = 0.5
    // gives 2^-5 - 0.001, about 0.030.
    other_->update(t == 0 ? 0 : std::exp2(10 * (t - 1)) - 0.001f);
}

platform::Ref<CCFiniteTimeAction> CCEaseExponentialIn::reverse() const {
    // Built with CCEaseExponentialOut's factory rather than through easeOver, so no class check is
    // made here.
    return CCEaseExponentialOut::actionWithAction(innerReverse().get());
}

platform::Ref<CCAction> CCEaseExponentialIn::copy() const {
    return easeOver<CCEaseExponentialIn>(innerCopy().get());
}

platform::Ref<CCEaseExponentialOut> CCEaseExponentialOut::actionWithAction(CCIntervalAction* action) {
    auto ease = platform::make<CCEaseExponentialOut>();
    return ease->initWithAction(action) ? ease : nullptr;
}

void CCEaseExponentialOut::update(ccTime t) {
    // At t = 1 the formula would give 1 - 2^-10, so 1 is returned exactly; t = 0 already gives 0.
    other_->update(t == 1 ? 1 : 1 - std::exp2(-10 * t));
}

platform::Ref<CCFiniteTimeAction> CCEaseExponentialOut::reverse() const {
    return CCEaseExponentialIn::actionWithAction(innerReverse().get());
}

platform::Ref<CCAction> CCEaseExponentialOut::copy() const {
    return easeOver<CCEaseExponentialOut>(innerCopy().get());
}

platform::Ref<CCEaseExponentialInOut> CCEaseExponentialInOut::actionWithAction(CCIntervalAction* action) {
    auto ease = platform::make<CCEaseExponentialInOut>();
    return ease->initWithAction(action) ? ease : nullptr;
}

void CCEaseExponentialInOut::update(ccTime t) {
    // The halves meet at t = 0.5: u = 1 takes the second branch, 0.5 * (2 - 1) = 0.5, and the
    // first branch tends to the same 0.5 from below.
    float u = t * 2;
    if (u < 1)
        other_->update(0.5f * std::exp2(10 * (u - 1)));
    else
        other_->update(0.5f * (2 - std::exp2(-10 * (u - 1))));
}

platform::Ref<CCFiniteTimeAction> CCEaseExponentialInOut::reverse() const {
    return easeOver<CCEaseExponentialInOut>(innerReverse().get());
}

platform::Ref<CCAction> CCEaseExponentialInOut::copy() const {
    return easeOver<CCEaseExponentialInOut>(innerCopy().get());
}

// Sine

platform::Ref<CCEaseSineIn> CCEaseSineIn::actionWithAction(CCIntervalAction* action) {
    auto ease = platform::make<CCEaseSineIn>();
    return ease->initWithAction(action) ? ease : nullptr;
}

void CCEaseSineIn::update(ccTime t) {
    // t = 0.5 gives 1 - cos(pi/4), about 0.293; t = 1 gives 1 up to the float rounding of kHalfPi.
    other_->update(1 - std::cos(t * kHalfPi));
}

platform::Ref<CCFiniteTimeAction> CCEaseSineIn::reverse() const {
    return CCEaseSineOut::actionWithAction(innerReverse().get());
}

platform::Ref<CCAction> CCEaseSineIn::copy() const {
    return easeOver<CCEaseSineIn>(innerCopy().get());
}

platform::Ref<CCEaseSineOut> CCEaseSineOut::actionWithAction(CCIntervalAction* action) {
    auto ease = platform::make<CCEaseSineOut>();
    return ease->initWithAction(action) ? ease : nullptr;
}

void CCEaseSineOut::update(ccTime t) {
    // t = 0.5 gives sin(pi/4), about 0.707, the mirror of the sine-in value.
    other_->update(std::sin(t * kHalfPi));
}

platform::Ref<CCFiniteTimeAction> CCEaseSineOut::reverse() const {
    return CCEaseSineIn::actionWithAction(innerReverse().get());
}

platform::Ref<CCAction> CCEaseSineOut::copy() const {
    return easeOver<CCEaseSineOut>(innerCopy().get());
}

platform::Ref<CCEaseSineInOut> CCEaseSineInOut::actionWithAction(CCIntervalAction* action) {
    auto ease = platform::make<CCEaseSineInOut>();
    return ease->initWithAction(action) ? ease : nullptr;
}

void CCEaseSineInOut::update(ccTime t) {
    // Half a cosine wave moved into 0 ... 1: t = 0 gives 0, t = 0.5 gives 0.5 and t = 1 gives 1.
    other_->update(-0.5f * (std::cos(kPi * t) - 1));
}

platform::Ref<CCFiniteTimeAction> CCEaseSineInOut::reverse() const {
    return easeOver<CCEaseSineInOut>(innerReverse().get());
}

platform::Ref<CCAction> CCEaseSineInOut::copy() const {
    return easeOver<CCEaseSineInOut>(innerCopy().get());
}

// Elastic

platform::Ref<CCEaseElastic> CCEaseElastic::actionWithAction(CCIntervalAction* action) {
    return actionWithAction(action, 0.3f);
}

platform::Ref<CCEaseElastic> CCEaseElastic::actionWithAction(CCIntervalAction* action, float period) {
    auto ease = platform::make<CCEaseElastic>();
    return ease->initWithAction(action, period) ? ease : nullptr;
}

bool CCEaseElastic::initWithAction(CCIntervalAction* action) {
    // Declaring initWithAction in this class hides the inherited overload, so the one-argument
    // form is given again here, with period 0.3.
    return initWithAction(action, 0.3f);
}

bool CCEaseElastic::initWithAction(CCIntervalAction* action, float period) {
    if (!CCEaseAction::initWithAction(action)) return false;
    period_ = period;
    return true;
}

platform::Ref<CCFiniteTimeAction> CCEaseElastic::reverse() const {
    PLATFORM_ASSERT(false, "Override me");
    return nullptr;
}

platform::Ref<CCAction> CCEaseElastic::copy() const {
    // Copies keep period_, which periodOver passes on.
    return periodOver<CCEaseElastic>(innerCopy().get());
}

platform::Ref<CCEaseElasticIn> CCEaseElasticIn::actionWithAction(CCIntervalAction* action) {
    return actionWithAction(action, 0.3f);
}

platform::Ref<CCEaseElasticIn> CCEaseElasticIn::actionWithAction(CCIntervalAction* action, float period) {
    auto ease = platform::make<CCEaseElasticIn>();
    return ease->initWithAction(action, period) ? ease : nullptr;
}

void CCEaseElasticIn::update(ccTime t) {
    // The ends are passed through exactly; at t = 0 the formula would give a small nonzero value,
    // while at t = 1 it already gives 1.
    if (t == 0 || t == 1) {
        other_->update(t);
        return;
    }
    // s = period / 4 puts the phase at -pi/2 when v = 0, so t = 1 gives -1 * sin(-pi/2) = 1; the
    // factor 2^(10v) shrinks the wave toward t = 0.
    float s = period_ / 4;
    float v = t - 1;
    other_->update(-std::exp2(10 * v) * std::sin((v - s) * kTwoPi / period_));
}

platform::Ref<CCFiniteTimeAction> CCEaseElasticIn::reverse() const {
    // The reverse keeps the period.
    return CCEaseElasticOut::actionWithAction(innerReverse().get(), period_);
}

platform::Ref<CCAction> CCEaseElasticIn::copy() const {
    return periodOver<CCEaseElasticIn>(innerCopy().get());
}

platform::Ref<CCEaseElasticOut> CCEaseElasticOut::actionWithAction(CCIntervalAction* action) {
    return actionWithAction(action, 0.3f);
}

platform::Ref<CCEaseElasticOut> CCEaseElasticOut::actionWithAction(CCIntervalAction* action, float period) {
    auto ease = platform::make<CCEaseElasticOut>();
    return ease->initWithAction(action, period) ? ease : nullptr;
}

void CCEaseElasticOut::update(ccTime t) {
    // At t = 1 the formula would give 1 + 2^-10 * sin(...), not exactly 1; t = 0 gives sin(-pi/2)
    // + 1 = 0.
    if (t == 0 || t == 1) {
        other_->update(t);
        return;
    }
    float s = period_ / 4;
    other_->update(std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / period_) + 1);
}

platform::Ref<CCFiniteTimeAction> CCEaseElasticOut::reverse() const {
    return CCEaseElasticIn::actionWithAction(innerReverse().get(), period_);
}

platform::Ref<CCAction> CCEaseElasticOut::copy() const {
    return periodOver<CCEaseElasticOut>(innerCopy().get());
}

platform::Ref<CCEaseElasticInOut> CCEaseElasticInOut::actionWithAction(CCIntervalAction* action) {
    return actionWithAction(action, 0.3f);
}

platform::Ref<CCEaseElasticInOut> CCEaseElasticInOut::actionWithAction(CCIntervalAction* action,
                                                                       float period) {
    auto ease = platform::make<CCEaseElasticInOut>();
    return ease->initWithAction(action, period) ? ease : nullptr;
}

void CCEaseElasticInOut::update(ccTime t) {
    if (t == 0 || t == 1) {
        other_->update(t);
        return;
    }
    // Without this, the divisions by period_ below would divide by zero; the member itself
    // changes, so copies and reverses made afterwards carry 0.45.
    if (period_ == 0) period_ = 0.45f;
    // v runs from -1 to 1 across the action; at t = 0.5, v = 0 and wave = sin(-pi/2) = -1, so the
    // second branch gives -0.5 + 1 = 0.5.
    float v = t * 2 - 1;
    float s = period_ / 4;
    float wave = std::sin((v - s) * kTwoPi / period_);
    if (v < 0)
        other_->update(-0.5f * std::exp2(10 * v) * wave);
    else
        other_->update(std::exp2(-10 * v) * wave * 0.5f + 1);
}

platform::Ref<CCFiniteTimeAction> CCEaseElasticInOut::reverse() const {
    // The curve is symmetric, so it reverses into itself with the same period.
    return periodOver<CCEaseElasticInOut>(innerReverse().get());
}

platform::Ref<CCAction> CCEaseElasticInOut::copy() const {
    return periodOver<CCEaseElasticInOut>(innerCopy().get());
}

// Bounce

platform::Ref<CCEaseBounce> CCEaseBounce::actionWithAction(CCIntervalAction* action) {
    auto ease = platform::make<CCEaseBounce>();
    return ease->initWithAction(action) ? ease : nullptr;
}

ccTime CCEaseBounce::bounceTime(ccTime t) {
    // The segment is chosen in double precision; the arc itself is computed in single precision.
    double wide = t;
    // Each arc is 7.5625 * x^2 shifted; 7.5625 is 2.75^2, so the first arc reaches exactly 1 at t
    // = 1 / 2.75.
    if (wide < 1 / 2.75) return 7.5625f * t * t;
    if (wide < 2 / 2.75) {
        // For t = 0.5 this is the second segment: t becomes -0.125 / 2.75, and 7.5625 * t^2 + 0.75
        // gives 0.015625 + 0.75 = 0.765625.
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (wide < 2.5 / 2.75) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    // At t = 1, t becomes 0.125 / 2.75 and the arc gives 0.015625 + 0.984375 = 1.
    return 7.5625f * t * t + 0.984375f;
}

platform::Ref<CCFiniteTimeAction> CCEaseBounce::reverse() const {
    return easeOver<CCEaseBounce>(innerReverse().get());
}

platform::Ref<CCAction> CCEaseBounce::copy() const {
    return easeOver<CCEaseBounce>(innerCopy().get());
}

platform::Ref<CCEaseBounceIn> CCEaseBounceIn::actionWithAction(CCIntervalAction* action) {
    auto ease = platform::make<CCEaseBounceIn>();
    return ease->initWithAction(action) ? ease : nullptr;
}

void CCEaseBounceIn::update(ccTime t) {
    // The bounce played backwards and flipped: t = 0 gives 1 - bounceTime(1) = 0, and t = 0.5
    // gives 1 - 0.765625 = 0.234375.
    other_->update(1 - bounceTime(1 - t));
}

platform::Ref<CCFiniteTimeAction> CCEaseBounceIn::reverse() const {
    return CCEaseBounceOut::actionWithAction(innerReverse().get());
}

platform::Ref<CCAction> CCEaseBounceIn::copy() const {
    return easeOver<CCEaseBounceIn>(innerCopy().get());
}

platform::Ref<CCEaseBounceOut> CCEaseBounceOut::actionWithAction(CCIntervalAction* action) {
    auto ease = platform::make<CCEaseBounceOut>();
    return ease->initWithAction(action) ? ease : nullptr;
}

void CCEaseBounceOut::update(ccTime t) {
    other_->update(bounceTime(t));
}

platform::Ref<CCFiniteTimeAction> CCEaseBounceOut::reverse() const {
    return CCEaseBounceIn::actionWithAction(innerReverse().get());
}

platform::Ref<CCAction> CCEaseBounceOut::copy() const {
    return easeOver<CCEaseBounceOut>(innerCopy().get());
}

platform::Ref<CCEaseBounceInOut> CCEaseBounceInOut::actionWithAction(CCIntervalAction* action) {
    auto ease = platform::make<CCEaseBounceInOut>();
    return ease->initWithAction(action) ? ease : nullptr;
}

void CCEaseBounceInOut::update(ccTime t) {
    // The first half is bounce-in squeezed into t < 0.5 and halved, the second bounce-out halved
    // and raised by 0.5; t = 0.25 gives (1 - 0.765625) * 0.5 = 0.1171875.
    if (t < 0.5f)
        other_->update((1 - bounceTime(1 - t * 2)) * 0.5f);
    else
        other_->update(bounceTime(t * 2 - 1) * 0.5f + 0.5f);
}

platform::Ref<CCFiniteTimeAction> CCEaseBounceInOut::reverse() const {
    return easeOver<CCEaseBounceInOut>(innerReverse().get());
}

platform::Ref<CCAction> CCEaseBounceInOut::copy() const {
    return easeOver<CCEaseBounceInOut>(innerCopy().get());
}

// Back

namespace {
constexpr float kBackOvershoot = 1.70158f;
// The in-out form uses a larger constant, 1.70158 * 1.525, about 2.5949.
constexpr float kBackOvershootInOut = 1.70158f * 1.525f;
} // namespace

platform::Ref<CCEaseBackIn> CCEaseBackIn::actionWithAction(CCIntervalAction* action) {
    auto ease = platform::make<CCEaseBackIn>();
    return ease->initWithAction(action) ? ease : nullptr;
}

void CCEaseBackIn::update(ccTime t) {
    const float k = kBackOvershoot;
    // t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088, the dip below 0; t = 1 gives (k + 1)
    // - k = 1.
    other_->update(t * t * ((k + 1) * t - k));
}

platform::Ref<CCFiniteTimeAction> CCEaseBackIn::reverse() const {
    return CCEaseBackOut::actionWithAction(innerReverse().get());
}

platform::Ref<CCAction> CCEaseBackIn::copy() const {
    return easeOver<CCEaseBackIn>(innerCopy().get());
}

platform::Ref<CCEaseBackOut> CCEaseBackOut::actionWithAction(CCIntervalAction* action) {
    auto ease = platform::make<CCEaseBackOut>();
    return ease->initWithAction(action) ? ease : nullptr;
}

void CCEaseBackOut::update(ccTime t) {
    const float k = kBackOvershoot;
    // The back-in curve turned half a turn: v runs from -1 to 0, t = 0 gives (-(k + 1) + k) + 1 =
    // 0, and t = 0.5 gives about 1.088.
    float v = t - 1;
    other_->update(v * v * ((k + 1) * v + k) + 1);
}

platform::Ref<CCFiniteTimeAction> CCEaseBackOut::reverse() const {
    return CCEaseBackIn::actionWithAction(innerReverse().get());
}

platform::Ref<CCAction> CCEaseBackOut::copy() const {
    return easeOver<CCEaseBackOut>(innerCopy().get());
}

platform::Ref<CCEaseBackInOut> CCEaseBackInOut::actionWithAction(CCIntervalAction* action) {
    auto ease = platform::make<CCEaseBackInOut>();
    return ease->initWithAction(action) ? ease : nullptr;
}

void CCEaseBackInOut::update(ccTime t) {
    const float k = kBackOvershootInOut;
    // u = t * 2 splits the action into two halved back curves; t = 0.5 takes the second branch
    // with v = -1 and gives -0.5 + 1 = 0.5, the value at which the first branch ends.
    float u = t * 2;
    if (u < 1) {
        other_->update(u * u * ((k + 1) * u - k) / 2);
    } else {
        float v = u - 2;
        other_->update(v * v * ((k + 1) * v + k) / 2 + 1);
    }
}

platform::Ref<CCFiniteTimeAction> CCEaseBackInOut::reverse() const {
    return easeOver<CCEaseBackInOut>(innerReverse().get());
}

platform::Ref<CCAction> CCEaseBackInOut::copy() const {
    return easeOver<CCEaseBackInOut>(innerCopy().get());
}
