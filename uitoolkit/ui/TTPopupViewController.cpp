/*
 * Starts popups with the application's status-bar style, and leaves showing and closing them to
 * subclasses.
 */
#include "uitoolkit/ui/TTPopupViewController.h"

using namespace platform;

TTPopupViewController::TTPopupViewController() {
    setStatusBarStyle(Application::sharedApplication()->statusBarStyle());
}

void TTPopupViewController::showInView(View*, bool) {}

void TTPopupViewController::dismissPopupViewControllerAnimated(bool) {}

void TTPopupViewController::detachFromSuperController() {
    // Held while the parent's popup slot, which holds this controller, is cleared.
    Ref<TTPopupViewController> keep(this);
    ViewController* parent = superController(this);
    if (parent && popupViewController(parent) == this) setPopupViewController(parent, nullptr);
}
