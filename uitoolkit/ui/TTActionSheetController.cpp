/*
 * Wraps a platform action sheet in a popup controller. loadView makes a TTActionSheet with the
 * controller as its delegate, and each added button appends its URL to a list kept in step with
 * the sheet's button indices. The sheet holds its controller strongly only while it has a
 * superview, and hands that hold to the main run loop when it leaves. The sheet's callbacks go on
 * to a weakly held delegate. Will-dismiss starts a timer that keeps the controller alive;
 * did-dismiss drops the timer, opens the button's URL unless the delegate declines, and detaches
 * the controller.
 */
#include "uitoolkit/ui/TTActionSheetController.h"

#include "platform/foundation/RunLoop.h"
#include "uitoolkit/ui/TTNavigator.h"

using namespace platform;

// ---- TTActionSheet

void TTActionSheet::setPopupViewController(ViewController* controller) {
    // A strong hold is taken here only when the sheet is already on screen; otherwise
    // didMoveToSuperview takes it on entering one.
    popupViewController_ = controller;
    if (superview()) held_.reset(controller);
}

void TTActionSheet::didMoveToSuperview() {
    ActionSheet::didMoveToSuperview();
    if (superview()) {
        // If the controller is already gone, lock yields null and nothing is held.
        held_ = popupViewController_.lock();
        return;
    }
    popupViewController_ = nullptr;
    // The last strong reference moves into an empty task, so the controller is released when the
    // main run loop runs that task rather than inside this call.
    if (held_) RunLoop::main().perform([controller = std::move(held_)] {});
}

// ---- TTActionSheetController

TTActionSheetController::TTActionSheetController() = default;

TTActionSheetController::~TTActionSheetController() {
    // Only a loaded view is checked, so destruction never makes a sheet; the sheet stops calling
    // back into this controller, which loadView made its delegate.
    if (auto* sheet = dynamic_cast<ActionSheet*>(isViewLoaded() ? view() : nullptr))
        sheet->setDelegate(nullptr);
}

bool TTActionSheetController::init() {
    return initWithTitle("", nullptr);
}

bool TTActionSheetController::initWithTitle(const std::string& title) {
    return initWithTitle(title, nullptr);
}

bool TTActionSheetController::initWithTitle(const std::string& title,
                                            TTActionSheetControllerDelegate* delegate) {
    // This runs first because it empties the URL list; the title comes after, and actionSheet()
    // makes the view on first use.
    initWithNibName("", nullptr);
    delegate_ = delegate;
    if (!title.empty()) actionSheet()->setTitle(title);
    return true;
}

bool TTActionSheetController::initWithNibName(std::string nibName, Bundle* bundle) {
    ViewController::initWithNibName(std::move(nibName), bundle);
    URLs_.clear();
    return true;
}

TTActionSheet* TTActionSheetController::actionSheet() {
    return dynamic_cast<TTActionSheet*>(view());
}

void TTActionSheetController::loadView() {
    Ref<TTActionSheet> sheet = make<TTActionSheet>();
    // No title and no buttons are given, so the URL list and the sheet's button indices both start
    // at zero.
    sheet->initWithTitle("", this, "", "", {});
    sheet->setPopupViewController(this);
    setView(sheet.get());
}

int TTActionSheetController::addButtonWithTitle(const std::string& title, const std::string& url) {
    // The URL is pushed first, so URLs_[i] belongs to button i as long as the sheet numbers
    // buttons 0, 1, 2 in the order they are added; after two buttons, a cancel button gets index 2
    // and URLs_[2].
    URLs_.push_back(url);
    return actionSheet()->addButtonWithTitle(title);
}

int TTActionSheetController::addCancelButtonWithTitle(const std::string& title, const std::string& url) {
    // The cancel button is an ordinary button whose index is then marked, so it carries a URL like
    // any other.
    actionSheet()->setCancelButtonIndex(addButtonWithTitle(title, url));
    return actionSheet()->cancelButtonIndex();
}

int TTActionSheetController::addDestructiveButtonWithTitle(const std::string& title, const std::string& url) {
    actionSheet()->setDestructiveButtonIndex(addButtonWithTitle(title, url));
    return actionSheet()->destructiveButtonIndex();
}

std::string TTActionSheetController::buttonURLAtIndex(int index) const {
    // An index such as -1, or 5 with three buttons, yields an empty string, which the dismissal
    // treats as no URL.
    return index >= 0 && size_t(index) < URLs_.size() ? URLs_[size_t(index)] : std::string();
}

void TTActionSheetController::showInView(View* view, bool animated) {
    // Keeps the controller alive through the appear calls even if one of them drops the last
    // outside reference.
    Ref<TTActionSheetController> keep(this);
    viewWillAppear(animated);
    actionSheet()->showInView(view);
    viewDidAppear(animated);
}

void TTActionSheetController::dismissPopupViewControllerAnimated(bool animated) {
    Ref<TTActionSheetController> keep(this);
    viewWillDisappear(animated);
    actionSheet()->dismissWithClickedButtonIndex(actionSheet()->cancelButtonIndex(), animated);
    viewDidDisappear(animated);
}

bool TTActionSheetController::persistView(Value&) {
    return false;
}

// ---- the sheet's callbacks

void TTActionSheetController::actionSheetClickedButtonAtIndex(ActionSheet* sheet, int buttonIndex) {
    // Each callback locks the weak delegate for the length of the call and does nothing once the
    // delegate is gone.
    if (Ref<TTActionSheetControllerDelegate> delegate = delegate_.lock())
        delegate->actionSheetClickedButtonAtIndex(sheet, buttonIndex);
}

void TTActionSheetController::willPresentActionSheet(ActionSheet* sheet) {
    if (Ref<TTActionSheetControllerDelegate> delegate = delegate_.lock())
        delegate->willPresentActionSheet(sheet);
}

void TTActionSheetController::didPresentActionSheet(ActionSheet* sheet) {
    if (Ref<TTActionSheetControllerDelegate> delegate = delegate_.lock())
        delegate->didPresentActionSheet(sheet);
}

void TTActionSheetController::actionSheetCancel(ActionSheet* sheet) {
    if (Ref<TTActionSheetControllerDelegate> delegate = delegate_.lock()) delegate->actionSheetCancel(sheet);
}

void TTActionSheetController::actionSheetWillDismissWithButtonIndex(ActionSheet* sheet, int buttonIndex) {
    // The sheet lets go of this controller at the end of the turn, but an animated dismissal is told
    // later: keep alive until then (or, should it never be told, a while).
    Ref<Object> keep(this);
    if (dismissHold_) dismissHold_->invalidate();
    // One-shot timer lasting twice the dismiss animation, whose closure owns keep; any earlier
    // timer is invalidated first, so only one hold exists.
    dismissHold_ = RunLoop::main().scheduleTimer(2 * ActionSheet::kDismissDuration, false, [keep](Timer*) {});
    if (Ref<TTActionSheetControllerDelegate> delegate = delegate_.lock())
        delegate->actionSheetWillDismissWithButtonIndex(sheet, buttonIndex);
}

void TTActionSheetController::actionSheetDidDismissWithButtonIndex(ActionSheet* sheet, int buttonIndex) {
    // Keeps the controller alive through detachFromSuperController at the end; the timer is
    // dropped because this is the callback it waited for.
    Ref<TTActionSheetController> keep(this);
    if (dismissHold_) dismissHold_->invalidate();
    dismissHold_ = nullptr;
    std::string url = buttonURLAtIndex(buttonIndex);
    Ref<TTActionSheetControllerDelegate> delegate = delegate_.lock();
    bool open = true;
    // With no delegate, or one without OpensURL, open stays true.
    if (auto* asks = dynamic_cast<TTActionSheetControllerDelegate::OpensURL*>(delegate.get()))
        open = asks->actionSheetControllerDidDismissWithButtonIndex(this, buttonIndex, url);
    // An empty URL opens nothing, even when the delegate answers true.
    if (!url.empty() && open) TTOpenURL(url);
    if (delegate) delegate->actionSheetDidDismissWithButtonIndex(sheet, buttonIndex);
    // Detaching comes last, after the delegate has heard of the dismissal.
    detachFromSuperController();
}
