// A navigation controller that can push and pop with a view transition (a flip or a curl of its whole
// view, kTTTransitionDuration long) in place of the platform's slide. Popping with animation a controller
// that the global navigator's URL map opens with a transition plays the inverse transition; the back
// button pops that way too.
//
// As a toolkit container it pushes a new child with the given transition (when animated) and answers the
// rest as a platform navigation controller. Main thread only.
#pragma once

#include "platform/ui/NavigationController.h"
#include "uitoolkit/ui/TTViewControllerAdditions.h"

// Seconds a push or pop with a view transition takes.
inline constexpr double kTTTransitionDuration = 0.7;

class TTBaseNavigationController : public platform::NavigationController, public TTContainerController {
public:
    using platform::NavigationController::pushViewController;

    // Pushes at once, then runs the transition over the navigation controller's view; pushAnimationDidStop
    // follows when it ends.
    virtual void pushViewController(platform::ViewController* controller,
                                    platform::View::AnimationTransition transition);
    // Pops at once, then runs the transition likewise (also when only the root is left and nothing is
    // popped). Answers the popped controller.
    virtual platform::Ref<platform::ViewController>
    popViewControllerAnimatedWithTransition(platform::View::AnimationTransition transition);
    platform::Ref<platform::ViewController> popViewControllerAnimated(bool animated) override;
    // Flips from left and right swap, and so do curls up and down; anything else gives None.
    static platform::View::AnimationTransition
    invertTransition(platform::View::AnimationTransition transition);
    // A transition ended. Nothing here.
    virtual void pushAnimationDidStop() {}

    // ---- as a container
    platform::ViewController* topSubcontroller() override;
    void addSubcontroller(platform::ViewController* child, bool animated,
                          platform::View::AnimationTransition transition) override;
    void bringControllerToFront(platform::ViewController* child, bool animated) override;
    std::string keyForSubcontroller(platform::ViewController* child) override;
    platform::ViewController* subcontrollerForKey(const std::string& key) override;
    // Each controller on the stack, bottom first, as the global navigator saves a controller (its state,
    // then its children, its modal controller or popup); without a global navigator, as a platform
    // navigation controller.
    void persistNavigationPath(platform::Value& path) override;

protected:
    // A transition is about to run (after the push or pop, whose appearing notices have been sent).
    // Nothing here.
    virtual void transitionWillBegin() {}

private:
    void runTransition(platform::View::AnimationTransition transition, bool cache);
    void transitionDidStop(std::string animationID, bool finished, void* context);
};
