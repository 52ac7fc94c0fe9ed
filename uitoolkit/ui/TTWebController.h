// The toolkit's in-application browser: a web view over a bottom toolbar of back, forward, refresh-or-stop
// (the item with tag 3) and share, a spinner in the navigation bar while a page loads, an optional header
// view above the page that scrolls with it, and a share sheet that hands the page to the application.
//
// Links the global navigator's map calls application URLs (another application's scheme, the store's
// hosts) are not loaded: the application opens them, and `URL` answers "about:blank" until the next load.
// The controller saves the URL it shows under "URL" and opens it again when restored.
//
// The controller is its web view's delegate and its share sheet's. Main thread only.
#pragma once

#include <string>

#include "platform/foundation/Value.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/WebView.h"
#include "uitoolkit/ui/TTModelViewController.h"
#include "uitoolkit/ui/TTWebControllerDelegate.h"

class TTWebController : public TTModelViewController,
                        public platform::WebViewDelegate,
                        public platform::ActionSheetDelegate {
public:
    static constexpr int kForwardTag = 1;
    static constexpr int kBackTag = 2;
    static constexpr int kRefreshOrStopTag = 3;

    TTWebController();
    ~TTWebController() override;
    // Without a nib. Answers true.
    bool init();
    // Hides the bottom bar when pushed. Answers true.
    bool initWithNibName(std::string nibName, platform::Bundle* bundle);
    // The navigator's initialiser: opens the query's "request" (a URL request object) when it has one,
    // else the URL. Answers true.
    bool initWithNavigatorURL(std::string url, platform::Value::Dictionary query);
    // Makes the class known by its name, with "init" and "initWithNavigatorURL:query:", so that URL maps
    // can name it.
    static void defineClass();

    // ---- opening (loads the view first)
    void openURL(const std::string& url);
    // Null does nothing.
    void openRequest(platform::URLRequest* request);
    // The URL being loaded, else that of the page shown; empty before any.
    std::string URL() const;
    // The URL being loaded ("about:blank" after a link handed to the application); empty when idle.
    const std::string& loadingURL() const { return loadingURL_; }

    // Retained; placed above the page, as wide as the web view (loads the view).
    platform::View* headerView() const { return headerView_.get(); }
    void setHeaderView(platform::View* headerView);
    TTWebControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TTWebControllerDelegate* delegate) { delegate_ = delegate; }

    // ---- the parts, null until the view is loaded and after it is unloaded
    platform::WebView* webView() const { return webView_.get(); }
    platform::Toolbar* toolbar() const { return toolbar_.get(); }
    platform::BarButtonItem* backButton() const { return backButton_.get(); }
    platform::BarButtonItem* forwardButton() const { return forwardButton_.get(); }
    platform::BarButtonItem* refreshButton() const { return refreshButton_.get(); }
    platform::BarButtonItem* stopButton() const { return stopButton_.get(); }
    platform::BarButtonItem* activityItem() const { return activityItem_.get(); }

    // ---- the toolbar's actions (the sender is ignored)
    void backAction(platform::Object* sender = nullptr);
    void forwardAction(platform::Object* sender = nullptr);
    void refreshAction(platform::Object* sender = nullptr);
    void stopAction(platform::Object* sender = nullptr);
    // Shows the share sheet in the controller's view.
    void shareAction(platform::Object* sender = nullptr);

    // The toolbar takes the orientation's height at the bottom of the view; the web view the rest.
    void updateToolbarWithOrientation(platform::InterfaceOrientation orientation);

    // ---- saving
    bool persistView(platform::Value& state) override;
    void restoreView(const platform::Value& state) override;

    // ---- WebViewDelegate
    bool webViewShouldStartLoadWithRequest(platform::WebView* webView, platform::URLRequest* request,
                                           int navigationType) override;
    void webViewDidStartLoad(platform::WebView* webView) override;
    void webViewDidFinishLoad(platform::WebView* webView) override;
    void webViewDidFailLoadWithError(platform::WebView* webView, platform::Error* error) override;

    // ---- ActionSheetDelegate
    void actionSheetClickedButtonAtIndex(platform::ActionSheet* sheet, int buttonIndex) override;

    // ---- the platform's calls
    void loadView() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation orientation) override;
    void willAnimateRotationToInterfaceOrientation(platform::InterfaceOrientation orientation,
                                                   double duration) override;
    platform::View* rotatingFooterView() override;

private:
    void updateHistoryButtons();

    platform::Ref<platform::WebView> webView_;
    platform::Ref<platform::Toolbar> toolbar_;
    platform::Ref<platform::View> headerView_;
    platform::Ref<platform::BarButtonItem> backButton_, forwardButton_, refreshButton_, stopButton_,
        activityItem_;
    std::string loadingURL_;
    platform::Weak<TTWebControllerDelegate> delegate_;
};
