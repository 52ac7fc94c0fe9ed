// Asks for one extended permission after login: "facebook.fql.query" on the permissions table (routed back
// by "fn" = "obtainPermissions"); granted already ("1" in the first row) succeeds at once, otherwise a
// permission dialog asks the user. Every outcome reaches the delegate: success as
// `obtainPermissionsSucceedResults`, a declined dialog, a failed query or a failed dialog as
// `obtainPermissionsCancelResults` (the failures also logged), so that whoever waits goes on. An "isFan"
// answer is passed on as `isFanResult`.
//
// Ownership: the session manager is kept; the delegate is not (a zeroing weak reference). Main thread only.
#pragma once

#include <string>

#include "social/FBDialog.h"
#include "social/FBRequest.h"

class FacebookSessionManager;

// Every operation is optional. The implementer derives from platform::Object.
class FacebookPermissionDelegate {
public:
    virtual ~FacebookPermissionDelegate() = default;
    virtual void obtainPermissionsSucceedResults(const platform::Value& /*results*/) {}
    virtual void obtainPermissionsCancelResults(const platform::Value& /*results*/) {}
    virtual void isFanResult(bool /*isFan*/, const std::string& /*pageId*/) {}
};

class FacebookPermissionManager : public platform::Object, public FBRequestDelegate, public FBDialogDelegate {
public:
    static constexpr const char* kQueryMethod = "facebook.fql.query";

    FacebookPermissionManager();
    ~FacebookPermissionManager() override;
    // Keeps the shared session manager.
    bool init();

    FacebookPermissionDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(FacebookPermissionDelegate* delegate) { delegate_ = delegate; }

    void obtainPermissions(const std::string& permission);

    void requestDidLoad(FBRequest* request, const platform::Value& result) override;
    void requestDidFailWithError(FBRequest* request, platform::Error* error) override;
    void dialogDidSucceed(FBDialog*) override;
    void dialogDidCancel(FBDialog*) override;
    void dialogDidFailWithError(FBDialog* dialog, platform::Error* error) override;

private:
    void cancelled();

    platform::Ref<FacebookSessionManager> fbSessionManager_;
    platform::Weak<FacebookPermissionDelegate> delegate_;
};
