// Scene transitions that wipe the outgoing scene away with a radial progress timer: a snapshot of the
// outgoing scene is shown through a pie that shrinks from full to empty, uncovering the incoming scene
// below it. The counter-clockwise one sweeps its pie away counter-clockwise from 12 o'clock; the clockwise
// one the other way round.
//
// Units: seconds. Main thread, with the director's GL context current.
#pragma once

#include "engine/CCTransition.h"
#include "engine/ccTypes.h"

// The tag of the progress timer the radial transitions add to themselves.
inline constexpr int kSceneRadial = 0xC001;

class CCRadialCCWTransition : public CCTransitionScene {
public:
    static platform::Ref<CCRadialCCWTransition> transitionWithDuration(ccTime duration, CCScene* scene);

    // The incoming scene is drawn below.
    void sceneOrder() override;
    // Snapshots the outgoing scene and starts the wipe; without a snapshot it cuts straight to the end.
    void onEnter() override;
    void onExit() override;

protected:
    // The progress timer type of the wipe.
    virtual int radialType() const;
};

class CCRadialCWTransition : public CCRadialCCWTransition {
public:
    static platform::Ref<CCRadialCWTransition> transitionWithDuration(ccTime duration, CCScene* scene);

protected:
    int radialType() const override;
};
