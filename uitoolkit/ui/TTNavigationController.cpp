#include "uitoolkit/ui/TTNavigationController.h"

#include "uitoolkit/network/TTURLRequestQueue.h"

using namespace platform;

void TTNavigationController::pushViewController(ViewController* controller,
                                                View::AnimationTransition transition) {
    TTURLRequestQueue::mainQueue()->setSuspended(true);
    ++transitions_;
    TTBaseNavigationController::pushViewController(controller, transition);
}

Ref<ViewController>
TTNavigationController::popViewControllerAnimatedWithTransition(View::AnimationTransition transition) {
    TTURLRequestQueue::mainQueue()->setSuspended(true);
    ++transitions_;
    return TTBaseNavigationController::popViewControllerAnimatedWithTransition(transition);
}

void TTNavigationController::pushAnimationDidStop() {
    if (transitions_ > 0) --transitions_;
    TTURLRequestQueue::mainQueue()->setSuspended(false);
}

TTNavigationController::~TTNavigationController() {
    if (transitions_ > 0) TTURLRequestQueue::mainQueue()->setSuspended(false);
}
