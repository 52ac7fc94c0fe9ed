/*
 * Keeps the toolkit's per-controller records in a side table keyed by controller address, since
 * platform controllers have no room for them. Each entry also holds a weak reference to its owner,
 * so an entry left behind by a dead controller reads as absent. Setters make entries only for
 * something non-empty. The unset functions clear one group of properties and drop the entry once
 * all groups are empty. Garbage collection does the same for every dead owner. Things released
 * from the table are always taken out first and released after the table is consistent, because a
 * popup's destructor may call back in.
 */
#include "uitoolkit/ui/TTViewControllerAdditions.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "uitoolkit/ui/TTNavigationControllerContainer.h"
#include "uitoolkit/ui/TTTabBarControllerContainer.h"

using namespace platform;

namespace {

// What the toolkit recorded for one controller.
struct Recorded {
    // Needed because a new controller can reuse a dead one's address; matching the key alone would
    // hand it the old entry.
    Weak<ViewController> controller; // the key's owner, to tell a live entry from one left by a dead one
    Weak<ViewController> superController;
    Ref<ViewController> popup;
    std::string originalNavigatorURL;

    bool empty() const { return !superController.identity() && !popup && originalNavigatorURL.empty(); }
};

using Table = std::unordered_map<const ViewController*, Recorded>;

// Never destroyed: popups it still holds at exit must not go after the platform's shared instances.
Table& table() {
    // Leaked on purpose, for the reason given above.
    static Table& recorded = *new Table;
    return recorded;
}

// The shared controllers of the URL maps, held weakly.
std::vector<Weak<ViewController>>& navigatorControllers() {
    // Leaked like the table, so it outlives the shared platform instances as well.
    static auto& shared = *new std::vector<Weak<ViewController>>;
    return shared;
}

const Recorded* find(const ViewController* controller) {
    auto it = table().find(controller);
    // An entry whose owner is dead, or a new controller at a dead one's address, gets null here.
    return it != table().end() && it->second.controller.get() == controller ? &it->second : nullptr;
}

// Erases the entries `drop` picks, each after taking what it holds out, so that a popup released (whose
// destructor may come back here) finds the table consistent.
template <class Drop> void eraseWhere(Drop drop) {
    // Destroyed at return, after the loop has finished with the iterators.
    std::vector<Recorded> gone;
    for (auto it = table().begin(); it != table().end();) {
        if (drop(it->second)) {
            gone.push_back(std::move(it->second));
            it = table().erase(it);
        } else {
            ++it;
        }
    }
}

// The entry for a live controller, made when there is none (a dead controller's entry at the same address
// is replaced).
Recorded& record(ViewController* controller) {
    if (auto* found = const_cast<Recorded*>(find(controller))) return *found;
    // Dropping every dead entry first also removes a stale entry at this address, so the lookup
    // below makes a fresh one.
    eraseWhere([](const Recorded& r) { return !r.controller.get(); });
    Recorded& made = table()[controller];
    made.controller = controller;
    return made;
}

// Clears what `clear` clears in the entry for `controller` (live or not), then drops the entry when it is
// empty. What was cleared is released last.
template <class Clear> void unset(const ViewController* controller, Clear clear) {
    // Looks up by key without the liveness check, so a dead owner's entry is cleared too.
    auto it = table().find(controller);
    if (it == table().end()) return;
    // Receives what is cleared; destroyed at return, after the erase, so a popup is released last.
    Recorded cleared;
    clear(it->second, cleared);
    if (it->second.empty()) table().erase(it);
}

template <class Clear> void collect(Clear clear) {
    std::vector<Recorded> cleared;
    for (auto& [key, r] : table())
        if (!r.controller.get()) clear(r, cleared.emplace_back());
    // A dead entry still holding the other group's properties stays until that group is collected.
    eraseWhere([](const Recorded& r) { return !r.controller.get() && r.empty(); });
}

void clearNavigatorProperties(Recorded& r, Recorded& out) {
    out.originalNavigatorURL = std::exchange(r.originalNavigatorURL, {});
}

void clearCommonProperties(Recorded& r, Recorded& out) {
    out.superController = std::exchange(r.superController, nullptr);
    out.popup = std::exchange(r.popup, nullptr);
}

// Calls `f` with the container side of `controller`; answers whether it has one.
template <class F> bool withContainer(ViewController* controller, F f) {
    // Checked first, so a navigation or tab-bar controller that implements the interface itself is
    // answered by its own code, not by an adapter.
    if (auto* container = dynamic_cast<TTContainerController*>(controller)) {
        f(*container);
        return true;
    }
    if (auto* nav = dynamic_cast<NavigationController*>(controller)) {
        // The adapter exists only for the call to f.
        TTNavigationControllerContainer adapter(nav);
        f(adapter);
        return true;
    }
    if (auto* tabs = dynamic_cast<TabBarController*>(controller)) {
        TTTabBarControllerContainer adapter(tabs);
        f(adapter);
        return true;
    }
    return false;
}

// The controller's place on its navigation stack, or -1.
int stackIndex(const ViewController* controller, NavigationController* nav) {
    if (!nav) return -1;
    const auto& stack = nav->viewControllers();
    auto it = std::find_if(stack.begin(), stack.end(), [&](const auto& c) { return c.get() == controller; });
    // Example: stack [A, B, C] and B gives 1. A controller that names this navigation controller
    // but is not on its stack gives -1.
    return it == stack.end() ? -1 : int(it - stack.begin());
}

} // namespace

// ---- containment and popups

ViewController* superController(const ViewController* controller) {
    // A recorded super controller that has since died is skipped, and the platform relations are
    // tried next.
    if (const Recorded* r = find(controller))
        if (ViewController* recorded = r->superController.get()) return recorded;
    NavigationController* nav = controller->navigationController();
    if (stackIndex(controller, nav) >= 0) return nav;
    TabBarController* tabs = controller->tabBarController();
    if (tabs && tabs->indexOfViewController(controller) != TabBarController::kNotFound) return tabs;
    return controller->parentViewController();
}

void setSuperController(ViewController* controller, ViewController* superController) {
    // Clearing a controller that has nothing recorded does nothing, so no empty entry is made.
    if (!superController && !find(controller)) return;
    record(controller).superController = superController;
}

ViewController* popupViewController(const ViewController* controller) {
    const Recorded* r = find(controller);
    return r ? r->popup.get() : nullptr;
}

void setPopupViewController(ViewController* controller, ViewController* popup) {
    if (!popup && !find(controller)) return;
    // The old popup is held by old until return, so it is released only after the entry already
    // holds the new one.
    Ref<ViewController> old = std::exchange(record(controller).popup, Ref<ViewController>(popup));
}

bool canContainControllers(ViewController* controller) {
    // The lambda does nothing; only whether a container side was found matters.
    return withContainer(controller, [](TTContainerController&) {});
}

ViewController* topSubcontroller(ViewController* controller) {
    ViewController* top = nullptr;
    withContainer(controller, [&](TTContainerController& c) { top = c.topSubcontroller(); });
    return top;
}

void addSubcontroller(ViewController* controller, ViewController* child, bool animated,
                      View::AnimationTransition transition) {
    // The recursive call below cannot loop: a navigation controller always has a container side
    // through its adapter.
    bool container = withContainer(
        controller, [&](TTContainerController& c) { c.addSubcontroller(child, animated, transition); });
    // A screen shows a new one on the navigation stack it is on.
    if (!container)
        if (NavigationController* nav = controller->navigationController())
            addSubcontroller(nav, child, animated, transition);
}

void bringControllerToFront(ViewController* controller, ViewController* child, bool animated) {
    withContainer(controller, [&](TTContainerController& c) { c.bringControllerToFront(child, animated); });
}

std::string keyForSubcontroller(ViewController* controller, ViewController* child) {
    std::string key;
    // Stays empty when the controller has no container side.
    withContainer(controller, [&](TTContainerController& c) { key = c.keyForSubcontroller(child); });
    return key;
}

ViewController* subcontrollerForKey(ViewController* controller, const std::string& key) {
    ViewController* child = nullptr;
    withContainer(controller, [&](TTContainerController& c) { child = c.subcontrollerForKey(key); });
    return child;
}

void persistNavigationPath(ViewController* controller, Value& path) {
    withContainer(controller, [&](TTContainerController& c) { c.persistNavigationPath(path); });
}

bool canBeTopViewController(ViewController* controller) {
    auto* popup = dynamic_cast<TTCanBeTopViewController*>(controller);
    return popup && popup->canBeTopViewController();
}

// ---- the navigator's bookkeeping

std::string navigatorURL(const ViewController* controller) {
    // Same as originalNavigatorURL; no other source is consulted here.
    return originalNavigatorURL(controller);
}

std::string originalNavigatorURL(const ViewController* controller) {
    const Recorded* r = find(controller);
    return r ? r->originalNavigatorURL : std::string();
}

void setOriginalNavigatorURL(ViewController* controller, std::string url) {
    // As with the other setters, an empty URL makes no entry.
    if (url.empty() && !find(controller)) return;
    record(controller).originalNavigatorURL = std::move(url);
}

bool persistView(ViewController* controller, Value& state) {
    auto* persistent = dynamic_cast<TTPersistentController*>(controller);
    return persistent && persistent->persistView(state);
}

void restoreView(ViewController* controller, const Value& state) {
    if (auto* persistent = dynamic_cast<TTPersistentController*>(controller)) persistent->restoreView(state);
}

void unsetNavigatorProperties(const ViewController* controller) {
    unset(controller, clearNavigatorProperties);
}

void unsetCommonProperties(const ViewController* controller) {
    unset(controller, clearCommonProperties);
}

void doNavigatorGarbageCollection() {
    collect(clearNavigatorProperties);
    auto& shared = navigatorControllers();
    // Compacts the weak list so it does not grow with controllers that are gone.
    shared.erase(std::remove_if(shared.begin(), shared.end(), [](const auto& c) { return !c.get(); }),
                 shared.end());
}

void ttAddNavigatorController(ViewController* controller) {
    auto& shared = navigatorControllers();
    // Adding a controller that is already remembered does nothing, so each appears once. The check
    // is linear in the list's size.
    if (std::none_of(shared.begin(), shared.end(), [&](const auto& c) { return c.get() == controller; }))
        shared.emplace_back(controller);
}

std::vector<ViewController*> ttNavigatorControllers() {
    // Only raw pointers are returned; they stay valid only while their owners keep them.
    std::vector<ViewController*> alive;
    for (const auto& c : navigatorControllers())
        if (ViewController* controller = c.get()) alive.push_back(controller);
    return alive;
}

void doCommonGarbageCollection() {
    collect(clearCommonProperties);
}

// ---- neighbours and leaving

ViewController* ttPreviousViewController(const ViewController* controller) {
    NavigationController* nav = controller->navigationController();
    int i = stackIndex(controller, nav);
    // Example: on stack [A, B, C], B gets A here and C from nextViewController. The bottom
    // controller gets null here, and the top one gets null there.
    return i > 0 ? nav->viewControllers()[i - 1].get() : nullptr;
}

ViewController* nextViewController(const ViewController* controller) {
    NavigationController* nav = controller->navigationController();
    int i = stackIndex(controller, nav);
    return i >= 0 && i + 1 < int(nav->viewControllers().size()) ? nav->viewControllers()[i + 1].get()
                                                                : nullptr;
}

void removeFromSupercontroller(ViewController* controller) {
    ViewController* presenter = controller->parentViewController();
    // Modal presentation is checked first, so a controller shown modally is dismissed even if it
    // also has a navigation controller.
    if (presenter && presenter->modalViewController() == controller) {
        dismissModalViewController(controller);
        return;
    }
    NavigationController* nav = controller->navigationController();
    // Only the top controller is popped, with animation; one lower on the stack stays.
    if (nav && nav->topViewController() == controller) nav->popViewControllerAnimated(true);
}

void dismissModalViewController(ViewController* controller) {
    ViewController* presenter = controller->parentViewController();
    // The presenter dismisses with animation; a controller that is not its presenter's modal one
    // is left alone.
    if (presenter && presenter->modalViewController() == controller)
        presenter->dismissModalViewControllerAnimated(true);
}

void showBars(ViewController* controller, bool show, bool animated) {
    Application::sharedApplication()->setStatusBarHidden(!show, animated);
    if (NavigationController* nav = controller->navigationController())
        nav->navigationBar()->setAlpha(show ? 1 : 0);
}
