/*
 * Interval actions that drive a CCProgressTimer's percentage. Each startWithTarget asserts that
 * the target is a timer before the base start stores it, so update can cast target_ without
 * checking again. update interpolates linearly in t from from_ to to_ and hands the result to
 * setPercentage, which clamps it.
 */
#include "engine/CCProgressTimerActions.h"

#include "engine/CCProgressTimer.h"
#include "platform/foundation/Exception.h"

using platform::Ref;

namespace {

// dynamic_cast yields null for any other node type, and the assert stops there.
CCProgressTimer* timerOf(CCNode* target) {
    auto* timer = dynamic_cast<CCProgressTimer*>(target);
    PLATFORM_ASSERT(timer != nullptr, "A progress action needs a CCProgressTimer target");
    return timer;
}

} // namespace

// ---- CCProgressTo

Ref<CCProgressTo> CCProgressTo::actionWithDuration(ccTime duration, float percent) {
    auto action = platform::make<CCProgressTo>();
    return action->initWithDuration(duration, percent) ? action : nullptr;
}

bool CCProgressTo::initWithDuration(ccTime duration, float percent) {
    if (!CCIntervalAction::initWithDuration(duration)) return false;
    to_ = percent;
    return true;
}

// The target is checked before the base class stores it; from_ is read at each start, so a
// repeated run picks up the timer's current value.
void CCProgressTo::startWithTarget(CCNode* target) {
    CCProgressTimer* timer = timerOf(target);
    CCIntervalAction::startWithTarget(target);
    from_ = timer->percentage();
    // A full timer counts up again from empty.
    if (from_ == 100) from_ = 0;
}

// At t = 0.5 from 20 to 80 this sets 50; the timer clamps anything outside 0 ... 100.
void CCProgressTo::update(ccTime t) {
    static_cast<CCProgressTimer*>(target_)->setPercentage(from_ + (to_ - from_) * t);
}

// The copy carries only the target value; its starting percentage is read again when it starts.
Ref<CCAction> CCProgressTo::copy() const {
    return actionWithDuration(duration_, to_);
}

// ---- CCProgressFromTo

Ref<CCProgressFromTo> CCProgressFromTo::actionWithDuration(ccTime duration, float from, float to) {
    auto action = platform::make<CCProgressFromTo>();
    return action->initWithDuration(duration, from, to) ? action : nullptr;
}

bool CCProgressFromTo::initWithDuration(ccTime duration, float from, float to) {
    if (!CCIntervalAction::initWithDuration(duration)) return false;
    from_ = from;
    to_ = to;
    return true;
}

void CCProgressFromTo::startWithTarget(CCNode* target) {
    // Only validates the target; the start value is fixed at construction.
    timerOf(target);
    CCIntervalAction::startWithTarget(target);
}

void CCProgressFromTo::update(ccTime t) {
    static_cast<CCProgressTimer*>(target_)->setPercentage(from_ + (to_ - from_) * t);
}

Ref<CCFiniteTimeAction> CCProgressFromTo::reverse() const {
    return actionWithDuration(duration_, to_, from_);
}

Ref<CCAction> CCProgressFromTo::copy() const {
    return actionWithDuration(duration_, from_, to_);
}
