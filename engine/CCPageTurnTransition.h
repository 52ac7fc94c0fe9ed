// A scene transition that turns the outgoing scene away like a page, lifted at its bottom-right corner,
// revealing the incoming scene beneath; backwards, the incoming scene is turned back in over the outgoing
// one. The page runs on a 16 × 12 grid in a landscape window, 12 × 16 in a portrait one.
//
// Left before its hand-over (another replaceScene), the transition stops its page turn and switches the
// page's grid off, so a scene that comes back is drawn as it is. Main thread only.
#pragma once

#include "engine/CCTransition.h"

class CCPageTurnTransition : public CCTransitionScene {
public:
    // Seconds.
    static platform::Ref<CCPageTurnTransition> transitionWithDuration(ccTime duration, CCScene* scene,
                                                                      bool backwards);
    using CCTransitionScene::initWithDuration;
    // Takes the direction first: the common initialiser asks sceneOrder, which needs it.
    bool initWithDuration(ccTime duration, CCScene* scene, bool backwards);

    // The incoming scene is on top only when turning backwards.
    void sceneOrder() override;
    void onEnter() override;
    // Stops a page turn that has not finished, then the common onExit.
    void onExit() override;
    // The page turn over the transition's duration, played backwards for a backward turn.
    platform::Ref<CCIntervalAction> actionWithSize(ccGridSize gridSize);

    bool back() const { return back_; }

private:
    bool back_ = false;
    CCTransitionGridEffect effect_;
};
