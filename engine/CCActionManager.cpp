#include "engine/CCActionManager.h"

#include <vector>

#include "engine/CCNode.h"
#include "engine/CCScheduler.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/SharedInstance.h"

namespace {
platform::SharedInstance<CCActionManager>& sharedSlot() {
    return platform::SharedInstance<CCActionManager>::lasting();
}
} // namespace

CCActionManager* CCActionManager::sharedManager() {
    return sharedSlot().get([] {
        platform::Ref<CCActionManager> manager = platform::adopt(new CCActionManager());
        manager->init();
        return manager;
    });
}

void CCActionManager::purgeSharedManager() {
    CCActionManager* manager = sharedSlot().existing();
    if (!manager) return;
    CCScheduler::sharedScheduler()->unscheduleUpdateForTarget(manager);
    // Drop the actions while still shared: a target that dies now may reach the manager from its destructor.
    manager->removeAllActions();
    sharedSlot().purge();
}

CCActionManager::CCActionManager() {
    PLATFORM_ASSERT(sharedSlot().existing() == nullptr,
                    "Attempted to allocate a second instance of a singleton.");
}

CCActionManager::~CCActionManager() {
    removeAllActions();
}

bool CCActionManager::init() {
    CCScheduler::sharedScheduler()->scheduleUpdateForTarget(this, 0, false);
    return true;
}

CCActionManager::hashElement* CCActionManager::find(const CCNode* target) const {
    hashElement* element = nullptr;
    HASH_FIND_PTR(targets_, &target, element);
    return element;
}

void CCActionManager::deleteElement(hashElement* element) {
    ccArrayFree(element->actions);
    HASH_DEL(targets_, element);
    CCNode* target = element->target;
    delete element;
    target->release();
}

void CCActionManager::dropEmptyElement(hashElement* element) {
    if (element == currentTarget_)
        currentTargetSalvaged_ = true;
    else
        deleteElement(element);
}

// ---- Adding

void CCActionManager::addAction(CCAction* action, CCNode* target, bool paused) {
    PLATFORM_ASSERT(action != nullptr, "Argument action must be non-nil");
    PLATFORM_ASSERT(target != nullptr, "Argument target must be non-nil");

    hashElement* element = find(target);
    if (!element) {
        element = new hashElement{};
        element->paused = paused;
        element->target = target;
        target->retain();
        HASH_ADD_PTR(targets_, target, element);
    }

    if (!element->actions)
        element->actions = ccArrayNew(4);
    else if (element->actions->count == element->actions->capacity)
        ccArrayDoubleCapacity(element->actions);

    PLATFORM_ASSERT(!ccArrayContainsObject(element->actions, action), "runAction: Action already running");
    ccArrayAppendObject(element->actions, action);

    action->startWithTarget(target);
}

// ---- Removing

void CCActionManager::removeActionAtIndex(unsigned index, hashElement* element) {
    CCAction* action = static_cast<CCAction*>(element->actions->items[index]);
    // The action being stepped outlives its own step: the pass releases this reference once it returns.
    if (action == element->stepAction && !element->stepActionRemoved) {
        action->retain();
        element->stepActionRemoved = true;
    }

    ccArrayRemoveObjectAtIndex(element->actions, index);

    // From 0 it goes to -1 and the pass's increment brings it back; compared as signed, so a second removal
    // from the same step does not push the pass past the rest of the list.
    if (element->stepIndex >= int(index)) element->stepIndex--;

    if (element->actions->count == 0) dropEmptyElement(element);
}

void CCActionManager::removeAllActionsFromElement(hashElement* element) {
    if (element->stepAction && !element->stepActionRemoved &&
        ccArrayContainsObject(element->actions, element->stepAction)) {
        element->stepAction->retain();
        element->stepActionRemoved = true;
    }
    if (element->actions) ccArrayRemoveAllObjects(element->actions);
    dropEmptyElement(element);
}

void CCActionManager::removeAction(CCAction* action) {
    if (!action) return;
    hashElement* element = find(action->originalTarget());
    if (!element || !element->actions) return;
    unsigned index = ccArrayGetIndexOfObject(element->actions, action);
    if (index != CC_INVALID_INDEX) removeActionAtIndex(index, element);
}

void CCActionManager::removeActionByTag(int tag, CCNode* target) {
    PLATFORM_ASSERT(tag != kCCActionTagInvalid, "Invalid tag");
    PLATFORM_ASSERT(target != nullptr, "Target should be ! nil");
    hashElement* element = find(target);
    if (!element || !element->actions) return;
    for (unsigned i = 0; i < element->actions->count; ++i) {
        auto* action = static_cast<CCAction*>(element->actions->items[i]);
        if (action->tag() == tag && action->originalTarget() == target) {
            removeActionAtIndex(i, element);
            return;
        }
    }
}

void CCActionManager::removeAllActionsFromTarget(CCNode* target) {
    if (!target) return;
    if (hashElement* element = find(target)) removeAllActionsFromElement(element);
}

void CCActionManager::removeAllActions() {
    for (hashElement* element = targets_; element;) {
        hashElement* next = static_cast<hashElement*>(element->hh.next);
        removeAllActionsFromElement(element);
        element = next;
    }
}

// ---- Queries

CCAction* CCActionManager::getActionByTag(int tag, CCNode* target) const {
    PLATFORM_ASSERT(tag != kCCActionTagInvalid, "Invalid tag");
    hashElement* element = find(target);
    if (!element || !element->actions) return nullptr;
    for (unsigned i = 0; i < element->actions->count; ++i) {
        auto* action = static_cast<CCAction*>(element->actions->items[i]);
        if (action->tag() == tag) return action;
    }
    return nullptr;
}

unsigned CCActionManager::numberOfRunningActionsInTarget(CCNode* target) const {
    hashElement* element = find(target);
    return element && element->actions ? element->actions->count : 0;
}

// ---- Pausing

void CCActionManager::pauseTarget(CCNode* target) {
    if (hashElement* element = find(target)) element->paused = true;
}

void CCActionManager::resumeTarget(CCNode* target) {
    if (hashElement* element = find(target)) element->paused = false;
}

// ---- Speed

void CCActionManager::speedAllActionsFromTarget(CCNode* target, float speed) {
    if (!target) return;
    hashElement* element = find(target);
    if (!element || !element->actions) return;

    // Each action present now is treated once; the speed actions added below are not.
    std::vector<platform::Ref<CCAction>> actions;
    actions.reserve(element->actions->count);
    for (unsigned i = 0; i < element->actions->count; ++i)
        actions.emplace_back(static_cast<CCAction*>(element->actions->items[i]));

    platform::Ref<CCNode> keepAlive(target);
    for (const platform::Ref<CCAction>& action : actions) {
        if (dynamic_cast<CCRepeatForever*>(action.get())) continue;
        if (auto* speedAction = dynamic_cast<CCSpeed*>(action.get())) {
            speedAction->setSpeed(speed);
            continue;
        }
        // Something started by an earlier replacement may have removed it already.
        hashElement* current = find(target);
        if (!current || ccArrayGetIndexOfObject(current->actions, action.get()) == CC_INVALID_INDEX) continue;
        platform::Ref<CCAction> copy = action->copy();
        if (!copy) continue;
        // The replacement is added before the original is stopped, so the node's record never empties
        // on the way: it keeps its paused flag and its place in the pass order.
        target->runAction(CCSpeed::actionWithAction(copy.get(), speed).get());
        target->stopAction(action.get());
    }
}

void CCActionManager::speedAllActionsBy(float speed) {
    std::vector<platform::Ref<CCNode>> nodes;
    for (hashElement* element = targets_; element; element = static_cast<hashElement*>(element->hh.next))
        nodes.emplace_back(element->target);
    for (const platform::Ref<CCNode>& node : nodes)
        speedAllActionsFromTarget(node.get(), speed);
}

// ---- The pass

void CCActionManager::update(ccTime dt) {
    for (hashElement* element = targets_; element;) {
        currentTarget_ = element;
        currentTargetSalvaged_ = false;

        if (!element->paused) {
            // The count is read anew before each action: actions appended meanwhile are stepped too.
            for (element->stepIndex = 0; element->stepIndex < int(element->actions->count);
                 element->stepIndex++) {
                CCAction* action = static_cast<CCAction*>(element->actions->items[element->stepIndex]);
                element->stepAction = action;
                element->stepActionRemoved = false;

                action->step(dt);

                // An action removed during its own step is not asked whether it is done.
                if (!element->stepActionRemoved && action->isDone()) {
                    action->stop();
                    if (!element->stepActionRemoved) {
                        // No extra reference now: the removal may free the action.
                        element->stepAction = nullptr;
                        unsigned index = ccArrayGetIndexOfObject(element->actions, action);
                        if (index != CC_INVALID_INDEX) removeActionAtIndex(index, element);
                    }
                }
                if (element->stepActionRemoved) action->release();
                element->stepAction = nullptr;
            }
        }

        // Read after stepping: records deleted or added meanwhile are taken into account.
        hashElement* next = static_cast<hashElement*>(element->hh.next);
        if (currentTargetSalvaged_ && element->actions->count == 0) deleteElement(element);
        element = next;
    }
    currentTarget_ = nullptr;
}
