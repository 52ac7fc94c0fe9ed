// Signs the user in: shows the web site's login page, and when the page succeeds with a sign-in token,
// exchanges the token for a session with "facebook.auth.getSession" (or the session's proxy), begins and
// resumes the session (its delegates hear `sessionDidLogin`) and closes with success. A success URL
// without a token logs and leaves the dialog open; an answer without a positive "uid" and a
// "session_key", or the service's refusal, ends the dialog with an error; an exchange that cannot reach
// the service shows why in the dialog, as a page that cannot load does. A dialog that goes without a session
// tells the session's delegates `sessionDidNotLogin`. Main thread only.
#pragma once

#include "social/FBDialog.h"
#include "social/FBRequest.h"

class FBLoginDialog : public FBDialog, public FBRequestDelegate {
public:
    static constexpr const char* kLoginPath = "/login.php";
    static constexpr const char* kNextURL = "fbconnect://success";

    void load() override;
    void loadLoginPage();
    void dialogDidSucceed(const std::string& url) override;
    void connectToGetSession(const std::string& token);
    void dialogWillDisappear() override;

    void requestDidLoad(FBRequest*, const platform::Value& result) override;
    void requestDidFailWithError(FBRequest*, platform::Error* error) override;

    // The running session call, or null.
    FBRequest* getSessionRequest() const { return getSessionRequest_.get(); }
    // The sign-in token of a success URL's query ("" when there is none).
    static std::string authTokenOf(const std::string& url);

private:
    platform::Ref<FBRequest> getSessionRequest_;
};
