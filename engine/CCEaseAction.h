// Ease actions: wrap one interval action and bend its time. Each receives t from the clock and hands f(t)
// to the inner action's update; curves may leave 0 ... 1 (back, elastic) and the inner action receives
// such values unclamped. An ease lasts as long as its inner action, starts and stops it.
//
// Reverses are eases over the inner action's reverse: the in and out forms of a curve reverse into each
// other, the in-out forms into themselves. Copies are the same class over a copy of the inner action.
// Main thread only.
#pragma once

#include "engine/CCIntervalAction.h"

class CCEaseAction : public CCIntervalAction {
public:
    // Asserts that the action is given.
    static platform::Ref<CCEaseAction> actionWithAction(CCIntervalAction* action);
    bool initWithAction(CCIntervalAction* action);

    void startWithTarget(CCNode* target) override;
    void stop() override;
    // Passes t through unchanged; each curve replaces it.
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

    CCIntervalAction* innerAction() const { return other_.get(); }

protected:
    // A fresh T over the action (the same class as this one). Asserts that T is the class of this action.
    template <class T> platform::Ref<T> easeOver(CCIntervalAction* action) const {
        PLATFORM_ASSERT(typeid(*this) == typeid(T), "%s does not implement copy and reverse",
                        std::string(className()).c_str());
        auto ease = platform::make<T>();
        return ease->initWithAction(action) ? ease : nullptr;
    }
    // A copy of the inner action, and its reverse (asserted to be an interval action).
    platform::Ref<CCIntervalAction> innerCopy() const;
    platform::Ref<CCIntervalAction> innerReverse() const;

    platform::Ref<CCIntervalAction> other_;
};

// Eases with an exponent.
class CCEaseRateAction : public CCEaseAction {
public:
    static platform::Ref<CCEaseRateAction> actionWithAction(CCIntervalAction* action, float rate);
    bool initWithAction(CCIntervalAction* action, float rate);
    using CCEaseAction::initWithAction;

    float rate() const { return rate_; }
    void setRate(float rate) { rate_ = rate; }

    // The same class with rate 1 / rate over the inner reverse.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

protected:
    template <class T> platform::Ref<T> rateOver(CCIntervalAction* action, float rate) const {
        PLATFORM_ASSERT(typeid(*this) == typeid(T), "%s does not implement copy and reverse",
                        std::string(className()).c_str());
        auto ease = platform::make<T>();
        return ease->initWithAction(action, rate) ? ease : nullptr;
    }

    float rate_ = 1;
};

// t^rate.
class CCEaseIn : public CCEaseRateAction {
public:
    static platform::Ref<CCEaseIn> actionWithAction(CCIntervalAction* action, float rate);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

// t^(1/rate).
class CCEaseOut : public CCEaseRateAction {
public:
    static platform::Ref<CCEaseOut> actionWithAction(CCIntervalAction* action, float rate);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

// The rate curve in the first half and its mirror image in the second; reverses with the same rate.
class CCEaseInOut : public CCEaseRateAction {
public:
    static platform::Ref<CCEaseInOut> actionWithAction(CCIntervalAction* action, float rate);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

// Gives 0.999 at t = 1 (and slightly less than 0 just after t = 0).
class CCEaseExponentialIn : public CCEaseAction {
public:
    static platform::Ref<CCEaseExponentialIn> actionWithAction(CCIntervalAction* action);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

class CCEaseExponentialOut : public CCEaseAction {
public:
    static platform::Ref<CCEaseExponentialOut> actionWithAction(CCIntervalAction* action);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

// Not exactly 0 and 1 at the ends: 2^-11 and 1 - 2^-11.
class CCEaseExponentialInOut : public CCEaseAction {
public:
    static platform::Ref<CCEaseExponentialInOut> actionWithAction(CCIntervalAction* action);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

class CCEaseSineIn : public CCEaseAction {
public:
    static platform::Ref<CCEaseSineIn> actionWithAction(CCIntervalAction* action);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

class CCEaseSineOut : public CCEaseAction {
public:
    static platform::Ref<CCEaseSineOut> actionWithAction(CCIntervalAction* action);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

class CCEaseSineInOut : public CCEaseAction {
public:
    static platform::Ref<CCEaseSineInOut> actionWithAction(CCIntervalAction* action);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

// Springy eases with a period (0.3 unless given).
class CCEaseElastic : public CCEaseAction {
public:
    static platform::Ref<CCEaseElastic> actionWithAction(CCIntervalAction* action);
    static platform::Ref<CCEaseElastic> actionWithAction(CCIntervalAction* action, float period);
    bool initWithAction(CCIntervalAction* action);
    bool initWithAction(CCIntervalAction* action, float period);

    float period() const { return period_; }
    void setPeriod(float period) { period_ = period; }

    // The base has no reverse of its own: asserts "Override me".
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

protected:
    template <class T> platform::Ref<T> periodOver(CCIntervalAction* action) const {
        PLATFORM_ASSERT(typeid(*this) == typeid(T), "%s does not implement copy and reverse",
                        std::string(className()).c_str());
        auto ease = platform::make<T>();
        return ease->initWithAction(action, period_) ? ease : nullptr;
    }

    float period_ = 0.3f;
};

class CCEaseElasticIn : public CCEaseElastic {
public:
    static platform::Ref<CCEaseElasticIn> actionWithAction(CCIntervalAction* action);
    static platform::Ref<CCEaseElasticIn> actionWithAction(CCIntervalAction* action, float period);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

class CCEaseElasticOut : public CCEaseElastic {
public:
    static platform::Ref<CCEaseElasticOut> actionWithAction(CCIntervalAction* action);
    static platform::Ref<CCEaseElasticOut> actionWithAction(CCIntervalAction* action, float period);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

// A period of exactly 0 becomes 0.45 (kept) at the first update strictly between the ends.
class CCEaseElasticInOut : public CCEaseElastic {
public:
    static platform::Ref<CCEaseElasticInOut> actionWithAction(CCIntervalAction* action);
    static platform::Ref<CCEaseElasticInOut> actionWithAction(CCIntervalAction* action, float period);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

// The bounce curves. The base passes t through; bounceTime is the bounce that ends at 1.
class CCEaseBounce : public CCEaseAction {
public:
    static platform::Ref<CCEaseBounce> actionWithAction(CCIntervalAction* action);
    // Four parabolic arcs, each ending at 1.
    static ccTime bounceTime(ccTime t);
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

class CCEaseBounceIn : public CCEaseBounce {
public:
    static platform::Ref<CCEaseBounceIn> actionWithAction(CCIntervalAction* action);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

class CCEaseBounceOut : public CCEaseBounce {
public:
    static platform::Ref<CCEaseBounceOut> actionWithAction(CCIntervalAction* action);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

class CCEaseBounceInOut : public CCEaseBounce {
public:
    static platform::Ref<CCEaseBounceInOut> actionWithAction(CCIntervalAction* action);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

// Pulls back below 0 before going (in), overshoots 1 before settling (out).
class CCEaseBackIn : public CCEaseAction {
public:
    static platform::Ref<CCEaseBackIn> actionWithAction(CCIntervalAction* action);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

class CCEaseBackOut : public CCEaseAction {
public:
    static platform::Ref<CCEaseBackOut> actionWithAction(CCIntervalAction* action);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};

class CCEaseBackInOut : public CCEaseAction {
public:
    static platform::Ref<CCEaseBackInOut> actionWithAction(CCIntervalAction* action);
    void update(ccTime t) override;
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;
};
