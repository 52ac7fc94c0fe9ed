/*
 * Pushes and pops without the platform's slide, running one view transition over the whole
 * navigation controller's view instead, and reports its end through pushAnimationDidStop. An
 * animated pop looks up the top controller's original navigator URL in the global navigator's URL
 * map and, when that URL has a transition, plays its inverse. Container requests go to a
 * TTNavigationControllerContainer made over this controller, apart from adding a child and naming
 * the top one.
 */
#include "uitoolkit/ui/TTBaseNavigationController.h"

#include "uitoolkit/ui/TTBaseNavigator.h"
#include "uitoolkit/ui/TTNavigationControllerContainer.h"
#include "uitoolkit/ui/TTURLMap.h"

using namespace platform;

void TTBaseNavigationController::pushViewController(ViewController* controller,
                                                    View::AnimationTransition transition) {
    // The platform push runs unanimated so that only the transition below animates; a push runs it
    // with caching on, a pop with caching off.
    NavigationController::pushViewController(controller, false);
    runTransition(transition, true);
}

Ref<ViewController>
TTBaseNavigationController::popViewControllerAnimatedWithTransition(View::AnimationTransition transition) {
    Ref<ViewController> popped = NavigationController::popViewControllerAnimated(false);
    runTransition(transition, false);
    return popped;
}

Ref<ViewController> TTBaseNavigationController::popViewControllerAnimated(bool animated) {
    if (animated) {
        TTBaseNavigator* navigator = TTBaseNavigator::globalNavigator();
        ViewController* top = topViewController();
        std::string url = top ? originalNavigatorURL(top) : std::string();
        // Zero means no transition. E.g. a controller opened with FlipFromLeft pops with
        // FlipFromRight, while one opened with a transition that invertTransition does not pair
        // pops with None rather than with the slide.
        int transition = navigator && !url.empty() ? navigator->URLMap()->transitionForURL(url) : 0;
        if (transition)
            return popViewControllerAnimatedWithTransition(
                invertTransition(static_cast<View::AnimationTransition>(transition)));
    }
    return NavigationController::popViewControllerAnimated(animated);
}

View::AnimationTransition TTBaseNavigationController::invertTransition(View::AnimationTransition transition) {
    using T = View::AnimationTransition;
    switch (transition) {
    case T::FlipFromLeft:
        return T::FlipFromRight;
    case T::FlipFromRight:
        return T::FlipFromLeft;
    case T::CurlUp:
        return T::CurlDown;
    case T::CurlDown:
        return T::CurlUp;
    default:
        return T::None;
    }
}

void TTBaseNavigationController::runTransition(View::AnimationTransition transition, bool cache) {
    transitionWillBegin();
    View::beginAnimations();
    View::setAnimationDuration(kTTTransitionDuration);
    // When the animation ends it calls transitionDidStop, which passes on to pushAnimationDidStop
    // for pushes and pops alike.
    View::setAnimationDelegate(this);
    View::setAnimationDidStopSelector(SEL(TTBaseNavigationController, transitionDidStop));
    View::setAnimationTransition(transition, view(), cache);
    View::commitAnimations();
}

void TTBaseNavigationController::transitionDidStop(std::string, bool, void*) {
    pushAnimationDidStop();
}

// ---- as a container

ViewController* TTBaseNavigationController::topSubcontroller() {
    return topViewController();
}

void TTBaseNavigationController::addSubcontroller(ViewController* child, bool animated,
                                                  View::AnimationTransition transition) {
    // An unanimated add, or one with a None transition, falls back to the platform's push, which
    // slides when animated.
    if (animated && transition != View::AnimationTransition::None)
        pushViewController(child, transition);
    else
        pushViewController(child, animated);
}

void TTBaseNavigationController::bringControllerToFront(ViewController* child, bool animated) {
    TTNavigationControllerContainer(this).bringControllerToFront(child, animated);
}

std::string TTBaseNavigationController::keyForSubcontroller(ViewController* child) {
    return TTNavigationControllerContainer(this).keyForSubcontroller(child);
}

ViewController* TTBaseNavigationController::subcontrollerForKey(const std::string& key) {
    return TTNavigationControllerContainer(this).subcontrollerForKey(key);
}

void TTBaseNavigationController::persistNavigationPath(Value& path) {
    TTBaseNavigator* navigator = TTBaseNavigator::globalNavigator();
    if (!navigator) {
        TTNavigationControllerContainer(this).persistNavigationPath(path);
        return;
    }
    // Iteration runs over the copy, so a child pushed or popped while saving neither breaks the
    // loop nor is visited.
    std::vector<Ref<ViewController>> stack = viewControllers(); // saving may change it
    for (const Ref<ViewController>& child : stack)
        navigator->persistController(child.get(), path);
}
