// Turns finger positions into touches and touch events and sends them through the application: the window
// backend feeds it the mouse (one finger), tests feed it through a touch driver. Fingers are numbered by the
// caller; positions are screen points. Main thread only. See Responder.h for the UI layer's error model.
//
// A touch begins in the frontmost window under the finger and goes to the view hit there, for its whole
// life. A view without multiple touch gets only the first finger that lands on it while it is tracking one;
// later fingers on it are not delivered. Taps follow each other (tap count 2, 3...) when a finger lands
// within kMultiTapInterval seconds of the previous one lifting, within kMultiTapDistance points of it.
#pragma once

#include <map>

#include "platform/foundation/Geometry.h"
#include "platform/ui/Touch.h"

namespace platform {

class TouchInput {
public:
    static constexpr double kMultiTapInterval = 0.35;
    static constexpr float kMultiTapDistance = 25;

    TouchInput();
    ~TouchInput();
    TouchInput(const TouchInput&) = delete;
    TouchInput& operator=(const TouchInput&) = delete;

    // Each answers the finger's touch (kept alive by the caller's Ref), or null when the finger is not in
    // the expected state (down twice, move or up without down) or no window is under a new finger.
    Ref<Touch> down(int finger, Point screenPoint);
    Ref<Touch> move(int finger, Point screenPoint);
    Ref<Touch> up(int finger, Point screenPoint);
    // Cancels every finger that is down (the application stopped being active, the window lost the mouse).
    void cancelAll();

    bool isDown(int finger) const { return touches_.count(finger) != 0; }
    int fingersDown() const { return static_cast<int>(touches_.size()); }

private:
    void dispatch(Touch* changed);
    Point windowPoint(const Touch* touch, Point screenPoint) const;

    std::map<int, Ref<Touch>> touches_;
    Ref<Event> event_;
    double lastTapTime_ = -1;
    Point lastTapPoint_;
    int lastTapCount_ = 0;
};

} // namespace platform
