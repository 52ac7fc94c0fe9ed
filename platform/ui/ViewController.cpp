/*
 * Runs a view controller's life: its view is made on first use, modal controllers are presented
 * and dismissed, the interface turns, and the view is let go on memory warnings. Presented
 * controllers form a chain: the presenter owns the presented controller through modal_, and the
 * presented controller points back through its raw parent_ pointer. Rotation and orientation
 * updates walk that chain. Appear and disappear callbacks are finished by a completion that runs
 * either at once or from View::animateWithDuration's run-loop timer. A window's root controller
 * gets a RootRotation follower; device orientation notifications reach the root through that
 * follower, which asks the root to turn and moves the status bar when it does.
 */
#include "platform/ui/ViewController.h"

#include <vector>

#include "platform/foundation/Exception.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Device.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform {

// The controller observes memory warnings for its whole life; memoryWarning forwards each one to
// the overridable didReceiveMemoryWarning.
ViewController::ViewController() {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, SEL(ViewController, memoryWarning),
                       kApplicationDidReceiveMemoryWarningNotification, nullptr);
}

ViewController::~ViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    // parent_ is a raw pointer, so a presented controller that outlives its presenter must stop
    // pointing at it here.
    if (modal_) modal_->parent_ = nullptr;
}

// ---- the view

View* ViewController::view() {
    // The view is built once per load. It is built again only after didReceiveMemoryWarning has
    // dropped it, and then viewDidLoad runs again.
    if (!view_) {
        loadView();
        // A loadView override that leaves view_ null still gets a plain view over the application
        // frame, so view() never returns null.
        if (!view_) view_ = makeView<View>(Screen::mainScreen()->applicationFrame());
        // The back link is set before viewDidLoad, so code in viewDidLoad that finds the
        // controller from the view sees this one.
        view_->controller_ = this;
        viewDidLoad();
    }
    return view_.get();
}

void ViewController::setView(View* view) {
    // The old view's back link is cleared only when it still names this controller, so a view
    // already handed to another controller keeps its owner.
    if (view_ && view_->controller_.get() == this) view_->controller_ = nullptr;
    view_.reset(view);
    if (view_) view_->controller_ = this;
}

// Nothing is loaded here; view() loads the named layout later through loadView. The result is true
// in every case.
bool ViewController::initWithNibName(std::string nibName, Bundle* bundle) {
    nibName_ = std::move(nibName);
    nibBundle_.reset(bundle);
    return true;
}

namespace {
// Stands in for a controller that has no outlets: a layout naming one is refused.
struct NoOutlets final : LayoutOwner {
    bool acceptsOutlet(const std::string&, View*) const override { return false; }
    void setOutlet(const std::string&, View*) override {}
    Object* actionTarget() override { return nullptr; }
    Control::Action actionNamed(const std::string&) const override { return {}; }
};
} // namespace

void ViewController::loadView() {
    if (!nibName_.empty()) {
        NoOutlets none;
        // A subclass that is also a LayoutOwner receives the layout's outlets and actions.
        // Otherwise NoOutlets refuses any layout that names an outlet.
        auto* owner = dynamic_cast<LayoutOwner*>(this);
        view_ = loadLayout(nibName_, owner ? owner : &none);
        // A layout that fails to load, or is refused, falls through to the plain view below.
        if (view_) return;
    }
    view_ = makeView<View>(Screen::mainScreen()->applicationFrame());
}

Responder* ViewController::nextResponder() const {
    // The responder chain goes from the controller to its view's superview, and ends when no view
    // is loaded.
    return view_ ? view_->superview() : nullptr;
}

// ---- rotation

bool ViewController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
    return orientation == InterfaceOrientation::Portrait;
}

void ViewController::setOrientationDown(InterfaceOrientation orientation) {
    // Presented controllers always report the same orientation as the controller that presents
    // them.
    for (ViewController* c = this; c; c = c->modal_.get())
        c->interfaceOrientation_ = orientation;
}

bool ViewController::rotateToInterfaceOrientation(InterfaceOrientation orientation) {
    // Turning to the current orientation counts as success and sends no callbacks.
    if (orientation == interfaceOrientation_) return true;
    if (!shouldAutorotateToInterfaceOrientation(orientation)) return false;
    Ref<ViewController> keep(this);
    InterfaceOrientation old = interfaceOrientation_;
    // The chain is held by Refs so a callback that dismisses a controller cannot free one still
    // waiting for its later callbacks.
    std::vector<Ref<ViewController>> chain;
    for (ViewController* c = this; c; c = c->modal_.get())
        chain.emplace_back(c);
    // Order matters: willRotate... sees the old orientation, willAnimate... runs after every
    // controller reports the new one, and didRotate... gets the old one. Example: Portrait to
    // LandscapeLeft gives willRotate(LandscapeLeft) with Portrait still stored, then willAnimate
    // with LandscapeLeft stored, then didRotate(Portrait).
    for (auto& c : chain)
        c->willRotateToInterfaceOrientation(orientation, kTransitionDuration);
    setOrientationDown(orientation);
    for (auto& c : chain)
        c->willAnimateRotationToInterfaceOrientation(orientation, kTransitionDuration);
    for (auto& c : chain)
        c->didRotateFromInterfaceOrientation(old);
    return true;
}

// ---- modal controllers

void ViewController::presentModalViewController(ViewController* controller, bool animated) {
    PLATFORM_ASSERT(controller, "presentModalViewController: the controller must be non-null");
    PLATFORM_ASSERT(!modal_, "presentModalViewController: a modal view controller is shown already");
    PLATFORM_ASSERT(!controller->parent_ && controller != this,
                    "presentModalViewController: the controller is presented already");
    // view_ is read directly, not through view(), so a presenter whose view was never loaded fails
    // the window assertion instead of loading it.
    Window* window = view_ ? view_->window() : nullptr;
    PLATFORM_ASSERT(window, "presentModalViewController: the presenting view is in no window");
    Ref<ViewController> keep(this);
    Ref<ViewController> presented(controller);
    // The links are set before presented->view() loads the view, so viewDidLoad already sees
    // parentViewController.
    modal_ = presented;
    presented->parent_ = this;
    presented->setOrientationDown(interfaceOrientation_);
    View* view = presented->view();
    // The application frame is converted into the window's coordinates, so the presented view
    // covers the same area a root view does.
    view->setFrame(window->convertRectFromView(Screen::mainScreen()->applicationFrame(), nullptr));
    presented->viewWillAppear(animated);
    viewWillDisappear(animated);
    window->addSubview(view);
    // The completion captures Refs to both controllers, so both stay alive until the animation
    // timer fires, even if they are dismissed first.
    auto done = [self = keep, presented, animated](bool) {
        presented->viewDidAppear(animated);
        self->viewDidDisappear(animated);
    };
    if (animated)
        View::animateWithDuration(kTransitionDuration, {}, done);
    else
        done(true);
}

void ViewController::dismissModalViewControllerAnimated(bool animated) {
    if (!modal_) {
        // A presented controller that presents nothing passes the request to its presenter, so
        // either one can dismiss it.
        if (parent_) parent_->dismissModalViewControllerAnimated(animated);
        return;
    }
    Ref<ViewController> keep(this);
    Ref<ViewController> presented = modal_;
    // Whatever the presented controller presents goes with it.
    if (presented->modal_) presented->dismissModalViewControllerAnimated(false);
    // The links are cut before the will... callbacks, so during them modalViewController() is
    // already null.
    modal_ = nullptr;
    presented->parent_ = nullptr;
    presented->viewWillDisappear(animated);
    viewWillAppear(animated);
    auto done = [self = keep, presented, animated](bool) {
        // The presented view stays in the window until the completion runs, which is
        // kTransitionDuration later when animated.
        if (presented->view_) presented->view_->removeFromSuperview();
        presented->viewDidDisappear(animated);
        self->viewDidAppear(animated);
    };
    if (animated)
        View::animateWithDuration(kTransitionDuration, {}, done);
    else
        done(true);
}

// ---- memory

void ViewController::didReceiveMemoryWarning() {
    // Only a view that is off screen is released; a view in a window stays. Its back link is
    // cleared first, so the dropped view no longer names this controller.
    if (view_ && !view_->window()) {
        view_->controller_ = nullptr;
        view_ = nullptr;
        viewDidUnload();
    }
}

void ViewController::memoryWarning(Notification*) {
    // The Ref keeps the controller alive while an override runs, even if it releases the last
    // other reference.
    Ref<ViewController> keep(this);
    didReceiveMemoryWarning();
}

// ---- the window's root view controller

namespace {
// Device orientations 1...4 are the interface orientations of the same numbers; the others turn nothing.
bool interfaceOrientationFor(DeviceOrientation device, InterfaceOrientation& out) {
    // Values outside 1 through 4 leave out untouched and answer false, so the window does not turn
    // for them.
    int n = static_cast<int>(device);
    if (n < 1 || n > 4) return false;
    out = static_cast<InterfaceOrientation>(n);
    return true;
}

// Follows the device for one window's root controller while it is the root.
struct RootRotation : Object {
    Weak<View> window;
    void deviceTurned(Notification*) {
        Ref<View> w = window.lock();
        // The window is held weakly, so a follower that outlives its window does nothing.
        if (!w) return;
        auto* root = static_cast<Window*>(w.get())->rootViewController();
        InterfaceOrientation orientation;
        if (!root || !interfaceOrientationFor(Device::currentDevice()->orientation(), orientation)) return;
        // The status bar moves only when the root agrees to the turn; a refused or unchanged
        // orientation leaves it.
        if (root->interfaceOrientation() != orientation && root->rotateToInterfaceOrientation(orientation))
            Application::sharedApplication()->setStatusBarOrientation(orientation);
    }
};
} // namespace

ViewController* Window::rootViewController() const {
    return static_cast<ViewController*>(rootViewController_.get());
}

void Window::setRootViewController(ViewController* controller) {
    // Holding old keeps the previous controller alive until its view is removed and it has been
    // replaced.
    Ref<Responder> old = rootViewController_;
    if (old.get() == controller) return;
    Device* device = Device::currentDevice();
    if (auto* previous = static_cast<ViewController*>(old.get())) {
        // isViewLoaded is checked first so an unloaded root is not made to load a view only to
        // remove it.
        if (previous->isViewLoaded() && previous->view()->superview() == this)
            previous->view()->removeFromSuperview();
        // Each root balances its begin call with this end call, so replacing or clearing the root
        // does not leave extra notification requests.
        device->endGeneratingDeviceOrientationNotifications();
    }
    rootViewController_.reset(controller);
    // Setting null leaves the window with no root; the old follower stays in rootRotation_ and
    // does nothing, because rootViewController() is null.
    if (!controller) return;
    View* view = controller->view();
    view->setFrame(convertRectFromView(Screen::mainScreen()->applicationFrame(), nullptr));
    addSubview(view);
    // Orientation notifications are requested only after the new root's view is in the window.
    device->beginGeneratingDeviceOrientationNotifications();
    // One follower per window, held by the window (the centre holds observers weakly).
    Ref<RootRotation> follower = make<RootRotation>();
    follower->window = this;
    // Only notifications sent by this device reach the follower.
    NotificationCenter::defaultCenter().addObserver(follower.get(), SEL(RootRotation, deviceTurned),
                                                    kDeviceOrientationDidChangeNotification, device);
    // Assigning the new follower releases the one made for any previous root.
    rootRotation_ = follower;
}

} // namespace platform
