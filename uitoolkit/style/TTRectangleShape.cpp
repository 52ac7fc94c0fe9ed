/*
 * Builds the rectangle's outline, its inverse and its four edges in coordinates relative to the
 * rectangle's corner. The outline and inverse methods wrap their drawing in openPath and
 * closePath, which do that translation; the edge methods add bare segments and rely on the caller
 * having opened the path.
 */
#include "uitoolkit/style/TTRectangleShape.h"

#include "platform/foundation/SharedInstance.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/GraphicsPath.h"

using platform::GraphicsContext;
using platform::Rect;

TTRectangleShape* TTRectangleShape::shape() {
    return platform::SharedInstance<TTRectangleShape>::lasting().get();
}

void TTRectangleShape::addToPath(Rect rect) {
    openPath(rect);
    if (GraphicsContext* gc = GraphicsContext::current()) {
        // At the origin, since openPath has already moved it to the rect's corner.
        gc->addRect(platform::makeRect(0, 0, rect.size.width, rect.size.height));
    }
    closePath(rect);
}

void TTRectangleShape::addInverseToPath(Rect rect) {
    float w = rect.size.width, h = rect.size.height;
    auto path = platform::GraphicsPath::path();
    // Five points past every side: a 100x40 rect gives an outer box from (-5,-5) to (105,45),
    // which together with the inner box makes the band that serves as the inverse.
    path->addRect(platform::makeRect(-5, -5, w + 10, h + 10));
    path->addRect(platform::makeRect(0, 0, w, h));
    openPath(rect);
    if (GraphicsContext* gc = GraphicsContext::current()) gc->addPath(path.get());
    closePath(rect);
}

namespace {
void edge(float x0, float y0, float x1, float y1) {
    if (GraphicsContext* gc = GraphicsContext::current()) {
        gc->moveToPoint(x0, y0);
        gc->addLineToPoint(x1, y1);
    }
}
} // namespace

void TTRectangleShape::addTopEdgeToPath(Rect rect, int) {
    edge(0, 0, rect.size.width, 0);
}

void TTRectangleShape::addRightEdgeToPath(Rect rect, int) {
    edge(rect.size.width, 0, rect.size.width, rect.size.height);
}

void TTRectangleShape::addBottomEdgeToPath(Rect rect, int) {
    edge(rect.size.width, rect.size.height, 0, rect.size.height);
}

void TTRectangleShape::addLeftEdgeToPath(Rect rect, int) {
    edge(0, rect.size.height, 0, 0);
}
