// A ready-made sign-in / sign-out button over a session: it shows the login picture of its style while
// the session is not connected (pressing it shows a login dialog) and the logout picture while it is
// (pressing it asks "Logout Confirmation" first). It listens to its session and passes `sessionDidLogin`
// and `sessionDidLogout` on to its delegate.
//
// Ownership: the session is kept; the delegate is not (a zeroing weak reference, so that an owner that is
// also the delegate does not keep itself alive). The button leaves its session's delegate list when it
// goes. Main thread only.
#pragma once

#include <string>

#include "platform/ui/AlertView.h"
#include "social/FBSession.h"
#include "social/FacebookPictureButton.h"

class FBLoginDialog;

class FBLoginButton : public FacebookPictureButton,
                      public FBSessionDelegate,
                      public platform::AlertViewDelegate {
public:
    static constexpr const char* kImageFolder = "FBResources.bundle/images/";

    FBLoginButton();
    ~FBLoginButton() override;
    void initButton() override;

    FBSession* session() const { return session_.get(); }
    void setSession(FBSession* session);
    FBSessionDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(FBSessionDelegate* delegate) { delegate_ = delegate; }

    void touchUpInside(platform::Object*);
    // The picture's name for the style and the session's state ("" for none).
    std::string buttonImageName() const override;

    void sessionDidLogin(FBSession* session, std::uint64_t uid) override;
    void sessionDidLogout(FBSession* session) override;
    void alertView(platform::AlertView* alertView, int buttonIndex) override;

    // The login dialog last shown, or null.
    FBLoginDialog* dialog() const { return dialog_.get(); }

private:
    platform::Ref<FBSession> session_;
    platform::Weak<FBSessionDelegate> delegate_;
    platform::Ref<FBLoginDialog> dialog_;
};
