// A Facebook web page shown inside the application: a rounded, translucent frame with a blue title bar,
// the page's icon, a close button and a web view, laid over the key window with a short bounce, kept
// upright as the device turns and enlarged while the keyboard is up in landscape. The page ends the dialog
// by navigating to an "fbconnect:" URL: "fbconnect:cancel" cancels, any other succeeds. Links the user
// clicks to other pages open in the external browser (unless the delegate refuses).
//
// A page that cannot load (an interrupted load aside) leaves the dialog open and shows why in place of the
// page, with "Try Again", which loads the dialog's page afresh; closing the dialog then ends it with that
// load error, so that the player has read why before the delegate hears of the failure.
//
// Every dialog ends once, in exactly one of success, cancel or failure; later ends are ignored. Subclasses
// load their page in `load`. Lengths are points, durations seconds.
//
// Ownership: the session is kept; the delegate is not (a zeroing weak reference). A shown dialog is kept
// alive by its window until it is removed. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/Error.h"
#include "platform/ui/WebView.h"
#include "social/FBSession.h"

namespace platform {
class ActivityIndicatorView;
class Button;
class GraphicsContext;
class Image;
class ImageView;
class Label;
class Notification;
} // namespace platform

class FBDialog;
class SocialLoadErrorView;

// Every operation is optional. The implementer derives from platform::Object.
class FBDialogDelegate {
public:
    virtual ~FBDialogDelegate() = default;
    virtual void dialogDidSucceed(FBDialog*) {}
    virtual void dialogDidCancel(FBDialog*) {}
    virtual void dialogDidFailWithError(FBDialog*, platform::Error*) {}
    // Answer false to keep a clicked link from being followed at all.
    virtual bool dialogShouldOpenURLInExternalBrowser(FBDialog*, const std::string& /*url*/) { return true; }
};

class FBDialog : public platform::View, public platform::WebViewDelegate {
public:
    // Page parameters in order; a missing value drops only its own pair.
    using Params = std::vector<std::pair<std::string, std::optional<std::string>>>;

    static constexpr const char* kDefaultTitle = "Connect to Facebook";
    static constexpr const char* kIconImage = "FBResources.bundle/images/fbicon.png";
    static constexpr const char* kCloseImage = "FBResources.bundle/images/close.png";
    static constexpr float kPadding = 10;
    static constexpr float kBorderWidth = 10;
    static constexpr double kBounceDurations[3] = {0.2, 0.15, 0.15};
    static constexpr double kFadeDuration = 0.3;

    FBDialog();
    ~FBDialog() override;
    // Builds the views; null session: the default session.
    virtual bool initWithSession(FBSession* session);
    bool init() { return initWithSession(FBSession::session()); }

    FBDialogDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(FBDialogDelegate* delegate) { delegate_ = delegate; }
    FBSession* session() const { return session_.get(); }
    void setSession(FBSession* session) { session_.reset(session); }
    std::string title() const;
    void setTitle(const std::string& title);

    void show();
    virtual void load() {}
    // `method` empty: the web view's default (GET).
    void loadURL(const std::string& url, const std::string& method, const Params& get, const Params& post);
    virtual void dialogWillAppear() {}
    virtual void dialogWillDisappear() {}
    virtual void dialogDidSucceed(const std::string& url);
    void dismissWithSuccess(bool success, bool animated);
    void dismissWithError(platform::Error* error, bool animated);
    void cancel();
    void dismiss(bool animated);
    // Shows why the page could not load, in place of the page; the dialog stays open.
    void showLoadError(platform::Error* error);
    // Loads the page again after a load error.
    void tryAgain(platform::Object* sender);

    bool shouldRotateToOrientation(int orientation) const;
    void sizeToFitOrientation(bool transform);
    platform::AffineTransform transformForOrientation() const;
    void updateWebOrientation();

    static std::string generateURL(const std::string& url, const Params& params);
    static platform::Bytes generatePostBody(const Params& params);
    // The web site's page at `path` ("/login.php").
    static std::string siteURL(const std::string& path);
    // A picture of the bundle ("FBResources.bundle/images/close.png"); null (logged) when missing.
    static platform::Ref<platform::Image> bundleImage(const std::string& name);

    void drawRect(platform::Rect rect) override;
    bool drawsContent() const override { return true; }

    bool webViewShouldStartLoadWithRequest(platform::WebView*, platform::URLRequest* request,
                                           int navigationType) override;
    void webViewDidFinishLoad(platform::WebView*) override;
    void webViewDidFailLoadWithError(platform::WebView*, platform::Error* error) override;

    void deviceOrientationDidChange(platform::Notification*);
    void keyboardWillShow(platform::Notification*);
    void keyboardWillHide(platform::Notification*);

    // For checking.
    platform::WebView* webView() const { return webView_.get(); }
    platform::Button* closeButton() const { return closeButton_.get(); }
    platform::Label* titleLabel() const { return titleLabel_.get(); }
    platform::ImageView* iconView() const { return iconView_.get(); }
    platform::ActivityIndicatorView* spinner() const { return spinner_.get(); }
    // The load error shown, or null; the view that shows it (null until the first error, hidden after).
    platform::Error* loadError() const { return loadError_.get(); }
    SocialLoadErrorView* errorView() const { return errorView_.get(); }
    const std::optional<std::string>& loadingURL() const { return loadingURL_; }
    int orientation() const { return orientation_; }
    bool isShowingKeyboard() const { return showingKeyboard_; }
    // Whether the dialog has ended (dismissing or gone).
    bool isDismissed() const { return dismissed_; }

protected:
    void addRoundedRectToPath(platform::GraphicsContext& context, platform::Rect rect, float radius);
    void drawRect(platform::GraphicsContext& context, platform::Rect rect, const float* fill, float radius);
    void strokeLines(platform::GraphicsContext& context, platform::Rect rect, const float* stroke);

private:
    void addObservers();
    void removeObservers();
    void postDismissCleanup();
    void cancelPressed(platform::Object*);
    void layoutParts();
    bool isLandscape() const { return orientation_ == 3 || orientation_ == 4; }

    platform::Weak<FBDialogDelegate> delegate_;
    platform::Ref<FBSession> session_;
    std::optional<std::string> loadingURL_;
    platform::Ref<platform::WebView> webView_;
    platform::Ref<platform::ActivityIndicatorView> spinner_;
    platform::Ref<platform::ImageView> iconView_;
    platform::Ref<platform::Label> titleLabel_;
    platform::Ref<platform::Button> closeButton_;
    platform::Ref<SocialLoadErrorView> errorView_;
    platform::Ref<platform::Error> loadError_;
    int orientation_ = 0;
    bool showingKeyboard_ = false;
    bool observing_ = false, dismissed_ = false;
};
