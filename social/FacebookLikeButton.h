// A control that likes or unlikes one post of a Facebook stream. Its like state is its own (1: not liked
// yet, 0: liked; 1 for a new button, whatever the post's real state) and changes only when Facebook
// confirms. Not logged in, it logs in through the login button its owner gives it and then presses itself
// again. A refusal because the user is not a fan offers the fan pages; a session or permission refusal
// (102, 200) logs out and in again through the login button and retries 0.4 s later.
//
// Ownership: the post id, the login button and the request on its way are kept, the delegate is not (a
// zeroing weak reference). Main thread only.
#pragma once

#include <string>

#include "platform/ui/AlertView.h"
#include "social/FBRequest.h"
#include "social/FacebookLoginButton.h"
#include "social/FacebookPictureButton.h"

// The implementer derives from platform::Object.
class FacebookLikeButtonDelegate {
public:
    virtual ~FacebookLikeButtonDelegate() = default;
    // After every answer to a like or unlike, with the state it leaves.
    virtual void likePosted(int likeState) = 0;
};

class FacebookLikeButton : public FacebookPictureButton,
                           public FBRequestDelegate,
                           public FacebookLoginButtonDelegate,
                           public FacebookLoginButtonForgetsOnLogout,
                           public platform::AlertViewDelegate {
public:
    static constexpr int kNotLiked = 1;
    static constexpr int kLiked = 0;
    // Seconds between the logout that follows a refused like and the retry.
    static constexpr double kRetryDelay = 0.4;

    ~FacebookLikeButton() override;
    bool init() { return initWithFrame(platform::RectZero); }
    void initButton() override;

    int likeState() const { return likeState_; }
    void setLikeState(int likeState) { likeState_ = likeState; }
    const std::string& postId() const { return postId_; }
    void setPostId(const std::string& postId) { postId_ = postId; }
    FacebookLikeButtonDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(FacebookLikeButtonDelegate* delegate) { delegate_ = delegate; }
    FacebookLoginButton* autoLoginBtn() const { return autoLoginBtn_.get(); }
    void setAutoLoginBtn(FacebookLoginButton* button);

    void touchUpInside(platform::Object*);
    void toggleLike();

    // The picture's name for the style, the like state and the press.
    std::string buttonImageName() const override;

    void facebookLoginButtonDidLogin() override;
    void requestDidLoad(FBRequest* request, const platform::Value& result) override;
    void requestDidFailWithError(FBRequest* request, platform::Error* error) override;
    void alertView(platform::AlertView* alertView, int buttonIndex) override;

private:
    void loginAgainAndRetry();

    int likeState_ = kNotLiked;
    std::string postId_;
    platform::Weak<FacebookLikeButtonDelegate> delegate_;
    platform::Ref<FacebookLoginButton> autoLoginBtn_;
    // The like or unlike on its way (nothing else keeps it).
    platform::Ref<FBRequest> request_;
};
