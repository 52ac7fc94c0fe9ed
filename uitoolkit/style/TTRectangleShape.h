// The rectangle: its outline, a frame around it as its inverse, and four straight edges that ignore the
// light direction.
#pragma once

#include "uitoolkit/style/TTShape.h"

class TTRectangleShape : public TTShape {
public:
    // One shared instance for the life of the process.
    static TTRectangleShape* shape();

    void addTopEdgeToPath(platform::Rect rect, int lightSource) override;
    void addRightEdgeToPath(platform::Rect rect, int lightSource) override;
    void addBottomEdgeToPath(platform::Rect rect, int lightSource) override;
    void addLeftEdgeToPath(platform::Rect rect, int lightSource) override;
    void addToPath(platform::Rect rect) override;
    void addInverseToPath(platform::Rect rect) override;
};
