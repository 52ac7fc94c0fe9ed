/*
 * Runs a sign-in screen: a web view shows the engine's authorize page, and the controller looks
 * for a seven-digit PIN in the text of each later page and in anything copied to the pasteboard.
 * The first PIN, a form post containing "cancel=", or the Cancel button ends the flow through
 * finish, which lets only one outcome through. A fading "Please Wait…" box covers loads, and an
 * error view with a try-again action covers the web view when loading fails. close removes an
 * embedded view or dismisses the modal screen.
 */
#include "social/QJOAuthTwitterController.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Pasteboard.h"
#include "social/NSString_TwitterOAuth.h"
#include "social/SocialLoadErrorView.h"

using namespace platform;

namespace {

std::string localized(const char* key) {
    return Bundle::main()->localizedStringForKey(key, "", "");
}

constexpr float kBlockerWidth = 200, kBlockerHeight = 60;

} // namespace

bool QJOAuthTwitterController::credentialEntryRequiredWithTwitterEngine(QJOAuthTwitterEngine* engine) {
    return !engine->isAuthorized();
}

Ref<QJOAuthTwitterController> QJOAuthTwitterController::controllerToEnterCredentialsWithTwitterEngine(
    QJOAuthTwitterEngine* engine, QJOAuthTwitterControllerDelegate* delegate, int orientation) {
    // Returns null when the engine is already authorized or init fails, so callers check the
    // result before presenting it.
    if (!credentialEntryRequiredWithTwitterEngine(engine)) {
        return nullptr;
    }
    auto controller = make<QJOAuthTwitterController>();
    if (!controller->initWithEngine(engine, orientation)) {
        return nullptr;
    }
    controller->setDelegate(delegate);
    return controller;
}

bool QJOAuthTwitterController::initWithEngine(QJOAuthTwitterEngine* engine, int orientation) {
    PLATFORM_ASSERT(engine, "A sign-in screen needs an engine.");
    engine_.reset(engine);
    // A second sign-in after a cancelled one keeps the request token already held; one after a failed
    // request asks again.
    if (!engine_->OAuthSetup() || !engine_->authorizeURLRequest()) {
        engine_->requestRequestToken();
    }
    orientation_ = orientation;
    firstLoad_ = true;

    // Landscape frames sit under a 32-point bar and portrait frames under a 44-point one; the web
    // view is made here, before loadView, so loadAuthorizePage can start loading at once.
    const Rect frame = landscape() ? makeRect(0, 32, 480, 288) : makeRect(0, 44, 320, 416);
    webView_ = makeView<WebView>(frame);
    webView_->setAlpha(1);
    webView_->setDelegate(this);
    webView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    loadAuthorizePage();
    // Pasteboard notices let a copied PIN finish the sign-in; finish and the destructor remove the
    // observer.
    NotificationCenter::defaultCenter().addObserver(this, SEL(QJOAuthTwitterController, pasteboardChanged),
                                                    kPasteboardChangedNotification, nullptr);
    return true;
}

QJOAuthTwitterController::~QJOAuthTwitterController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    if (webView_) {
        webView_->setDelegate(nullptr);
        // The delegate is cleared before this empty-request load, so no callback reaches the
        // object while it is being destroyed.
        webView_->loadRequest(URLRequest::make("").get());
    }
}

void QJOAuthTwitterController::loadView() {
    ViewController::loadView();
    View* root = view();
    backgroundView_ = makeView<ImageView>(makeRect(0, 44, 320, 416));
    const std::string imagePath = Bundle::main()->pathForResource("twitter_load.png", "");
    if (!imagePath.empty()) {
        backgroundView_->setImage(Image::imageWithContentsOfFile(imagePath).get());
    }
    backgroundView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    // The background image is added only in portrait; in landscape it is made but never shown.
    if (landscape()) {
        root->setFrame(makeRect(0, 0, 480, 288));
        navBar_ = makeView<NavigationBar>(makeRect(0, 0, 480, 32));
    } else {
        root->setFrame(makeRect(0, 0, 320, 416));
        navBar_ = makeView<NavigationBar>(makeRect(0, 0, 320, 44));
        root->addSubview(backgroundView_.get());
    }
    navBar_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleBottomMargin);
    root->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    // The order of adding sets the stacking: web view, then the bar above it, then the blocker on
    // top; the error view is later put just above the web view, under both.
    root->addSubview(webView_.get());
    root->addSubview(navBar_.get());

    // The blocker starts invisible and webViewDidStartLoad fades it in; a 200 by 60 box centred in
    // a 320 by 416 view has its origin at 60,178.
    blockerView_ = makeView<View>(makeRect(0, 0, kBlockerWidth, kBlockerHeight));
    blockerView_->setBackgroundColor(Color::colorWithWhite(0, 0.8f).get());
    blockerView_->setAlpha(0);
    blockerView_->setClipsToBounds(true);
    blockerView_->layer()->setCornerRadius(10);
    centreBlocker();
    auto label = makeView<Label>(makeRect(0, 5, kBlockerWidth, 15));
    label->setText(localized("Please Wait…"));
    label->setBackgroundColor(Color::clearColor().get());
    label->setTextColor(Color::whiteColor().get());
    label->setTextAlignment(TextAlignmentCenter);
    label->setFont(Font::boldSystemFontOfSize(15).get());
    blockerView_->addSubview(label.get());
    auto spinner = make<ActivityIndicatorView>();
    spinner->initWithActivityIndicatorStyle(ActivityIndicatorViewStyle::White);
    // The spinner sits 10 points below the middle of the box, at 100,40, under the label at its
    // top.
    spinner->setCenter(makePoint(kBlockerWidth / 2, 10 + kBlockerHeight / 2));
    spinner->startAnimating();
    blockerView_->addSubview(spinner.get());
    root->addSubview(blockerView_.get());

    errorView_ = makeView<SocialLoadErrorView>(webView_->frame());
    errorView_->setTryAgainTarget(this, SEL(QJOAuthTwitterController, tryAgain));
    root->insertSubviewAboveSubview(errorView_.get(), webView_.get());
    // Shows any error already set during init: a failed first load there could not show it because
    // the error view did not exist yet.
    updateErrorView();

    auto item = NavigationItem::itemWithTitle(localized("Twitter Info"));
    item->setLeftBarButtonItem(BarButtonItem::itemWithSystemItem(BarButtonSystemItem::Cancel, this,
                                                                 SEL(QJOAuthTwitterController, cancel))
                                   .get());
    navBar_->pushNavigationItem(item.get(), false);
}

void QJOAuthTwitterController::centreBlocker() {
    if (!blockerView_ || !isViewLoaded()) return;
    const Rect bounds = view()->bounds();
    blockerView_->setCenter(makePoint(bounds.size.width / 2, bounds.size.height / 2));
}

void QJOAuthTwitterController::didRotateFromInterfaceOrientation(InterfaceOrientation) {
    orientation_ = static_cast<int>(interfaceOrientation());
    centreBlocker();
}

void QJOAuthTwitterController::fadeBlocker(float alpha) {
    if (!blockerView_) return;
    View::beginAnimations();
    blockerView_->setAlpha(alpha);
    View::commitAnimations();
}

// ---- page loading

void QJOAuthTwitterController::loadAuthorizePage() {
    // An authorize request means the request token is ready; clearing loadError_ hides the error
    // view before the load starts.
    if (auto request = engine_->authorizeURLRequest()) {
        loadError_ = nullptr;
        updateErrorView();
        webView_->loadRequest(request.get());
        return;
    }
    Ref<Error> why(engine_->tokenError());
    // When the engine has no error, a generic one is made, so the error view always has something
    // to show.
    if (!why) why = Error::make("QJOAuthTwitterEngine", 1, "Twitter did not accept the sign-in request.");
    showLoadError(why.get());
}

void QJOAuthTwitterController::showLoadError(Error* error) {
    loadError_.reset(error);
    updateErrorView();
}

void QJOAuthTwitterController::updateErrorView() {
    if (!errorView_) return;
    errorView_->setFrame(webView_->frame());
    if (loadError_) errorView_->showError("Twitter", loadError_.get());
    errorView_->setHidden(!loadError_);
}

void QJOAuthTwitterController::tryAgain(Object*) {
    // Does nothing after an outcome or when no error is showing; keep holds this object through
    // the loads that the retry starts.
    if (finished_ || !loadError_) return;
    Ref<QJOAuthTwitterController> keep(this);
    // When there is still no authorize request, a new request token is asked for before reloading.
    if (!engine_->authorizeURLRequest()) engine_->requestRequestToken();
    // firstLoad_ is reset, so the reloaded authorize page is scrolled past its header and not
    // searched for a PIN.
    firstLoad_ = true;
    webView_->setAlpha(1);
    loadAuthorizePage();
}

bool QJOAuthTwitterController::webViewShouldStartLoadWithRequest(WebView*, URLRequest* request,
                                                                 int navigationType) {
    const Bytes& body = request->httpBody();
    // A form post whose body contains "cancel=" is treated as the user denying access; the load is
    // stopped and denied ends the flow.
    if (!body.empty() && std::string(body.begin(), body.end()).find("cancel=") != std::string::npos) {
        denied();
        return false;
    }
    if (navigationType != WebViewNavigationTypeOther) {
        // Pages the user navigates to are dimmed to 0.1 while they load; webViewDidFinishLoad
        // restores them.
        webView_->setAlpha(0.1f);
    }
    return true;
}

void QJOAuthTwitterController::webViewDidStartLoad(WebView*) {
    loading_ = true;
    fadeBlocker(1);
}

void QJOAuthTwitterController::webViewDidFinishLoad(WebView* webView) {
    Ref<QJOAuthTwitterController> keep(this);
    loading_ = false;
    if (firstLoad_) {
        // The authorize page's header is of no use on a phone screen.
        performSelectorAfterDelay(this, SEL(QJOAuthTwitterController, scrollPastHeader), 0);
        firstLoad_ = false;
    } else {
        // Only loads after the first are searched for a PIN; when one is found, the blocker and
        // alpha are left as they are because the screen is closing.
        if (auto pin = locateAuthPinInWebView(webView)) {
            gotPin(*pin);
            return;
        }
        // A page with no forms and no seven-digit run gets the copy prompt.
        if (webView->stringByEvaluatingJavaScriptFromString("document.forms.length") == "0") {
            showPinCopyPrompt();
        }
    }
    fadeBlocker(0);
    // While another load is still running, the page stays hidden at alpha 0 until that load
    // finishes.
    webView_->setAlpha(webView_->isLoading() ? 0 : 1);
}

void QJOAuthTwitterController::webViewDidFailLoadWithError(WebView*, Error* error) {
    // Without this the "Please Wait…" box would cover a page that never comes; Cancel still leads out.
    if (webView_->isLoading()) return;
    loading_ = false;
    fadeBlocker(0);
    webView_->setAlpha(1);
    // An interrupted frame load is not shown as an error; any other error brings up the error view
    // over the page.
    if (error &&
        !(error->domain() == kWebKitErrorDomain && error->code() == kWebKitErrorFrameLoadInterrupted))
        showLoadError(error);
}

void QJOAuthTwitterController::scrollPastHeader() {
    if (webView_) webView_->stringByEvaluatingJavaScriptFromString("window.scrollBy(0,200)");
}

std::optional<std::string> QJOAuthTwitterController::locateAuthPinInWebView(WebView* webView) {
    const std::string text = webView->stringByEvaluatingJavaScriptFromString("document.body.innerText");
    // Finds the first run of exactly seven digits that a non-digit follows: "PIN 1234567." gives
    // "1234567", "12345678 " is skipped, and a run that ends the text is not taken.
    int digits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            ++digits;
            continue;
        }
        if (digits == 7) {
            return text.substr(i - 7, 7);
        }
        digits = 0;
    }
    return std::nullopt;
}

void QJOAuthTwitterController::pasteboardChanged(Notification* notification) {
    // Only notices that report added types are checked; a copied seven-character string that
    // oauthtwitter_isNumeric accepts is taken as the PIN.
    if (notification->userInfo()[kPasteboardChangedTypesAddedKey].size() == 0) return;
    const std::string copied = Pasteboard::generalPasteboard()->string();
    if (copied.size() == 7 && oauthtwitter_isNumeric(copied)) {
        gotPin(copied);
    }
}

// ---- the copy-the-PIN bar

Toolbar* QJOAuthTwitterController::pinCopyPromptBar() {
    // Made once, on first use, as wide as the view at that moment and 44 points tall; its
    // autoresizing keeps the width in step afterwards.
    if (!pinCopyPromptBar_) {
        const float width = view()->bounds().size.width;
        pinCopyPromptBar_ = makeView<Toolbar>(makeRect(0, 44, width, 44));
        pinCopyPromptBar_->setBarStyle(BarStyle::BlackTranslucent);
        pinCopyPromptBar_->setAutoresizingMask(ViewAutoresizingFlexibleWidth |
                                               ViewAutoresizingFlexibleBottomMargin);
        pinCopyPromptBar_->setItems(
            {BarButtonItem::itemWithSystemItem(BarButtonSystemItem::FlexibleSpace),
             BarButtonItem::itemWithTitle(localized("Select and Copy the PIN"), BarButtonItemStyle::Plain),
             BarButtonItem::itemWithSystemItem(BarButtonSystemItem::FlexibleSpace)});
    }
    return pinCopyPromptBar_.get();
}

void QJOAuthTwitterController::showPinCopyPrompt() {
    Toolbar* bar = pinCopyPromptBar();
    // A bar that is already shown is left alone, so more pages without forms do not restart the
    // slide.
    if (bar->superview()) return;
    const Size size = bar->bounds().size;
    // Starts at the top of the view, hidden behind the navigation bar it is inserted under.
    bar->setCenter(makePoint(size.width / 2, size.height / 2));
    view()->insertSubviewBelowSubview(bar, navBar_.get());
    // Slides out from under the navigation bar.
    View::beginAnimations();
    bar->setCenter(makePoint(size.width / 2, navBar_->frame().size.height + size.height / 2));
    View::commitAnimations();
}

// ---- outcomes

bool QJOAuthTwitterController::finish() {
    if (finished_) return false;
    // One outcome only: a PIN copied later, or a page still loading, must not sign in again.
    finished_ = true;
    // After this, later pasteboard changes cannot deliver a PIN.
    NotificationCenter::defaultCenter().removeObserver(this);
    return true;
}

void QJOAuthTwitterController::gotPin(const std::string& pin) {
    Ref<QJOAuthTwitterController> keep(this);
    if (!finish()) return;
    engine_->setPin(pin);
    // The PIN is set as the verifier before the access-token request; the delegate then gets the
    // engine's username.
    engine_->requestAccessToken();
    if (auto* delegate = delegate_.get()) {
        delegate->QJOAuthTwitterControllerAuthenticatedWithUsername(this, engine_->username());
    }
    close(1.0);
}

void QJOAuthTwitterController::denied() {
    Ref<QJOAuthTwitterController> keep(this);
    if (!finish()) return;
    if (auto* delegate = delegate_.get()) {
        delegate->QJOAuthTwitterControllerFailed(this);
    }
    close(1.0);
}

void QJOAuthTwitterController::cancel(Object*) {
    Ref<QJOAuthTwitterController> keep(this);
    if (!finish()) return;
    if (auto* delegate = delegate_.get()) {
        delegate->QJOAuthTwitterControllerCanceled(this);
    }
    close(0);
}

// The delay applies only to modal use: a view tagged kEmbeddedTag is removed from its superview at
// once and not dismissed; success and denial pass 1 second, Cancel passes 0.
void QJOAuthTwitterController::close(double modalDelay) {
    if (isViewLoaded() && view()->tag() == kEmbeddedTag) {
        view()->removeFromSuperview();
        return;
    }
    performSelectorAfterDelay(this, SEL(QJOAuthTwitterController, dismiss), modalDelay);
}

void QJOAuthTwitterController::dismiss() {
    dismissModalViewControllerAnimated(true);
}
