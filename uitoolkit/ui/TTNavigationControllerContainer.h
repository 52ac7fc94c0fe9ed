// A platform navigation controller seen as a toolkit container: its children are its stack, the top one
// visible. Made for the length of a call; it does not keep the navigation controller. Main thread only.
#pragma once

#include "platform/ui/NavigationController.h"
#include "uitoolkit/ui/TTViewControllerAdditions.h"

class TTNavigationControllerContainer final : public TTContainerController {
public:
    explicit TTNavigationControllerContainer(platform::NavigationController* controller)
        : controller_(controller) {}

    // The top of the stack.
    platform::ViewController* topSubcontroller() override;
    // Pushes the child; the platform's push has no view transition, so `transition` is not used.
    void addSubcontroller(platform::ViewController* child, bool animated,
                          platform::View::AnimationTransition transition) override;
    // Pops back to the child when it is on the stack below the top.
    void bringControllerToFront(platform::ViewController* child, bool animated) override;
    // A child's place on the stack in decimal ("0" is the root).
    std::string keyForSubcontroller(platform::ViewController* child) override;
    platform::ViewController* subcontrollerForKey(const std::string& key) override;
    // For each controller on the stack, bottom first: a dictionary of its URL (kTTNavigatorURLKey) and its
    // state when it has a navigator URL and is to be saved, then what it adds as a container.
    void persistNavigationPath(platform::Value& path) override;

private:
    platform::NavigationController* controller_;
};
