/*
 * Builds a rectangle whose corners each take their own radius, with ttkRounded resolved against
 * the height of each rectangle drawn. The outline is written once, as a template used on both the
 * current context and a path object. The edge methods hand over at shared points, so that top,
 * right, bottom and left, stroked in turn, join into the full outline.
 */
#include "uitoolkit/style/TTRoundedRectangleShape.h"

#include <cmath>

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/GraphicsPath.h"

using platform::GraphicsContext;
using platform::Rect;

namespace {

// Resolved per corner: h=31 gives round(15.5)=16 for ttkRounded, and any other value passes
// unchanged, so a rounded corner can sit beside square ones.
float effective(float radius, float height) {
    return radius == ttkRounded ? std::round(height * 0.5f) : radius;
}

// On a context or on a path object: both take the same path operations.
template <class Pen> void outline(Pen& pen, float w, float h, float tl, float tr, float br, float bl) {
    // Starts at mid-right and goes clockwise; each arc aims at the floored middle of the next
    // side. The caller's close joins the last arc back to the start.
    pen.moveToPoint(w, std::floor(h * 0.5f));
    pen.addArcToPoint(w, h, std::floor(w * 0.5f), h, br);
    pen.addArcToPoint(0, h, 0, std::floor(h * 0.5f), bl);
    pen.addArcToPoint(0, 0, std::floor(w * 0.5f), 0, tl);
    pen.addArcToPoint(w, 0, w, std::floor(h * 0.5f), tr);
}

} // namespace

platform::Ref<TTRoundedRectangleShape> TTRoundedRectangleShape::shapeWithRadius(float radius) {
    return shapeWithTopLeft(radius, radius, radius, radius);
}

platform::Ref<TTRoundedRectangleShape> TTRoundedRectangleShape::shapeWithTopLeft(float topLeft,
                                                                                 float topRight,
                                                                                 float bottomRight,
                                                                                 float bottomLeft) {
    auto shape = platform::make<TTRoundedRectangleShape>();
    shape->topLeftRadius_ = topLeft;
    shape->topRightRadius_ = topRight;
    shape->bottomRightRadius_ = bottomRight;
    shape->bottomLeftRadius_ = bottomLeft;
    return shape;
}

void TTRoundedRectangleShape::addToPath(Rect rect) {
    float w = rect.size.width, h = rect.size.height;
    openPath(rect);
    if (GraphicsContext* gc = GraphicsContext::current()) {
        outline(*gc, w, h, effective(topLeftRadius_, h), effective(topRightRadius_, h),
                effective(bottomRightRadius_, h), effective(bottomLeftRadius_, h));
    }
    closePath(rect);
}

void TTRoundedRectangleShape::addInverseToPath(Rect rect) {
    float w = rect.size.width, h = rect.size.height;
    auto path = platform::GraphicsPath::path();
    // Box 5 points past every side, with the rounded outline as the hole; closeSubpath closes the
    // outline before the path goes onto the context.
    path->addRect(platform::makeRect(-5, -5, w + 10, h + 10));
    outline(*path, w, h, effective(topLeftRadius_, h), effective(topRightRadius_, h),
            effective(bottomRightRadius_, h), effective(bottomLeftRadius_, h));
    path->closeSubpath();
    openPath(rect);
    if (GraphicsContext* gc = GraphicsContext::current()) gc->addPath(path.get());
    closePath(rect);
}

// Above 90, or negative as unsigned (kDefaultLightSource 125 included), it starts at (0,tl) on the
// left side and draws the top-left corner. Otherwise it starts at (tl,0), past that corner. Either
// way it ends at (w,tr), where the right edge starts.
void TTRoundedRectangleShape::addTopEdgeToPath(Rect rect, int lightSource) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    float w = rect.size.width, h = rect.size.height;
    float tl = effective(topLeftRadius_, h), tr = effective(topRightRadius_, h);
    if (unsigned(lightSource) > 90) {
        gc->moveToPoint(0, tl);
        gc->addArcToPoint(0, 0, tl, 0, tl);
    } else {
        gc->moveToPoint(tl, 0);
    }
    gc->addArcToPoint(w, 0, w, tr, tr);
    gc->addLineToPoint(w, tr);
}

// Ignores the light: runs from (w,tr) around the bottom-right corner to (w-br,h), where the bottom
// edge starts.
void TTRoundedRectangleShape::addRightEdgeToPath(Rect rect, int) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    float w = rect.size.width, h = rect.size.height;
    float tr = effective(topRightRadius_, h), br = effective(bottomRightRadius_, h);
    gc->moveToPoint(w, tr);
    gc->addArcToPoint(w, h, w - br, h, br);
    gc->addLineToPoint(w - br, h);
}

// Runs from (w-br,h) around the bottom-left corner to (0,h-bl), where the left edge starts.
void TTRoundedRectangleShape::addBottomEdgeToPath(Rect rect, int) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    float w = rect.size.width, h = rect.size.height;
    float br = effective(bottomRightRadius_, h), bl = effective(bottomLeftRadius_, h);
    gc->moveToPoint(w - br, h);
    gc->addLineToPoint(bl, h);
    gc->addArcToPoint(0, h, 0, h - bl, bl);
}

void TTRoundedRectangleShape::addLeftEdgeToPath(Rect rect, int lightSource) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    float h = rect.size.height;
    float tl = effective(topLeftRadius_, h), bl = effective(bottomLeftRadius_, h);
    gc->moveToPoint(0, h - bl);
    gc->addLineToPoint(0, tl);
    // The top edge's test, inverted, so exactly one of the two edges draws the top-left corner for
    // any light direction.
    if (unsigned(lightSource) <= 90) gc->addArcToPoint(0, 0, tl, 0, tl);
}
