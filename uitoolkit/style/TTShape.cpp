/*
 * Gives the base shape empty outlines and zero insets, so a shape that overrides nothing adds no
 * path and asks for no room. openPath and closePath form a pair: the state saved by one is
 * restored only by the other, so they must be called together.
 */
#include "uitoolkit/style/TTShape.h"

#include "platform/ui/GraphicsContext.h"

using platform::GraphicsContext;

platform::EdgeInsets TTShape::insetsForSize(platform::Size) {
    return platform::EdgeInsets{};
}

void TTShape::addTopEdgeToPath(platform::Rect, int) {}
void TTShape::addRightEdgeToPath(platform::Rect, int) {}
void TTShape::addBottomEdgeToPath(platform::Rect, int) {}
void TTShape::addLeftEdgeToPath(platform::Rect, int) {}
void TTShape::addToPath(platform::Rect) {}
void TTShape::addInverseToPath(platform::Rect) {}

void TTShape::openPath(platform::Rect rect) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    // The save comes before the translation, so the restore in closePath undoes it.
    gc->saveGState();
    gc->translateCTM(rect.origin.x, rect.origin.y);
    gc->beginPath();
}

void TTShape::closePath(platform::Rect) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    gc->closePath();
    gc->restoreGState();
}
