/*
 * Wraps a platform alert view in a popup controller, in the same way as the action-sheet
 * controller. loadView makes a TTAlertView with the controller as its delegate; each added button
 * appends its URL to a list indexed like the alert's buttons. The alert holds its controller
 * strongly only while it has a superview and hands that hold to the main run loop when it leaves.
 * The alert's callbacks go on to a weak delegate. Will-dismiss starts a timer that keeps the
 * controller alive; did-dismiss drops it, opens the button's URL unless the delegate declines, and
 * detaches the controller.
 */
#include "uitoolkit/ui/TTAlertViewController.h"

#include "platform/foundation/RunLoop.h"
#include "uitoolkit/ui/TTNavigator.h"

using namespace platform;

// ---- TTAlertView

void TTAlertView::setPopupViewController(ViewController* controller) {
    popupViewController_ = controller;
    // The hold is taken here only when the alert is already on screen; otherwise
    // didMoveToSuperview takes it.
    if (superview()) held_.reset(controller);
}

void TTAlertView::didMoveToSuperview() {
    AlertView::didMoveToSuperview();
    if (superview()) {
        held_ = popupViewController_.lock();
        return;
    }
    popupViewController_ = nullptr;
    // The last reference moves into an empty task, so the controller is released when the main run
    // loop runs it, not inside this call.
    if (held_) RunLoop::main().perform([controller = std::move(held_)] {});
}

// ---- TTAlertViewController

TTAlertViewController::TTAlertViewController() = default;

TTAlertViewController::~TTAlertViewController() {
    // Checking only a loaded view avoids making an alert during destruction; the alert then stops
    // calling back into this controller.
    if (auto* alert = dynamic_cast<AlertView*>(isViewLoaded() ? view() : nullptr))
        alert->setDelegate(nullptr);
}

bool TTAlertViewController::init() {
    return initWithTitle("", "", nullptr);
}

bool TTAlertViewController::initWithTitle(const std::string& title, const std::string& message) {
    return initWithTitle(title, message, nullptr);
}

bool TTAlertViewController::initWithTitle(const std::string& title, const std::string& message,
                                          TTAlertViewControllerDelegate* delegate) {
    // Empties the URL list first; title and message are set after, each only when not empty,
    // through the alert made on first use.
    initWithNibName("", nullptr);
    delegate_ = delegate;
    if (!title.empty()) alertView()->setTitle(title);
    if (!message.empty()) alertView()->setMessage(message);
    return true;
}

bool TTAlertViewController::initWithNibName(std::string nibName, Bundle* bundle) {
    ViewController::initWithNibName(std::move(nibName), bundle);
    URLs_.clear();
    return true;
}

TTAlertView* TTAlertViewController::alertView() {
    return dynamic_cast<TTAlertView*>(view());
}

void TTAlertViewController::loadView() {
    Ref<TTAlertView> alert = make<TTAlertView>();
    // The controller is the delegate; with no buttons given, URL and button indices both start at
    // zero.
    alert->initWithTitle("", "", this, "", {});
    alert->setPopupViewController(this);
    setView(alert.get());
}

int TTAlertViewController::addButtonWithTitle(const std::string& title, const std::string& url) {
    // The URL is pushed before the button is added, so URLs_[i] matches button i as long as
    // buttons are numbered 0, 1, 2 in the order added.
    URLs_.push_back(url);
    return alertView()->addButtonWithTitle(title);
}

int TTAlertViewController::addCancelButtonWithTitle(const std::string& title, const std::string& url) {
    alertView()->setCancelButtonIndex(addButtonWithTitle(title, url));
    return alertView()->cancelButtonIndex();
}

std::string TTAlertViewController::buttonURLAtIndex(int index) const {
    // Out-of-range indices, such as -1 or 4 with two buttons, give an empty string, which means no
    // URL.
    return index >= 0 && size_t(index) < URLs_.size() ? URLs_[size_t(index)] : std::string();
}

void TTAlertViewController::showInView(View*, bool animated) {
    // Keeps the controller alive through the appear calls around show().
    Ref<TTAlertViewController> keep(this);
    viewWillAppear(animated);
    alertView()->show();
    viewDidAppear(animated);
}

void TTAlertViewController::dismissPopupViewControllerAnimated(bool animated) {
    Ref<TTAlertViewController> keep(this);
    viewWillDisappear(animated);
    alertView()->dismissWithClickedButtonIndex(alertView()->cancelButtonIndex(), animated);
    viewDidDisappear(animated);
}

bool TTAlertViewController::persistView(Value&) {
    return false;
}

// ---- the alert's callbacks

void TTAlertViewController::alertView(AlertView* alert, int buttonIndex) {
    // Each callback locks the weak delegate for the call and does nothing once it is gone.
    if (Ref<TTAlertViewControllerDelegate> delegate = delegate_.lock())
        delegate->alertView(alert, buttonIndex);
}

void TTAlertViewController::willPresentAlertView(AlertView* alert) {
    if (Ref<TTAlertViewControllerDelegate> delegate = delegate_.lock()) delegate->willPresentAlertView(alert);
}

void TTAlertViewController::didPresentAlertView(AlertView* alert) {
    if (Ref<TTAlertViewControllerDelegate> delegate = delegate_.lock()) delegate->didPresentAlertView(alert);
}

void TTAlertViewController::alertViewCancel(AlertView* alert) {
    if (Ref<TTAlertViewControllerDelegate> delegate = delegate_.lock()) delegate->alertViewCancel(alert);
}

void TTAlertViewController::alertViewWillDismissWithButtonIndex(AlertView* alert, int buttonIndex) {
    // The alert lets go of this controller at the end of the turn, but an animated dismissal is told
    // later: keep alive until then (or, should it never be told, a while).
    Ref<Object> keep(this);
    if (dismissHold_) dismissHold_->invalidate();
    // One-shot timer lasting twice the dismiss animation, owning keep; an earlier timer is
    // invalidated first, so only one hold exists.
    dismissHold_ = RunLoop::main().scheduleTimer(2 * AlertView::kDismissDuration, false, [keep](Timer*) {});
    if (Ref<TTAlertViewControllerDelegate> delegate = delegate_.lock())
        delegate->alertViewWillDismissWithButtonIndex(alert, buttonIndex);
}

void TTAlertViewController::alertViewDidDismissWithButtonIndex(AlertView* alert, int buttonIndex) {
    // Holds the controller through detachFromSuperController; the timer has done its job once this
    // callback arrives.
    Ref<TTAlertViewController> keep(this);
    if (dismissHold_) dismissHold_->invalidate();
    dismissHold_ = nullptr;
    std::string url = buttonURLAtIndex(buttonIndex);
    Ref<TTAlertViewControllerDelegate> delegate = delegate_.lock();
    bool open = true;
    // No delegate, or one without OpensURL, leaves open true.
    if (auto* asks = dynamic_cast<TTAlertViewControllerDelegate::OpensURL*>(delegate.get()))
        open = asks->alertViewControllerDidDismissWithButtonIndex(this, buttonIndex, url);
    // An empty URL opens nothing, even if the delegate says yes.
    if (!url.empty() && open) TTOpenURL(url);
    if (delegate) delegate->alertViewDidDismissWithButtonIndex(alert, buttonIndex);
    // Detaches only after the delegate has heard of the dismissal.
    detachFromSuperController();
}
