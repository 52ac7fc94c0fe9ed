/*
 * Builds the right arrow, with its point on the right, directly on the current context. Its edges
 * split the outline for borders: the top edge carries the point's upper slant down to the tip and
 * the right edge the lower slant. The light direction decides whether the top or the left edge
 * draws the top-left corner. The Arrow measures are rebuilt from the height on each call.
 */
#include "uitoolkit/style/TTRoundedRightArrowShape.h"

#include <cmath>

#include "platform/ui/GraphicsContext.h"

using platform::GraphicsContext;
using platform::Rect;

namespace {

// As for the left arrow: point depth p, corner radius r, point radius q, middle m.
struct Arrow {
    float p, r, q, m;
    Arrow(float radius, float h)
        : p(std::floor(h / kArrowPointWidth)), r(radius == ttkRounded ? std::round(h * 0.5f) : radius),
          q(r * kArrowRadius), m(std::floor(h * 0.5f)) {}
};

} // namespace

platform::Ref<TTRoundedRightArrowShape> TTRoundedRightArrowShape::shapeWithRadius(float radius) {
    auto shape = platform::make<TTRoundedRightArrowShape>();
    shape->radius_ = radius;
    return shape;
}

platform::EdgeInsets TTRoundedRightArrowShape::insetsForSize(platform::Size size) {
    // As for the left arrow, ttkRounded uses a third of the height: h=30 gives a right inset of 5.
    float r = radius_ == ttkRounded ? std::round((size.height / 3) * 0.5f) : radius_;
    return platform::EdgeInsets{0, 0, 0, std::floor(r)};
}

void TTRoundedRightArrowShape::addToPath(Rect rect) {
    openPath(rect);
    if (GraphicsContext* gc = GraphicsContext::current()) {
        float w = rect.size.width, h = rect.size.height;
        Arrow a(radius_, h);
        // Where the point begins: w=100 and h=30 give p=10, so x0=90.
        float x0 = w - a.p;
        gc->moveToPoint(w, a.m);
        // From the tip, clockwise: the lower slant rounded with q, the bottom-left and top-left
        // corners with r, then the upper slant with q.
        gc->addArcToPoint(x0, h, 0, h, a.q);
        gc->addArcToPoint(0, h, 0, 0, a.r);
        gc->addArcToPoint(0, 0, x0, 0, a.r);
        gc->addArcToPoint(x0, 0, w, a.m, a.q);
        // Back to the exact tip, which the last arc stops short of.
        gc->addLineToPoint(w, a.m);
    }
    closePath(rect);
}

void TTRoundedRightArrowShape::addTopEdgeToPath(Rect rect, int lightSource) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    float w = rect.size.width;
    Arrow a(radius_, rect.size.height);
    // Above 90 or negative, the top edge starts at (0,r) and draws the top-left corner. Otherwise
    // it starts after that corner, and the left edge draws it.
    if (unsigned(lightSource) > 90) {
        gc->moveToPoint(0, a.r);
        gc->addArcToPoint(0, 0, a.r, 0, a.r);
    } else {
        gc->moveToPoint(a.r, 0);
    }
    // Runs to where the point's rounding begins: h=30, radius 4 and w=100 give p=10 and q=8, so
    // x=82.
    gc->addLineToPoint(w - (a.p + a.q), 0);
    gc->addArcToPoint(w - a.p, 0, w, a.m, a.q);
    gc->addLineToPoint(w, a.m);
}

void TTRoundedRightArrowShape::addRightEdgeToPath(Rect rect, int) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    float w = rect.size.width, h = rect.size.height;
    Arrow a(radius_, h);
    gc->moveToPoint(w, a.m);
    // The lower slant, from the tip down to the start of the bottom side at w-(p+q).
    gc->addArcToPoint(w - a.p, h, w - (a.p + a.q), h, a.q);
    gc->addLineToPoint(w - (a.p + a.q), h);
}

void TTRoundedRightArrowShape::addBottomEdgeToPath(Rect rect, int) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    float w = rect.size.width, h = rect.size.height;
    Arrow a(radius_, h);
    gc->moveToPoint(std::floor(w - (a.p + a.q)), h);
    // Across the bottom and around the bottom-left corner, ending toward (0,floor(h-r)), where the
    // left edge starts.
    gc->addArcToPoint(0, h, 0, std::floor(h - a.r), a.r);
}

void TTRoundedRightArrowShape::addLeftEdgeToPath(Rect rect, int lightSource) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    float h = rect.size.height;
    Arrow a(radius_, h);
    gc->moveToPoint(0, std::floor(h - a.r));
    gc->addLineToPoint(0, std::floor(a.r));
    if (unsigned(lightSource) <= 90) gc->addArcToPoint(0, 0, std::floor(a.r), 0, a.r);
}
