// Touches and touch events. A touch is one finger on the screen from down to up: the same object through
// all its phases. See Responder.h for the UI layer's error model.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

namespace platform {

class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch final : public Object {
public:
    TouchPhase phase() const { return phase_; }
    // Taps in quick succession at about the same place count up (1 for a single tap).
    int tapCount() const { return tapCount_; }
    // Clock time of the latest change, seconds.
    double timestamp() const { return timestamp_; }
    // The view the touch began in (hit testing), and its window. The view is null when it was not
    // delivered to one (nothing hit, or a view without multiple touch already tracking a finger).
    View* view() const { return view_.get(); }
    Window* window() const { return window_.get(); }
    // Locations now and at the previous change, in `view`'s coordinates (null: the window's).
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;

private:
    friend class TouchInput;
    Touch() = default;

    TouchPhase phase_ = TouchPhase::Began;
    int tapCount_ = 1;
    double timestamp_ = 0;
    Ref<View> view_;
    Ref<Window> window_;
    Point location_, previousLocation_; // window coordinates
};

// An unordered set of touches, iterated in the order they were added.
class TouchSet {
public:
    TouchSet() = default;
    TouchSet(std::initializer_list<Touch*> touches);

    void add(Touch* touch); // no duplicates
    void remove(Touch* touch);
    bool contains(const Touch* touch) const;
    size_t count() const { return touches_.size(); }
    bool empty() const { return touches_.empty(); }
    // Some member, or null when empty.
    Touch* anyObject() const { return touches_.empty() ? nullptr : touches_.front().get(); }

    auto begin() const { return touches_.begin(); }
    auto end() const { return touches_.end(); }

private:
    std::vector<Ref<Touch>> touches_;
};

enum class EventType { Touches };

class Event final : public Object {
public:
    EventType type() const { return EventType::Touches; }
    double timestamp() const { return timestamp_; }
    // Every touch of the sequence that is down now or ended with this event.
    const TouchSet& allTouches() const { return allTouches_; }
    TouchSet touchesForView(const View* view) const;
    TouchSet touchesForWindow(const Window* window) const;

private:
    friend class TouchInput;
    friend class Window;
    friend class Application;
    Event() = default;
    double timestamp_ = 0;
    TouchSet allTouches_;
    TouchSet changed_; // the touches this event is about
};

} // namespace platform
