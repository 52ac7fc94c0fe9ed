/*
 * Geometry and path helpers shared by the drawing styles: an inset that moves opposite sides
 * equally, and a dispatch from edge number to a shape's edge methods.
 */
#include "uitoolkit/style/TTStyleDrawing.h"

#include "uitoolkit/style/TTShape.h"

using platform::Rect;

namespace ttstyle {

Rect inset(Rect rect, float dx, float dy) {
    // inset((0,0,100,40), 2, 3) gives (2,3,96,34); the size goes negative when dx is more than
    // half the width.
    return Rect{{rect.origin.x + dx, rect.origin.y + dy},
                {rect.size.width - 2 * dx, rect.size.height - 2 * dy}};
}

void addEdge(TTShape* shape, int edge, Rect rect, int lightSource) {
    switch (edge) {
    case 0:
        shape->addTopEdgeToPath(rect, lightSource);
        break;
    case 1:
        shape->addRightEdgeToPath(rect, lightSource);
        break;
    case 2:
        shape->addBottomEdgeToPath(rect, lightSource);
        break;
    // Any number other than 0, 1 or 2 adds the left edge.
    default:
        shape->addLeftEdgeToPath(rect, lightSource);
        break;
    }
}

} // namespace ttstyle
