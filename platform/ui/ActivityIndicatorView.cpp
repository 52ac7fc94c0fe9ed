/*
 * Draws a twelve-spoke spinner and turns it with a repeating timer on the main run loop.
 * startAnimating shows the view and schedules the timer; the timer's callback holds the view
 * weakly and calls step, which moves phase_ on and asks for a redraw. stopAnimating and the
 * destructor invalidate the timer. drawRect turns phase_ into a brightness for each spoke.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/GraphicsContext.h"

namespace platform {

namespace {
constexpr int kSpokes = 12;
} // namespace

ActivityIndicatorView::~ActivityIndicatorView() {
    // Stops the run loop from firing a timer that would otherwise keep repeating after the view is
    // gone.
    if (timer_) timer_->invalidate();
}

bool ActivityIndicatorView::initWithActivityIndicatorStyle(ActivityIndicatorViewStyle style) {
    style_ = style;
    return initWithFrame(Rect{PointZero, sizeForStyle(style)});
}

bool ActivityIndicatorView::initWithFrame(Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    setOpaque(false);
    setUserInteractionEnabled(false);
    // With the defaults (hides when stopped, not animating), a new indicator starts out hidden.
    setHidden(hidesWhenStopped_ && !animating_);
    return true;
}

Size ActivityIndicatorView::sizeForStyle(ActivityIndicatorViewStyle style) {
    return style == ActivityIndicatorViewStyle::WhiteLarge ? Size{37, 37} : Size{20, 20};
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style) {
    style_ = style;
    Point c = center();
    Size s = sizeForStyle(style);
    // Keeps the centre. Example: a 20x20 view centred on (30,30) switched to WhiteLarge becomes
    // 37x37 at origin (11.5,11.5).
    setFrame(Rect{{c.x - s.width / 2, c.y - s.height / 2}, s});
    setNeedsDisplay();
}

Size ActivityIndicatorView::sizeThatFits(Size) const {
    return sizeForStyle(style_);
}

void ActivityIndicatorView::startAnimating() {
    if (animating_) return;
    animating_ = true;
    setHidden(false);
    Weak<ActivityIndicatorView> self(this);
    // A twelfth of a second per step, so the bright spoke goes once around each second.
    timer_ = RunLoop::main().scheduleTimer(1.0 / kSpokes, true, [self](Timer*) {
        if (Ref<ActivityIndicatorView> view = self.lock()) view->step();
    });
    setNeedsDisplay();
}

void ActivityIndicatorView::stopAnimating() {
    if (!animating_) return;
    animating_ = false;
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
    if (hidesWhenStopped_) setHidden(true);
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // While animating, the view stays visible; the new setting takes effect at the next stop.
    if (!animating_) setHidden(hides);
}

void ActivityIndicatorView::step() {
    phase_ = (phase_ + 1) % kSpokes;
    setNeedsDisplay();
}

void ActivityIndicatorView::drawRect(Rect) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    Rect b = bounds();
    float side = std::min(b.size.width, b.size.height);
    float outer = side / 2, inner = outer * 0.45f,
          width = side * (style_ == ActivityIndicatorViewStyle::WhiteLarge ? 0.085f : 0.1f);
    float shade = style_ == ActivityIndicatorViewStyle::Gray ? 0.45f : 1.0f;
    gc->saveGState();
    gc->translateCTM(rectMidX(b), rectMidY(b));
    for (int i = 0; i < kSpokes; ++i) {
        // The brightest spoke leads; the ones behind it fade out over the turn.
        int behind = (phase_ - i + kSpokes) % kSpokes;
        float alpha = std::max(0.25f, 1.0f - behind / float(kSpokes) * 0.85f);
        // Spoke 0 points straight up (sy is -1 at angle 0), and the angle grows clockwise.
        float angle = float(i) / kSpokes * 2 * float(M_PI);
        float sx = std::sin(angle), sy = -std::cos(angle);
        // The end centres are pulled in by half the width so the round caps stay between the inner
        // and outer radius.
        Point a{sx * (inner + width / 2), sy * (inner + width / 2)};
        Point z{sx * (outer - width / 2), sy * (outer - width / 2)};
        gc->setFillColor(shade, shade, shade, alpha);
        gc->beginPath();
        // A spoke is a stadium: two half circles joined.
        float nx = -sy * width / 2, ny = sx * width / 2;
        gc->moveToPoint(a.x + nx, a.y + ny);
        gc->addLineToPoint(z.x + nx, z.y + ny);
        gc->addArc(z.x, z.y, width / 2, std::atan2(ny, nx), std::atan2(-ny, -nx), true);
        gc->addLineToPoint(a.x - nx, a.y - ny);
        gc->addArc(a.x, a.y, width / 2, std::atan2(-ny, -nx), std::atan2(ny, nx), true);
        gc->closePath();
        gc->fillPath();
    }
    gc->restoreGState();
}

} // namespace platform
