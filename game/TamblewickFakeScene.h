// The empty placeholder scene the director runs while the brand's About screen covers the GL view, so the
// game draws nothing under it. Main thread only.
#pragma once

#include "engine/CCLayer.h"
#include "engine/CCScene.h"

class TamblewickFakeScene : public CCLayer {
public:
    static platform::Ref<CCScene> scene();
};
