// The navigator the toolkit's screens use: the global navigator, made on first use. Beside the base it
// shows popups (a TTPopupViewController opened under a parent is shown over the parent's view), reloads
// the visible model screen (on a shake of its window, when supportsShakeToReload is set), and makes the
// models of restored screens. Its window is a TTNavigatorWindow and its navigation controllers are
// TTNavigationControllers. Main thread only.
#pragma once

#include "uitoolkit/ui/TTBaseNavigator.h"

class TTPopupViewController;

class TTNavigator : public TTBaseNavigator {
public:
    // The global navigator, made and set as such when there is none; null when the global navigator is
    // only a TTBaseNavigator.
    static TTNavigator* navigator();

    // Reloads the visible controller when it is a TTModelViewController.
    void reload();
    // Makes the popup the parent's popup (which holds it) with the parent as its super controller, and
    // shows it in the parent's view.
    void presentPopupController(TTPopupViewController* controller, platform::ViewController* parent,
                                bool animated);

protected:
    platform::Ref<platform::Window> newWindow() override;
    platform::Ref<TTBaseNavigationController> newNavigationController() override;
    // A restored model screen makes its model now.
    void didRestoreController(platform::ViewController* controller) override;
    // A toolkit screen whose search display is active shows its search results controller.
    platform::ViewController* getVisibleChildController(platform::ViewController* controller) override;
    void presentDependantController(platform::ViewController* controller, platform::ViewController* parent,
                                    int mode, bool animated,
                                    platform::View::AnimationTransition transition) override;
};

// Opens the URL through the global navigator with an animated action; what openURLAction answers.
platform::Ref<platform::ViewController> TTOpenURL(const std::string& urlPath);
