// Actions that move a progress timer's percentage over a duration. Their target must be a
// CCProgressTimer (asserted at the start).
#pragma once

#include "engine/CCIntervalAction.h"
#include "engine/ccTypes.h"

// From the timer's percentage at the start to `percent`; a full timer (exactly 100) counts up again from 0.
class CCProgressTo : public CCIntervalAction {
public:
    static platform::Ref<CCProgressTo> actionWithDuration(ccTime duration, float percent);
    bool initWithDuration(ccTime duration, float percent);
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;

    float from() const { return from_; }
    float to() const { return to_; }

private:
    float to_ = 0, from_ = 0;
};

class CCProgressFromTo : public CCIntervalAction {
public:
    static platform::Ref<CCProgressFromTo> actionWithDuration(ccTime duration, float from, float to);
    bool initWithDuration(ccTime duration, float from, float to);
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    // From and to exchanged.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

    float from() const { return from_; }
    float to() const { return to_; }

private:
    float to_ = 0, from_ = 0;
};
