/*
 * A dialog view holding a web page under a title bar with an icon, a title and a close button,
 * plus a spinner and, after a failed load, an error view with retry. show loads the page, sizes
 * the dialog to the screen and status-bar orientation, adds it to a window with a bounce and
 * starts observing orientation and keyboard notices. Web view callbacks end the dialog on
 * fbconnect-scheme URLs, send clicked links outside and show load errors. Every ending passes
 * through dismiss, where dismissed_ lets it happen once, then a fade and postDismissCleanup.
 */
#include "social/FBDialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/URL.h"
#include "platform/net/CookieStorage.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Device.h"
#include "platform/ui/Font.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "social/FBEndpoints.h"
#include "social/FBRequest.h"
#include "social/SocialLoadErrorView.h"

using platform::AffineTransform;
using platform::Color;
using platform::Rect;
using platform::Ref;

namespace {

// Each array is red, green, blue, alpha as setFillColor and setStrokeColor take them; only the
// border fill is translucent.
const float kTitleFill[4] = {0.42578125f, 0.515625f, 0.703125f, 1.0f};
const float kTitleStroke[4] = {0.23f, 0.35f, 0.6f, 1.0f};
const float kBorderFill[4] = {0.3f, 0.3f, 0.3f, 0.8f};
const float kWebStroke[4] = {0.3f, 0.3f, 0.3f, 1.0f};
// Caps on the dialog size: a 768-point-wide application frame gives min(768 - 2 × kPadding, 340),
// which is 340 for any kPadding up to 214.
constexpr float kMaxWidth = 340, kMaxHeight = 500;

// Passed to addPercentEscapes so that URL delimiters inside a query name or value are escaped and
// cannot split the query.
const char* const kPageComponentReserved = ":/?#[]@!$&'()*+,;=";

int statusBarOrientation() {
    return static_cast<int>(platform::Application::sharedApplication()->statusBarOrientation());
}

// The screen lies in the device's portrait coordinates when it is taller than wide; a screen already laid
// out in landscape needs the dialog neither turned nor its sides swapped.
bool screenIsPortrait() {
    platform::Size size = platform::Screen::mainScreen()->bounds().size;
    return size.height >= size.width;
}

// The scheme of a URL text, lower case ("" when it has none).
std::string schemeOf(const std::string& url) {
    // Only the text before the first colon counts: "FBConnect:cancel" gives "fbconnect"; without a
    // colon the result is empty and matches no scheme.
    std::size_t colon = url.find(':');
    if (colon == std::string::npos) return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

} // namespace

FBDialog::FBDialog() = default;

// The web view's delegate is cleared so a web view that outlives the dialog does not call into it;
// the observer is removed only while observing.
FBDialog::~FBDialog() {
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (webView_) webView_->setDelegate(nullptr);
}

bool FBDialog::initWithSession(FBSession* session) {
    if (!View::initWithFrame(platform::RectZero)) return false;
    // Each init starts without a delegate, pending URL or recorded orientation; session_ retains
    // the session.
    delegate_ = nullptr;
    loadingURL_.reset();
    orientation_ = 0;
    showingKeyboard_ = false;
    session_.reset(session);

    setBackgroundColor(Color::clearColor().get());
    setOpaque(false);
    setAutoresizesSubviews(true);
    setAutoresizingMask(platform::ViewAutoresizingFlexibleWidth | platform::ViewAutoresizingFlexibleHeight);
    setContentMode(platform::ViewContentMode::Redraw);

    iconView_ = platform::make<platform::ImageView>();
    iconView_->initWithImage(bundleImage(kIconImage).get());
    addSubview(iconView_.get());

    titleLabel_ = platform::makeView<platform::Label>(platform::RectZero);
    titleLabel_->setText(kDefaultTitle);
    titleLabel_->setBackgroundColor(Color::clearColor().get());
    titleLabel_->setOpaque(false);
    titleLabel_->setTextColor(Color::whiteColor().get());
    titleLabel_->setFont(platform::Font::boldSystemFontOfSize(14).get());
    titleLabel_->setAutoresizingMask(platform::ViewAutoresizingFlexibleRightMargin |
                                     platform::ViewAutoresizingFlexibleBottomMargin);
    addSubview(titleLabel_.get());

    closeButton_ = platform::Button::buttonWithType(platform::ButtonType::Custom);
    closeButton_->setImage(bundleImage(kCloseImage).get(), platform::ControlStateNormal);
    closeButton_->setTitleColor(Color::colorWithRed(0.655f, 0.722f, 0.847f, 1.0f).get(),
                                platform::ControlStateNormal);
    closeButton_->setTitleColor(Color::whiteColor().get(), platform::ControlStateHighlighted);
    closeButton_->titleLabel()->setFont(platform::Font::boldSystemFontOfSize(12).get());
    closeButton_->addTarget(this, SEL(FBDialog, cancelPressed), platform::ControlEventTouchUpInside);
    closeButton_->setAutoresizingMask(platform::ViewAutoresizingFlexibleLeftMargin |
                                      platform::ViewAutoresizingFlexibleBottomMargin);
    addSubview(closeButton_.get());

    webView_ = platform::makeView<platform::WebView>(platform::makeRect(kPadding + 1, kPadding + 1, 0, 0));
    webView_->setDelegate(this);
    webView_->setAutoresizingMask(platform::ViewAutoresizingFlexibleWidth |
                                  platform::ViewAutoresizingFlexibleHeight);
    addSubview(webView_.get());

    spinner_ = platform::make<platform::ActivityIndicatorView>();
    spinner_->initWithActivityIndicatorStyle(platform::ActivityIndicatorViewStyle::WhiteLarge);
    spinner_->setAutoresizingMask(
        platform::ViewAutoresizingFlexibleTopMargin | platform::ViewAutoresizingFlexibleBottomMargin |
        platform::ViewAutoresizingFlexibleLeftMargin | platform::ViewAutoresizingFlexibleRightMargin);
    addSubview(spinner_.get());
    return true;
}

std::string FBDialog::title() const {
    return titleLabel_ ? titleLabel_->text() : std::string();
}

void FBDialog::setTitle(const std::string& title) {
    if (titleLabel_) titleLabel_->setText(title);
}

Ref<platform::Image> FBDialog::bundleImage(const std::string& name) {
    std::string path = platform::Bundle::main()->pathForResource(name, "");
    if (path.empty()) {
        platform::log("FBDialog: the picture %s is missing from the bundle", name.c_str());
        return nullptr;
    }
    return platform::Image::imageWithContentsOfFile(path);
}

// ---- showing and layout

void FBDialog::show() {
    // self keeps the dialog alive through show; load runs before any sizing, layout or window
    // insertion.
    Ref<FBDialog> self(this);
    load();
    sizeToFitOrientation(false);
    layoutParts();

    platform::Application* app = platform::Application::sharedApplication();
    platform::Window* window = app->keyWindow();
    // Without a key window the first listed window is used; with none, only a log line marks it,
    // and the animation and observers still start.
    if (!window && !app->windows().empty()) window = app->windows().front();
    if (window) {
        window->addSubview(this);
    } else {
        platform::log("FBDialog: no window to show the dialog in");
    }
    dialogWillAppear();

    platform::Weak<FBDialog> weak(this);
    // The bounce scales the orientation transform by 0.001, then 1.1, 0.9 and finally returns to
    // the plain orientation transform, so a turned dialog bounces in its turned frame; each
    // completion stops if the weak reference is gone.
    auto orientationScaled = [weak](float scale) {
        if (Ref<FBDialog> d = weak.lock())
            d->setTransform(platform::affineTransformScale(d->transformForOrientation(), scale, scale));
    };
    orientationScaled(0.001f);
    View::animateWithDuration(
        kBounceDurations[0], [&] { orientationScaled(1.1f); },
        [weak, orientationScaled](bool) {
            if (!weak.lock()) return;
            View::animateWithDuration(
                kBounceDurations[1], [&] { orientationScaled(0.9f); },
                [weak](bool) {
                    Ref<FBDialog> d = weak.lock();
                    if (!d) return;
                    View::animateWithDuration(kBounceDurations[2],
                                              [&] { d->setTransform(d->transformForOrientation()); });
                });
        });
    addObservers();
}

void FBDialog::layoutParts() {
    Rect bounds = this->bounds();
    titleLabel_->sizeToFit();
    closeButton_->sizeToFit();
    iconView_->sizeToFit();

    const float innerWidth = bounds.size.width - (kBorderWidth + 1) * 2;
    // The title bar is the label height plus 8: a 17-point label gives 25, which is also the close
    // button's side and the web view's offset below kBorderWidth.
    const float titleHeight = titleLabel_->frame().size.height + 8;
    const platform::Size icon = iconView_->frame().size;
    // The title's width leaves room for the icon on the left and the square close button on the
    // right.
    titleLabel_->setFrame(platform::makeRect(kBorderWidth + kPadding + icon.width + 6, kBorderWidth,
                                             innerWidth - (titleHeight + icon.width + 16), titleHeight));
    iconView_->setFrame(platform::makeRect(kBorderWidth + 8,
                                           std::floor(kBorderWidth + (titleHeight - icon.height) / 2),
                                           icon.width, icon.height));
    closeButton_->setFrame(platform::makeRect(bounds.size.width - (titleHeight + kBorderWidth), kBorderWidth,
                                              titleHeight, titleHeight));
    webView_->setFrame(platform::makeRect(kBorderWidth + 1, kBorderWidth + titleHeight, innerWidth,
                                          bounds.size.height - (titleHeight + 1 + kBorderWidth * 2)));

    spinner_->sizeToFit();
    // Every layout restarts the spinner and centres it on the web view's new frame.
    spinner_->startAnimating();
    Rect web = webView_->frame();
    spinner_->setCenter(
        platform::makePoint(web.origin.x + web.size.width / 2, web.origin.y + web.size.height / 2));
    if (errorView_) errorView_->setFrame(web);
}

bool FBDialog::shouldRotateToOrientation(int orientation) const {
    // Repeats of the recorded orientation and values outside 1 to 4 are refused, so a notice
    // without a real change does not re-layout.
    if (orientation == orientation_) return false;
    return orientation >= 1 && orientation <= 4;
}

void FBDialog::sizeToFitOrientation(bool transform) {
    // The transform is reset before setFrame so the frame is set on the unturned view, and applied
    // again at the end.
    if (transform) setTransform(platform::AffineTransformIdentity);
    Rect frame = platform::Screen::mainScreen()->applicationFrame();
    // Centre halves are rounded up: an application frame at (0, 20) sized 320 by 460 gives (160,
    // 250).
    platform::Point center{frame.origin.x + std::ceil(frame.size.width / 2),
                           frame.origin.y + std::ceil(frame.size.height / 2)};
    const float width = std::min(frame.size.width - kPadding * 2, kMaxWidth);
    const float height = std::min(frame.size.height - kPadding * 2, kMaxHeight);
    // This recorded value is what shouldRotateToOrientation compares against.
    orientation_ = statusBarOrientation();
    // On a portrait-laid-out screen in landscape, width and height swap, to be turned by the
    // transform applied afterwards.
    if (isLandscape() && screenIsPortrait()) {
        setFrame(platform::makeRect(kPadding, kPadding, height, width));
    } else {
        setFrame(platform::makeRect(kPadding, kPadding, width, height));
    }
    setCenter(center);
    if (transform) setTransform(transformForOrientation());
}

AffineTransform FBDialog::transformForOrientation() const {
    // On a screen already laid out in landscape nothing turns; otherwise 3 gives a quarter turn, 4
    // three quarters, 2 a half turn and any other value none.
    if (!screenIsPortrait()) return platform::AffineTransformIdentity;
    switch (statusBarOrientation()) {
    case 3:
        return platform::affineTransformMakeRotation(std::numbers::pi_v<float> / 2);
    case 4:
        return platform::affineTransformMakeRotation(3 * std::numbers::pi_v<float> / 2);
    case 2:
        return platform::affineTransformMakeRotation(-std::numbers::pi_v<float>);
    default:
        return platform::AffineTransformIdentity;
    }
}

void FBDialog::updateWebOrientation() {
    const int orientation = statusBarOrientation();
    // The same values 3 and 4 that get quarter turns tell the page its orientation through a body
    // attribute; any other value removes it.
    if (orientation == 3 || orientation == 4) {
        webView_->stringByEvaluatingJavaScriptFromString("document.body.setAttribute('orientation', 90);");
    } else {
        webView_->stringByEvaluatingJavaScriptFromString("document.body.removeAttribute('orientation');");
    }
}

// ---- loading

std::string FBDialog::siteURL(const std::string& path) {
    std::string site = FBEndpoints::current().siteURL;
    // Trailing slashes are dropped so a path starting with "/" joins with exactly one.
    while (!site.empty() && site.back() == '/')
        site.pop_back();
    return site + path;
}

std::string FBDialog::generateURL(const std::string& url, const Params& params) {
    std::string query;
    for (const auto& [name, value] : params) {
        // Absent values are skipped and present ones escaped, so "a&b" becomes "a%26b"; with
        // nothing present the URL is returned unchanged.
        if (!value) continue;
        if (!query.empty()) query += '&';
        query += platform::addPercentEscapes(name, kPageComponentReserved) + "=" +
                 platform::addPercentEscapes(*value, kPageComponentReserved);
    }
    return query.empty() ? url : url + "?" + query;
}

platform::Bytes FBDialog::generatePostBody(const Params& params) {
    const std::string boundary = FBRequest::kBoundary;
    // Each present parameter adds a Content-Disposition line, a blank line, the value and the next
    // boundary line, so every part sits between two boundaries.
    std::string body = "--" + boundary + "\r\n";
    for (const auto& [name, value] : params) {
        if (!value) continue;
        body += "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + *value + "\r\n--" +
                boundary + "\r\n";
    }
    // The closing delimiter tells the server where the body ends.
    body.resize(body.size() - 2);
    // Dropping the trailing CRLF and adding "--" plus CRLF turns the last "--B" line into "--B--";
    // with no present parameters the whole body is "--B--" and a CRLF.
    body += "--\r\n";
    return platform::Bytes(body.begin(), body.end());
}

void FBDialog::loadURL(const std::string& url, const std::string& method, const Params& get,
                       const Params& post) {
    // The site checks that cookies work before it signs anyone in.
    if (Ref<platform::URL> site = platform::URL::make(FBEndpoints::current().siteURL)) {
        // The cookie's domain is "." plus the site's host so its subdomains see it too; nothing is
        // set when the site URL does not parse.
        platform::CookieStorage::sharedCookieStorage()->setCookie(
            platform::Cookie::make("test_cookie", "1", "." + site->host(), "/").get());
    }
    // The URL with its query is remembered so webViewShouldStartLoadWithRequest lets exactly this
    // URL load inside the view.
    loadingURL_ = generateURL(url, get);
    Ref<platform::URLRequest> request = platform::URLRequest::make(*loadingURL_);
    // An empty method keeps the request's default. POST is matched in any case and always gets the
    // multipart content type with generatePostBody's boundary, but a body only when post has
    // entries.
    if (!method.empty()) {
        request->setHTTPMethod(method);
        std::string upper = method;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper == "POST") {
            request->setValue(std::string("multipart/form-data; boundary=") + FBRequest::kBoundary,
                              "Content-Type");
            if (!post.empty()) request->setHTTPBody(generatePostBody(post));
        }
    }
    webView_->loadRequest(request.get());
}

// ---- ending

void FBDialog::dialogDidSucceed(const std::string&) {
    dismissWithSuccess(true, true);
}

void FBDialog::dismissWithSuccess(bool success, bool animated) {
    if (dismissed_) return;
    Ref<FBDialog> self(this);
    // self holds the dialog across the delegate call, which may drop the last outside reference
    // before dismiss runs.
    if (Ref<FBDialogDelegate> delegate = delegate_.lock()) {
        if (success)
            delegate->dialogDidSucceed(this);
        else
            delegate->dialogDidCancel(this);
    }
    dismiss(animated);
}

void FBDialog::dismissWithError(platform::Error* error, bool animated) {
    if (dismissed_) return;
    Ref<FBDialog> self(this);
    Ref<platform::Error> kept(error);
    if (Ref<FBDialogDelegate> delegate = delegate_.lock()) delegate->dialogDidFailWithError(this, kept.get());
    dismiss(animated);
}

void FBDialog::cancel() {
    dismissWithSuccess(false, true);
}

void FBDialog::cancelPressed(platform::Object*) {
    // After a load error the player closes a dialog that failed; the delegate hears the error.
    if (Ref<platform::Error> error = loadError_) {
        dismissWithError(error.get(), true);
        return;
    }
    cancel();
}

void FBDialog::showLoadError(platform::Error* error) {
    if (dismissed_) return;
    // The error is kept for cancelPressed and tryAgain; the error view is made once, above the web
    // view, and reused for later errors.
    loadError_.reset(error);
    spinner_->stopAnimating();
    spinner_->setHidden(true);
    if (!errorView_) {
        errorView_ = platform::makeView<SocialLoadErrorView>(webView_->frame());
        errorView_->setTryAgainTarget(this, SEL(FBDialog, tryAgain));
        insertSubviewAboveSubview(errorView_.get(), webView_.get());
    }
    errorView_->setFrame(webView_->frame());
    errorView_->showError("Facebook", error);
    errorView_->setHidden(false);
}

void FBDialog::tryAgain(platform::Object*) {
    // Acts only while an error is showing; the error is cleared before load so a new failure shows
    // afresh.
    if (dismissed_ || !loadError_) return;
    Ref<FBDialog> self(this);
    loadError_ = nullptr;
    errorView_->setHidden(true);
    spinner_->setHidden(false);
    spinner_->startAnimating();
    load();
}

void FBDialog::dismiss(bool animated) {
    if (dismissed_) return;
    // dismissed_ is set first, so any ending triggered from dialogWillDisappear or later returns
    // at once; clearing loadingURL_ stops any URL counting as the dialog's own.
    dismissed_ = true;
    Ref<FBDialog> self(this);
    dialogWillDisappear();
    loadingURL_.reset();
    if (!animated) {
        postDismissCleanup();
        return;
    }
    // Animated dismissal fades to alpha 0 and cleans up only if the dialog still exists when the
    // fade completes.
    platform::Weak<FBDialog> weak(this);
    View::animateWithDuration(
        kFadeDuration, [this] { setAlpha(0); },
        [weak](bool) {
            if (Ref<FBDialog> d = weak.lock()) d->postDismissCleanup();
        });
}

void FBDialog::postDismissCleanup() {
    // self matters because removeFromSuperview may drop the last reference; observers go first so
    // no notice reaches the dialog after it leaves the window.
    Ref<FBDialog> self(this);
    removeObservers();
    webView_->stopLoading();
    removeFromSuperview();
}

// ---- notices

void FBDialog::addObservers() {
    // observing_ pairs adding with removing, however often each is called, and tells the
    // destructor whether to unregister.
    if (observing_) return;
    observing_ = true;
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, SEL(FBDialog, deviceOrientationDidChange),
                       platform::kDeviceOrientationDidChangeNotification, nullptr);
    center.addObserver(this, SEL(FBDialog, keyboardWillShow), platform::kKeyboardWillShowNotification,
                       nullptr);
    center.addObserver(this, SEL(FBDialog, keyboardWillHide), platform::kKeyboardWillHideNotification,
                       nullptr);
}

void FBDialog::removeObservers() {
    if (!observing_) return;
    observing_ = false;
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(this, platform::kDeviceOrientationDidChangeNotification, nullptr);
    center.removeObserver(this, platform::kKeyboardWillShowNotification, nullptr);
    center.removeObserver(this, platform::kKeyboardWillHideNotification, nullptr);
}

void FBDialog::deviceOrientationDidChange(platform::Notification*) {
    // While the keyboard is up, or when shouldRotateToOrientation refuses, nothing changes;
    // otherwise the resize and turn animate over the status bar's own duration.
    if (showingKeyboard_ || !shouldRotateToOrientation(statusBarOrientation())) return;
    updateWebOrientation();
    const double duration =
        platform::Application::sharedApplication()->statusBarOrientationAnimationDuration();
    View::animateWithDuration(duration, [this] { sizeToFitOrientation(true); });
}

void FBDialog::keyboardWillShow(platform::Notification*) {
    // In landscape the negative inset grows the web view by kPadding + kBorderWidth on each side,
    // plus the title height above and below; keyboardWillHide applies the opposite inset.
    if (isLandscape()) {
        const float titleHeight = titleLabel_->frame().size.height;
        webView_->setFrame(platform::rectInset(webView_->frame(), -(kPadding + kBorderWidth),
                                               -(kPadding + kBorderWidth) - titleHeight));
    }
    showingKeyboard_ = true;
}

void FBDialog::keyboardWillHide(platform::Notification*) {
    if (isLandscape()) {
        const float titleHeight = titleLabel_->frame().size.height;
        webView_->setFrame(platform::rectInset(webView_->frame(), kPadding + kBorderWidth,
                                               kPadding + kBorderWidth + titleHeight));
    }
    showingKeyboard_ = false;
}

// ---- web view

bool FBDialog::webViewShouldStartLoadWithRequest(platform::WebView*, platform::URLRequest* request,
                                                 int navigationType) {
    Ref<FBDialog> self(this);
    const std::string url = request->url();
    // fbconnect URLs end the dialog instead of loading: text after the colon equal to "cancel"
    // cancels, and anything else, such as "//success", counts as success.
    if (schemeOf(url) == "fbconnect") {
        if (url.substr(url.find(':') + 1) == "cancel") {
            dismissWithSuccess(false, true);
        } else {
            dialogDidSucceed(url);
        }
        return false;
    }
    // The dialog's own URL and every navigation that is not a clicked link load in place.
    if ((loadingURL_ && url == *loadingURL_) || navigationType != platform::WebViewNavigationTypeLinkClicked)
        return true;
    Ref<FBDialogDelegate> delegate = delegate_.lock();
    // A clicked link opens outside unless a delegate refuses; with no delegate it always opens,
    // and either way the view does not load it.
    if (delegate && !delegate->dialogShouldOpenURLInExternalBrowser(this, url)) return false;
    platform::Application::sharedApplication()->openURL(url);
    return false;
}

void FBDialog::webViewDidFinishLoad(platform::WebView*) {
    spinner_->stopAnimating();
    spinner_->setHidden(true);
    setTitle(webView_->stringByEvaluatingJavaScriptFromString("document.title"));
    updateWebOrientation();
}

void FBDialog::webViewDidFailLoadWithError(platform::WebView*, platform::Error* error) {
    // A load cut short by the next navigation is no failure of the dialog.
    if (error->domain() == platform::kWebKitErrorDomain &&
        error->code() == platform::kWebKitErrorFrameLoadInterrupted)
        return;
    showLoadError(error);
}

// ---- drawing

void FBDialog::addRoundedRectToPath(platform::GraphicsContext& context, Rect rect, float radius) {
    // Half-point boundaries keep 1-point edges crisp.
    rect = platform::rectOffset(platform::rectInset(rect, 0.5f, 0.5f), 0.5f, 0.5f);
    // The net effect moves the origin by 1 and shrinks the size by 1: (0, 0, 100, 50) becomes (1,
    // 1, 99, 49).
    context.beginPath();
    if (radius <= 0) {
        context.addRect(rect);
        context.closePath();
        return;
    }
    // The arcs run clockwise in y-down coordinates, starting on the top edge and going through the
    // top-right corner first.
    const float x0 = rect.origin.x, y0 = rect.origin.y;
    const float x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
    const float pi = std::numbers::pi_v<float>;
    context.moveToPoint(x0 + radius, y0);
    context.addArc(x1 - radius, y0 + radius, radius, -pi / 2, 0, false);
    context.addArc(x1 - radius, y1 - radius, radius, 0, pi / 2, false);
    context.addArc(x0 + radius, y1 - radius, radius, pi / 2, pi, false);
    context.addArc(x0 + radius, y0 + radius, radius, pi, 3 * pi / 2, false);
    context.closePath();
}

void FBDialog::drawRect(platform::GraphicsContext& context, Rect rect, const float* fill, float radius) {
    // A null fill draws nothing; the saved state keeps the fill colour from leaking into later
    // drawing.
    if (!fill) return;
    context.saveGState();
    context.setFillColor(fill[0], fill[1], fill[2], fill[3]);
    addRoundedRectToPath(context, rect, radius);
    context.fillPath();
    context.restoreGState();
}

void FBDialog::strokeLines(platform::GraphicsContext& context, Rect rect, const float* stroke) {
    // Lines run half a point inside the rect so the 1-point stroke stays within it: (10, 10, 100,
    // 20) gives corners (10.5, 10.5) and (109.5, 29.5).
    const float x0 = rect.origin.x + 0.5f, y0 = rect.origin.y + 0.5f;
    const float x1 = rect.origin.x + rect.size.width - 0.5f, y1 = rect.origin.y + rect.size.height - 0.5f;
    context.saveGState();
    context.setStrokeColor(stroke[0], stroke[1], stroke[2], stroke[3]);
    context.setLineWidth(1);
    context.beginPath();
    context.moveToPoint(x0, y0);
    context.addLineToPoint(x1, y0);
    context.addLineToPoint(x1, y1);
    context.addLineToPoint(x0, y1);
    context.closePath();
    context.strokePath();
    context.restoreGState();
}

void FBDialog::drawRect(Rect) {
    platform::GraphicsContext* context = platform::GraphicsContext::current();
    if (!context) return;
    Rect bounds = this->bounds();
    // The -0.5 offset cancels half of addRoundedRectToPath's shift, so bounds (0, 0, w, h) fill
    // (0.5, 0.5, w - 1, h - 1) with corner radius 10.
    drawRect(*context, platform::rectOffset(bounds, -0.5f, -0.5f), kBorderFill, 10);

    Rect titleRect = platform::makeRect(
        std::ceil(bounds.origin.x + kBorderWidth), std::ceil(bounds.origin.y + kBorderWidth),
        bounds.size.width - kBorderWidth * 2, titleLabel_->frame().size.height);
    drawRect(*context, titleRect, kTitleFill, 0);
    strokeLines(*context, titleRect, kTitleStroke);

    // The web outline starts under the title bar and is one point taller than the web view.
    Rect webRect =
        platform::makeRect(titleRect.origin.x, titleRect.origin.y + titleRect.size.height,
                           bounds.size.width - kBorderWidth * 2, webView_->frame().size.height + 1);
    strokeLines(*context, webRect, kWebStroke);
}
