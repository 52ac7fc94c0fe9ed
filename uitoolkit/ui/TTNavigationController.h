// The navigator's navigation controller: no request of the main queue starts while one of its view
// transitions runs (a controller that goes mid-transition resumes the queue as it goes). Main thread only.
#pragma once

#include "uitoolkit/ui/TTBaseNavigationController.h"

class TTNavigationController : public TTBaseNavigationController {
public:
    ~TTNavigationController() override;
    // Resumes the main request queue.
    void pushAnimationDidStop() override;

protected:
    // Suspends the main request queue. It runs after the push or pop, so a screen that resumes the queue
    // as it appears does not cut the suspension short.
    void transitionWillBegin() override;

private:
    int transitions_ = 0; // begun and not ended
};
