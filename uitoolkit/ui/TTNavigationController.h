// The navigator's navigation controller: no request of the main queue starts while one of its view
// transitions runs (a controller that goes mid-transition resumes the queue as it goes). Main thread only.
#pragma once

#include "uitoolkit/ui/TTBaseNavigationController.h"

class TTNavigationController : public TTBaseNavigationController {
public:
    using TTBaseNavigationController::pushViewController;

    // Suspend the main request queue, then push or pop as the base does.
    void pushViewController(platform::ViewController* controller,
                            platform::View::AnimationTransition transition) override;
    platform::Ref<platform::ViewController>
    popViewControllerAnimatedWithTransition(platform::View::AnimationTransition transition) override;
    // Resumes the main request queue.
    void pushAnimationDidStop() override;
    ~TTNavigationController() override;

private:
    int transitions_ = 0; // begun and not ended
};
