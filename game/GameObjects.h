// The persons layer of the play scene: its children are the walking persons of the run. Main thread only.
#pragma once

#include "engine/CCNode.h"

class GameObjects : public CCNode {
public:
    static platform::Ref<GameObjects> objects();
};
