/*
 * Implements the base screen that the header describes. Turning autoresizesForKeyboard on walks a
 * shared table to observe the four keyboard notices, and turning it off walks the same table to
 * remove them. Each notice's begin or end frame string becomes size-only bounds for the keyboard
 * hooks, and a resize is wrapped in an animation block when the keyboard's y moved. viewWillAppear
 * and viewWillDisappear keep isViewAppearing_ and hasViewAppeared_; these flags gate the keyboard
 * resizes and the freeze on a memory warning, which stores persistView's dictionary in
 * frozenState_. Rotation calls go to the popup recorded for this controller when there is one.
 */
#include "uitoolkit/ui/TTBaseViewController.h"

#include <array>

#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "uitoolkit/ui/TTScreenMetrics.h"

using namespace platform;

namespace {

// One row of the table: a notification name and the handler it is routed to.
struct Notice {
    const char* name;
    Selector<Notification*> handler;
};

// Built once, on first call, so adding and removing observers always use the same four names and
// handlers.
const std::array<Notice, 4>& keyboardNotices() {
    static const std::array<Notice, 4> notices{{
        {kKeyboardWillShowNotification, SEL(TTBaseViewController, keyboardWillShow)},
        {kKeyboardWillHideNotification, SEL(TTBaseViewController, keyboardWillHide)},
        {kKeyboardDidShowNotification, SEL(TTBaseViewController, keyboardDidShow)},
        {kKeyboardDidHideNotification, SEL(TTBaseViewController, keyboardDidHide)},
    }};
    return notices;
}

// A rectangle of the notice's user info; a missing or malformed one reads as zero.
Rect rectFromInfo(Notification* notification, const char* key) {
    // A value that is not a string gives an all-zero rect; a string is parsed by rectFromString.
    const Value& value = notification->userInfo()[key];
    return value.isString() ? rectFromString(value.stringValue()) : Rect{};
}

// Keeps only the size, so {{0, 264}, {320, 216}} becomes {{0, 0}, {320, 216}}, which is what every
// keyboard hook receives.
Rect boundsOf(Rect rect) {
    return Rect{{0, 0}, rect.size};
}

} // namespace

TTBaseViewController::TTBaseViewController() = default;

// setAutoresizesForKeyboard(false) removes the keyboard observers only when they were on, so no
// notice is routed to this object after it is gone.
TTBaseViewController::~TTBaseViewController() {
    unsetCommonProperties(this);
    setAutoresizesForKeyboard(false);
}

// ---- keyboard

void TTBaseViewController::setAutoresizesForKeyboard(bool autoresizes) {
    // The early return makes a repeated call do nothing, so an observer is never added twice and
    // never removed when it was not added.
    if (autoresizes == autoresizesForKeyboard_) return;
    autoresizesForKeyboard_ = autoresizes;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    for (const Notice& notice : keyboardNotices()) {
        if (autoresizes)
            center.addObserver(this, notice.handler, notice.name, nullptr);
        else
            center.removeObserver(this, notice.name, nullptr);
    }
}

// Empty defaults; subclasses override the ones they need.
void TTBaseViewController::keyboardWillAppear(bool, Rect) {}
void TTBaseViewController::keyboardWillDisappear(bool, Rect) {}
void TTBaseViewController::keyboardDidAppear(bool, Rect) {}
void TTBaseViewController::keyboardDidDisappear(bool, Rect) {}

// Resizes only while the view is appearing; a screen that is not showing ignores the keyboard.
void TTBaseViewController::keyboardWillShow(Notification* notification) {
    if (isViewAppearing_) resizeForKeyboard(notification, true);
}

void TTBaseViewController::keyboardDidHide(Notification* notification) {
    if (isViewAppearing_) resizeForKeyboard(notification, false);
}

// Runs whether or not the view is appearing, and passes the size of the begin frame.
void TTBaseViewController::keyboardDidShow(Notification* notification) {
    keyboardDidAppear(true, boundsOf(rectFromInfo(notification, kKeyboardFrameBeginUserInfoKey)));
}

void TTBaseViewController::keyboardWillHide(Notification* notification) {
    keyboardWillDisappear(true, boundsOf(rectFromInfo(notification, kKeyboardFrameEndUserInfoKey)));
}

// The hook always gets the end frame's size. If the begin y is 480 and the end y is 264, animated
// is true and the hook runs inside an animation of ttkDefaultTransitionDuration. If the two y
// values are equal, the hook runs without animation.
void TTBaseViewController::resizeForKeyboard(Notification* notification, bool appearing) {
    Rect begin = rectFromInfo(notification, kKeyboardFrameBeginUserInfoKey);
    Rect end = rectFromInfo(notification, kKeyboardFrameEndUserInfoKey);
    bool animated = begin.origin.y != end.origin.y;
    if (animated) {
        View::beginAnimations();
        View::setAnimationDuration(ttkDefaultTransitionDuration);
    }
    if (appearing)
        keyboardWillAppear(animated, boundsOf(end));
    else
        keyboardDidDisappear(animated, boundsOf(end));
    if (animated) View::commitAnimations();
}

// ---- saving

bool TTBaseViewController::persistView(Value&) {
    // Answers true and writes nothing, so the screen is saved by its URL alone.
    return true;
}

void TTBaseViewController::restoreView(const Value&) {}

// ---- the platform's calls

void TTBaseViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    isViewAppearing_ = true;
    hasViewAppeared_ = true;
    // A controller shown in a popup returns here, leaving the bar and status-bar styles as they
    // are.
    if (popupViewController(this)) return;
    if (NavigationController* nav = navigationController()) {
        nav->navigationBar()->setTintColor(navigationBarTintColor_.get());
        nav->navigationBar()->setBarStyle(navigationBarStyle_);
    }
    Application::sharedApplication()->setStatusBarStyle(statusBarStyle_, true);
}

void TTBaseViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    isViewAppearing_ = false;
}

// Freezes only a view that has appeared and is not showing now. persistView fills a fresh
// dictionary before the base handling runs. Clearing hasViewAppeared_ sends a second warning to
// the else branch, so the frozen state is kept and not overwritten.
void TTBaseViewController::didReceiveMemoryWarning() {
    if (hasViewAppeared_ && !isViewAppearing_) {
        // Holds a reference to the controller across the calls below.
        Ref<ViewController> keep(this);
        Value state = Value::dictionary();
        persistView(state);
        frozenState_ = std::move(state);
        ViewController::didReceiveMemoryWarning();
        hasViewAppeared_ = false;
    } else {
        ViewController::didReceiveMemoryWarning();
    }
}

bool TTBaseViewController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
    // On a pad every orientation is accepted; otherwise a popup over this screen decides, then the
    // base class.
    if (TTIsPad()) return true;
    if (ViewController* popup = popupViewController(this))
        return popup->shouldAutorotateToInterfaceOrientation(orientation);
    return ViewController::shouldAutorotateToInterfaceOrientation(orientation);
}

void TTBaseViewController::willAnimateRotationToInterfaceOrientation(InterfaceOrientation orientation,
                                                                     double duration) {
    // The popup gets the rotation in place of this controller's base handling.
    if (ViewController* popup = popupViewController(this))
        popup->willAnimateRotationToInterfaceOrientation(orientation, duration);
    else
        ViewController::willAnimateRotationToInterfaceOrientation(orientation, duration);
}

void TTBaseViewController::didRotateFromInterfaceOrientation(InterfaceOrientation fromOrientation) {
    if (ViewController* popup = popupViewController(this))
        popup->didRotateFromInterfaceOrientation(fromOrientation);
    else
        ViewController::didRotateFromInterfaceOrientation(fromOrientation);
}

View* TTBaseViewController::rotatingHeaderView() {
    // Header and footer views come from the popup when one is shown.
    if (ViewController* popup = popupViewController(this)) return popup->rotatingHeaderView();
    return ViewController::rotatingHeaderView();
}

View* TTBaseViewController::rotatingFooterView() {
    if (ViewController* popup = popupViewController(this)) return popup->rotatingFooterView();
    return ViewController::rotatingFooterView();
}
