// A figure of the play scene built from an object definition (its copy is kept), with a touch radius the
// owner may change and a touch handler that does nothing. Main thread only.
#pragma once

#include "engine/CCSprite.h"
#include "game/ObjectDefs.h"

class defobject : public CCSprite {
public:
    const ObjectDef& def() const { return def_; }
    void setTouchRadius(float radius) { def_.touchRadius = radius; }
    virtual void onTouch() {}

protected:
    ObjectDef def_;
};
