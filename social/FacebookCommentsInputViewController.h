// A screen that adds a short comment to a post. See FacebookInputScreen.
#pragma once

#include "social/FacebookInputScreen.h"

// The implementer derives from platform::Object.
class FacebookCommentsInputDelegate {
public:
    virtual ~FacebookCommentsInputDelegate() = default;
    // Receives the stream's answer once the comment was added; the delegate is held weakly, so a
    // delegate that is gone hears nothing.
    virtual void FacebookCommentsInputSuceess(const platform::Value& result) = 0;
};

class FacebookCommentsInputViewController : public FacebookInputScreen {
public:
    const std::string& postId() const { return postId_; }
    // Set this before sending: send passes it unchecked to the stream's addComment.
    void setPostId(const std::string& postId) { postId_ = postId; }
    FacebookCommentsInputDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(FacebookCommentsInputDelegate* delegate) { delegate_ = delegate; }

    void addCommentResults(const platform::Value& result) override;

protected:
    void send(FacebookStream* stream, const std::string& text) override;

private:
    std::string postId_;
    // A weak reference, so the screen does not keep its delegate alive.
    platform::Weak<FacebookCommentsInputDelegate> delegate_;
};
