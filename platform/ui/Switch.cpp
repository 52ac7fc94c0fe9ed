/*
 * Draws a rounded track and a knob and flips its state when a touch that it was tracking ends
 * inside it. setOn only stores the state and redraws; only the touch path sends ValueChanged.
 */
#include "platform/ui/Switch.h"

#include "platform/ui/GraphicsContext.h"

namespace platform {

bool Switch::initWithFrame(Rect frame) {
    // The frame's size is replaced. For example, (10, 20, 200, 50) becomes (10, 20, 94, 27).
    if (!Control::initWithFrame(Rect{frame.origin, kSize})) return false;
    setOpaque(false);
    return true;
}

// The animated flag is ignored, and the same value returns here without a redraw.
void Switch::setOn(bool on, bool) {
    if (on == on_) return;
    on_ = on;
    setNeedsDisplay();
}

Size Switch::sizeThatFits(Size) const {
    return kSize;
}

void Switch::touchesEnded(const TouchSet& touches, Event* event) {
    // This is decided before Control::touchesEnded runs, from the tracking state at the moment the
    // touch ended.
    bool toggles = isTracking() && isEnabled() && touchIsInside(touches);
    Ref<Switch> keep(this);
    Control::touchesEnded(touches, event);
    if (!toggles) return;
    // The state flips before the event is sent, so targets that read isOn see the new value.
    setOn(!on_);
    sendActionsForControlEvents(ControlEventValueChanged);
}

void Switch::drawRect(Rect) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    // The half-point inset keeps the 1-point stroke inside the bounds.
    Rect track = rectInset(bounds(), 0.5f, 0.5f);
    const float radius = 5;
    gc->beginPath();
    gc->addRoundedRect(track, radius);
    if (on_)
        gc->setFillColor(0.2f, 0.45f, 0.9f, 1);
    else
        gc->setFillColor(0.93f, 0.93f, 0.93f, 1);
    gc->fillPath();
    gc->beginPath();
    gc->addRoundedRect(track, radius);
    gc->setLineWidth(1);
    gc->setStrokeColor(0.55f, 0.55f, 0.55f, 1);
    gc->strokePath();
    // The knob covers the half that is not showing.
    Rect knob = track;
    knob.size.width = track.size.width * 0.45f;
    // The knob is 45% of the track's width: at the left when on, at the right when off. With a
    // 93-wide track starting at 0.5, the off knob starts at 93.5 - 41.85 = 51.65.
    if (!on_) knob.origin.x = rectMaxX(track) - knob.size.width;
    gc->beginPath();
    gc->addRoundedRect(knob, radius);
    gc->setFillColor(0.98f, 0.98f, 0.98f, 1);
    gc->fillPath();
    gc->beginPath();
    gc->addRoundedRect(knob, radius);
    gc->setStrokeColor(0.6f, 0.6f, 0.6f, 1);
    gc->strokePath();
}

} // namespace platform
