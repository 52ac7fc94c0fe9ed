/*
 * Maps a touch's stored window coordinates into any view, and keeps touch sets that match by
 * identity. Events pick touches out of their set by the view or window each touch began in.
 */
#include "platform/ui/Touch.h"

#include <algorithm>

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform {

Point Touch::locationInView(const View* view) const {
    // With no view or no window, the stored window coordinates are returned unchanged.
    if (!view || !window_) return location_;
    return view->convertPointFromView(location_, window_.get());
}

Point Touch::previousLocationInView(const View* view) const {
    if (!view || !window_) return previousLocation_;
    return view->convertPointFromView(previousLocation_, window_.get());
}

TouchSet::TouchSet(std::initializer_list<Touch*> touches) {
    for (Touch* touch : touches)
        add(touch);
}

void TouchSet::add(Touch* touch) {
    // Null is ignored. The duplicate check is linear, which keeps the first insertion's place in
    // the order.
    if (touch && !contains(touch)) touches_.emplace_back(touch);
}

void TouchSet::remove(Touch* touch) {
    touches_.erase(
        std::remove_if(touches_.begin(), touches_.end(), [touch](const Ref<Touch>& t) { return t == touch; }),
        touches_.end());
}

bool TouchSet::contains(const Touch* touch) const {
    return std::any_of(touches_.begin(), touches_.end(),
                       [touch](const Ref<Touch>& t) { return t.get() == touch; });
}

TouchSet Event::touchesForView(const View* view) const {
    TouchSet set;
    for (const Ref<Touch>& touch : allTouches_)
        if (touch->view() == view) set.add(touch.get());
    return set;
}

TouchSet Event::touchesForWindow(const Window* window) const {
    TouchSet set;
    for (const Ref<Touch>& touch : allTouches_)
        if (touch->window() == window) set.add(touch.get());
    return set;
}

} // namespace platform
