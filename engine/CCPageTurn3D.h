// The page turn: a 3D grid effect that bends the picture of a node like a page lifted at its bottom-right
// corner and turned over to the left, wrapped around a cone whose apex moves down and whose angle closes
// as the action runs. At the end every point has wrapped onto the page's left edge.
//
// Made with actionWithSize (grid size in cells, duration in seconds). Main thread only.
#pragma once

#include "engine/CCGridAction.h"

class CCPageTurn3D : public CCGrid3DAction {
public:
    static platform::Ref<CCPageTurn3D> actionWithSize(ccGridSize gridSize, ccTime duration);
    void update(ccTime t) override;
    platform::Ref<CCAction> copy() const override;
};
