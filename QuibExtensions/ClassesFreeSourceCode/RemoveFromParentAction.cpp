/*
 * Does the removal in startWithTarget, after the base class has recorded the target. Copy returns
 * a new, unstarted action of the same type.
 */
#include "QuibExtensions/ClassesFreeSourceCode/RemoveFromParentAction.h"

using platform::Ref;

Ref<RemoveFromParentAction> RemoveFromParentAction::action() {
    auto action = platform::make<RemoveFromParentAction>();
    return action->init() ? action : nullptr;
}

void RemoveFromParentAction::startWithTarget(CCNode* target) {
    CCInstantAction::startWithTarget(target);
    if (CCNode* parent = target->parent()) parent->removeChild(target, true);
}

Ref<CCAction> RemoveFromParentAction::copy() const {
    return freshCopy<RemoveFromParentAction>();
}
