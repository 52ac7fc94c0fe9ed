/*
 * Presents a navigation controller's stack through the toolkit container operations. A child is
 * found by its index on the stack, and that index in decimal is also its persistence key. Adding
 * pushes onto the stack, and bringing to front pops back down to the child.
 */
#include "uitoolkit/ui/TTNavigationControllerContainer.h"

#include <algorithm>
#include <charconv>
#include <vector>

using namespace platform;

namespace {
// Linear search by pointer identity; -1 when the child is not on the stack.
int stackIndex(NavigationController* nav, const ViewController* child) {
    const auto& stack = nav->viewControllers();
    auto it = std::find_if(stack.begin(), stack.end(), [&](const auto& c) { return c.get() == child; });
    return it == stack.end() ? -1 : int(it - stack.begin());
}
} // namespace

ViewController* TTNavigationControllerContainer::topSubcontroller() {
    return controller_->topViewController();
}

void TTNavigationControllerContainer::addSubcontroller(ViewController* child, bool animated,
                                                       View::AnimationTransition) {
    controller_->pushViewController(child, animated);
}

void TTNavigationControllerContainer::bringControllerToFront(ViewController* child, bool animated) {
    int i = stackIndex(controller_, child);
    // Nothing happens for the top or for a child not on the stack; popping to a lower child
    // removes every controller above it.
    if (i >= 0 && child != controller_->topViewController())
        controller_->popToViewController(child, animated);
}

std::string TTNavigationControllerContainer::keyForSubcontroller(ViewController* child) {
    int i = stackIndex(controller_, child);
    // Example: the third controller on the stack gives "2", and a child not on the stack gives an
    // empty key.
    return i < 0 ? std::string() : std::to_string(i);
}

ViewController* TTNavigationControllerContainer::subcontrollerForKey(const std::string& key) {
    size_t i = 0;
    const char* end = key.data() + key.size();
    auto [last, error] = std::from_chars(key.data(), end, i);
    // The whole key must be unsigned decimal, so "", "1x" and "-1" all give null; an index at or
    // past the stack's size also gives null.
    if (key.empty() || error != std::errc() || last != end) return nullptr;
    const auto& stack = controller_->viewControllers();
    return i < stack.size() ? stack[i].get() : nullptr;
}

void TTNavigationControllerContainer::persistNavigationPath(Value& path) {
    std::vector<Ref<ViewController>> stack = controller_->viewControllers(); // a child may change it
    for (const Ref<ViewController>& child : stack) {
        std::string url = navigatorURL(child.get());
        if (!url.empty()) {
            Value state = Value::dictionary();
            state.set(kTTNavigatorURLKey, Value(url));
            if (persistView(child.get(), state)) path.append(std::move(state));
        }
        ::persistNavigationPath(child.get(), path);
    }
}
