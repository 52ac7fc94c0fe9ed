/*
 * Tracks each numbered finger as a Touch in touches_ from down through move to up, and after every
 * change sends the one reused Event through the application. down picks the touch's window and
 * view by hit testing, move and up update the stored touch, and up records the finger as the last
 * tap for counting taps. cancelAll ends every finger in a single event. dispatch fills the event
 * with the changed touch and every tracked touch, marking the others Stationary.
 */
#include "platform/ui/TouchInput.h"

#include <cmath>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace platform {

// The event is made once and refilled by every dispatch and cancelAll, so receivers must not keep
// its touch sets.
TouchInput::TouchInput() : event_(adopt(new Event())) {}

TouchInput::~TouchInput() = default;

Point TouchInput::windowPoint(const Touch* touch, Point screenPoint) const {
    return touch->window_->convertPointFromWindow(screenPoint, nullptr);
}

Ref<Touch> TouchInput::down(int finger, Point screenPoint) {
    // A second down for the same finger leaves the first touch as it is.
    if (isDown(finger)) return nullptr;
    Window* window = Application::sharedApplication()->windowAtScreenPoint(screenPoint);
    if (!window) return nullptr;
    Ref<Touch> touch = adopt(new Touch());
    touch->window_.reset(window);
    // Both locations start at the landing point, so the first Moved has a real previous location.
    touch->location_ = touch->previousLocation_ = windowPoint(touch.get(), screenPoint);
    touch->timestamp_ = Clock::now();
    touch->phase_ = TouchPhase::Began;

    // lastTapTime_ of -1 means there was no tap to follow. For example, a tap of count 1 lifts at
    // t=10.0, and a finger lands at t=10.2 within 25 screen points of it: it gets tapCount 2.
    bool follows =
        lastTapTime_ >= 0 && touch->timestamp_ - lastTapTime_ <= kMultiTapInterval &&
        std::hypot(screenPoint.x - lastTapPoint_.x, screenPoint.y - lastTapPoint_.y) <= kMultiTapDistance;
    touch->tapCount_ = follows ? lastTapCount_ + 1 : 1;

    View* view = window->hitTest(touch->location_, event_.get());
    // A view without multiple touch that already tracks a finger gets no view for the new touch;
    // the touch is still recorded and dispatched.
    if (view && !view->isMultipleTouchEnabled()) {
        for (auto& [other, active] : touches_)
            if (active->view() == view) view = nullptr; // already tracking a finger
    }
    touch->view_.reset(view);
    // The touch is stored before dispatch so the event's allTouches includes it.
    touches_[finger] = touch;
    dispatch(touch.get());
    return touch;
}

Ref<Touch> TouchInput::move(int finger, Point screenPoint) {
    auto it = touches_.find(finger);
    if (it == touches_.end()) return nullptr;
    Ref<Touch> touch = it->second;
    touch->previousLocation_ = touch->location_;
    touch->location_ = windowPoint(touch.get(), screenPoint);
    touch->timestamp_ = Clock::now();
    touch->phase_ = TouchPhase::Moved;
    dispatch(touch.get());
    return touch;
}

Ref<Touch> TouchInput::up(int finger, Point screenPoint) {
    auto it = touches_.find(finger);
    if (it == touches_.end()) return nullptr;
    Ref<Touch> touch = it->second;
    touch->previousLocation_ = touch->location_;
    touch->location_ = windowPoint(touch.get(), screenPoint);
    touch->timestamp_ = Clock::now();
    touch->phase_ = TouchPhase::Ended;
    // Every lift becomes the last tap, however far the finger moved.
    lastTapTime_ = touch->timestamp_;
    lastTapPoint_ = screenPoint;
    lastTapCount_ = touch->tapCount_;
    dispatch(touch.get());
    // The touch is erased only after dispatch, so the Ended touch is still in its event's
    // allTouches; the returned Ref keeps it alive.
    touches_.erase(finger);
    return touch;
}

void TouchInput::cancelAll() {
    if (touches_.empty()) return;
    event_->changed_ = TouchSet();
    event_->allTouches_ = TouchSet();
    double now = Clock::now();
    for (auto& [finger, touch] : touches_) {
        touch->phase_ = TouchPhase::Cancelled;
        touch->timestamp_ = now;
        touch->previousLocation_ = touch->location_;
        event_->changed_.add(touch.get());
        event_->allTouches_.add(touch.get());
    }
    event_->timestamp_ = now;
    // touches_ is cleared before the event is sent, so a down made by a receiver starts fresh.
    touches_.clear();
    Ref<Event> event = event_;
    Application::sharedApplication()->sendEvent(event.get());
    // The next landing starts again at tap count 1.
    lastTapTime_ = -1;
}

void TouchInput::dispatch(Touch* changed) {
    event_->changed_ = TouchSet{changed};
    event_->allTouches_ = TouchSet();
    for (auto& [finger, touch] : touches_) {
        if (touch != changed && touch->phase_ != TouchPhase::Stationary)
            touch->phase_ = TouchPhase::Stationary;
        event_->allTouches_.add(touch.get());
    }
    event_->timestamp_ = changed->timestamp_;
    // The local Ref keeps the event alive while it is being sent.
    Ref<Event> event = event_;
    Application::sharedApplication()->sendEvent(event.get());
}

} // namespace platform
