// The grid a node may carry to draw itself through an off-screen texture and a deformed mesh.
//
// The node tree only uses what is declared here; the grids themselves (their textures, meshes and the
// projection switches of beforeDraw/afterDraw) come with the grid effects. A node without a grid, or with
// an inactive one, never calls it.
#pragma once

#include "platform/foundation/Object.h"

class CCNode;

class CCGridBase : public platform::Object {
public:
    // Asked by CCNode::visit before and after drawing, and by CCNode::transform: an active grid takes the
    // place of the node's camera.
    virtual bool active() const = 0;
    // Not called by nodes. Turning a grid off restores the director's projection.
    virtual void setActive(bool active) = 0;
    // After the node pushed the matrix and before its own transform: starts drawing into the grid.
    virtual void beforeDraw() = 0;
    // After the node and its children were drawn, matrix still pushed: draws the grabbed texture.
    virtual void afterDraw(CCNode* target) = 0;
};
