/*
 * Tweens a named float on any node through CCNode::setValue. delta_ is computed at start from the
 * stored end points, and update counts back from to_.
 */
#include "engine/CCPropertyAction.h"

#include "engine/CCNode.h"

using platform::Ref;

Ref<CCPropertyAction> CCPropertyAction::actionWithDuration(ccTime duration, const std::string& key,
                                                           float from, float to) {
    auto action = platform::make<CCPropertyAction>();
    return action->initWithDuration(duration, key, from, to) ? action : nullptr;
}

bool CCPropertyAction::initWithDuration(ccTime duration, const std::string& key, float from, float to) {
    if (!CCIntervalAction::initWithDuration(duration)) return false;
    key_ = key;
    from_ = from;
    to_ = to;
    return true;
}

void CCPropertyAction::startWithTarget(CCNode* target) {
    CCIntervalAction::startWithTarget(target);
    // Computed here rather than at init, so each run uses the current from_ and to_.
    delta_ = to_ - from_;
}

void CCPropertyAction::update(ccTime t) {
    // Counted back from the end, so t = 1 lands exactly on `to`.
    target_->setValue(to_ + delta_ * (t - 1), key_);
}

Ref<CCFiniteTimeAction> CCPropertyAction::reverse() const {
    return actionWithDuration(duration_, key_, to_, from_);
}

Ref<CCAction> CCPropertyAction::copy() const {
    return actionWithDuration(duration_, key_, from_, to_);
}
