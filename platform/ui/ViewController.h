// A view controller: owns a view it loads when first asked for it, is told when that view appears and
// disappears, decides which interface orientations it turns to, presents other controllers modally over
// its view, and lets go of its view on a memory warning while the view is off screen.
//
// Modal presentation: the presented controller's view covers the application frame of the presenter's
// window. Presenting tells the presented controller viewWillAppear, then the presenter viewWillDisappear;
// once shown (at once, or after kTransitionDuration when animated, from the run loop) the presented one
// gets viewDidAppear and the presenter viewDidDisappear. Dismissing tells them the other way round. The
// presenter holds the presented controller until it is dismissed.
//
// Rotation: a window's root view controller is asked `shouldAutorotateToInterfaceOrientation` when the
// device turns; when it agrees, it (and the controllers it presents) get willRotate... and
// didRotateFromInterfaceOrientation, and the status bar follows.
//
// See Responder.h for the UI layer's error model; main thread only.
#pragma once

#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/Responder.h"

namespace platform {

class Notification;
class View;
class Window;

class ViewController : public Responder {
public:
    static constexpr double kTransitionDuration = 0.3; // seconds

    ViewController();
    ~ViewController() override;

    // ---- the view
    // Loads the view when there is none (loadView, then viewDidLoad).
    View* view();
    void setView(View* view);
    bool isViewLoaded() const { return view_.get() != nullptr; }
    // Makes the view; by default a plain view over the screen's application frame.
    virtual void loadView();
    virtual void viewDidLoad() {}
    // After a memory warning let the view go.
    virtual void viewDidUnload() {}

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

    // ---- appearing
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }

    // ---- rotation
    InterfaceOrientation interfaceOrientation() const { return interfaceOrientation_; }
    // Portrait only by default.
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation);
    virtual void willRotateToInterfaceOrientation(InterfaceOrientation orientation, double duration) {
        (void)orientation;
        (void)duration;
    }
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation fromOrientation) {
        (void)fromOrientation;
    }
    // Turns to `orientation` when the controller agrees (as a device turn does); answers whether it did.
    bool rotateToInterfaceOrientation(InterfaceOrientation orientation);

    // ---- modal controllers
    // Presenting while a modal controller is shown, or a controller that is shown already, is an assertion;
    // so is presenting from a controller whose view is in no window.
    void presentModalViewController(ViewController* controller, bool animated);
    // On the presenter: dismisses its modal controller. On a presented controller without one of its own:
    // asks its presenter. Does nothing when there is nothing to dismiss.
    void dismissModalViewControllerAnimated(bool animated);
    ViewController* modalViewController() const { return modal_.get(); }
    // The presenter of a presented controller, else null.
    ViewController* parentViewController() const { return parent_; }

    // ---- memory
    // Lets go of the view when it is loaded and in no window. Called on the application's memory warning.
    virtual void didReceiveMemoryWarning();

    Responder* nextResponder() const override;

private:
    friend class Window;
    void memoryWarning(Notification*);
    void setOrientationDown(InterfaceOrientation orientation);

    Ref<View> view_;
    std::string title_;
    InterfaceOrientation interfaceOrientation_ = InterfaceOrientation::Portrait;
    Ref<ViewController> modal_;
    ViewController* parent_ = nullptr; // the presenter holds this controller while it is presented
    bool transitioning_ = false;
};

} // namespace platform
