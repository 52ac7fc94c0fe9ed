/*
 * Carries ViewController's navigation links and NavigationController's stack of controllers.
 * stack_ holds each controller, and each pushed controller points back here until it is popped or
 * this is destroyed. The bar is made lazily and mirrors the stack's navigation items; before it
 * exists, pushes and pops change only stack_, and navigationBar() builds the items from the stack
 * when first asked. Every push and pop ends in transition, which swaps the content view and sends
 * appearance calls only while the view is in a window. The back button reaches
 * navigationBarShouldPopItem, which pops here and answers false, so the bar's items change once.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/foundation/Exception.h"
#include "platform/ui/Screen.h"

namespace platform {

// ---- the controller's side (ViewController.h)

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    // A navigation item not made yet takes title_ later, when navigationItem() creates it.
    if (navigationItem_) navigationItem_->setTitle(title_);
}

NavigationController* ViewController::navigationController() const {
    // Walks up the parents, so a child of a pushed controller finds the navigation controller too.
    for (const ViewController* c = this; c; c = c->parent_)
        if (c->navigationController_) return c->navigationController_;
    return nullptr;
}

NavigationItem* ViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = NavigationItem::itemWithTitle(title_);
    return navigationItem_.get();
}

// ---- the navigation controller

NavigationController::NavigationController() = default;

NavigationController::~NavigationController() {
    // Clears the back links so controllers outliving this one no longer point to it.
    for (auto& c : stack_)
        c->navigationController_ = nullptr;
}

bool NavigationController::initWithRootViewController(ViewController* root) {
    PLATFORM_ASSERT(root, "initWithRootViewController: the controller must be non-null");
    // With no view loaded yet, showTop does nothing and no appearance calls are sent; loadView
    // shows the root later.
    pushViewController(root, false);
    return true;
}

ViewController* NavigationController::visibleViewController() const {
    ViewController* top = topViewController();
    // Follows modal presentations down to the innermost one.
    while (top && top->modalViewController())
        top = top->modalViewController();
    return top;
}

NavigationBar* NavigationController::navigationBar() {
    if (!bar_) {
        // The width comes from the view when loaded, else the application frame; loadView sets it
        // again.
        Rect frame = isViewLoaded() ? view()->bounds() : Screen::mainScreen()->applicationFrame();
        bar_ = makeView<NavigationBar>(Rect{{0, 0}, {frame.size.width, NavigationBar::kHeight}});
        // Back presses then come to navigationBarShouldPopItem.
        bar_->setDelegate(this);
        // Bottom first, so the bar's top item is the top controller's.
        std::vector<Ref<NavigationItem>> items;
        for (auto& c : stack_)
            items.emplace_back(c->navigationItem());
        bar_->setItems(items);
    }
    return bar_.get();
}

void NavigationController::loadView() {
    Ref<View> root = makeView<View>(Screen::mainScreen()->applicationFrame());
    root->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    setView(root.get());
    NavigationBar* bar = navigationBar();
    bar->setFrame(Rect{{0, 0}, {root->bounds().size.width, NavigationBar::kHeight}});
    bar->setHidden(navigationBarHidden_);
    root->addSubview(bar);
    // Runs after the bar is added, since showTop inserts the content below bar_.
    showTop();
}

Rect NavigationController::contentFrame() const {
    Rect b = view_ ? view_->bounds() : Rect{};
    // E.g. bounds 320×460: content at y 44 and 416 high with the bar shown, the full 460 with it
    // hidden.
    float top = navigationBarHidden_ ? 0 : NavigationBar::kHeight;
    return Rect{{b.origin.x, b.origin.y + top}, {b.size.width, std::max(0.0f, b.size.height - top)}};
}

void NavigationController::showTop() {
    if (!view_) return;
    ViewController* top = topViewController();
    View* next = top ? top->view() : nullptr;
    if (shown_.get() != next) {
        // The old view is removed only while still in this view.
        if (shown_ && shown_->superview() == view_.get()) shown_->removeFromSuperview();
        shown_.reset(next);
        // Inserted below the bar, so the bar is drawn over the content.
        if (next) view_->insertSubviewBelowSubview(next, bar_.get());
    }
    layoutContent();
}

void NavigationController::layoutContent() {
    if (shown_) {
        shown_->setFrame(contentFrame());
        shown_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    }
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    // The animated flag is not used; the change is immediate.
    navigationBarHidden_ = hidden;
    if (bar_) bar_->setHidden(hidden);
    layoutContent();
}

void NavigationController::transition(ViewController* appearing, ViewController* disappearing,
                                      bool animated) {
    // Off screen, the stack and the content still change, but no appearance calls are made.
    bool onScreen = view_ && view_->window();
    // Held so the completion, which may run later, still has both controllers.
    Ref<ViewController> in(appearing), out(disappearing);
    if (onScreen) {
        if (out) out->viewWillDisappear(animated);
        if (in) in->viewWillAppear(animated);
    }
    showTop();
    if (!onScreen) return;
    auto done = [in, out, animated](bool) {
        if (out) out->viewDidDisappear(animated);
        if (in) in->viewDidAppear(animated);
    };
    if (animated)
        View::animateWithDuration(kTransitionDuration, {}, done);
    else
        done(true);
}

void NavigationController::pushViewController(ViewController* controller, bool animated) {
    PLATFORM_ASSERT(controller, "pushViewController: the controller must be non-null");
    // Refuses the navigation controller itself as well.
    PLATFORM_ASSERT(!controller->navigationController_ && controller != this,
                    "pushViewController: the controller is on a navigation stack already");
    Ref<NavigationController> keep(this);
    Ref<ViewController> previous(topViewController());
    stack_.emplace_back(controller);
    controller->navigationController_ = this;
    controller->setOrientationDown(interfaceOrientation());
    // Without a bar nothing is pushed here; navigationBar() builds the items from the stack later.
    if (bar_) bar_->pushNavigationItem(controller->navigationItem(), animated);
    transition(controller, previous.get(), animated);
}

Ref<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    // The root is never popped.
    if (stack_.size() < 2) return nullptr;
    Ref<NavigationController> keep(this);
    Ref<ViewController> popped = stack_.back();
    stack_.pop_back();
    popped->navigationController_ = nullptr;
    if (bar_) bar_->popNavigationItemAnimated(animated);
    transition(topViewController(), popped.get(), animated);
    return popped;
}

std::vector<Ref<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
    return stack_.empty() ? std::vector<Ref<ViewController>>()
                          : popToViewController(stack_.front().get(), animated);
}

std::vector<Ref<ViewController>> NavigationController::popToViewController(ViewController* controller,
                                                                           bool animated) {
    std::vector<Ref<ViewController>> popped;
    auto it =
        std::find_if(stack_.begin(), stack_.end(), [&](const auto& c) { return c.get() == controller; });
    // Not on the stack, or on top already: an empty answer and no calls.
    if (it == stack_.end() || it + 1 == stack_.end()) return popped;
    Ref<NavigationController> keep(this);
    // Only the old top is told it disappears; controllers popped from between get no appearance
    // calls.
    Ref<ViewController> oldTop = stack_.back();
    popped.assign(it + 1, stack_.end());
    // E.g. stack A, B, C, D and controller B: C and D are popped, B appears and D disappears.
    stack_.erase(it + 1, stack_.end());
    for (auto& c : popped)
        c->navigationController_ = nullptr;
    if (bar_) {
        std::vector<Ref<NavigationItem>> items;
        for (auto& c : stack_)
            items.emplace_back(c->navigationItem());
        // The bar's items are replaced at once rather than popped one by one.
        bar_->setItems(items);
    }
    transition(topViewController(), oldTop.get(), animated);
    return popped;
}

bool NavigationController::navigationBarShouldPopItem(NavigationBar*, NavigationItem*) {
    popViewControllerAnimated(true);
    // Answering false keeps the bar from popping its item a second time.
    return false;
}

void NavigationController::viewWillAppear(bool animated) {
    // Forwarded only to the top controller.
    if (ViewController* top = topViewController()) top->viewWillAppear(animated);
}

void NavigationController::viewDidAppear(bool animated) {
    if (ViewController* top = topViewController()) top->viewDidAppear(animated);
}

void NavigationController::viewWillDisappear(bool animated) {
    if (ViewController* top = topViewController()) top->viewWillDisappear(animated);
}

void NavigationController::viewDidDisappear(bool animated) {
    if (ViewController* top = topViewController()) top->viewDidDisappear(animated);
}

bool NavigationController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
    ViewController* top = topViewController();
    // With an empty stack, the base class answers.
    return top ? top->shouldAutorotateToInterfaceOrientation(orientation)
               : ViewController::shouldAutorotateToInterfaceOrientation(orientation);
}

} // namespace platform
