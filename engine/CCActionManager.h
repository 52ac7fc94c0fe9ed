// The one object that runs actions.
//
// For every node with actions it keeps a record: the node's actions in the order they were added, a paused
// flag and the position of the pass. Once per frame (a per-frame update at priority 0 in the shared
// scheduler) it steps the actions of every record that is not paused, in the order the records were made,
// and stops and drops those that are done. Actions and nodes may be added or removed from inside the very
// step being performed: the action being stepped stays alive until its step returns, the pass neither skips
// nor repeats an action, and a record that lost its last action is deleted after its turn, not during it.
//
// Ownership: a record holds a counted reference to its node and to each of its actions, so a node stays
// alive while it has actions. Main thread only.
#pragma once

#include <uthash.h>

#include "engine/CCAction.h"
#include "engine/CCScheduler.h"
#include "engine/Support/ccCArray.h"
#include "engine/ccTypes.h"
#include "platform/foundation/Object.h"

class CCNode;

class CCActionManager : public platform::Object, public CCUpdatable {
public:
    // Made on first use (and again after a purge).
    static CCActionManager* sharedManager();
    // Drops the manager's per-frame update, releases the manager (and with it every record) and clears the
    // shared slot. Also the reset for tests.
    static void purgeSharedManager();

    // Asserts when the shared manager exists: there is one action manager.
    CCActionManager();
    ~CCActionManager() override;
    CCActionManager(const CCActionManager&) = delete;
    CCActionManager& operator=(const CCActionManager&) = delete;

    // Registers the manager's update with the shared scheduler at priority 0, not paused.
    bool init();

    // Appends the action to the node's list and starts it on the node at once. `paused` applies only when
    // the node has no record yet. Asserts a non-null action and node and that the action is not already
    // running on the node.
    void addAction(CCAction* action, CCNode* target, bool paused);
    // Found under the action's original target; null or an action not held does nothing.
    void removeAction(CCAction* action);
    // The first action in list order with that tag. Asserts tag != -1 and a node.
    void removeActionByTag(int tag, CCNode* target);
    // Null does nothing.
    void removeAllActionsFromTarget(CCNode* target);
    void removeAllActions();
    // The first action in list order with that tag, or null. Asserts tag != -1.
    CCAction* getActionByTag(int tag, CCNode* target) const;
    unsigned numberOfRunningActionsInTarget(CCNode* target) const;

    // Nothing when the node has no record: pausing a node without actions has no effect.
    void pauseTarget(CCNode* target);
    void resumeTarget(CCNode* target);
    void pauseAllActionsForTarget(CCNode* target) { pauseTarget(target); }
    void resumeAllActionsForTarget(CCNode* target) { resumeTarget(target); }

    // Puts every action of the node under the speed factor: repeat-forever actions are left alone, speed
    // actions get the factor (it replaces the old one), any other action is replaced by a speed action over
    // a fresh copy of it (which starts over from the node's current state). Null does nothing.
    void speedAllActionsFromTarget(CCNode* target, float speed);
    void speedAllActionsBy(float speed);

    // The per-frame pass (seconds).
    void update(ccTime dt) override;

private:
    struct hashElement {
        ccArray* actions;
        CCNode* target; // the key: the whole pointer
        // Signed: it stands at -1 while the pass is between the removal of the action at index 0 and its
        // next step.
        int stepIndex;
        CCAction* stepAction;
        bool stepActionRemoved;
        bool paused;
        UT_hash_handle hh;
    };

    hashElement* find(const CCNode* target) const;
    void removeActionAtIndex(unsigned index, hashElement* element);
    void removeAllActionsFromElement(hashElement* element);
    // Removes the record now, or marks it when the pass is stepping it.
    void dropEmptyElement(hashElement* element);
    void deleteElement(hashElement* element);

    hashElement* targets_ = nullptr;
    hashElement* currentTarget_ = nullptr;
    bool currentTargetSalvaged_ = false;
};
