/*
 * Keeps one shared object that pairs internet reachability with a way to show that network work is
 * going on. Making it through sharedInstance runs init, which adds a progress overlay to the key
 * window and starts watching reachability. setVisible then drives either an indicator view the
 * caller supplied, or the status-bar indicator together with the overlay's show and clean-up. The
 * reachability pointer is guarded by a mutex because status queries may come from other threads;
 * the overlay and the indicator are touched without locking. The destructor undoes what init set
 * up.
 */
#include "ClassesUIKit/QuibNetworkActivity.h"

#include "ClassesUIKit/QuibProgressHUD.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

using platform::Ref;

namespace {

// sharedInstance and deleteSharedInstance both go through this one slot, so they act on the same
// instance.
platform::SharedInstance<QuibNetworkActivity>& slot() {
    return platform::SharedInstance<QuibNetworkActivity>::lasting();
}

} // namespace

QuibNetworkActivity* QuibNetworkActivity::sharedInstance() {
    // The maker runs only while the slot is empty; a failed init would leave null, but init as
    // shown always answers true.
    return slot().get([] {
        Ref<QuibNetworkActivity> activity = platform::make<QuibNetworkActivity>();
        return activity->init() ? activity : nullptr;
    });
}

void QuibNetworkActivity::deleteSharedInstance() {
    slot().purge();
}

// The default opacity is held here until an overlay exists to take it.
QuibNetworkActivity::QuibNetworkActivity() : opacity_(QuibProgressHUD::kDefaultOpacity) {}

QuibNetworkActivity::~QuibNetworkActivity() {
    // initHud added the overlay to the window's subviews, so it is taken off the window here.
    if (HUD_) HUD_->removeFromSuperview();
    // observing_ records that addObserver ran, so only a registered observer is removed.
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (reachability_) reachability_->stopNotifer();
}

bool QuibNetworkActivity::init() {
    initHud();
    initReachablity();
    return true;
}

void QuibNetworkActivity::initHud() {
    // Later calls keep the first overlay; with no key window nothing is made, and showHud tries
    // again.
    if (HUD_) return;
    platform::Window* window = platform::Application::sharedApplication()->keyWindow();
    if (!window) return;
    Ref<QuibProgressHUD> hud = platform::make<QuibProgressHUD>();
    if (!hud->initWithWindow(window)) return;
    window->addSubview(hud.get());
    // Up until hideHud, whatever the (empty) task does.
    hud->setActivityIndicatorThreadShouldNotCleanUp(true);
    // Opacity and label text set before the overlay existed are copied into it.
    hud->setOpacity(opacity_);
    hud->setLabelText(labelText_);
    HUD_ = hud;
}

void QuibNetworkActivity::initReachablity() {
    std::lock_guard<std::mutex> lock(reachabilityMutex_);
    if (reachability_) return;
    // The observer is registered before the reachability object exists and starts its notifier, so
    // no change it reports goes unheard.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, SEL(QuibNetworkActivity, reachabilityChanged), kReachabilityChangedNotification, nullptr);
    observing_ = true;
    reachability_ = Reachability::reachabilityForInternetConnection();
    if (reachability_) reachability_->startNotifer();
}

void QuibNetworkActivity::reachabilityChanged(platform::Notification* notification) {
    // A notification whose object is not a Reachability is ignored.
    Ref<Reachability> changed(dynamic_cast<Reachability*>(notification->object()));
    if (!changed) return;
    // `old` is declared before the lock, so it is destroyed after the lock is let go: the replaced
    // object is released outside the mutex.
    Ref<Reachability> old;
    std::lock_guard<std::mutex> lock(reachabilityMutex_);
    if (reachability_ == changed) return;
    if (reachability_) reachability_->stopNotifer();
    old = std::exchange(reachability_, changed);
    // The old object's notifier was stopped above; only the newly held one reports from now on.
    reachability_->startNotifer();
}

platform::Ref<Reachability> QuibNetworkActivity::reachability() const {
    std::lock_guard<std::mutex> lock(reachabilityMutex_);
    return reachability_;
}

void QuibNetworkActivity::setReachability(Reachability* reachability) {
    Ref<Reachability> old;
    std::lock_guard<std::mutex> lock(reachabilityMutex_);
    // Unlike reachabilityChanged, this starts and stops no notifier; the replaced object is
    // released after the lock, as above.
    old = std::exchange(reachability_, Ref<Reachability>(reachability));
}

NetworkStatus QuibNetworkActivity::currentNetworkStatus() const {
    Ref<Reachability> held = reachability();
    // With no reachability held, the answer is NotReachable.
    return held ? held->currentReachabilityStatus() : NotReachable;
}

bool QuibNetworkActivity::isNetworkReachable() const {
    return currentNetworkStatus() != NotReachable;
}

bool QuibNetworkActivity::isNetworkReachableWithAlertMessage(const std::string& message,
                                                             const std::string& title) {
    if (isNetworkReachable()) return true;
    Ref<platform::AlertView> alert = platform::make<platform::AlertView>();
    alert->initWithTitle(title.empty() ? kDefaultAlertTitle : title,
                         message.empty() ? kDefaultAlertMessage : message, nullptr, "Dismiss", {});
    alert->show();
    return false;
}

void QuibNetworkActivity::setVisible(bool visible) {
    visible_ = visible;
    // A caller-supplied indicator takes the whole job: the early return leaves the status bar and
    // the overlay untouched.
    if (activityIndicator_) {
        if (visible) {
            activityIndicator_->startAnimating();
            activityIndicator_->setHidden(false);
        } else {
            activityIndicator_->stopAnimating();
            activityIndicator_->setHidden(true);
        }
        return;
    }
    platform::Application::sharedApplication()->setNetworkActivityIndicatorVisible(visible);
    if (visible)
        showHud();
    else
        hideHud();
}

void QuibNetworkActivity::showHud() {
    initHud();
    if (!HUD_) return;
    // Over whatever the window was given since the overlay was made.
    if (platform::View* window = HUD_->superview()) window->bringSubviewToFront(HUD_.get());
    // The empty selector and null target give the thread no work; because initHud set
    // shouldNotCleanUp, the thread's end does not clean up, so the overlay stays until hideHud.
    HUD_->showWhileExecuting({}, nullptr, nullptr, true);
}

void QuibNetworkActivity::hideHud() {
    // The clean-up runs on the main run loop's next pass: the task flag is cleared, the indicator
    // is dropped, and the overlay hides.
    if (HUD_) HUD_->cleanUpOnMainThread();
}

float QuibNetworkActivity::opacity() const {
    // The overlay's own value once it exists, otherwise the one stored for it.
    return HUD_ ? HUD_->opacity() : opacity_;
}

void QuibNetworkActivity::setOpacity(float opacity) {
    opacity_ = opacity;
    if (HUD_) HUD_->setOpacity(opacity);
}

std::string QuibNetworkActivity::label() const {
    return HUD_ ? HUD_->labelText() : labelText_;
}

void QuibNetworkActivity::setLabel(const std::string& text) {
    labelText_ = text;
    if (HUD_) HUD_->setLabelText(text);
}

void QuibNetworkActivity::setActivityIndicator(platform::ActivityIndicatorView* indicator) {
    activityIndicator_.reset(indicator);
}
