// A view controller that shows a stack of controllers one at a time under a navigation bar: pushing puts a
// controller on top and shows its view, popping goes back to the one below. The bar shows the top
// controller's navigation item; its back button pops.
//
// Appearing: a push tells the new top viewWillAppear and the old top viewWillDisappear, shows the new view
// at once, and then (at once, or after kTransitionDuration when animated, from the run loop) viewDidAppear
// to the new top and viewDidDisappear to the old; a pop tells them the other way round. The navigation
// controller's own appearing is passed on to its top controller. The stack holds its controllers; a popped
// controller is answered to the caller and forgets its navigation controller.
//
// See Responder.h for the UI layer's error model; main thread only.
#pragma once

#include <vector>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

namespace platform {

class NavigationController : public ViewController, public NavigationBarDelegate {
public:
    NavigationController();
    ~NavigationController() override;
    // Pushes `root` without animation.
    bool initWithRootViewController(ViewController* root);

    const std::vector<Ref<ViewController>>& viewControllers() const { return stack_; }
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    // The top controller, or what it presents modally.
    ViewController* visibleViewController() const;

    // Pushing a controller that is on a navigation stack already is an assertion. Subclasses may push
    // and pop their own way; the back button pops through popViewControllerAnimated.
    virtual void pushViewController(ViewController* controller, bool animated);
    // The popped controller; null (and nothing happens) when only the root is left.
    virtual Ref<ViewController> popViewControllerAnimated(bool animated);
    // The popped controllers, bottom first.
    std::vector<Ref<ViewController>> popToRootViewControllerAnimated(bool animated);
    // Pops until `controller` is on top; nothing (and an empty answer) when it is on top already or is not
    // on the stack.
    std::vector<Ref<ViewController>> popToViewController(ViewController* controller, bool animated);

    NavigationBar* navigationBar();
    bool isNavigationBarHidden() const { return navigationBarHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) override;

    bool navigationBarShouldPopItem(NavigationBar* bar, NavigationItem* item) override;

private:
    // Puts the top controller's view in the content area (below the bar).
    void showTop();
    void layoutContent();
    Rect contentFrame() const;
    void transition(ViewController* appearing, ViewController* disappearing, bool animated);

    std::vector<Ref<ViewController>> stack_;
    Ref<NavigationBar> bar_;
    Ref<View> shown_; // the view in the content area
    bool navigationBarHidden_ = false;
};

} // namespace platform
