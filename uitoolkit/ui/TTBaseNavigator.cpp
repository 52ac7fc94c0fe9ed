/*
 * Opens URLs as screens: the URL map turns each URL into a view controller, or dispatches a '#'
 * fragment to an existing one, which is then placed under a parent taken from the action or its
 * pattern and shown as the root, as a container's child or as a modal. The controller tree is
 * walked from the root through popups, modals and containers' top children to find the top and
 * visible controllers. A count of delays lets model screens made meanwhile be told when the last
 * delay ends. When the application is about to terminate, the tree is saved to the user defaults
 * as a list of URL states unless the persistence mode is None, and restoreViewControllers reopens
 * that list in order.
 */
#include "uitoolkit/ui/TTBaseNavigator.h"

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "uitoolkit/ui/TTBaseNavigationController.h"
#include "uitoolkit/ui/TTBaseViewController.h"
#include "uitoolkit/ui/TTModelViewController.h"
#include "uitoolkit/ui/TTViewControllerAdditions.h"

using namespace platform;

namespace {

SharedInstance<TTBaseNavigator>& globalSlot() {
    return SharedInstance<TTBaseNavigator>::lasting();
}

// Null lets viewControllerForURL take a query that is not a dictionary as no query at all.
const Value::Dictionary* dictionaryOrNull(const Value& value) {
    return value.isDictionary() ? &value.asDictionary() : nullptr;
}

// A tab bar controller's selected tab, else its first; null without tabs.
ViewController* frontTab(TabBarController* tabs) {
    if (ViewController* selected = tabs->selectedViewController()) return selected;
    return tabs->viewControllers().empty() ? nullptr : tabs->viewControllers().front().get();
}

// What of a saved path the user defaults can hold. They refuse a whole value for one text with a NUL or
// bytes that are not UTF-8 (a link's "%00" decoded into a page's URL, a pasted draft), so such a value is
// left out of its controller's state, and an entry is dropped only when its URL is what they refuse.
Value storablePath(const Value& path) {
    Value kept = Value::array();
    for (const Value& state : path.asArray()) {
        if (UserDefaults::canStore(state)) {
            kept.append(state);
            continue;
        }
        const Value& url = state[kTTNavigatorURLKey];
        // A refused entry survives only as a dictionary whose URL is a text the defaults take;
        // otherwise it is dropped and logged.
        if (!state.isDictionary() || !url.isString() || !UserDefaults::canStore(url)) {
            log("TTNavigator: not saving a navigation entry the user defaults cannot hold");
            continue;
        }
        Value clean = Value::dictionary();
        for (const auto& [key, value] : state.asDictionary())
            if (UserDefaults::canStore(Value(key)) && UserDefaults::canStore(value)) clean.set(key, value);
        log("TTNavigator: saving %s without the state the user defaults cannot hold", url.asString().c_str());
        kept.append(std::move(clean));
    }
    return kept;
}

} // namespace

TTBaseNavigator::TTBaseNavigator() : URLMap_(make<TTURLMap>()) {
    // Registered here and removed in the destructor, so the navigator can save its path when the
    // application is about to end.
    NotificationCenter::defaultCenter().addObserver(
        this, SEL(TTBaseNavigator, applicationWillTerminateNotification),
        kApplicationWillTerminateNotification, nullptr);
}

TTBaseNavigator::~TTBaseNavigator() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

// ---- the global navigator

TTBaseNavigator* TTBaseNavigator::globalNavigator() {
    return globalSlot().existing();
}

void TTBaseNavigator::setGlobalNavigator(TTBaseNavigator* navigator) {
    // The old navigator stays held in old until the function returns, so it outlives the swap and
    // the query update; a null navigator leaves the slot empty.
    Ref<TTBaseNavigator> old = globalSlot().take();
    if (navigator) globalSlot().install(Ref<TTBaseNavigator>(navigator));
    TTSetGlobalNavigatorQueries(navigator);
}

ViewController* TTBaseNavigator::frontViewControllerForController(ViewController* controller) {
    // A tab bar resolves to its front tab, then a navigation controller to its top, and a modal on
    // the result restarts the walk; e.g. tabs, then the selected navigation controller's top,
    // which has a modal navigation controller, answer that one's top.
    if (auto* tabs = dynamic_cast<TabBarController*>(controller)) controller = frontTab(tabs);
    if (auto* nav = dynamic_cast<NavigationController*>(controller)) controller = nav->topViewController();
    if (controller && controller->modalViewController())
        return frontViewControllerForController(controller->modalViewController());
    return controller;
}

// ---- opening

Ref<ViewController> TTBaseNavigator::openURLAction(TTURLAction* action) {
    if (!action || action->urlPath().empty()) return nullptr;
    // Both are held for the whole call, so neither is freed while delegate callbacks and nested
    // opens of parents run.
    Ref<TTBaseNavigator> keep(this);
    Ref<TTURLAction> keepAction(action);
    std::string path = action->urlPath();
    Ref<platform::URL> url = platform::URL::make(path);
    if (!url) {
        log("TTNavigator: not opening \"%s\": not a URL", path.c_str());
        return nullptr;
    }
    // An app URL is handed to the application and makes no controller here.
    if (URLMap_->isAppURL(url.get())) {
        Application::sharedApplication()->openURL(url->absoluteString());
        return nullptr;
    }
    if (url->scheme().empty()) {
        // A fragment alone is meant for the screen on top; anything else is taken for a web address.
        path = (url->fragment().empty() ? std::string("http://") : URL()) + path;
        url = platform::URL::make(path);
        if (!url) return nullptr;
    }
    if (TTNavigatorDelegate* delegate = delegate_.get()) {
        // The delegate may veto the URL or swap in another; the absolute text of the one it
        // answers is what gets mapped below.
        if (!delegate->navigatorShouldOpenURL(this, url.get())) return nullptr;
        url = delegate->navigatorURLToOpen(this, url.get());
        if (!url) return nullptr;
        path = url->absoluteString();
    }

    bool withDelay = action->withDelay();
    // The delay begins before the controller is made, so viewControllerForURL records the new
    // controller for endDelay while the delay is on.
    if (withDelay) beginDelay();
    TTURLNavigatorPattern* pattern = nullptr;
    Ref<ViewController> controller = viewControllerForURL(path, dictionaryOrNull(action->query()), &pattern);
    if (!controller) {
        // Without a mapped controller the path goes to the application only when external URLs are
        // allowed, and the delegate then hears of it with a null controller.
        if (opensExternalURLs_) {
            if (TTNavigatorDelegate* delegate = delegate_.get())
                delegate->navigatorWillOpenURL(this, url.get(), nullptr);
            Application::sharedApplication()->openURL(path);
        }
        // Nothing will end a delay that made no screen.
        if (withDelay) cancelDelay();
        return nullptr;
    }
    if (!action->state().isNull()) {
        // Restoration happens before the delegate hears of the controller and before it is
        // presented.
        restoreView(controller.get(), action->state());
        if (auto* base = dynamic_cast<TTBaseViewController*>(controller.get()))
            base->setFrozenState(action->state());
        didRestoreController(controller.get());
    }
    if (TTNavigatorDelegate* delegate = delegate_.get())
        delegate->navigatorWillOpenURL(this, url.get(), controller.get());

    View::AnimationTransition transition = action->transition();
    // The action's transition wins; the pattern's applies only when the action gives None.
    if (transition == View::AnimationTransition::None && pattern)
        transition = static_cast<View::AnimationTransition>(pattern->transition());
    bool presented =
        presentController(controller.get(), action->parentURLPath(), pattern, action->animated(), transition);
    // A controller that was not newly presented, such as one already on top, cancels its delay
    // here; the controller is answered either way.
    if (withDelay && !presented) cancelDelay();
    return controller;
}

Ref<ViewController> TTBaseNavigator::openURLs(const std::vector<std::string>& urls) {
    Ref<ViewController> last;
    for (const std::string& url : urls)
        last = openURLAction(TTURLAction::actionWithURLPath(url).get());
    return last;
}

void TTBaseNavigator::setURL(const std::string& url) {
    openURLAction(TTURLAction::actionWithURLPath(url)->applyAnimated(true));
}

std::string TTBaseNavigator::URL() {
    ViewController* top = topViewController();
    return top ? navigatorURL(top) : std::string();
}

// ---- controllers for URLs

Ref<ViewController> TTBaseNavigator::viewControllerForURL(const std::string& url) {
    return viewControllerForURL(url, nullptr, nullptr);
}

Ref<ViewController> TTBaseNavigator::viewControllerForURL(const std::string& url,
                                                          const Value::Dictionary* query) {
    return viewControllerForURL(url, query, nullptr);
}

Ref<ViewController> TTBaseNavigator::viewControllerForURL(const std::string& url,
                                                          const Value::Dictionary* query,
                                                          TTURLNavigatorPattern** pattern) {
    size_t hash = url.rfind('#');
    // The last '#' splits off a fragment; without one the URL map makes a fresh object.
    if (hash == std::string::npos) {
        Ref<Object> object = URLMap_->objectForURL(url, query, pattern);
        Ref<ViewController> controller(dynamic_cast<ViewController*>(object.get()));
        if (!controller) {
            if (object) log("TTNavigator: %s opens an object that is no view controller", url.c_str());
            return nullptr;
        }
        // Recording the URL lets an animated pop in TTBaseNavigationController find the transition
        // it was opened with.
        setOriginalNavigatorURL(controller.get(), url);
        if (isDelayed()) delayedControllers_.push_back(controller);
        return controller;
    }
    std::string base = url.substr(0, hash);
    Ref<Object> target;
    if (base == URL())
        target.reset(visibleViewController());
    else
        target = URLMap_->objectForURL(base);
    if (!target) return nullptr;
    // The dispatch result is answered when it is a view controller; otherwise the target is, or
    // null when the target is no view controller. The pattern out-parameter is left untouched on
    // this path.
    Ref<Object> result = URLMap_->dispatchURL(url, target.get(), query);
    if (auto* controller = dynamic_cast<ViewController*>(result.get()))
        return Ref<ViewController>(controller);
    return Ref<ViewController>(dynamic_cast<ViewController*>(target.get()));
}

// ---- presenting

bool TTBaseNavigator::presentController(ViewController* controller, const std::string& parentURLPath,
                                        TTURLNavigatorPattern* pattern, bool animated,
                                        View::AnimationTransition transition) {
    // Opening the top controller again presents nothing.
    if (!controller || controller == topViewController()) return false;
    Ref<ViewController> keep(controller);
    // An explicit parent URL from the action overrides the pattern's.
    std::string parentURL = !parentURLPath.empty() ? parentURLPath : pattern ? pattern->parentURL() : "";
    int mode = pattern ? pattern->navigationMode() : TTNavigationModeNone;
    Ref<ViewController> parent =
        parentForController(controller, canContainControllers(controller), parentURL);
    // The parent is brought forward first, unanimated, through the pointer overload with no
    // parent, which brings it to the front when it already sits in the tree.
    if (parent && parent.get() != topViewController())
        presentController(parent.get(), nullptr, TTNavigationModeNone, false,
                          View::AnimationTransition::None);
    return presentController(controller, parent.get(), mode, animated, transition);
}

Ref<ViewController> TTBaseNavigator::parentForController(ViewController* controller, bool isContainer,
                                                         const std::string& parentURLPath) {
    // The root has no parent. Without a root, a first screen that is no container gets a new
    // navigation controller as root to hold it; a container is left to become the root itself.
    if (controller == rootViewController_.get()) return nullptr;
    Ref<ViewController> newRoot;
    if (!rootViewController_ && !isContainer) {
        newRoot = newNavigationController();
        setRootViewController(newRoot.get());
    }
    if (!parentURLPath.empty()) {
        // A deep link opened first still gets its parent under it, inside the new root.
        Ref<ViewController> parent = openURLAction(TTURLAction::actionWithURLPath(parentURLPath).get());
        // A parent that cannot be opened must not leave the first screen out of an empty root.
        return parent ? parent : newRoot;
    }
    if (newRoot) return newRoot;
    ViewController* top = topViewController();
    // Otherwise the current top is the parent, unless the controller is itself the top.
    return Ref<ViewController>(top != controller ? top : nullptr);
}

bool TTBaseNavigator::presentController(ViewController* controller, ViewController* parent, int mode,
                                        bool animated, View::AnimationTransition transition) {
    // The first controller presented becomes the root, whatever the parent or mode.
    if (!rootViewController_) {
        setRootViewController(controller);
        return true;
    }
    if (ViewController* super = superController(controller)) {
        // Already directly under the requested parent: nothing is moved.
        if (super == parent) return false;
        // Already in the tree: each container up the way shows it, the outermost one animated.
        std::vector<std::pair<Ref<ViewController>, Ref<ViewController>>> steps;
        // Steps run inside out: for a controller C in navigation controller N in tabs T, N brings
        // C forward unanimated, then T brings N forward animated.
        for (ViewController* child = controller; ViewController* up = superController(child);) {
            steps.emplace_back(up, child);
            child = up;
        }
        for (size_t i = 0; i < steps.size(); ++i)
            bringControllerToFront(steps[i].first.get(), steps[i].second.get(),
                                   animated && i + 1 == steps.size());
        return false;
    }
    // A new controller without a parent is not shown, yet true is answered.
    if (parent) presentDependantController(controller, parent, mode, animated, transition);
    return true;
}

void TTBaseNavigator::presentDependantController(ViewController* controller, ViewController* parent, int mode,
                                                 bool animated, View::AnimationTransition transition) {
    if (mode == TTNavigationModeModal)
        presentModalController(controller, parent, animated, transition);
    else
        addSubcontroller(parent, controller, animated, transition);
}

void TTBaseNavigator::presentModalController(ViewController* controller, ViewController* parent,
                                             bool animated, View::AnimationTransition transition) {
    // The view transition's value is used as the modal transition style as it stands.
    controller->setModalTransitionStyle(static_cast<ViewController::ModalTransitionStyle>(transition));
    if (dynamic_cast<NavigationController*>(controller)) {
        parent->presentModalViewController(controller, animated);
        return;
    }
    // A controller that is no navigation controller is presented inside a new one.
    Ref<TTBaseNavigationController> nav = newNavigationController();
    nav->pushViewController(controller, false);
    parent->presentModalViewController(nav.get(), animated);
}

// ---- the tree

void TTBaseNavigator::setRootViewController(ViewController* controller) {
    if (controller == rootViewController_.get()) return;
    Ref<ViewController> old = std::exchange(rootViewController_, Ref<ViewController>(controller));
    // The old root's view is removed only when loaded and attached; old keeps that controller
    // alive until the function returns.
    if (old && old->isViewLoaded() && old->view()->superview()) old->view()->removeFromSuperview();
    if (!controller) return;
    View* view = controller->view();
    // The new root gets unanimated appear calls around joining the window; its view is fetched
    // before viewWillAppear.
    controller->viewWillAppear(false);
    window()->addSubview(view);
    controller->viewDidAppear(false);
}

ViewController* TTBaseNavigator::topViewController() {
    ViewController* root = rootViewController_.get();
    // Each step prefers a popup that can be top, then a modal, then a container's top child;
    // reaching the root again ends the walk with the root, so a cycle through it does not loop.
    for (ViewController* controller = root; controller;) {
        ViewController* child = popupViewController(controller);
        if (!child || !canBeTopViewController(child)) child = controller->modalViewController();
        if (!child) child = topSubcontroller(controller);
        if (!child || child == root) return child ? child : controller;
        controller = child;
    }
    return nullptr;
}

ViewController* TTBaseNavigator::visibleViewController() {
    for (ViewController* controller = rootViewController_.get(); controller;) {
        // Unlike topViewController, popups are not followed; a modal is preferred over the visible
        // child.
        ViewController* child = controller->modalViewController();
        if (!child) child = getVisibleChildController(controller);
        if (!child) return controller;
        controller = child;
    }
    return nullptr;
}

ViewController* TTBaseNavigator::getVisibleChildController(ViewController* controller) {
    return topSubcontroller(controller);
}

ViewController* TTBaseNavigator::frontNavigationController() {
    ViewController* root = rootViewController_.get();
    // A tab bar root answers its front tab, which may not be a navigation controller; a navigation
    // root answers itself; any other root gives null.
    if (auto* tabs = dynamic_cast<TabBarController*>(root)) return frontTab(tabs);
    return dynamic_cast<NavigationController*>(root) ? root : nullptr;
}

ViewController* TTBaseNavigator::frontViewController() {
    ViewController* nav = frontNavigationController();
    return frontViewControllerForController(nav ? nav : rootViewController_.get());
}

Window* TTBaseNavigator::window() {
    if (!window_) {
        // The key window is adopted when there is one; otherwise a screen-sized window is made key
        // and visible. Either is kept for later calls.
        if (Window* key = Application::sharedApplication()->keyWindow()) {
            window_.reset(key);
        } else {
            window_ = newWindow();
            window_->makeKeyAndVisible();
        }
    }
    return window_.get();
}

Ref<Window> TTBaseNavigator::newWindow() {
    return makeView<Window>(TTScreenBounds());
}

Ref<TTBaseNavigationController> TTBaseNavigator::newNavigationController() {
    return make<TTBaseNavigationController>();
}

// ---- delays

void TTBaseNavigator::beginDelay() {
    // The count stops at INT8_MAX, so begins past it are not counted and the ends reach zero that
    // many calls sooner.
    if (delayCount_ < INT8_MAX) ++delayCount_;
}

void TTBaseNavigator::endDelay() {
    // Only the end that brings the count to zero acts; an end at zero is ignored.
    if (delayCount_ == 0 || --delayCount_ > 0) return;
    // The list is moved out before notifying, so controllers made during delayDidEnd start a fresh
    // list instead of joining this loop.
    std::vector<Ref<ViewController>> delayed = std::move(delayedControllers_);
    delayedControllers_.clear();
    for (const Ref<ViewController>& controller : delayed)
        if (auto* screen = dynamic_cast<TTModelViewController*>(controller.get())) screen->delayDidEnd();
}

void TTBaseNavigator::cancelDelay() {
    // As in endDelay, but the delayed controllers are dropped without hearing delayDidEnd.
    if (delayCount_ == 0 || --delayCount_ > 0) return;
    std::vector<Ref<ViewController>> delayed = std::move(delayedControllers_);
    delayedControllers_.clear();
}

// ---- the saved path

void TTBaseNavigator::persistViewControllers() {
    Value path = Value::array();
    if (Ref<ViewController> root = rootViewController_) persistController(root.get(), path);
    // Only what the defaults hold: a path they refused would leave an older one stored under a new time.
    path = storablePath(path);
    // The path counts as important when any entry carries kTTNavigatorImportantKey;
    // restoreViewControllers then restores it even once expired.
    bool important = false;
    for (const Value& state : path.asArray())
        important = important || state.contains(kTTNavigatorImportantKey);
    Ref<UserDefaults> defaults = UserDefaults::standardUserDefaults();
    // An empty path clears all three keys rather than storing an empty list.
    if (path.size()) {
        defaults->setObject(path, kTTNavigatorHistoryKey);
        defaults->setObject(Value(Date{Clock::wallTime()}), kTTNavigatorHistoryTimeKey);
        defaults->setInteger(important ? 1 : 0, kTTNavigatorHistoryImportantKey);
    } else {
        defaults->removeObjectForKey(kTTNavigatorHistoryKey);
        defaults->removeObjectForKey(kTTNavigatorHistoryTimeKey);
        defaults->removeObjectForKey(kTTNavigatorHistoryImportantKey);
    }
    defaults->synchronize();
}

void TTBaseNavigator::persistController(ViewController* controller, Value& path) {
    Ref<ViewController> keep(controller);
    std::string url = navigatorURL(controller);
    // A controller without a navigator URL adds no entry, yet its children, modal and popup are
    // still saved; persistView may also veto the entry.
    if (!url.empty()) {
        Value state = Value::dictionary();
        state.set(kTTNavigatorURLKey, Value(url));
        if (persistView(controller, state)) path.append(std::move(state));
    }
    ::persistNavigationPath(controller, path);
    ViewController* modal = controller->modalViewController();
    // A modal is saved only when this controller is its parent, and a popup only when it hangs
    // under this controller; a saved modal rules out the popup.
    if (modal && modal->parentViewController() == controller) {
        persistController(modal, path);
    } else if (ViewController* popup = popupViewController(controller)) {
        if (superController(popup) == controller) persistController(popup, path);
    }
}

Ref<ViewController> TTBaseNavigator::restoreViewControllers() {
    Ref<UserDefaults> defaults = UserDefaults::standardUserDefaults();
    Value path = defaults->objectForKey(kTTNavigatorHistoryKey);
    Value time = defaults->objectForKey(kTTNavigatorHistoryTimeKey);
    bool important = defaults->integerForKey(kTTNavigatorHistoryImportantKey) != 0;
    // An age limit of zero turns expiry off. E.g. with a limit of 3600 seconds, a path saved 7200
    // seconds ago is restored only if it was marked important.
    if (persistenceExpirationAge_ != 0) {
        // A damaged time (not a number, or infinite) has no age to trust.
        const double age = Clock::wallTime() - time.dateValue();
        bool expired = !time.isDate() || !std::isfinite(age) || age > persistenceExpirationAge_;
        if (expired && !important) return nullptr;
    }
    if (!path.isNull() && !path.isArray())
        log("TTNavigator: the saved navigation path is not a list; ignored");

    Ref<ViewController> last;
    bool passedContainer = false;
    for (const Value& state : path.asArray()) {
        const Value& url = state[kTTNavigatorURLKey];
        if (!state.isDictionary() || !url.isString()) {
            log("TTNavigator: skipping a saved navigation entry without a URL text");
            continue;
        }
        Ref<ViewController> controller =
            openURLAction(TTURLAction::actionWithURLPath(url.asString())->applyState(state));
        // A failed entry does not end the restore; the last controller that opened is answered.
        if (controller) last = controller;
        // In top mode restoring stops right after the entry that follows a container, since
        // passedContainer reflects only the entry just before; e.g. for [tabs, list, detail] only
        // tabs and list are opened.
        if (persistenceMode_ == TTNavigatorPersistenceModeTop && passedContainer) break;
        passedContainer = controller && canContainControllers(controller.get());
    }
    window()->makeKeyAndVisible();
    return last;
}

void TTBaseNavigator::resetDefaults() {
    Ref<UserDefaults> defaults = UserDefaults::standardUserDefaults();
    defaults->removeObjectForKey(kTTNavigatorHistoryKey);
    defaults->removeObjectForKey(kTTNavigatorHistoryTimeKey);
    defaults->removeObjectForKey(kTTNavigatorHistoryImportantKey);
    defaults->synchronize();
}

std::string TTBaseNavigator::pathForObject(Object* object) {
    auto* controller = dynamic_cast<ViewController*>(object);
    if (!controller) return {};
    std::string path;
    // Keys are joined inside out; e.g. C in N in T gives key(N, C) + "/" + key(T, N). The root, or
    // any controller without a container above it, gives an empty path.
    for (ViewController* child = controller; ViewController* up = superController(child);) {
        if (!path.empty()) path += "/";
        path += keyForSubcontroller(up, child);
        child = up;
    }
    return path;
}

ViewController* TTBaseNavigator::objectForPath(const std::string& path) {
    std::vector<std::string> keys;
    for (size_t start = 0;;) {
        size_t slash = path.find('/', start);
        // Splitting keeps empty pieces; e.g. "a//b" gives a, an empty key and b.
        keys.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    ViewController* controller = rootViewController_.get();
    if (path.empty()) return controller;
    // Keys are applied in reverse, outermost first from the root, undoing pathForObject; a key
    // that matches nothing ends the walk with null.
    for (auto key = keys.rbegin(); controller && key != keys.rend(); ++key)
        controller = subcontrollerForKey(controller, *key);
    return controller;
}

void TTBaseNavigator::removeAllViewControllers() {
    // The root's view is taken off without disappear calls, and the URL map's kept objects are
    // dropped as well.
    Ref<ViewController> root = std::move(rootViewController_);
    rootViewController_ = nullptr;
    if (root && root->isViewLoaded()) root->view()->removeFromSuperview();
    URLMap_->removeAllObjects();
}

void TTBaseNavigator::applicationWillTerminateNotification(Notification*) {
    // In the None mode nothing is saved and the stored path is left as it is.
    if (persistenceMode_ != TTNavigatorPersistenceModeNone) persistViewControllers();
}
