// ViewController's containment and navigation conveniences.
#include <algorithm>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace platform {

namespace {
// This controller's place on its navigation stack, or -1.
int stackIndex(const ViewController* controller, NavigationController* nav) {
    // A controller that is not pushed, or no longer on the stack, gets -1, so both neighbours
    // below answer null.
    if (!nav) return -1;
    const auto& stack = nav->viewControllers();
    auto it = std::find_if(stack.begin(), stack.end(), [&](const auto& c) { return c.get() == controller; });
    return it == stack.end() ? -1 : int(it - stack.begin());
}
} // namespace

ViewController* ViewController::ttPreviousViewController() const {
    NavigationController* nav = navigationController();
    int i = stackIndex(this, nav);
    // The bottom of the stack has no previous controller, so it also answers null.
    return i > 0 ? nav->viewControllers()[i - 1].get() : nullptr;
}

ViewController* ViewController::nextViewController() const {
    NavigationController* nav = navigationController();
    int i = stackIndex(this, nav);
    // i >= 0 is tested first, so nav is known to be non-null before its stack is read.
    return i >= 0 && i + 1 < int(nav->viewControllers().size()) ? nav->viewControllers()[i + 1].get()
                                                                : nullptr;
}

void ViewController::removeFromSupercontroller() {
    // Modal presentation wins: a presented controller is dismissed even if it is also on a
    // navigation stack.
    if (parentViewController() && parentViewController()->modalViewController() == this) {
        dismissModalViewController();
        return;
    }
    NavigationController* nav = navigationController();
    // On a stack, only the top controller pops itself; a controller lower down stays where it is.
    if (nav && nav->topViewController() == this) nav->popViewControllerAnimated(true);
}

void ViewController::dismissModalViewController() {
    ViewController* presenter = parentViewController();
    if (presenter && presenter->modalViewController() == this)
        presenter->dismissModalViewControllerAnimated(true);
}

void ViewController::showBars(bool show, bool animated) {
    Application::sharedApplication()->setStatusBarHidden(!show, animated);
    // Only the navigation bar's alpha changes; the bar keeps its place and its size.
    if (NavigationController* nav = navigationController()) nav->navigationBar()->setAlpha(show ? 1 : 0);
}

} // namespace platform
