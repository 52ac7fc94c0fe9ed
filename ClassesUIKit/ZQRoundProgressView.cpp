/*
 * Sizes the view to its default square and paints it on each drawRect from the current graphics
 * context, drawing nothing when there is none.
 */
#include "ClassesUIKit/ZQRoundProgressView.h"

#include <numbers>

#include "platform/ui/GraphicsContext.h"

bool ZQRoundProgressView::initWithDefaultSize() {
    return initWithFrame(platform::Rect{platform::PointZero, {kDefaultSize, kDefaultSize}});
}

void ZQRoundProgressView::drawRect(platform::Rect) {
    platform::GraphicsContext* gc = platform::GraphicsContext::current();
    if (!gc) return;
    const float pi = std::numbers::pi_v<float>;
    platform::Rect all = bounds();
    platform::Rect circle = platform::rectInset(all, 2, 2);
    gc->setStrokeColor(1, 1, 1, 1);
    gc->setFillColor(1, 1, 1, 0.1f);
    gc->setLineWidth(2);
    gc->fillEllipseInRect(circle);
    gc->strokeEllipseInRect(circle);
    gc->setFillColor(1, 1, 1, 1);
    float cx = all.size.width / 2, cy = all.size.height / 2;
    // The radius matches the circle inset by 2 points, assuming a square view: at 37 points it is
    // 16.5. At progress 0.25 the arc ends at 0 radians, a quarter turn past -pi/2.
    float radius = (all.size.width - 4) / 2;
    gc->beginPath();
    gc->moveToPoint(cx, cy);
    gc->addArc(cx, cy, radius, -pi / 2, progress() * 2 * pi - pi / 2, false);
    gc->closePath();
    gc->fillPath();
}
