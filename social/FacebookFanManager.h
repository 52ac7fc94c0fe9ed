// Asks whether the user is a fan of a page ("facebook.Pages.isFan", routed back by "fn" = "isFan") and
// passes a fan dialog's outcome on. A failed query is logged and reported as `obtainFanCancelResults`, so
// that whoever waits goes on.
//
// Ownership: the delegate is not kept (a zeroing weak reference: kept, it and its owner would keep each
// other). Main thread only.
#pragma once

#include <string>

#include "social/FBDialog.h"
#include "social/FBRequest.h"

// Every operation is optional. The implementer derives from platform::Object.
class FacebookFanDelegate {
public:
    virtual ~FacebookFanDelegate() = default;
    virtual void isFanResult(bool /*isFan*/, const std::string& /*fanId*/) {}
    virtual void obtainFanSucceedResults(const platform::Value& /*results*/) {}
    virtual void obtainFanCancelResults(const platform::Value& /*results*/) {}
};

class FacebookFanManager : public platform::Object, public FBRequestDelegate, public FBDialogDelegate {
public:
    static constexpr const char* kIsFanMethod = "facebook.Pages.isFan";

    FacebookFanDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(FacebookFanDelegate* delegate) { delegate_ = delegate; }

    // Despite its name: asks whether the user already is a fan of `pageId`.
    void becomeFan(const std::string& pageId);

    void requestDidLoad(FBRequest* request, const platform::Value& result) override;
    void requestDidFailWithError(FBRequest* request, platform::Error* error) override;
    void dialogDidSucceed(FBDialog*) override;
    void dialogDidCancel(FBDialog*) override;
    void dialogDidFailWithError(FBDialog* dialog, platform::Error* error) override;

private:
    platform::Weak<FacebookFanDelegate> delegate_;
};
