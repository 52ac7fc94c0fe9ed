/*
 * Traces the left arrow's outline through one template, on either the current context or a path
 * object, and splits it into four edges for borders. The top edge holds the point's upper slant
 * and the left edge its lower one. The light direction decides which edge gets the top-right
 * corner. Each method rebuilds the measures from the current height, so nothing is cached between
 * calls.
 */
#include "uitoolkit/style/TTRoundedLeftArrowShape.h"

#include <cmath>

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/GraphicsPath.h"

using platform::GraphicsContext;
using platform::Rect;

namespace {

// The arrow's measures for a rectangle of height h: point depth p, corner radius r, point radius q and
// the middle m.
struct Arrow {
    float p, r, q, m;
    // For h=30 and radius 4: p=floor(10.71)=10, r=4, q=8, m=15. With ttkRounded, r=round(15)=15
    // and q=30.
    Arrow(float radius, float h)
        : p(std::floor(h / kArrowPointWidth)), r(radius == ttkRounded ? std::round(h * 0.5f) : radius),
          q(r * kArrowRadius), m(std::floor(h * 0.5f)) {}
};

// Starts at the tip (0,m) and runs clockwise: top slant, top-right corner, right side,
// bottom-right corner, bottom slant. It does not close, so the caller's closePath or closeSubpath
// draws the last stretch back to the tip.
template <class Pen> void outline(Pen& pen, float w, float h, const Arrow& a) {
    pen.moveToPoint(0, a.m);
    pen.addArcToPoint(a.p, 0, std::floor(w - a.r), 0, a.q);
    pen.addArcToPoint(w, 0, w, std::floor(a.r), a.r);
    pen.addArcToPoint(w, h, std::floor(a.p + a.q), h, a.r);
    pen.addArcToPoint(a.p, h, 0, a.m, a.q);
}

} // namespace

platform::Ref<TTRoundedLeftArrowShape> TTRoundedLeftArrowShape::shapeWithRadius(float radius) {
    auto shape = platform::make<TTRoundedLeftArrowShape>();
    shape->radius_ = radius;
    return shape;
}

platform::EdgeInsets TTRoundedLeftArrowShape::insetsForSize(platform::Size size) {
    // Here ttkRounded is resolved from a third of the height, not the full height used for
    // drawing: h=30 gives an inset of round(5)=5, while the drawn corner radius is 15.
    float r = radius_ == ttkRounded ? std::round((size.height / 3) * 0.5f) : radius_;
    return platform::EdgeInsets{0, std::floor(r), 0, 0};
}

void TTRoundedLeftArrowShape::addToPath(Rect rect) {
    openPath(rect);
    if (GraphicsContext* gc = GraphicsContext::current()) {
        outline(*gc, rect.size.width, rect.size.height, Arrow(radius_, rect.size.height));
    }
    closePath(rect);
}

void TTRoundedLeftArrowShape::addInverseToPath(Rect rect) {
    float w = rect.size.width, h = rect.size.height;
    auto path = platform::GraphicsPath::path();
    path->addRect(platform::makeRect(-5, -5, w + 10, h + 10));
    // Added after the oversized box, so the arrow forms the hole of the inverse.
    outline(*path, w, h, Arrow(radius_, h));
    path->closeSubpath();
    openPath(rect);
    if (GraphicsContext* gc = GraphicsContext::current()) gc->addPath(path.get());
    closePath(rect);
}

void TTRoundedLeftArrowShape::addTopEdgeToPath(Rect rect, int lightSource) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    float w = rect.size.width;
    Arrow a(radius_, rect.size.height);
    gc->moveToPoint(0, a.m);
    gc->addArcToPoint(a.p, 0, std::floor(w - a.r), 0, a.q);
    // Above 90 (or negative), the top edge also takes the top-right corner. Otherwise it stops at
    // floor(w-r), where the right edge's arc begins.
    if (unsigned(lightSource) > 90)
        gc->addArcToPoint(w, 0, w, std::floor(a.r), a.r);
    else
        gc->addLineToPoint(std::floor(w - a.r), 0);
}

void TTRoundedLeftArrowShape::addRightEdgeToPath(Rect rect, int lightSource) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    float w = rect.size.width, h = rect.size.height;
    Arrow a(radius_, h);
    // The straight right side, matching a top edge that already drew the corner; the other branch
    // draws that corner here instead.
    if (unsigned(lightSource) > 90) {
        gc->moveToPoint(w, a.r);
        gc->addLineToPoint(w, h - a.r);
    } else {
        gc->moveToPoint(std::floor(w - a.r), 0);
        gc->addArcToPoint(w, 0, w, std::floor(a.r), a.r);
    }
}

void TTRoundedLeftArrowShape::addBottomEdgeToPath(Rect rect, int) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    float w = rect.size.width, h = rect.size.height;
    Arrow a(radius_, h);
    gc->moveToPoint(w, std::floor(h - a.r));
    gc->addArcToPoint(w, h, std::floor(a.p + a.q), h, a.r);
    // Goes one point past floor(p+q), where addLeftEdgeToPath starts, so the two strokes overlap
    // by a point.
    gc->addLineToPoint(std::floor(a.p + a.q) - 1, h);
}

void TTRoundedLeftArrowShape::addLeftEdgeToPath(Rect rect, int) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    float h = rect.size.height;
    Arrow a(radius_, h);
    gc->moveToPoint(std::floor(a.p + a.q), h);
    gc->addArcToPoint(a.p, h, 0, a.m, a.q);
    // Ends at the tip; the upper slant from the tip belongs to addTopEdgeToPath.
    gc->addLineToPoint(0, a.m);
}
