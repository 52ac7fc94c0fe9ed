// A control that shares one post of a Facebook stream: it opens the feed-publishing page with an
// attachment rebuilt from the post (its link or first picture, name and description, and the
// application's "Posted via" link). Not logged in, it logs in through the login button its owner gives
// it and then presses itself again. Its look and its touch-up-inside action come from its owner.
//
// Only the feed page's outcome is reported (titled "Publish Story"); its failure is not passed on.
// Ownership: the post and the login button are kept, the delegate is not (a zeroing weak reference).
// Main thread only.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/Control.h"
#include "social/FBDialog.h"
#include "social/FacebookLoginButton.h"

// Both operations are optional. The implementer derives from platform::Object.
class FacebookShareButtonDelegate {
public:
    virtual ~FacebookShareButtonDelegate() = default;
    virtual void sharePosted() {}
    virtual void shareCanceled() {}
};

class FacebookShareButton : public platform::Control, public FacebookLoginButtonDelegate {
public:
    static constexpr const char* kFeedDialogTitle = "Publish Story";
    // Facebook's content-delivery hosts carry this in their names; their picture addresses wrap the
    // picture's own address in a query parameter.
    static constexpr const char* kContentDeliveryMarker = "fbcdn";

    ~FacebookShareButton() override;

    const platform::Value& stream() const { return stream_; }
    void setStream(const platform::Value& stream) { stream_ = stream; }
    FacebookShareButtonDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(FacebookShareButtonDelegate* delegate) { delegate_ = delegate; }
    FacebookLoginButton* autoLoginBtn() const { return autoLoginBtn_.get(); }
    void setAutoLoginBtn(FacebookLoginButton* button);

    void touchUpInside(platform::Object*);
    void shareHandler();
    // The attachment JSON for `post`, none when its first medium is of a type that is not shared.
    static std::optional<std::string> attachmentForPost(const platform::Value& post);

    // Name to value of a query text, escapes removed; pieces that are not one "name=value" are skipped.
    static platform::Value::Dictionary getSrcFromParamString(const std::string& query);
    // The address a redirecting link carries in its "u" parameter; none when it has none.
    static std::optional<std::string> decodeUTF(const std::string& link);
    // A text made safe for the inside of a JSON string (double quotes and line feeds dropped); none gives "".
    static std::string JSONString(const std::optional<std::string>& text);

    void facebookLoginButtonDidLogin() override;
    void facebookLoginButtonDidLoginFailed() override;
    void dialogDidSucceed(FBDialog* dialog) override;
    void dialogDidCancel(FBDialog* dialog) override;

private:
    platform::Value stream_;
    platform::Weak<FacebookShareButtonDelegate> delegate_;
    platform::Ref<FacebookLoginButton> autoLoginBtn_;
};
