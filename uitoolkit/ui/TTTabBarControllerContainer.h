// A platform tab bar controller seen as a toolkit container: its children are its tabs, the selected one
// visible. Made for the length of a call; it does not keep the tab bar controller. Main thread only.
#pragma once

#include "platform/ui/TabBarController.h"
#include "uitoolkit/ui/TTViewControllerAdditions.h"

class TTTabBarControllerContainer final : public TTContainerController {
public:
    explicit TTTabBarControllerContainer(platform::TabBarController* controller) : controller_(controller) {}

    // The selected tab.
    platform::ViewController* topSubcontroller() override;
    // Selects the child when it is one of the tabs; a tab bar controller gets no new tabs this way.
    void addSubcontroller(platform::ViewController* child, bool animated,
                          platform::View::AnimationTransition transition) override;
    void bringControllerToFront(platform::ViewController* child, bool animated) override;
    // A tab's place in decimal ("0" is the first).
    std::string keyForSubcontroller(platform::ViewController* child) override;
    platform::ViewController* subcontrollerForKey(const std::string& key) override;
    // The selected tab's state (as the navigator saves a controller), then what it adds as a container.
    void persistNavigationPath(platform::Value& path) override;

private:
    platform::TabBarController* controller_;
};
