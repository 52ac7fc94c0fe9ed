// A view that turns touches into events (touch down, up inside or outside, value changed...) and sends
// each event's actions to their targets. Its state is a set of flags: highlighted while a touch that began
// on it is inside it, disabled, selected. A disabled control takes no touches.
//
// Targets are not owned: an action whose target is gone is skipped. Actions of one event run in the order
// they were added; an action may add or remove actions, which counts from the next event on.
//
// Subclasses follow the touch it tracks through four hooks, each told the touch after the control's own
// flags are updated and before the events of that step are sent. See Responder.h for the UI layer's error
// model; main thread only.
#pragma once

#include <vector>

#include "platform/foundation/Selector.h"
#include "platform/ui/View.h"

namespace platform {

class Touch;

// The platform's bits.
enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1 << 0,
    ControlStateDisabled = 1 << 1,
    ControlStateSelected = 1 << 2,
};

enum ControlEvents : unsigned {
    ControlEventTouchDown = 1 << 0,
    ControlEventTouchDownRepeat = 1 << 1,
    ControlEventTouchDragInside = 1 << 2,
    ControlEventTouchDragOutside = 1 << 3,
    ControlEventTouchDragEnter = 1 << 4,
    ControlEventTouchDragExit = 1 << 5,
    ControlEventTouchUpInside = 1 << 6,
    ControlEventTouchUpOutside = 1 << 7,
    ControlEventTouchCancel = 1 << 8,
    ControlEventValueChanged = 1 << 12,
    ControlEventEditingDidBegin = 1 << 16,
    ControlEventEditingChanged = 1 << 17,
    ControlEventEditingDidEnd = 1 << 18,
    ControlEventEditingDidEndOnExit = 1 << 19,
    ControlEventAllTouchEvents = 0x00000FFF,
    ControlEventAllEditingEvents = 0x000F0000,
    ControlEventAllEvents = 0xFFFFFFFF,
};

// Where a control places its content up and down (the platform's numbers).
enum class ControlContentVerticalAlignment { Center = 0, Top = 1, Bottom = 2, Fill = 3 };

class Control : public View {
public:
    // The action receives the control that sent it.
    using Action = Selector<Object*>;

    bool initWithFrame(Rect frame) override;

    ControlContentVerticalAlignment contentVerticalAlignment() const { return contentVerticalAlignment_; }
    void setContentVerticalAlignment(ControlContentVerticalAlignment alignment) {
        contentVerticalAlignment_ = alignment;
        setNeedsDisplay();
    }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    // The flags above as ControlState bits.
    unsigned state() const;
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    // Adds the pair for every event in `events` (an existing pair is not added twice).
    void addTarget(Object* target, Action action, unsigned events);
    // Removes the pair (any action when `action` is empty; any target when `target` is null) from `events`.
    void removeTarget(Object* target, Action action, unsigned events);
    // The events that have an action.
    unsigned allControlEvents() const;
    // Sends the actions of each event in `events`, in the order they were added.
    void sendActionsForControlEvents(unsigned events);

    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

    // A touch began on the enabled control: true tracks it (the default); false lets it go with no event.
    virtual bool beginTrackingWithTouch(Touch* touch, Event* event);
    // The tracked touch moved: true keeps tracking (the default); false sends this move's drag events,
    // then stops tracking and unhighlights, so the touch's end sends nothing.
    virtual bool continueTrackingWithTouch(Touch* touch, Event* event);
    // The tracked touch lifted, before the up event. Empty by default.
    virtual void endTrackingWithTouch(Touch* touch, Event* event);
    // The tracked touch was cancelled, before the cancel event. Empty by default.
    virtual void cancelTrackingWithEvent(Event* event);

protected:
    // How far outside its bounds a moving touch still counts as inside (points).
    static constexpr float kTouchSlop = 70;
    bool touchIsInside(const TouchSet& touches) const;

private:
    struct Entry {
        Weak<Object> target;
        Action action;
        unsigned events;
    };
    std::vector<Entry> entries_;
    ControlContentVerticalAlignment contentVerticalAlignment_ = ControlContentVerticalAlignment::Center;
    bool enabled_ = true, selected_ = false, highlighted_ = false;
    bool tracking_ = false, touchInside_ = false;
};

} // namespace platform
