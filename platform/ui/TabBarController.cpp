/*
 * Holds an ordered list of child controllers, gives each a back pointer to itself, and shows the
 * selected child's view filling its own root view. Changing the selection or replacing the list
 * swaps that view. When the root view is in a window, the swap sits between the old and new
 * children's will and did appear and disappear calls. Its own appearance calls go only to the
 * selected child. ViewController::tabBarController walks up to this back pointer.
 */
#include "platform/ui/TabBarController.h"

#include <algorithm>

#include "platform/foundation/Exception.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace platform {

// ---- the controller's side (ViewController.h)

TabBarController* ViewController::tabBarController() const {
    // Each step checks the controller's own back pointer, then moves to its navigation controller
    // if it has one, else to its parent. So a controller pushed inside a tab's navigation
    // controller finds that tab bar controller.
    for (const ViewController* c = this; c;) {
        if (c->tabBarController_) return c->tabBarController_;
        c = c->navigationController_ ? c->navigationController_ : c->parent_;
    }
    return nullptr;
}

// ---- the tab bar controller

TabBarController::TabBarController() = default;

TabBarController::~TabBarController() {
    // Back pointers are cleared so that children outliving this controller do not point at it.
    for (auto& c : children_)
        c->tabBarController_ = nullptr;
}

void TabBarController::setViewControllers(std::vector<Ref<ViewController>> controllers, bool) {
    for (size_t i = 0; i < controllers.size(); ++i) {
        ViewController* c = controllers[i].get();
        PLATFORM_ASSERT(c, "setViewControllers: a controller must be non-null");
        // Passing this controller's own children again is allowed; a controller belonging to
        // another tab bar controller is not.
        PLATFORM_ASSERT(c != this && (!c->tabBarController_ || c->tabBarController_ == this),
                        "setViewControllers: a controller is a child of another tab bar controller");
        // Each controller is compared with every earlier one to catch the same controller given
        // twice.
        for (size_t j = 0; j < i; ++j)
            PLATFORM_ASSERT(controllers[j].get() != c, "setViewControllers: a controller is given twice");
    }
    Ref<TabBarController> keep(this);
    bool onScreen = view_ && view_->window();
    // old is held as a Ref so that it survives being dropped from children_.
    Ref<ViewController> old(selectedViewController());
    std::vector<Ref<ViewController>> previous = std::move(children_);
    // Old back pointers are cleared before the new ones are set, so a controller in both lists
    // ends up still pointing here.
    for (auto& c : previous)
        c->tabBarController_ = nullptr;
    children_ = std::move(controllers);
    for (auto& c : children_) {
        c->tabBarController_ = this;
        c->setOrientationDown(interfaceOrientation());
    }
    // The selection always resets to the first child, or to kNotFound for an empty list, whatever
    // was selected before.
    selected_ = children_.empty() ? kNotFound : 0;
    ViewController* now = selectedViewController();
    // The callbacks run only on screen and only if the selected controller changed; the will calls
    // come before the view swap, the did calls after it.
    if (onScreen && old.get() != now) {
        if (old) old->viewWillDisappear(false);
        if (now) now->viewWillAppear(false);
    }
    showSelected();
    if (onScreen && old.get() != now) {
        if (old) old->viewDidDisappear(false);
        if (now) now->viewDidAppear(false);
    }
}

ViewController* TabBarController::selectedViewController() const {
    return selected_ == kNotFound ? nullptr : children_[size_t(selected_)].get();
}

int TabBarController::indexOfViewController(const ViewController* controller) const {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == controller; });
    // A null or unknown controller gives kNotFound.
    return it == children_.end() ? kNotFound : int(it - children_.begin());
}

void TabBarController::setSelectedViewController(ViewController* controller) {
    int i = indexOfViewController(controller);
    if (i != kNotFound) select(i);
}

void TabBarController::setSelectedIndex(int index) {
    // An out-of-range index is ignored.
    if (index >= 0 && index < int(children_.size())) select(index);
}

void TabBarController::select(int index) {
    if (index == selected_) return;
    Ref<TabBarController> keep(this);
    bool onScreen = view_ && view_->window();
    Ref<ViewController> old(selectedViewController());
    // now is held as a Ref so that a callback cannot free it mid-switch.
    Ref<ViewController> now(children_[size_t(index)]);
    selected_ = index;
    if (onScreen) {
        if (old) old->viewWillDisappear(false);
        now->viewWillAppear(false);
    }
    showSelected();
    if (onScreen) {
        if (old) old->viewDidDisappear(false);
        now->viewDidAppear(false);
    }
}

void TabBarController::loadView() {
    // The root takes the screen's application frame and resizes with its superview.
    Ref<View> root = makeView<View>(Screen::mainScreen()->applicationFrame());
    root->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    setView(root.get());
    showSelected();
}

void TabBarController::showSelected() {
    if (!view_) return;
    ViewController* selected = selectedViewController();
    View* next = selected ? selected->view() : nullptr;
    // If the shown view is already the right one, nothing happens. The old view is removed only if
    // it is still this root's subview.
    if (shown_.get() == next) return;
    if (shown_ && shown_->superview() == view_.get()) shown_->removeFromSuperview();
    shown_.reset(next);
    if (next) {
        // The child's view is sized to fill the root's bounds and resizes with it.
        next->setFrame(view_->bounds());
        next->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
        view_->addSubview(next);
    }
}

void TabBarController::viewWillAppear(bool animated) {
    if (ViewController* c = selectedViewController()) c->viewWillAppear(animated);
}

void TabBarController::viewDidAppear(bool animated) {
    if (ViewController* c = selectedViewController()) c->viewDidAppear(animated);
}

void TabBarController::viewWillDisappear(bool animated) {
    if (ViewController* c = selectedViewController()) c->viewWillDisappear(animated);
}

void TabBarController::viewDidDisappear(bool animated) {
    if (ViewController* c = selectedViewController()) c->viewDidDisappear(animated);
}

bool TabBarController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
    for (auto& c : children_)
        if (!c->shouldAutorotateToInterfaceOrientation(orientation)) return false;
    // Every child must accept the orientation; with no children, the base class decides.
    return !children_.empty() || ViewController::shouldAutorotateToInterfaceOrientation(orientation);
}

} // namespace platform
