// The Facebook layer's login and logout control, and the owner of the work after a login: it asks, one by
// one, for the extended permissions `FacebookConnect` configures, then checks, one by one, the pages it
// offers and shows a fan dialog for each page the user is not a fan of yet. When that work is done it
// tells its delegate `facebookLoginButtonDidLogin` and posts "facebookLoginButtonDidLogin". Every step
// goes on to the next whatever its outcome (granted, declined, failed; a fan page liked or closed), so
// every login ends in exactly one such call and notification.
//
// Only the login button attached last to a session hears it: attaching one removes the others from the
// session's delegate list. Ownership: the session is kept, the delegate is not (a zeroing weak reference);
// the managers and the last login dialog are owned. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertView.h"
#include "social/FBDialog.h"
#include "social/FBSession.h"
#include "social/FacebookFanManager.h"
#include "social/FacebookPermissionManager.h"
#include "social/FacebookPictureButton.h"

class FBLoginDialog;
class FacebookLoginButton;

// Every operation is optional; the dialog operations are passed on from the login and fan dialogs. The
// implementer derives from platform::Object.
class FacebookLoginButtonDelegate : public FBDialogDelegate {
public:
    virtual void buttonPressed(FacebookLoginButton*, bool /*dialogShown*/) {}
    virtual void facebookLoginButtonDidLogin() {}
    virtual void facebookLoginButtonDidLoginFailed() {}
    virtual void facebookLoginButtonDidLogout() {}
};

// A delegate the button forgets when the user logs out (it acts for that user only).
class FacebookLoginButtonForgetsOnLogout {
public:
    virtual ~FacebookLoginButtonForgetsOnLogout() = default;
};

class FacebookLoginButton : public FacebookPictureButton,
                            public FacebookFanDelegate,
                            public FacebookPermissionDelegate,
                            public FBSessionDelegate,
                            public FBDialogDelegate,
                            public platform::AlertViewDelegate {
public:
    static constexpr const char* kDidLoginNotification = "facebookLoginButtonDidLogin";
    static constexpr const char* kDidLogoutNotification = "facebookLoginButtonDidLogout";
    static constexpr int kSocialMediaFacebookLogin = 5;

    FacebookLoginButton();
    ~FacebookLoginButton() override;
    bool init() { return initWithFrame(platform::RectZero); }
    void initButton() override;

    FacebookLoginButtonDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(FacebookLoginButtonDelegate* delegate) { delegate_ = delegate; }
    FBSession* session() const { return session_.get(); }
    void setSession(FBSession* session);

    // Without a session the button first takes the user's session, so that a press always shows either
    // the login dialog or the logout confirmation (online).
    void touchUpInside(platform::Object*);
    void logout();
    void alertView(platform::AlertView* alertView, int buttonIndex) override;

    // The picture's name for the style and the session's state ("" for none).
    std::string buttonImageName() const override;

    void sessionDidLogin(FBSession* session, std::uint64_t uid) override;
    void sessionDidLogout(FBSession* session) override;

    void processPermissionsPending();
    void processBecomeFanPending();
    void obtainPermissionsSucceedResults(const platform::Value& results) override;
    void obtainPermissionsCancelResults(const platform::Value& results) override;
    void isFanResult(bool isFan, const std::string& fanId) override;
    void obtainFanCancelResults(const platform::Value& results) override;

    void dialogDidSucceed(FBDialog* dialog) override;
    void dialogDidCancel(FBDialog* dialog) override;
    void dialogDidFailWithError(FBDialog* dialog, platform::Error* error) override;
    bool dialogShouldOpenURLInExternalBrowser(FBDialog* dialog, const std::string& url) override;

    FBLoginDialog* dialog() const { return dialog_.get(); }

private:
    FacebookPermissionManager* permissionManager();
    FacebookFanManager* fanManager();
    void loginComplete();

    platform::Weak<FacebookLoginButtonDelegate> delegate_;
    platform::Ref<FBSession> session_;
    platform::Ref<FBLoginDialog> dialog_;
    platform::Ref<FacebookFanManager> fbFanMgr_;
    platform::Ref<FacebookPermissionManager> fbPermissionMgr_;
    std::optional<std::vector<std::string>> permissionsPending_;
    std::optional<std::vector<std::string>> becomeFanPending_;
};

// The check a control acting for the logged-in user makes on a press: true when the network is reachable
// and the user logged in. Otherwise it has shown the network alert, or started the login through
// `loginButton` (which tells `waiting` when the whole login is done) when logins may be prompted, or shown
// `needLogin` under "Facebook Connect", and answers false.
bool facebookReadyToAct(FacebookLoginButton* loginButton, FacebookLoginButtonDelegate* waiting,
                        const std::string& needLogin);
