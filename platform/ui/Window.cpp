/*
 * A view that serves as the root of a view tree. Initialisation hides it, adds it to the shared
 * application's window list and subscribes it to memory warnings; destruction undoes both. Key
 * status lives in the application, so makeKeyWindow and isKeyWindow only set and compare the
 * application's key window. Touch events are split by view and phase before delivery, and point
 * conversion goes through each window's root-space transform.
 */
#include "platform/ui/Window.h"

#include <map>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Touch.h"

namespace platform {

Window::~Window() {
    NotificationCenter::defaultCenter().removeObserver(this);
    Application::sharedApplication()->removeWindow(this);
}

// Registration happens only after the view's own init succeeds, so a failed init leaves the
// application's list unchanged.
bool Window::initWithFrame(Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    setHidden(true); // shown by makeKeyAndVisible
    Application::sharedApplication()->addWindow(this);
    NotificationCenter::defaultCenter().addObserver(this, SEL(Window, memoryWarning),
                                                    kApplicationDidReceiveMemoryWarningNotification, nullptr);
    return true;
}

// Every initialised window receives the notice, so with several windows the renderer's discard
// runs once per window.
void Window::memoryWarning(Notification*) {
    Renderer::discardBackingStores();
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    makeKeyWindow();
}

void Window::makeKeyWindow() {
    Application::sharedApplication()->setKeyWindow(this);
}

bool Window::isKeyWindow() const {
    return Application::sharedApplication()->keyWindow() == this;
}

void Window::sendEvent(Event* event) {
    // keep holds the event for the whole delivery, whatever the handlers do with it.
    Ref<Event> keep(event);
    // Group this window's changed touches by view and phase, views in the order their touches come.
    struct Phases {
        TouchSet began, moved, ended, cancelled;
    };
    // views holds each view by Ref in first-touch order, so a handler that removes a view does not
    // end that view's remaining calls; the map is keyed by the raw pointer.
    std::vector<Ref<View>> views;
    std::map<View*, Phases> byView;
    for (const Ref<Touch>& touch : event->changed_) {
        View* view = touch->view();
        if (touch->window() != this || !view) continue;
        if (!byView.count(view)) views.emplace_back(view);
        Phases& phases = byView[view];
        switch (touch->phase()) {
        case TouchPhase::Began:
            phases.began.add(touch.get());
            break;
        case TouchPhase::Moved:
            phases.moved.add(touch.get());
            break;
        case TouchPhase::Ended:
            phases.ended.add(touch.get());
            break;
        case TouchPhase::Cancelled:
            phases.cancelled.add(touch.get());
            break;
        case TouchPhase::Stationary:
            break;
        }
    }
    // Phases go in a fixed order per view: touches A (V, began), B (W, moved) and C (V, ended)
    // give V began{A} then ended{C}, then W moved{B}.
    for (const Ref<View>& view : views) {
        const Phases& phases = byView[view.get()];
        if (!phases.began.empty()) view->touchesBegan(phases.began, event);
        if (!phases.moved.empty()) view->touchesMoved(phases.moved, event);
        if (!phases.ended.empty()) view->touchesEnded(phases.ended, event);
        if (!phases.cancelled.empty()) view->touchesCancelled(phases.cancelled, event);
    }
}

Point Window::convertPointToWindow(Point point, const Window* window) const {
    Point screen = pointApplyAffineTransform(point, transformToRootSpace());
    // A null target answers the root-space point itself.
    if (!window) return screen;
    return pointApplyAffineTransform(screen, affineTransformInvert(window->transformToRootSpace()));
}

Point Window::convertPointFromWindow(Point point, const Window* window) const {
    Point screen = window ? pointApplyAffineTransform(point, window->transformToRootSpace()) : point;
    return pointApplyAffineTransform(screen, affineTransformInvert(transformToRootSpace()));
}

Responder* Window::nextResponder() const {
    return Application::sharedApplication();
}

} // namespace platform
