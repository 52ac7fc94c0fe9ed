/*
 * Holds a control's enabled, selected and highlighted flags, its target-action entries, and the
 * touch tracking that turns touches into control events. The touch handlers update tracking_,
 * touchInside_ and the highlight, call the subclass hooks, then pass event bits to
 * sendActionsForControlEvents, which calls the action of each entry whose target still exists.
 * Every touch handler that can send events, and the sender itself, first holds a Ref to the
 * control, so an action that drops its other references cannot free it mid-call.
 */
#include "platform/ui/Control.h"

#include "platform/foundation/Exception.h"
#include "platform/ui/Touch.h"

namespace platform {

bool Control::initWithFrame(Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    setOpaque(false);
    return true;
}

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // A disabled control cannot stay highlighted, so disabling it during a touch drops the
    // highlight at once.
    if (!enabled) highlighted_ = false;
    setNeedsDisplay();
}

void Control::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    setNeedsDisplay();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}

unsigned Control::state() const {
    unsigned s = ControlStateNormal;
    if (highlighted_) s |= ControlStateHighlighted;
    if (!enabled_) s |= ControlStateDisabled;
    if (selected_) s |= ControlStateSelected;
    return s;
}

void Control::addTarget(Object* target, Action action, unsigned events) {
    PLATFORM_ASSERT(action, "addTarget: the action must be set");
    for (Entry& e : entries_) {
        // A pair already present only gains the new bits, so one action is never called twice for
        // one event on the same target.
        if (e.target.get() == target && e.action == action) {
            e.events |= events;
            return;
        }
    }
    entries_.push_back(Entry{Weak<Object>(target), action, events});
}

void Control::removeTarget(Object* target, Action action, unsigned events) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        bool matches = (!target || it->target.identity() == target) && (!action || it->action == action);
        if (matches) it->events &= ~events;
        // An entry left with no events is erased whether or not it matched this call.
        if (it->events == 0)
            it = entries_.erase(it);
        else
            ++it;
    }
}

unsigned Control::allControlEvents() const {
    unsigned events = 0;
    for (const Entry& e : entries_)
        events |= e.events;
    return events;
}

void Control::sendActionsForControlEvents(unsigned events) {
    Ref<Control> keep(this);
    // Actions run from a copy, so one that adds or removes entries changes nothing until the next
    // send.
    std::vector<Entry> snapshot = entries_;
    // Bits go lowest first, so within one send TouchDown precedes TouchDownRepeat and DragInside
    // precedes DragEnter; the unsigned shift reaches 0 after bit 31 and ends the loop.
    for (unsigned bit = 1; bit != 0; bit <<= 1) {
        if (!(events & bit)) continue;
        for (const Entry& e : snapshot) {
            if (!(e.events & bit)) continue;
            // An entry whose target no longer exists is skipped.
            if (Ref<Object> target = e.target.lock()) e.action(target.get(), this);
        }
    }
}

// ---- touches

bool Control::touchIsInside(const TouchSet& touches) const {
    Touch* touch = touches.anyObject();
    if (!touch) return false;
    Point p = touch->locationInView(this);
    Rect slop = rectInset(bounds(), -kTouchSlop, -kTouchSlop);
    // The slop counts only while tracking, so a drag may wander up to 70 points off the bounds
    // before it reads as outside.
    return rectContainsPoint(tracking_ ? slop : bounds(), p);
}

bool Control::beginTrackingWithTouch(Touch*, Event*) {
    return true;
}

bool Control::continueTrackingWithTouch(Touch*, Event*) {
    return true;
}

void Control::endTrackingWithTouch(Touch*, Event*) {}

void Control::cancelTrackingWithEvent(Event*) {}

void Control::touchesBegan(const TouchSet& touches, Event* event) {
    if (!enabled_) return;
    Ref<Control> keep(this);
    Touch* touch = touches.anyObject();
    // A hook that declines leaves the control untracked, so the moves and end of this touch are
    // ignored.
    if (!beginTrackingWithTouch(touch, event)) return;
    tracking_ = true;
    touchInside_ = true;
    setHighlighted(true);
    // A tap count above 1 adds TouchDownRepeat to the same send.
    sendActionsForControlEvents(touch && touch->tapCount() > 1
                                    ? ControlEventTouchDown | ControlEventTouchDownRepeat
                                    : ControlEventTouchDown);
}

void Control::touchesMoved(const TouchSet& touches, Event* event) {
    if (!tracking_) return;
    Ref<Control> keep(this);
    bool inside = touchIsInside(touches);
    unsigned events = inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside;
    // Enter or Exit is added only on the move that crosses the edge; every move still sends
    // DragInside or DragOutside.
    if (inside != touchInside_) events |= inside ? ControlEventTouchDragEnter : ControlEventTouchDragExit;
    touchInside_ = inside;
    setHighlighted(inside);
    bool keepTracking = continueTrackingWithTouch(touches.anyObject(), event);
    sendActionsForControlEvents(events);
    // If an action already cleared tracking_ (by cancelling the touch, say) there is nothing left
    // to reset here.
    if (keepTracking || !tracking_) return;
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
}

void Control::touchesEnded(const TouchSet& touches, Event* event) {
    if (!tracking_) return;
    Ref<Control> keep(this);
    // Inside is measured before tracking_ is cleared, so the slop still applies where the finger
    // lifts.
    bool inside = touchIsInside(touches);
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    endTrackingWithTouch(touches.anyObject(), event);
    // An action sent earlier in the touch may have disabled the control; the up event is then
    // skipped, though tracking still ends.
    if (enabled_)
        sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

void Control::touchesCancelled(const TouchSet&, Event* event) {
    if (!tracking_) return;
    Ref<Control> keep(this);
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    cancelTrackingWithEvent(event);
    sendActionsForControlEvents(ControlEventTouchCancel);
}

} // namespace platform
