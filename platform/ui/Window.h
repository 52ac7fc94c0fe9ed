// A window: the root of a view tree shown on the screen. A window belongs to the application from its
// initialisation on (`Application::windows`) until it is destroyed. See Responder.h for the error model.
#pragma once

#include "platform/ui/Application.h"
#include "platform/ui/View.h"

namespace platform {

class Event;
class Notification;
class ViewController;

class Window : public View {
public:
    Window() = default;
    ~Window() override;
    bool initWithFrame(Rect frame) override;

    // Shows the window and makes it the key window (the one that gets keyboard-like input first).
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    // Windows of a higher level are in front; 0 is the normal level.
    float windowLevel() const { return windowLevel_; }
    void setWindowLevel(float level) { windowLevel_ = level; }

    // Delivers the event's changed touches to their views: each view gets one call per phase with its own
    // touches of that phase.
    virtual void sendEvent(Event* event);

    Responder* firstResponder() const { return firstResponder_.get(); }

    // A motion (a shake) the application sends to its key window; nothing by default.
    virtual void motionBegan(EventSubtype motion) { (void)motion; }
    virtual void motionEnded(EventSubtype motion) { (void)motion; }

    // The controller whose view fills the window, owned by the window (ViewController.cpp). Setting one
    // puts its view in the window in place of the previous one's; it then turns with the device.
    ViewController* rootViewController() const;
    void setRootViewController(ViewController* controller);

    // Between this window's coordinates and another window's; null means the screen.
    Point convertPointToWindow(Point point, const Window* window) const;
    Point convertPointFromWindow(Point point, const Window* window) const;

    Window* window() const override { return const_cast<Window*>(this); }
    // The application.
    Responder* nextResponder() const override;

private:
    friend class Responder;
    // Drops the views' backing stores (Renderer::discardBackingStores).
    void memoryWarning(Notification*);
    float windowLevel_ = 0;
    Weak<Responder> firstResponder_;
    Ref<Responder> rootViewController_; // a ViewController
    Ref<Object> rootRotation_;          // turns the root controller with the device
};

} // namespace platform
