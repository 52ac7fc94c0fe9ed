// The full-screen picture of the current level's park, behind everything else of the play scene. The level
// is read once, when the layer is made. Main thread only.
#pragma once

#include "engine/CCNode.h"

class GameBackground : public CCNode {
public:
    // A new background for the current level; empty (with a log line) for a level outside 1-5.
    static platform::Ref<GameBackground> background();
    bool init() override;
};
