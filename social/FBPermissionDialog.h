// Asks the signed-in user for one extended permission. For "offline_access" the page's success leads on
// to the login page in the same dialog (0.01 s later), which brings a new session without expiry; any
// other permission closes with success. Main thread only.
#pragma once

#include "platform/foundation/RunLoop.h"
#include "social/FBLoginDialog.h"

class FBPermissionDialog : public FBLoginDialog {
public:
    static constexpr const char* kPermissionPath = "/connect/prompt_permission.php";
    static constexpr const char* kOfflineAccess = "offline_access";
    static constexpr double kRedirectDelay = 0.01;

    ~FBPermissionDialog() override;

    const std::string& permission() const { return permission_; }
    void setPermission(const std::string& permission) { permission_ = permission; }

    void load() override;
    bool webViewShouldStartLoadWithRequest(platform::WebView* webView, platform::URLRequest* request,
                                           int navigationType) override;
    void dialogDidSucceed(const std::string& url) override;
    void redirectToLogin();
    void redirectToLoginDelayed(platform::Timer*);

private:
    std::string permission_;
    platform::Ref<platform::Timer> redirectTimer_;
};
