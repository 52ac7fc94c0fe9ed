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
// Navigation: a controller pushed onto a navigation controller knows it (`navigationController`) until
// it is popped; its `navigationItem` (made on first use, titled with the controller's title) is what the
// navigation bar shows while the controller is on top.
//
// Rotation: a window's root view controller is asked `shouldAutorotateToInterfaceOrientation` when the
// device turns; when it agrees, it (and the controllers it presents) get willRotate... and
// didRotateFromInterfaceOrientation, and the status bar follows.
//
// Interface files: a controller made with a nib name loads its view from the layout file of that name
// (LayoutLoader.h), with itself as the layout's owner when it is a LayoutOwner; a layout that is refused
// (logged) leaves the plain view.
//
// See Responder.h for the UI layer's error model; main thread only.
#pragma once

#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"

namespace platform {

class NavigationController;
class NavigationItem;
class Notification;
class TabBarController;
class View;
class Window;

class ViewController : public Responder {
public:
    static constexpr double kTransitionDuration = 0.3; // seconds

    ViewController();
    ~ViewController() override;
    // Names the layout the view is loaded from (empty: none); `bundle` is kept for the caller's sake, layouts
    // come from the main bundle. Answers true.
    bool initWithNibName(std::string nibName, Bundle* bundle);
    const std::string& nibName() const { return nibName_; }
    Bundle* nibBundle() const { return nibBundle_.get(); }

    // ---- the view
    // Loads the view when there is none (loadView, then viewDidLoad).
    View* view();
    void setView(View* view);
    bool isViewLoaded() const { return view_.get() != nullptr; }
    // Makes the view: the nib name's layout, else a plain view over the screen's application frame.
    virtual void loadView();
    virtual void viewDidLoad() {}
    // After a memory warning let the view go.
    virtual void viewDidUnload() {}

    const std::string& title() const { return title_; }
    // Also titles the navigation item.
    void setTitle(std::string title);

    // ---- navigation (NavigationController.cpp)
    // The navigation controller this one was pushed onto (or one of its presenters was), else null.
    NavigationController* navigationController() const;
    NavigationItem* navigationItem();
    // The tab bar controller this one is a child of (or one of its presenters or navigation controllers
    // is), else null (TabBarController.cpp).
    TabBarController* tabBarController() const;

    // ---- presentation
    // Stored for whoever presents the controller; every style covers the application frame here.
    enum class ModalPresentationStyle { FullScreen = 0, PageSheet = 1, FormSheet = 2, CurrentContext = 3 };
    ModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { modalPresentationStyle_ = style; }
    // Stored likewise: every presentation here shows at once or after kTransitionDuration.
    enum class ModalTransitionStyle {
        CoverVertical = 0,
        FlipHorizontal = 1,
        CrossDissolve = 2,
        PartialCurl = 3
    };
    ModalTransitionStyle modalTransitionStyle() const { return modalTransitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { modalTransitionStyle_ = style; }
    // Whether the view is laid out under the status bar (over the whole screen); false by default.
    bool wantsFullScreenLayout() const { return wantsFullScreenLayout_; }
    void setWantsFullScreenLayout(bool wants) { wantsFullScreenLayout_ = wants; }
    // Whether a container's bottom bar (a tab bar) hides while this controller is pushed; false by default.
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }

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
    // Between willRotate... and didRotate..., once the controller reports the new orientation.
    virtual void willAnimateRotationToInterfaceOrientation(InterfaceOrientation orientation,
                                                           double duration) {
        (void)orientation;
        (void)duration;
    }
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation fromOrientation) {
        (void)fromOrientation;
    }
    // The views that turn with the interface at its top and bottom edges (bars); none by default. Not owned.
    virtual View* rotatingHeaderView() { return nullptr; }
    virtual View* rotatingFooterView() { return nullptr; }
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
    friend class NavigationController;
    friend class TabBarController;
    void memoryWarning(Notification*);
    void setOrientationDown(InterfaceOrientation orientation);

    Ref<View> view_;
    std::string title_;
    std::string nibName_;
    Ref<Bundle> nibBundle_;
    InterfaceOrientation interfaceOrientation_ = InterfaceOrientation::Portrait;
    Ref<ViewController> modal_;
    ViewController* parent_ = nullptr; // the presenter holds this controller while it is presented
    bool transitioning_ = false;
    NavigationController* navigationController_ = nullptr; // the navigation controller holds this one
    TabBarController* tabBarController_ = nullptr;         // the tab bar controller holds this one
    Ref<NavigationItem> navigationItem_;
    ModalPresentationStyle modalPresentationStyle_ = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle modalTransitionStyle_ = ModalTransitionStyle::CoverVertical;
    bool wantsFullScreenLayout_ = false;
    bool hidesBottomBarWhenPushed_ = false;
};

} // namespace platform
