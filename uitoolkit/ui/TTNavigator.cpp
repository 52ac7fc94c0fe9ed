/*
 * Specialises the base navigator for toolkit screens. The global instance is made lazily, popups
 * are shown over their parent's view instead of being presented, an active search display's
 * results count as the visible child, and restored model screens make their model at once. Windows
 * and navigation controllers come from the toolkit subclasses.
 */
#include "uitoolkit/ui/TTNavigator.h"

#include "uitoolkit/ui/TTModelViewController.h"
#include "uitoolkit/ui/TTNavigationController.h"
#include "uitoolkit/ui/TTNavigatorWindow.h"
#include "uitoolkit/ui/TTPopupViewController.h"
#include "uitoolkit/ui/TTSearchDisplayController.h"
#include "uitoolkit/ui/TTTableViewController.h"
#include "uitoolkit/ui/TTViewController.h"

using namespace platform;

TTNavigator* TTNavigator::navigator() {
    // An existing global navigator is returned cast, so a plain TTBaseNavigator gives null and is
    // not replaced.
    if (TTBaseNavigator* global = globalNavigator()) return dynamic_cast<TTNavigator*>(global);
    Ref<TTNavigator> made = make<TTNavigator>();
    // Set as the global navigator before returning, so later calls find this instance.
    setGlobalNavigator(made.get());
    return made.get();
}

void TTNavigator::reload() {
    if (auto* screen = dynamic_cast<TTModelViewController*>(visibleViewController())) screen->reload();
}

void TTNavigator::presentPopupController(TTPopupViewController* controller, ViewController* parent,
                                         bool animated) {
    // Holds the popup across the calls below, until the parent holds it as its popup.
    Ref<TTPopupViewController> keep(controller);
    setPopupViewController(parent, controller);
    setSuperController(controller, parent);
    controller->showInView(parent->view(), animated);
}

Ref<Window> TTNavigator::newWindow() {
    return makeView<TTNavigatorWindow>(TTScreenBounds());
}

Ref<TTBaseNavigationController> TTNavigator::newNavigationController() {
    return make<TTNavigationController>();
}

ViewController* TTNavigator::getVisibleChildController(ViewController* controller) {
    if (auto* screen = dynamic_cast<TTViewController*>(controller)) {
        TTSearchDisplayController* search = screen->searchController();
        // Only an active search display redirects; otherwise the base rule picks the child.
        if (search && search->isActive()) return search->searchResultsViewController();
    }
    return TTBaseNavigator::getVisibleChildController(controller);
}

void TTNavigator::didRestoreController(ViewController* controller) {
    // model() is called for its effect: a screen with no model makes one, or the interstitial
    // model while a delay is open.
    if (auto* screen = dynamic_cast<TTModelViewController*>(controller)) screen->model();
}

void TTNavigator::presentDependantController(ViewController* controller, ViewController* parent, int mode,
                                             bool animated, View::AnimationTransition transition) {
    // Popups skip the base presentation, so mode and transition are not used for them.
    if (auto* popup = dynamic_cast<TTPopupViewController*>(controller))
        presentPopupController(popup, parent, animated);
    else
        TTBaseNavigator::presentDependantController(controller, parent, mode, animated, transition);
}

Ref<ViewController> TTOpenURL(const std::string& urlPath) {
    TTNavigator* navigator = TTNavigator::navigator();
    // Null when the global navigator is only a TTBaseNavigator.
    if (!navigator) return nullptr;
    return navigator->openURLAction(TTURLAction::actionWithURLPath(urlPath)->applyAnimated(true));
}
