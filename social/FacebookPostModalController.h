// A screen that posts a short text to a stream (a user's, a page's or a friend's), with the application's
// "Posted via" link when the configuration's "facebook.attachViralLink" is true. See FacebookInputScreen.
#pragma once

#include "social/FacebookInputScreen.h"

// The implementer derives from platform::Object.
class FacebookPostModalDelegate {
public:
    virtual ~FacebookPostModalDelegate() = default;
    virtual void FacebookPostInputSuceess(const platform::Value& result) = 0;
};

class FacebookPostModalController : public FacebookInputScreen {
public:
    static constexpr const char* kViralLinkKey = "facebook.attachViralLink";

    const std::string& targetId() const { return targetId_; }
    void setTargetId(const std::string& targetId) { targetId_ = targetId; }
    FacebookPostModalDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(FacebookPostModalDelegate* delegate) { delegate_ = delegate; }

    void addStreamResults(const platform::Value& result) override;

protected:
    void send(FacebookStream* stream, const std::string& text) override;

private:
    std::string targetId_;
    platform::Weak<FacebookPostModalDelegate> delegate_;
};
