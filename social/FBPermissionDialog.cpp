/*
 * Loads the permission page for `permission_` in the login dialog's web view, passing the
 * session's keys and the success and cancel URLs. For "offline_access" the page's success
 * navigation is stopped and, after a short timer, the login page is loaded in its place. Any other
 * permission closes the dialog with success. The timer holds the dialog only weakly, and both the
 * destructor and each new redirect invalidate a pending one.
 */
#include "social/FBPermissionDialog.h"

#include "platform/net/URLRequest.h"

FBPermissionDialog::~FBPermissionDialog() {
    if (redirectTimer_) redirectTimer_->invalidate();
}

void FBPermissionDialog::load() {
    FBSession* session = this->session();
    // Without a session, the API key and session key go in as absent values.
    loadURL(siteURL(kPermissionPath), "GET",
            {{"display", "touch"},
             {"api_key", session ? std::optional<std::string>(session->apiKey()) : std::nullopt},
             {"session_key", session ? session->sessionKey() : std::nullopt},
             {"ext_perm", permission_},
             {"next", "fbconnect:success"},
             {"cancel", "fbconnect:cancel"}},
            {});
}

bool FBPermissionDialog::webViewShouldStartLoadWithRequest(platform::WebView* webView,
                                                           platform::URLRequest* request,
                                                           int navigationType) {
    // Only this exact URL is caught. Returning false stops the web view from loading it, and the
    // login page is loaded later from the timer.
    if (permission_ == kOfflineAccess && request->url() == "fbconnect:success") {
        redirectToLogin();
        return false;
    }
    return FBLoginDialog::webViewShouldStartLoadWithRequest(webView, request, navigationType);
}

void FBPermissionDialog::dialogDidSucceed(const std::string& url) {
    // Offline access ends through the login dialog's success path, which takes the token from the
    // URL and exchanges it for a session.
    if (permission_ == kOfflineAccess) {
        FBLoginDialog::dialogDidSucceed(url);
    } else {
        dismissWithSuccess(true, true);
    }
}

void FBPermissionDialog::redirectToLogin() {
    // Invalidating the pending timer first keeps at most one redirect scheduled.
    if (redirectTimer_) redirectTimer_->invalidate();
    // The timer holds only a weak reference, so that a dialog that goes meanwhile is not kept for it.
    platform::Weak<FBPermissionDialog> weak(this);
    redirectTimer_ =
        platform::RunLoop::main().scheduleTimer(kRedirectDelay, false, [weak](platform::Timer* timer) {
            if (platform::Ref<FBPermissionDialog> dialog = weak.lock()) dialog->redirectToLoginDelayed(timer);
        });
}

void FBPermissionDialog::redirectToLoginDelayed(platform::Timer*) {
    // The field is cleared before loading so that the destructor does not invalidate a timer that
    // has already fired.
    redirectTimer_ = nullptr;
    loadLoginPage();
}
