/*
 * Runs an in-application browser: loadView builds a web view over a bottom toolbar and makes this
 * controller the web view's delegate, and the toolbar's items call back into that web view. The
 * delegate callbacks drive what is shown. A start swaps refresh for stop and shows a spinner item,
 * and a finish or failure swaps them back, takes the title from the page and updates back and
 * forward. loadingURL_ is shared between the load callbacks, URL() and saving. It is set when a
 * load is allowed, set to "about:blank" when a link goes to the application, and cleared on finish
 * or failure.
 */
#include "uitoolkit/ui/TTWebController.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/URL.h"
#include "platform/net/Error.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"
#include "uitoolkit/network/TTGlobalCore.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/ui/TTBaseNavigator.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTURLMap.h"

using namespace platform;

namespace {

constexpr const char* kBackIconURL = "bundle://Zodov20.bundle/images/backIcon.png";
constexpr const char* kForwardIconURL = "bundle://Zodov20.bundle/images/forwardIcon.png";
constexpr const char* kURLKey = "URL";

// Answers false when there is no global navigator, no URL map or the string does not parse, so
// such links are loaded in the web view.
bool isAppURL(const std::string& url) {
    TTBaseNavigator* navigator = TTBaseNavigator::globalNavigator();
    if (!navigator || !navigator->URLMap()) return false;
    Ref<platform::URL> parsed = platform::URL::make(url);
    return parsed && navigator->URLMap()->isAppURL(parsed.get());
}

} // namespace

TTWebController::TTWebController() = default;

TTWebController::~TTWebController() {
    // Detaches from the web view so that a web view outliving this controller no longer calls into
    // it.
    if (webView_) webView_->setDelegate(nullptr);
}

bool TTWebController::init() {
    return initWithNibName("", nullptr);
}

bool TTWebController::initWithNibName(std::string nibName, Bundle* bundle) {
    // The base's result is ignored; these initialisers always answer true.
    ViewController::initWithNibName(std::move(nibName), bundle);
    setHidesBottomBarWhenPushed(true);
    return true;
}

bool TTWebController::initWithNavigatorURL(std::string url, Value::Dictionary query) {
    init();
    // A request object in the query takes the place of the URL: when one is found, the url
    // argument is not opened.
    if (const Value* request = query.find("request"); request && request->isObject()) {
        if (auto* r = dynamic_cast<URLRequest*>(request->object().get())) {
            openRequest(r);
            return true;
        }
    }
    openURL(url);
    return true;
}

void TTWebController::defineClass() {
    ClassRegistry::shared()
        .define<TTWebController>("TTWebController")
        .initializer("init", &TTWebController::init)
        .initializer("initWithNavigatorURL:query:", &TTWebController::initWithNavigatorURL);
}

// ---- opening

void TTWebController::openURL(const std::string& url) {
    Ref<URLRequest> request = URLRequest::make(url);
    openRequest(request.get());
}

void TTWebController::openRequest(URLRequest* request) {
    if (!request) return;
    // Calling view() runs loadView when the view is not yet loaded, so webView_ exists before the
    // request is handed to it.
    view();
    if (webView_) webView_->loadRequest(request);
}

std::string TTWebController::URL() const {
    // A pending load comes before the page shown, so during a load this answers the new address,
    // and after a link handed to the application it answers "about:blank".
    if (!loadingURL_.empty()) return loadingURL_;
    return webView_ && webView_->request() ? webView_->request()->url() : std::string();
}

void TTWebController::setHeaderView(View* headerView) {
    // Setting the same view again does nothing; a different one first takes the old header out of
    // the view hierarchy.
    if (headerView == headerView_.get()) return;
    if (headerView_) headerView_->removeFromSuperview();
    headerView_.reset(headerView);
    view();
    if (!webView_) return;
    if (headerView_) {
        Rect frame = headerView_->frame();
        // The header keeps its own height and takes the web view's width: with a 320-point-wide
        // web view and a 44-point header it becomes (0, 0, 320, 44).
        headerView_->setFrame(makeRect(0, 0, webView_->bounds().size.width, frame.size.height));
    }
    // Our web view has no inner views to look up: its header slot moves the page down by the header's
    // height, and back when it goes.
    webView_->setHeaderView(headerView_.get());
}

// ---- building the view

void TTWebController::loadView() {
    TTModelViewController::loadView();
    View* root = view();

    // The controller stays the web view's delegate until viewDidUnload or destruction; the load
    // callbacks below depend on this.
    webView_ = makeView<WebView>(TTToolbarNavigationFrame());
    webView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    webView_->setScalesPageToFit(true);
    webView_->setDelegate(this);
    root->addSubview(webView_.get());

    Ref<ActivityIndicatorView> spinner = make<ActivityIndicatorView>();
    spinner->initWithActivityIndicatorStyle(ActivityIndicatorViewStyle::White);
    spinner->startAnimating();
    // The spinner is built already animating, so putting the item in the navigation bar is enough
    // to show activity.
    activityItem_ = BarButtonItem::itemWithCustomView(spinner.get());

    TTURLCache* cache = TTURLCache::sharedCache();
    backButton_ =
        BarButtonItem::itemWithImage(cache->imageForURL(kBackIconURL).get(), BarButtonItemStyle::Plain, this,
                                     SEL(TTWebController, backAction));
    backButton_->setTag(kBackTag);
    // Back and forward start disabled; updateHistoryButtons enables them from the web view's
    // history.
    backButton_->setEnabled(false);
    forwardButton_ =
        BarButtonItem::itemWithImage(cache->imageForURL(kForwardIconURL).get(), BarButtonItemStyle::Plain,
                                     this, SEL(TTWebController, forwardAction));
    forwardButton_->setTag(kForwardTag);
    forwardButton_->setEnabled(false);
    refreshButton_ = BarButtonItem::itemWithSystemItem(BarButtonSystemItem::Refresh, this,
                                                       SEL(TTWebController, refreshAction));
    refreshButton_->setTag(kRefreshOrStopTag);
    stopButton_ =
        BarButtonItem::itemWithSystemItem(BarButtonSystemItem::Stop, this, SEL(TTWebController, stopAction));
    // Refresh and stop share one tag so replaceItemWithTag swaps them in the same toolbar slot;
    // only refresh is placed at first.
    stopButton_->setTag(kRefreshOrStopTag);
    Ref<BarButtonItem> share = BarButtonItem::itemWithSystemItem(BarButtonSystemItem::Action, this,
                                                                 SEL(TTWebController, shareAction));
    auto space = [] { return BarButtonItem::itemWithSystemItem(BarButtonSystemItem::FlexibleSpace); };

    float height = TTToolbarHeight();
    Rect bounds = root->bounds();
    // The toolbar sits at the bottom of the root view, and its flexible top margin keeps it there
    // when the view's height changes.
    toolbar_ = makeView<Toolbar>(makeRect(0, bounds.size.height - height, bounds.size.width, height));
    toolbar_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleTopMargin);
    // The tint is set only when the global style sheet is a TTDefaultStyleSheet; any other sheet
    // leaves the toolbar's own tint.
    if (auto* sheet = dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet()))
        toolbar_->setTintColor(sheet->toolbarTintColor().get());
    toolbar_->setItems({backButton_, space(), forwardButton_, space(), refreshButton_, space(), share});
    root->addSubview(toolbar_.get());
}

void TTWebController::viewDidUnload() {
    TTModelViewController::viewDidUnload();
    // Every part is dropped, so the accessors answer null until the view is loaded again; the
    // delegate is cleared first so the dropped web view no longer calls back.
    if (webView_) webView_->setDelegate(nullptr);
    webView_ = nullptr;
    toolbar_ = nullptr;
    backButton_ = nullptr;
    forwardButton_ = nullptr;
    refreshButton_ = nullptr;
    stopButton_ = nullptr;
    activityItem_ = nullptr;
}

void TTWebController::updateToolbarWithOrientation(InterfaceOrientation orientation) {
    // Does nothing before the view is loaded. If the orientation's toolbar height is 32 and the
    // view is 300 high, the bar moves to y 268 and the web view becomes 268 high.
    if (!toolbar_ || !webView_) return;
    float viewHeight = view()->bounds().size.height;
    Rect bar = toolbar_->frame();
    bar.size.height = TTToolbarHeightForOrientation(orientation);
    bar.origin.y = viewHeight - bar.size.height;
    toolbar_->setFrame(bar);
    Rect page = webView_->frame();
    page.size.height = viewHeight - bar.size.height;
    webView_->setFrame(page);
}

// ---- the toolbar's actions

void TTWebController::backAction(Object*) {
    if (webView_) webView_->goBack();
}

void TTWebController::forwardAction(Object*) {
    if (webView_) webView_->goForward();
}

void TTWebController::refreshAction(Object*) {
    if (webView_) webView_->reload();
}

void TTWebController::stopAction(Object*) {
    // Does nothing when no load is running, so the finish path is not run for a page that has
    // already ended.
    if (!webView_ || !webView_->isLoading()) return;
    webView_->stopLoading();
    // Our web view stops without a word: the stopped load ends here as a cancelled one.
    Ref<Error> cancelled = Error::make(kURLErrorDomain, kURLErrorCancelled, "cancelled");
    webViewDidFailLoadWithError(webView_.get(), cancelled.get());
}

void TTWebController::shareAction(Object*) {
    Ref<ActionSheet> sheet = make<ActionSheet>();
    // The sheet's delegate is this controller, which receives the chosen index in
    // actionSheetClickedButtonAtIndex.
    sheet->initWithTitle("", this, TTLocalizedString("Cancel", ""), "",
                         {TTLocalizedString("Open in Safari", "")});
    sheet->showInView(view());
}

void TTWebController::actionSheetClickedButtonAtIndex(ActionSheet*, int buttonIndex) {
    // Index 0 hands URL() to the application; depending on the load state that may be empty or
    // "about:blank".
    if (buttonIndex == 0) Application::sharedApplication()->openURL(URL());
}

// ---- loading

void TTWebController::updateHistoryButtons() {
    // Does nothing without a web view; each button is updated only if it exists.
    if (!webView_) return;
    if (backButton_) backButton_->setEnabled(webView_->canGoBack());
    if (forwardButton_) forwardButton_->setEnabled(webView_->canGoForward());
}

bool TTWebController::webViewShouldStartLoadWithRequest(WebView*, URLRequest* request, int) {
    // An application URL is not loaded: returning false keeps the web view from loading it, and
    // loadingURL_ is left at "about:blank", which restoreView refuses to reopen.
    if (isAppURL(request->url())) {
        loadingURL_ = "about:blank";
        Application::sharedApplication()->openURL(request->url());
        return false;
    }
    // An allowed load is recorded before it starts, so URL() answers it even while the old page is
    // still shown.
    loadingURL_ = request->url();
    updateHistoryButtons();
    return true;
}

void TTWebController::webViewDidStartLoad(WebView*) {
    setTitle(TTLocalizedString("Loading...", ""));
    // The spinner is placed only when the right slot is empty, so an item already there is kept;
    // the finish path removes only the spinner.
    if (!navigationItem()->rightBarButtonItem()) navigationItem()->setRightBarButtonItem(activityItem_.get());
    if (toolbar_ && stopButton_) toolbar_->replaceItemWithTag(kRefreshOrStopTag, stopButton_.get());
    updateHistoryButtons();
}

void TTWebController::webViewDidFinishLoad(WebView* webView) {
    loadingURL_.clear();
    // The title comes from the page's document.title; failed and stopped loads also end here.
    setTitle(webView->stringByEvaluatingJavaScriptFromString("document.title"));
    if (activityItem_ && navigationItem()->rightBarButtonItem() == activityItem_.get())
        navigationItem()->setRightBarButtonItem(nullptr);
    if (toolbar_ && refreshButton_) toolbar_->replaceItemWithTag(kRefreshOrStopTag, refreshButton_.get());
    updateHistoryButtons();
}

void TTWebController::webViewDidFailLoadWithError(WebView* webView, Error*) {
    // A failure ends like a finish: loadingURL_ is cleared, the title is taken from the page, and
    // the spinner and refresh item give way again.
    loadingURL_.clear();
    webViewDidFinishLoad(webView);
}

// ---- saving

bool TTWebController::persistView(Value& state) {
    std::string url = URL();
    // Nothing is saved when there is no URL yet, and false says so.
    if (url.empty()) return false;
    state.set(kURLKey, url);
    return true;
}

void TTWebController::restoreView(const Value& state) {
    std::string url = state[kURLKey].stringValue();
    // "about:blank" is not reopened, since it marks a link handed to the application rather than a
    // page.
    if (!url.empty() && url != "about:blank") openURL(url);
}

// ---- the platform's calls

void TTWebController::viewWillAppear(bool animated) {
    TTModelViewController::viewWillAppear(animated);
    // Sizes the toolbar to the current orientation each time the view appears.
    updateToolbarWithOrientation(interfaceOrientation());
}

void TTWebController::viewWillDisappear(bool animated) {
    // The share sheet may have taken the key window.
    if (Window* window = isViewLoaded() ? view()->window() : nullptr) window->makeKeyWindow();
    TTModelViewController::viewWillDisappear(animated);
}

bool TTWebController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
    return TTIsSupportedOrientation(orientation);
}

void TTWebController::willAnimateRotationToInterfaceOrientation(InterfaceOrientation orientation,
                                                                double duration) {
    TTModelViewController::willAnimateRotationToInterfaceOrientation(orientation, duration);
    // The toolbar and web view are resized inside the rotation animation.
    updateToolbarWithOrientation(orientation);
}

View* TTWebController::rotatingFooterView() {
    // Null while the view is unloaded.
    return toolbar_.get();
}
