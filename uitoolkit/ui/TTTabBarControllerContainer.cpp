/*
 * Shows a platform TabBarController to the navigator as a container whose children are its tabs.
 * Adding or bringing forward a child only selects it, a child's key is its tab index in decimal,
 * and a key is turned back into the tab at that index. Saving the path records the selected tab
 * and then lets it add its own children.
 */
#include "uitoolkit/ui/TTTabBarControllerContainer.h"

#include <charconv>

using namespace platform;

ViewController* TTTabBarControllerContainer::topSubcontroller() {
    return controller_->selectedViewController();
}

void TTTabBarControllerContainer::addSubcontroller(ViewController* child, bool, View::AnimationTransition) {
    controller_->setSelectedViewController(child);
}

void TTTabBarControllerContainer::bringControllerToFront(ViewController* child, bool) {
    controller_->setSelectedViewController(child);
}

std::string TTTabBarControllerContainer::keyForSubcontroller(ViewController* child) {
    int i = controller_->indexOfViewController(child);
    // A child that is not one of the tabs gets an empty key.
    return i == TabBarController::kNotFound ? std::string() : std::to_string(i);
}

ViewController* TTTabBarControllerContainer::subcontrollerForKey(const std::string& key) {
    size_t i = 0;
    const char* end = key.data() + key.size();
    // The whole key must be unsigned decimal digits: an empty key, a sign, trailing text or a
    // number too big for size_t gives null, as does an index past the last tab.
    auto [last, error] = std::from_chars(key.data(), end, i);
    if (key.empty() || error != std::errc() || last != end) return nullptr;
    const auto& tabs = controller_->viewControllers();
    return i < tabs.size() ? tabs[i].get() : nullptr;
}

void TTTabBarControllerContainer::persistNavigationPath(Value& path) {
    Ref<ViewController> child(controller_->selectedViewController()); // saving may change the tabs
    if (!child) return;
    std::string url = navigatorURL(child.get());
    if (!url.empty()) {
        Value state = Value::dictionary();
        state.set(kTTNavigatorURLKey, Value(url));
        // The tab is saved only when it has a navigator URL and persistView accepts it, but its
        // own container path is added either way.
        if (persistView(child.get(), state)) path.append(std::move(state));
    }
    ::persistNavigationPath(child.get(), path);
}
