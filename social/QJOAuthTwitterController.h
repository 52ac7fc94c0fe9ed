// The Twitter sign-in screen: the service's authorize page in a web view under a navigation bar with
// Cancel. Once the user has signed in and allowed the application, the 7-digit PIN the service shows (or
// that the user copies to the pasteboard) is handed to the OAuth engine for the access token, and the
// delegate learns the outcome: authenticated, failed (access denied on the page) or cancelled.
//
// Shown modally, or with its view added into another controller's view with tag 1: such a view is removed
// at once when the screen closes, a modal one is dismissed after 1 s (0 s on Cancel), so that the user
// sees the last page. The screen reports one outcome only.
//
// When no request token came, or a page cannot load, the screen shows why in place of the page, with
// "Try Again" (asks for a request token when none is held, then loads the authorize page afresh); Cancel
// still leads out. The token requests block the main thread (up to 10
// s each). Main thread only.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "social/QJOAuthTwitterEngine.h"

namespace platform {
class ImageView;
class Notification;
} // namespace platform

class QJOAuthTwitterController;
class SocialLoadErrorView;

// Every callback optional. The implementer derives from platform::Object (held weakly).
class QJOAuthTwitterControllerDelegate {
public:
    virtual ~QJOAuthTwitterControllerDelegate() = default;
    // A PIN was found and exchanged; `username` is the engine's user name afterwards (none when the
    // exchange failed: the receiver checks the engine).
    virtual void QJOAuthTwitterControllerAuthenticatedWithUsername(QJOAuthTwitterController*,
                                                                   const std::optional<std::string>&) {}
    virtual void QJOAuthTwitterControllerFailed(QJOAuthTwitterController*) {}
    virtual void QJOAuthTwitterControllerCanceled(QJOAuthTwitterController*) {}
};

class QJOAuthTwitterController : public platform::ViewController, public platform::WebViewDelegate {
public:
    static constexpr int kEmbeddedTag = 1;

    QJOAuthTwitterController() = default;
    ~QJOAuthTwitterController() override;

    static bool credentialEntryRequiredWithTwitterEngine(QJOAuthTwitterEngine* engine);
    // Null when the engine is authorised already. `orientation` 3 or 4 lays the screen out for landscape.
    static platform::Ref<QJOAuthTwitterController> controllerToEnterCredentialsWithTwitterEngine(
        QJOAuthTwitterEngine* engine, QJOAuthTwitterControllerDelegate* delegate, int orientation = 1);
    // Asks for a request token when the engine has no consumer yet, then loads the authorize page.
    bool initWithEngine(QJOAuthTwitterEngine* engine, int orientation);

    QJOAuthTwitterEngine* engine() const { return engine_.get(); }
    QJOAuthTwitterControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(QJOAuthTwitterControllerDelegate* delegate) { delegate_ = delegate; }
    int orientation() const { return orientation_; }
    void setOrientation(int orientation) { orientation_ = orientation; }
    platform::NavigationBar* navigationBar() const { return navBar_.get(); }
    platform::WebView* webView() const { return webView_.get(); }
    platform::View* blockerView() const { return blockerView_.get(); }
    platform::ImageView* backgroundView() const { return backgroundView_.get(); }
    // Why the page is missing, or null; the view that shows it (made with the screen's view, hidden
    // while there is no error).
    platform::Error* loadError() const { return loadError_.get(); }
    SocialLoadErrorView* errorView() const { return errorView_.get(); }
    void tryAgain(platform::Object* sender);
    // Made on first use.
    platform::Toolbar* pinCopyPromptBar();

    void loadView() override;
    bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation) override { return true; }
    void didRotateFromInterfaceOrientation(platform::InterfaceOrientation fromOrientation) override;

    bool webViewShouldStartLoadWithRequest(platform::WebView*, platform::URLRequest* request,
                                           int navigationType) override;
    void webViewDidStartLoad(platform::WebView*) override;
    void webViewDidFinishLoad(platform::WebView* webView) override;
    void webViewDidFailLoadWithError(platform::WebView* webView, platform::Error*) override;

    void cancel(platform::Object* sender);
    void denied();
    void gotPin(const std::string& pin);
    void pasteboardChanged(platform::Notification* notification);
    // The first run of exactly seven digits followed by another character in the page's text.
    static std::optional<std::string> locateAuthPinInWebView(platform::WebView* webView);
    void showPinCopyPrompt();

private:
    bool landscape() const { return orientation_ == 3 || orientation_ == 4; }
    // False once an outcome was reported.
    bool finish();
    void close(double modalDelay);
    void dismiss();
    void scrollPastHeader();
    void fadeBlocker(float alpha);
    void centreBlocker();
    // Loads the authorize page, or shows why there is none.
    void loadAuthorizePage();
    void showLoadError(platform::Error* error);
    void updateErrorView();

    platform::Ref<QJOAuthTwitterEngine> engine_;
    platform::Ref<platform::WebView> webView_;
    platform::Ref<platform::NavigationBar> navBar_;
    platform::Ref<platform::ImageView> backgroundView_;
    platform::Weak<QJOAuthTwitterControllerDelegate> delegate_;
    platform::Ref<platform::View> blockerView_;
    int orientation_ = 1;
    bool loading_ = false;
    bool firstLoad_ = true;
    bool finished_ = false;
    platform::Ref<platform::Toolbar> pinCopyPromptBar_;
    platform::Ref<SocialLoadErrorView> errorView_;
    platform::Ref<platform::Error> loadError_;
};
