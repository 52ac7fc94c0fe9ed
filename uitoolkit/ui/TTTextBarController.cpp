/*
 * Builds a bottom text bar, a TTView holding a TTTextEditor and a Post button with an optional
 * footer below, and runs its editing cycle. showInView attaches the bar just below the host's
 * bottom edge and focuses the editor. The editor's begin and end callbacks slide the bar above the
 * keyboard and back. They also swap the host controller's right bar button for Cancel and restore
 * it, and keep the controller alive in editing_ until the slide-out ends. post and cancel both
 * finish by resigning the editor, which brings on that slide-out. persistView and restoreView
 * carry the delegate's navigator path, the text and the title.
 */
#include "uitoolkit/ui/TTTextBarController.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationItem.h"
#include "uitoolkit/network/TTGlobalCore.h"
#include "uitoolkit/network/TTStringAdditions.h"
#include "uitoolkit/style/TTStyleSheet.h"
#include "uitoolkit/ui/TTBaseNavigator.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTViewAdditions.h"

using namespace platform;

TTTextBarController::TTTextBarController() = default;

TTTextBarController::~TTTextBarController() {
    // The editor is detached so it no longer reports to this controller.
    if (textEditor_) textEditor_->setDelegate(nullptr);
}

bool TTTextBarController::init() {
    return initWithNavigatorURL("", {});
}

// A delegate is taken only if the query's "delegate" is an object implementing TTTextBarDelegate.
// The text is taken only if "text" is a string; otherwise the fields keep their values.
bool TTTextBarController::initWithNavigatorURL(std::string, const Value::Dictionary& query) {
    ViewController::initWithNibName("", nullptr);
    if (const Value* delegate = query.find("delegate"); delegate && delegate->isObject())
        delegate_ = dynamic_cast<TTTextBarDelegate*>(delegate->object().get());
    if (const Value* text = query.find("text"); text && text->isString()) defaultText_ = text->stringValue();
    return true;
}

TTTextEditor* TTTextBarController::textEditor() {
    // Made once: styled "textBarTextField", clear background, a 16-point system font, and it grows
    // with its text up to 6 lines.
    if (!textEditor_) {
        textEditor_ = makeView<TTTextEditor>(RectZero);
        textEditor_->setDelegate(this);
        textEditor_->setStyle(TTStyleSheet::globalStyleSheet()->styleWithSelector("textBarTextField").get());
        textEditor_->setBackgroundColor(Color::clearColor().get());
        textEditor_->setAutoresizesToText(true);
        textEditor_->setMaxNumberOfLines(6);
        textEditor_->setFont(Font::systemFontOfSize(16).get());
    }
    return textEditor_.get();
}

TTButton* TTTextBarController::postButton() {
    if (!postButton_) {
        std::string title = Bundle::main()->localizedStringForKey("Post", "", "");
        postButton_ = TTButton::buttonWithStyle("textBarPostButton:", title);
        postButton_->addTarget(this, SEL(TTTextBarController, post), ControlEventTouchUpInside);
        // Starts disabled; textEditorDidChange enables it once there is text.
        postButton_->setEnabled(false);
    }
    return postButton_.get();
}

void TTTextBarController::loadView() {
    Rect screen = TTScreenBounds();
    float W = screen.size.width, H = screen.size.height;
    Ref<View> root = makeView<View>(RectZero);
    setView(root.get());
    textBar_ = makeView<TTView>(RectZero);
    textBar_->setStyle(TTStyleSheet::globalStyleSheet()->styleWithSelector("textBar").get());
    root->addSubview(textBar_.get());
    TTTextEditor* editor = textEditor();
    TTButton* button = postButton();
    textBar_->addSubview(editor);
    textBar_->addSubview(button);

    button->sizeToFit();
    // Right-aligned with a 5-point margin. With W = 320 and a 60-point button, x = 255.
    button->setFrame(makeRect(W - (::width(button) + 5), 6, ::width(button), ::height(button)));
    // The editor takes the rest of the width: x = 5 and width W - button - 10, here 250, ending at
    // 255 where the button starts. Its zero height is filled in by sizeToFit.
    editor->setFrame(makeRect(5, 1, W - (::width(button) + 10), 0));
    editor->sizeToFit();
    // The button is kept 8 points shorter than the editor.
    setHeight(button, ::height(editor) - 8);

    float editorHeight = ::height(editor);
    textBar_->setFrame(makeRect(0, 0, W, editorHeight + 2));
    // Initially the root sits with its top one editor-height above the keyboard; showInView moves
    // it again.
    root->setFrame(makeRect(0, H - (TTKeyboardHeight() + editorHeight), W, editorHeight + 2));
    if (footerBar_) {
        footerBar_->setFrame(makeRect(0, ::height(textBar_.get()), W, ::height(footerBar_.get())));
        root->addSubview(footerBar_.get());
        // The root grows upward by the footer's height so the text bar keeps its place. With a
        // 40-point editor and a 44-point footer, the root is 86 high and starts 84 points above
        // the keyboard.
        setTop(root.get(), ::top(root.get()) - ::height(footerBar_.get()));
        setHeight(root.get(), ::height(root.get()) + ::height(footerBar_.get()));
    }
    // A flexible top margin keeps the root pinned to the bottom as the host resizes, and the
    // button keeps to the right edge.
    root->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleTopMargin);
    button->setAutoresizingMask(ViewAutoresizingFlexibleLeftMargin | ViewAutoresizingFlexibleTopMargin);
    editor->setAutoresizingMask(ViewAutoresizingFlexibleRightMargin);
    textBar_->setAutoresizingMask(ViewAutoresizingFlexibleWidth);
    if (footerBar_) footerBar_->setAutoresizingMask(ViewAutoresizingFlexibleWidth);
}

// textEditor() and postButton() rebuild these on the next loadView. footerBar_ is kept because the
// client set it.
void TTTextBarController::viewDidUnload() {
    TTPopupViewController::viewDidUnload();
    textBar_ = nullptr;
    if (textEditor_) textEditor_->setDelegate(nullptr);
    textEditor_ = nullptr;
    postButton_ = nullptr;
    previousRightBarButtonItem_ = nullptr;
}

// ---- showing and editing

void TTTextBarController::showInView(View* host, bool) {
    View* bar = view();
    if (host) host->addSubview(bar);
    // defaultText_ has two jobs. A preset text is loaded into the editor and then cleared. Without
    // one, the editor's current text is recorded, and cancel compares against that record.
    if (defaultText_) {
        textEditor()->setText(*defaultText_);
        defaultText_.reset();
    } else {
        defaultText_ = textEditor()->text();
    }
    // The bar's top is set to the host's height, so it sits just below the visible area until
    // editing starts.
    if (host) setTop(bar, ::height(host));
    textEditor()->becomeFirstResponder();
}

void TTTextBarController::textEditorDidBeginEditing(TTTextEditor*) {
    // A strong reference to itself keeps the controller alive while editing even with no other
    // owner. The slide-out completion clears it.
    editing_.reset(this);
    View* bar = view();
    // The top to return to when editing ends, which is the host's height after showInView.
    originTop_ = ::top(bar);
    // The controller whose view holds the bar shows Cancel meanwhile.
    if (ViewController* owner = bar->superview() ? viewController(bar->superview()) : nullptr) {
        cancelOwner_ = owner;
        previousRightBarButtonItem_.reset(owner->navigationItem()->rightBarButtonItem());
        Ref<BarButtonItem> cancelItem = BarButtonItem::itemWithSystemItem(BarButtonSystemItem::Cancel, this,
                                                                          SEL(TTTextBarController, cancel));
        owner->navigationItem()->setRightBarButtonItem(cancelItem.get());
    }
    if (View* host = bar->superview()) {
        // The bar's bottom rests on the keyboard. For example, a 460-point host with a 216-point
        // keyboard gives 244; minus a 42-point bar, the top is 202.
        float top = frameWithKeyboardSubtracted(host, 0).size.height - ::height(bar);
        View::animateWithDuration(kAnimationDuration, [&] { setTop(bar, top); });
    }
    if (Ref<TTTextBarDelegate> delegate = delegate_.lock()) delegate->textBarDidBeginEditing(this);
}

void TTTextBarController::textEditorDidEndEditing(TTTextEditor*) {
    // Keeps the controller alive through the delegate call and the animation set up below.
    Ref<TTTextBarController> keep(this);
    if (Ref<ViewController> owner = cancelOwner_.lock())
        owner->navigationItem()->setRightBarButtonItem(previousRightBarButtonItem_.get());
    // Cleared so a later end of editing restores nothing twice.
    cancelOwner_ = nullptr;
    previousRightBarButtonItem_ = nullptr;
    View* bar = view();
    Ref<TTTextBarController> self(this);
    // The completion holds self by value. editing_ is dropped only after the bar has slid back.
    View::animateWithDuration(
        kAnimationDuration, [&] { setTop(bar, originTop_); }, [self](bool) { self->editing_ = nullptr; });
    if (Ref<TTTextBarDelegate> delegate = delegate_.lock()) delegate->textBarDidEndEditing(this);
}

void TTTextBarController::textEditorDidChange(TTTextEditor* editor) {
    // Whitespace-only text enables Post here, although cancel treats it as empty.
    postButton()->setEnabled(!editor->text().empty());
}

// The bar grows upward: its top moves up by height and its height grows by the same amount, so the
// bottom edge stays put. If the editor grows by 20, the text bar gets 20 taller and the footer
// moves 20 down inside the root. Returning true lets the editor resize itself.
bool TTTextBarController::textEditorShouldResizeBy(TTTextEditor*, float height) {
    View* bar = view();
    Rect frame = bar->frame();
    frame.origin.y -= height;
    frame.size.height += height;
    bar->setFrame(frame);
    setHeight(textBar_.get(), ::height(textBar_.get()) + height);
    if (footerBar_) setTop(footerBar_.get(), ::top(footerBar_.get()) + height);
    return true;
}

// ---- posting

bool TTTextBarController::willPostText(const std::string&) {
    // The base accepts every post.
    return true;
}

std::optional<std::string> TTTextBarController::titleForActivity() {
    return std::nullopt;
}

std::optional<std::string> TTTextBarController::titleForError(Error*) {
    return std::nullopt;
}

void TTTextBarController::showActivity(const std::optional<std::string>&) {}

void TTTextBarController::post(Object*) {
    Ref<TTTextBarController> keep(this);
    std::string text = textEditor()->text();
    bool go = willPostText(text);
    // A delegate that implements WillPostText overrides the controller's own answer.
    if (auto* asks = dynamic_cast<TTTextBarDelegate::WillPostText*>(delegate_.get()))
        go = asks->textBarWillPostText(this, text);
    if (go) {
        // Cleared only once accepted: a refused post keeps what was written.
        textEditor()->setText("");
        postButton()->setEnabled(false);
        // Animated dismissal only resigns the editor; end of editing then slides the bar out.
        // Passing null clears any earlier result.
        dismissWithResult(nullptr, true);
    } else {
        // A refused post keeps the text, re-enables Post if there is any, and shows the activity
        // title (none by default).
        postButton()->setEnabled(!text.empty());
        showActivity(titleForActivity());
    }
}

void TTTextBarController::dismissWithResult(Object* result, bool) {
    // The animated flag is not used; dismissal is always animated.
    result_.reset(result);
    dismissPopupViewControllerAnimated(true);
}

void TTTextBarController::failWithError(Error* error) {
    showActivity(std::nullopt);
    std::optional<std::string> message = titleForError(error);
    // The base titleForError gives nullopt, so an alert shows only when a subclass supplies a
    // non-empty message.
    if (message && !message->empty()) {
        Ref<AlertView> alert = make<AlertView>();
        alert->initWithTitle(TTLocalizedString("Error", ""), *message, nullptr, TTLocalizedString("Ok", ""),
                             {});
        alert->show();
    }
}

void TTTextBarController::cancel(Object*) {
    std::string text = textEditor()->text();
    // No confirmation is asked when the text is blank, whitespace, or equal to the recorded text.
    if (isEmptyOrWhitespace(text) || (defaultText_ && *defaultText_ == text)) {
        dismissWithCancel();
        return;
    }
    Ref<AlertView> alert = make<AlertView>();
    // "Yes" is the cancel button at index 0, which alertView treats as confirming the cancel.
    alert->initWithTitle(TTLocalizedString("Cancel", ""),
                         TTLocalizedString("Are you sure you want to cancel?", ""), this,
                         TTLocalizedString("Yes", ""), {TTLocalizedString("No", "")});
    alert->show();
}

void TTTextBarController::alertView(AlertView*, int buttonIndex) {
    if (buttonIndex == 0) dismissWithCancel();
}

void TTTextBarController::dismissWithCancel() {
    Ref<TTTextBarController> keep(this);
    // The delegate hears of the cancel before editing ends.
    if (Ref<TTTextBarDelegate> delegate = delegate_.lock()) delegate->textBarDidCancel(this);
    dismissPopupViewControllerAnimated(true);
}

void TTTextBarController::dismissPopupViewControllerAnimated(bool animated) {
    Ref<TTTextBarController> keep(this);
    // The animated path leaves the bar in its superview. The unanimated path removes it, clears
    // the parent's popup if it is this one, and re-sends the parent's appearance calls.
    if (animated) {
        textEditor()->resignFirstResponder();
        return;
    }
    if (isViewLoaded()) view()->removeFromSuperview();
    if (ViewController* parent = superController(this)) {
        Ref<ViewController> holdParent(parent);
        if (popupViewController(parent) == this) setPopupViewController(parent, nullptr);
        parent->viewWillAppear(false);
        parent->viewDidAppear(false);
    }
}

// ---- saving

bool TTTextBarController::persistView(Value& state) {
    // Marks this state with kTTNavigatorImportantKey.
    state.set(kTTNavigatorImportantKey, Value(true));
    if (TTBaseNavigator* navigator = TTBaseNavigator::globalNavigator()) {
        // The delegate is saved only as a navigator path, and only if it is an Object with a
        // non-empty path.
        if (auto* delegate = dynamic_cast<Object*>(delegate_.get())) {
            std::string path = navigator->pathForObject(delegate);
            if (!path.empty()) state.set("delegate", Value(path));
        }
    }
    // restoreView puts this text into defaultText_, and showInView then preloads it.
    state.set("text", Value(textEditor()->text()));
    if (!navigationItem()->title().empty()) state.set("title", Value(navigationItem()->title()));
    return TTPopupViewController::persistView(state);
}

void TTTextBarController::restoreView(const Value& state) {
    TTPopupViewController::restoreView(state);
    // Each key is restored only if it holds a string; missing keys leave things as they are. An
    // object at the path that is not a TTTextBarDelegate leaves delegate_ empty.
    if (const Value& path = state["delegate"]; path.isString()) {
        if (TTBaseNavigator* navigator = TTBaseNavigator::globalNavigator())
            delegate_ = dynamic_cast<TTTextBarDelegate*>(navigator->objectForPath(path.stringValue()));
    }
    if (const Value& title = state["title"]; title.isString())
        navigationItem()->setTitle(title.stringValue());
    if (const Value& text = state["text"]; text.isString()) defaultText_ = text.stringValue();
}
