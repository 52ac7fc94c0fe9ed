/*
 * Runs a popup text-editing sheet. loadView builds a root view holding a black inner view with a
 * navigation bar, a styled screen view that forms the sheet, and a text view over it. showInView
 * attaches the root to a window, grows the sheet from targetRect() or from a point, and shows the
 * keyboard. Done goes through willPostText and the delegate to dismissWithResult, which shrinks
 * the sheet back and reports the text to the delegate. Cancel asks for confirmation only when the
 * text changed. shown_ holds the controller from showInView until removal, and
 * persistView/restoreView keep its delegate path, text and title.
 */
#include "uitoolkit/ui/TTPostController.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "uitoolkit/network/TTGlobalCore.h"
#include "uitoolkit/network/TTStringAdditions.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/ui/TTBaseNavigator.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTViewAdditions.h"

using namespace platform;

namespace {

constexpr float kTiny = 0.00001f; // the scale of a sheet grown from a point

Rect applicationFrame() {
    return Screen::mainScreen()->applicationFrame();
}

} // namespace

TTPostController::TTPostController() = default;

TTPostController::~TTPostController() {
    // Clears the text view's delegate, so the text view keeps no pointer to this controller once
    // it is destroyed.
    if (textView_) textView_->setDelegate(nullptr);
}

bool TTPostController::init() {
    // Goes through initWithNavigatorURL with an empty query, so the Cancel and Done buttons are
    // still set up.
    return initWithNavigatorURL("", {});
}

bool TTPostController::initWithNibName(std::string nibName, Bundle* bundle) {
    ViewController::initWithNibName(std::move(nibName), bundle);
    NavigationItem* item = navigationItem();
    Ref<BarButtonItem> cancelItem =
        BarButtonItem::itemWithSystemItem(BarButtonSystemItem::Cancel, this, SEL(TTPostController, cancel));
    item->setLeftBarButtonItem(cancelItem.get());
    Ref<BarButtonItem> done = BarButtonItem::itemWithTitle(
        TTLocalizedString("Done", ""), BarButtonItemStyle::Done, this, SEL(TTPostController, post));
    item->setRightBarButtonItem(done.get());
    return true;
}

bool TTPostController::initWithNavigatorURL(std::string, const Value::Dictionary& query) {
    initWithNibName("", nullptr);
    // The URL itself is ignored. The query may give a delegate object, default text, a title, the
    // origin view under "__target__" and a rect string under "originRect". Each is used only when
    // present and of the right kind.
    if (const Value* delegate = query.find("delegate"); delegate && delegate->isObject())
        delegate_ = dynamic_cast<TTPostControllerDelegate*>(delegate->object().get());
    if (const Value* text = query.find("text"); text && text->isString()) defaultText_ = text->stringValue();
    if (const Value* title = query.find("title"); title && title->isString())
        navigationItem()->setTitle(title->stringValue());
    if (const Value* target = query.find("__target__"); target && target->isObject())
        originView_ = Ref<View>(dynamic_cast<View*>(target->object().get()));
    if (const Value* rect = query.find("originRect"); rect && rect->isString())
        originRect_ = rectFromString(rect->stringValue());
    return true;
}

void TTPostController::defineClass() {
    // Registers the class by name with both initializers, so it can be built from its name.
    ClassRegistry::shared()
        .define<TTPostController>("TTPostController")
        .initializer("init", &TTPostController::init)
        .initializer("initWithNavigatorURL:query:", &TTPostController::initWithNavigatorURL);
}

void TTPostController::setOriginView(View* view) {
    originView_.reset(view);
    // The rectangle is cleared so targetRect falls back to the new view's place on screen.
    originRect_ = Rect{};
}

TextView* TTPostController::textView() {
    // Loads the view if needed, so the member it returns has been created.
    view();
    return textView_.get();
}

NavigationBar* TTPostController::navigatorBar() {
    view();
    return navigationBar_.get();
}

// ---- the view

void TTPostController::loadView() {
    // The root fills the application frame and stays clear; the inner view gives the black
    // backdrop that fades in and out.
    Ref<View> root = makeView<View>(applicationFrame());
    root->setBackgroundColor(Color::clearColor().get());
    root->setAutoresizesSubviews(true);
    setView(root.get());

    innerView_ = makeView<View>(RectZero);
    innerView_->setBackgroundColor(Color::blackColor().get());
    innerView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    innerView_->setAutoresizesSubviews(true);
    root->addSubview(innerView_.get());

    // This styled "postTextEditor" view is the sheet that grows and shrinks. It is sized later by
    // layoutTextEditor or the animations.
    screenView_ = makeView<TTView>(RectZero);
    screenView_->setBackgroundColor(Color::clearColor().get());
    screenView_->setStyle(TTStyleSheet::globalStyleSheet()->styleWithSelector("postTextEditor").get());
    screenView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    screenView_->setAutoresizesSubviews(true);
    root->addSubview(screenView_.get());

    // The text view is a child of the root, not of the sheet, and layoutTextEditor places it over
    // the sheet.
    textView_ = makeView<TextView>(RectZero);
    textView_->setDelegate(this);
    if (auto* sheet = dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet()))
        textView_->setFont(sheet->font().get());
    textView_->setTextColor(Color::blackColor().get());
    textView_->setContentInset(EdgeInsets{0, 4, 0, 4});
    textView_->setKeyboardAppearance(KeyboardAppearance::Alert);
    textView_->setBackgroundColor(Color::clearColor().get());
    root->addSubview(textView_.get());

    navigationBar_ = makeView<NavigationBar>(RectZero);
    navigationBar_->setBarStyle(BarStyle::Black);
    navigationBar_->setAutoresizingMask(ViewAutoresizingFlexibleWidth);
    // The bar shows this controller's navigation item, with the Cancel and Done buttons added in
    // initWithNibName.
    navigationBar_->pushNavigationItem(navigationItem(), false);
    innerView_->addSubview(navigationBar_.get());
}

View* TTPostController::rotatingHeaderView() {
    return navigationBar_.get();
}

AffineTransform TTPostController::transformForOrientation() const {
    return TTRotateTransformForOrientation(TTInterfaceOrientation());
}

void TTPostController::layoutTextEditor() {
    float keyboard = TTKeyboardHeightForOrientation(TTInterfaceOrientation());
    float barHeight = ::height(navigationBar_.get());
    // The view's own size: our windows already lie in the interface's coordinates.
    screenView_->setFrame(makeRect(0, ::bottom(navigationBar_.get()), ::width(view()),
                                   ::height(view()) - (keyboard + barHeight)));
    textView_->setFrame(
        makeRect(5, barHeight + 6, ::width(screenView_.get()) - 10, ::height(screenView_.get()) - 12));
    textView_->setHidden(false);
}

// The rectangle the sheet grows from and shrinks to: the origin rectangle, else the origin view's place.
Rect TTPostController::targetRect() const {
    // A non-empty origin rectangle wins. With no origin view, the empty rectangle means growing
    // from a point; otherwise the origin view's screen frame is used.
    if (!rectIsEmpty(originRect_) || !originView_) return originRect_;
    return screenFrame(originView_.get());
}

void TTPostController::showInView(View* host, bool animated) {
    // This self-reference keeps the controller alive while shown, until
    // dismissPopupViewControllerAnimated(false) clears it.
    shown_.reset(this);
    Window* window = host ? host->window() : nullptr;
    // Falls back to the key window; with no window at all, the root is not attached.
    if (!window) window = Application::sharedApplication()->keyWindow();
    View* root = view();
    root->setFrame(applicationFrame());
    if (window) window->addSubview(root);

    // Default text from the query or a restore fills the editor once. Otherwise the current text
    // is remembered, so cancel can tell whether it changed.
    if (defaultText_) {
        textView_->setText(*defaultText_);
        defaultText_.reset();
    } else {
        defaultText_ = textView_->text();
    }

    innerView_->setFrame(root->bounds());
    navigationBar_->sizeToFit();
    // The origin view is hidden while the sheet stands in for it, and shown again on dismissal.
    if (originView_) originView_->setHidden(true);

    if (animated) {
        innerView_->setAlpha(0);
        navigationBar_->setAlpha(0);
        textView_->setHidden(true);
        Rect from = targetRect();
        // With no rectangle, the sheet is laid out at full size and then scaled almost to nothing,
        // and the animation scales it back to identity. Otherwise it starts on the target
        // rectangle, moved up by the status bar's height.
        if (rectIsEmpty(from)) {
            layoutTextEditor();
            screenView_->setTransform(affineTransformMakeScale(kTiny, kTiny));
        } else {
            screenView_->setFrame(rectOffset(from, 0, -TTStatusHeight()));
        }
        Ref<TTPostController> self(this);
        bool fromPoint = rectIsEmpty(from);
        View::animateWithDuration(
            kAnimationDuration,
            [&] {
                navigationBar_->setAlpha(1);
                innerView_->setAlpha(1);
                if (fromPoint)
                    screenView_->setTransform(AffineTransformIdentity);
                else
                    layoutTextEditor();
            },
            [self](bool) {
                // The text view appears only once the sheet has grown; the captured reference
                // keeps the controller alive until then.
                if (self->textView_) self->textView_->setHidden(false);
            });
        textView_->setHidden(true); // until the sheet has grown
    } else {
        innerView_->setAlpha(1);
        screenView_->setTransform(AffineTransformIdentity);
        layoutTextEditor();
        textView_->setHidden(false);
    }
    // The keyboard and status-bar change happen on both the animated and the plain path.
    showKeyboard();
}

void TTPostController::showKeyboard() {
    Application* app = Application::sharedApplication();
    // The status bar's state is saved so hideKeyboard can restore it. A visible bar turns black
    // translucent while the editor shows.
    originalStatusBarStyle_ = app->statusBarStyle();
    originalStatusBarHidden_ = app->isStatusBarHidden();
    if (!originalStatusBarHidden_) {
        app->setStatusBarHidden(false, true);
        app->setStatusBarStyle(StatusBarStyle::BlackTranslucent, true);
    }
    textView_->becomeFirstResponder();
}

void TTPostController::hideKeyboard() {
    Application* app = Application::sharedApplication();
    app->setStatusBarHidden(originalStatusBarHidden_, true);
    app->setStatusBarStyle(originalStatusBarStyle_, false);
    if (textView_) textView_->resignFirstResponder();
}

// ---- posting

bool TTPostController::willPostText(const std::string&) {
    // The default lets Done dismiss at once.
    return true;
}

std::optional<std::string> TTPostController::titleForActivity() {
    // No title makes showActivity hide the activity view instead of showing it.
    return std::nullopt;
}

std::optional<std::string> TTPostController::titleForError(Error*) {
    // No message means failWithError shows no alert.
    return std::nullopt;
}

void TTPostController::post(Object*) {
    Ref<TTPostController> keep(this);
    std::string text = textView()->text();
    bool go = willPostText(text);
    // A delegate implementing WillPostText overrides this class's own answer.
    if (auto* asks = dynamic_cast<TTPostControllerDelegate::WillPostText*>(delegate_.get()))
        go = asks->postControllerWillPostText(this, text);
    // Approval dismisses animated with no result. Refusal shows the activity view with
    // titleForActivity's title.
    if (go)
        dismissWithResult(nullptr, true);
    else
        showActivity(titleForActivity());
}

void TTPostController::showActivity(const std::optional<std::string>& title) {
    // The activity label is created once and then reused.
    if (!activityView_) {
        activityView_ = make<TTActivityLabel>();
        activityView_->initWithFrame(Rect{}, TTActivityLabelStyleWhiteBox);
        view()->addSubview(activityView_.get());
    }
    BarButtonItem* done = navigationItem()->rightBarButtonItem();
    // With a title, the label covers the text view, inset 13 points and moved 2 to the right, and
    // Done is disabled. Without one, both of these are undone.
    if (title) {
        activityView_->setText(*title);
        activityView_->setFrame(rectOffset(rectInset(textView()->frame(), 13, 13), 2, 0));
        activityView_->setHidden(false);
        textView_->setHidden(true);
        if (done) done->setEnabled(false);
    } else {
        activityView_->setHidden(true);
        textView()->setHidden(false);
        if (done) done->setEnabled(true);
    }
}

void TTPostController::failWithError(Error* error) {
    // Brings the editor back first, so the text can be edited or posted again after the alert.
    showActivity(std::nullopt);
    std::optional<std::string> message = titleForError(error);
    if (message && !message->empty()) {
        Ref<AlertView> alert = make<AlertView>();
        alert->initWithTitle(TTLocalizedString("Error", ""), *message, nullptr, TTLocalizedString("Ok", ""),
                             {});
        alert->show();
    }
}

void TTPostController::dismissWithResult(Object* result, bool animated) {
    // The path without animation can drop the last reference to this controller.
    Ref<TTPostController> keep(this);
    // The result is held until dismissAnimationDidStop passes it to the delegate.
    result_.reset(result);
    if (animated) {
        if (auto* asks = dynamic_cast<TTPostControllerDelegate::WillAnimateTowards*>(delegate_.get())) {
            // The delegate may give a new place to shrink toward; an empty answer keeps the
            // current origin rectangle.
            Rect towards = asks->postControllerWillAnimateTowards(this, originRect_);
            if (!rectIsEmpty(towards)) originRect_ = towards;
        }
        Rect to = targetRect();
        if (originView_) originView_->setHidden(false);
        if (activityView_) activityView_->setHidden(true);
        textView()->setHidden(true);
        View::beginAnimations();
        View::setAnimationDuration(kAnimationDuration);
        // This mirrors the growing in showInView: it shrinks to a point or onto the target
        // rectangle.
        if (rectIsEmpty(to))
            screenView_->setTransform(affineTransformMakeScale(kTiny, kTiny));
        else
            screenView_->setFrame(rectOffset(to, 0, -TTStatusHeight()));
        innerView_->setAlpha(0);
        navigationBar_->setAlpha(0);
        View::commitAnimations();
        Ref<TTPostController> self(this);
        // This animation has an empty body and is used only for its completion, which fires after
        // the same duration and finishes the dismissal.
        View::animateWithDuration(
            kAnimationDuration, [] {}, [self](bool) { self->dismissAnimationDidStop(); });
    } else {
        dismissAnimationDidStop();
    }
    hideKeyboard();
}

void TTPostController::dismissAnimationDidStop() {
    Ref<TTPostController> keep(this);
    // The delegate is held weakly; if it is already gone, no callback is made.
    if (Ref<TTPostControllerDelegate> delegate = delegate_.lock())
        delegate->postControllerDidPostText(this, textView()->text(), result_.get());
    originView_ = nullptr;
    // The sheet has already shrunk, so it is removed without a fade.
    dismissPopupViewControllerAnimated(false);
}

// ---- cancelling

void TTPostController::cancel(Object*) {
    std::string text = textView()->text();
    // Empty or whitespace-only text, or text unchanged from the default, cancels without asking.
    if (isEmptyOrWhitespace(text) || (defaultText_ && *defaultText_ == text)) {
        dismissWithCancel();
        return;
    }
    Ref<AlertView> alert = make<AlertView>();
    // This controller is the alert's delegate; "Yes" comes first and "No" second.
    alert->initWithTitle(TTLocalizedString("Cancel", ""),
                         TTLocalizedString("Are you sure you want to cancel?", ""), this,
                         TTLocalizedString("Yes", ""), {TTLocalizedString("No", "")});
    alert->show();
}

void TTPostController::alertView(AlertView*, int buttonIndex) {
    // Index 0 is the "Yes" button, which confirms the cancel; "No" leaves the editor open.
    if (buttonIndex == 0) dismissWithCancel();
}

void TTPostController::dismissWithCancel() {
    Ref<TTPostController> keep(this);
    if (Ref<TTPostControllerDelegate> delegate = delegate_.lock()) delegate->postControllerDidCancel(this);
    // The animated path fades the view out and then comes back here without animation.
    dismissPopupViewControllerAnimated(true);
}

void TTPostController::dismissPopupViewControllerAnimated(bool animated) {
    Ref<TTPostController> keep(this);
    if (animated) {
        fadeOut();
        return;
    }
    // Removal without animation: the root leaves the window, shown_ lets go, and the parent's
    // popup slot is cleared only if it still holds this controller.
    if (isViewLoaded()) view()->removeFromSuperview();
    shown_ = nullptr;
    ViewController* parent = superController(this);
    if (parent) {
        // Keeps the parent alive while its slot is cleared and it is told it is visible again, so
        // it can refresh.
        Ref<ViewController> holdParent(parent);
        if (popupViewController(parent) == this) setPopupViewController(parent, nullptr);
        parent->viewWillAppear(false);
        parent->viewDidAppear(false);
    }
}

void TTPostController::fadeOut() {
    // The origin view shows again as the fade begins, and the reference to it is dropped.
    if (originView_) originView_->setHidden(false);
    originView_ = nullptr;
    Ref<TTPostController> self(this);
    View::animateWithDuration(
        kAnimationDuration, [&] { view()->setAlpha(0); },
        [self](bool) { self->dismissPopupViewControllerAnimated(false); });
    hideKeyboard();
}

std::string TTPostController::stripWhitespace(const std::optional<std::string>& text) {
    // Missing or all-whitespace text gives "". For example, "  hi \n" gives "hi".
    if (!text) return "";
    const char* space = " \t\n\r\f\v";
    size_t first = text->find_first_not_of(space);
    if (first == std::string::npos) return "";
    size_t last = text->find_last_not_of(space);
    return text->substr(first, last - first + 1);
}

// ---- rotation and saving

bool TTPostController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
    return TTIsSupportedOrientation(orientation);
}

void TTPostController::willAnimateRotationToInterfaceOrientation(InterfaceOrientation, double) {
    // On rotation, the root is re-fitted to the application frame and the sheet is re-laid for the
    // new keyboard height, inside the rotation's animation.
    View::animateWithDuration(kAnimationDuration, [&] {
        view()->setFrame(applicationFrame());
        innerView_->setFrame(view()->bounds());
        layoutTextEditor();
    });
}

bool TTPostController::persistView(Value& state) {
    // The state is marked as important for the navigator. The delegate is saved as a navigator
    // path, only when the navigator has a path for it.
    state.set(kTTNavigatorImportantKey, Value(true));
    if (TTBaseNavigator* navigator = TTBaseNavigator::globalNavigator()) {
        if (auto* delegate = dynamic_cast<Object*>(delegate_.get())) {
            std::string path = navigator->pathForObject(delegate);
            if (!path.empty()) state.set("delegate", Value(path));
        }
    }
    // The text and a non-empty title are saved alongside before the base class adds its own state.
    state.set("text", Value(textView()->text()));
    if (!navigationItem()->title().empty()) state.set("title", Value(navigationItem()->title()));
    return TTPopupViewController::persistView(state);
}

void TTPostController::restoreView(const Value& state) {
    TTPopupViewController::restoreView(state);
    // The delegate is looked up again through the navigator's path.
    if (const Value& path = state["delegate"]; path.isString()) {
        if (TTBaseNavigator* navigator = TTBaseNavigator::globalNavigator())
            delegate_ = dynamic_cast<TTPostControllerDelegate*>(navigator->objectForPath(path.stringValue()));
    }
    if (const Value& title = state["title"]; title.isString())
        navigationItem()->setTitle(title.stringValue());
    // Restored text goes to defaultText_, so showInView puts it into the editor, and cancel treats
    // it as unchanged text.
    if (const Value& text = state["text"]; text.isString()) defaultText_ = text.stringValue();
}
