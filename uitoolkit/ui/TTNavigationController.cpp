/*
 * Suspends the main request queue when a view transition begins, and resumes it when the push
 * animation stops or when the controller goes while a transition it began is still counted.
 */
#include "uitoolkit/ui/TTNavigationController.h"

#include "uitoolkit/network/TTURLRequestQueue.h"

using namespace platform;

TTNavigationController::~TTNavigationController() {
    if (transitions_ > 0) TTURLRequestQueue::mainQueue()->setSuspended(false);
}

void TTNavigationController::transitionWillBegin() {
    TTURLRequestQueue::mainQueue()->setSuspended(true);
    ++transitions_;
}

void TTNavigationController::pushAnimationDidStop() {
    // The count never drops below zero, but the queue is resumed on every stop, whatever the
    // count.
    if (transitions_ > 0) --transitions_;
    TTURLRequestQueue::mainQueue()->setSuspended(false);
}
