// The root node of one screen: what the director runs, pushes and replaces. A scene covers the window: it
// is centred on its anchor point and sized to the director's window size when made.
#pragma once

#include "engine/CCNode.h"

class CCScene : public CCNode {
public:
    static platform::Ref<CCScene> node();

    // Anchor (0.5, 0.5), not relative, content size = the window size.
    bool init() override;

    // A scene that moves between two others and tells them itself when they enter and exit; the director
    // then leaves those calls to it.
    virtual bool isTransitionScene() const { return false; }
    // True for the two scenes a transition hands over between; they are entered by the transition itself.
    virtual bool isSceneOfTransition(const CCScene*) const { return false; }
};
