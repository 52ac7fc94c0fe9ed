/*
 * Draws a horizontal progress bar: a rounded track filled from the left in proportion to a value
 * kept in 0...1, with colours chosen by the style. The init methods set the frame, and the setters
 * call setNeedsDisplay only when something changed. drawRect reads that state through the current
 * GraphicsContext, which the renderer makes current while it fills the view's backing store.
 */
#include "platform/ui/ProgressView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Color.h"
#include "platform/ui/GraphicsContext.h"

namespace platform {

bool ProgressView::initWithProgressViewStyle(ProgressViewStyle style) {
    style_ = style;
    // 150 points wide and kDefaultHeight (9) high, at the origin; the style must be stored before
    // initWithFrame runs.
    return initWithFrame(Rect{PointZero, {150, kDefaultHeight}});
}

bool ProgressView::initWithFrame(Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    // Not opaque: the rounded ends leave the corners of the bounds undrawn.
    setOpaque(false);
    setUserInteractionEnabled(false);
    return true;
}

void ProgressView::setProgressViewStyle(ProgressViewStyle style) {
    style_ = style;
    setNeedsDisplay();
}

void ProgressView::setProgress(float progress) {
    // NaN becomes 0 and anything else is clamped, so 1.4 stores 1 and -0.2 stores 0.
    float p = std::isnan(progress) ? 0 : std::clamp(progress, 0.0f, 1.0f);
    // An unchanged value asks for no redraw.
    if (p == progress_) return;
    progress_ = p;
    setNeedsDisplay();
}

Size ProgressView::sizeThatFits(Size) const {
    // The width is kept as it is and only the height is fixed, at 9 points.
    return Size{bounds().size.width, kDefaultHeight};
}

void ProgressView::drawRect(Rect) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    // Inset by half a point on every side so the 1-point outline, centred on the track's edge,
    // stays inside the bounds; a 9-point view gives an 8-point track with radius 4, a pill shape.
    Rect track = rectInset(bounds(), 0.5f, 0.5f);
    float radius = track.size.height / 2;
    bool bar = style_ == ProgressViewStyle::Bar;
    // The track.
    gc->saveGState();
    gc->beginPath();
    gc->addRoundedRect(track, radius);
    gc->clip();
    gc->drawLinearGradient(
        bar ? std::vector<Ref<Color>>{Color::colorWithWhite(0.25f, 1), Color::colorWithWhite(0.4f, 1)}
            : std::vector<Ref<Color>>{Color::colorWithWhite(0.82f, 1), Color::colorWithWhite(0.97f, 1)},
        {}, Point{0, track.origin.y}, Point{0, rectMaxY(track)});
    // The fill, from the left.
    if (progress_ > 0) {
        Rect fill = track;
        // Never narrower than the track is high, so the rounded end stays a full half-circle:
        // width 149, height 8 and progress 0.02 give 2.98, widened to 8.
        fill.size.width = std::max(track.size.height, track.size.width * progress_);
        gc->beginPath();
        gc->addRoundedRect(fill, radius);
        // This clip intersects the track's clip, so the fill never spills past the track.
        gc->clip();
        gc->drawLinearGradient(
            bar ? std::vector<Ref<Color>>{Color::colorWithWhite(0.95f, 1), Color::colorWithWhite(0.75f, 1)}
                : std::vector<Ref<Color>>{Color::colorWithRed(0.45f, 0.68f, 1, 1),
                                          Color::colorWithRed(0.1f, 0.4f, 0.9f, 1)},
            {}, Point{0, track.origin.y}, Point{0, rectMaxY(track)});
    }
    gc->restoreGState();
    gc->beginPath();
    gc->addRoundedRect(track, radius);
    gc->setLineWidth(1);
    // The outline's grey, darker for the bar style.
    gc->setStrokeColor(bar ? 0.1f : 0.55f, bar ? 0.1f : 0.58f, bar ? 0.1f : 0.62f, 1);
    gc->strokePath();
}

} // namespace platform
