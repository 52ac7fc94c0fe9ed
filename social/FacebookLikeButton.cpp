/*
 * Toggles a like on a post. A press, once the login check passes (or after the linked login button
 * signs in), sends addLike or removeLike depending on the current state. The answer changes the
 * state only when it is confirmed, then redraws the picture and tells the delegate. Known service
 * refusals lead either to a become-a-fan alert or to a logout followed by a delayed retry through
 * the login button.
 */
#include "social/FacebookLikeButton.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "social/FBEndpoints.h"

using platform::Ref;
using platform::Value;

namespace {
const char* const kAddLike = "facebook.Stream.addLike";
const char* const kRemoveLike = "facebook.Stream.removeLike";
// REST service error codes that the failure handler acts on.
constexpr int kNotAFan = 210;
constexpr int kSessionInvalid = 102;
constexpr int kPermissionMissing = 200;

std::string localized(const char* text) {
    return platform::Bundle::main()->localizedStringForKey(text, "", "");
}
} // namespace

FacebookLikeButton::~FacebookLikeButton() {
    // A pending request may still answer after this button is gone; clearing its delegate keeps
    // that answer from reaching the button.
    if (request_) request_->setDelegate(nullptr);
    // Detached only while this button is still the login button's delegate.
    if (autoLoginBtn_ && autoLoginBtn_->delegate() == this) autoLoginBtn_->setDelegate(nullptr);
}

void FacebookLikeButton::initButton() {
    FacebookPictureButton::initButton();
    likeState_ = kNotLiked;
    // Every press goes through touchUpInside.
    addTarget(this, SEL(FacebookLikeButton, touchUpInside), platform::ControlEventTouchUpInside);
    updateImage();
}

void FacebookLikeButton::setAutoLoginBtn(FacebookLoginButton* button) {
    // Setting the same button again does nothing, so its delegate stays as it is.
    if (button == autoLoginBtn_.get()) return;
    if (autoLoginBtn_ && autoLoginBtn_->delegate() == this) autoLoginBtn_->setDelegate(nullptr);
    autoLoginBtn_.reset(button);
}

// ---- pictures

std::string FacebookLikeButton::buttonImageName() const {
    const bool liked = likeState_ != kNotLiked;
    // Style 2 uses the bare like pictures and every other style uses the square ones from the
    // bundle; any state other than kNotLiked shows as liked.
    if (style_ == 2) return liked ? "likeg.png" : "like.png";
    return liked ? "Facebook.bundle/images/likegsq.png" : "Facebook.bundle/images/likesq.png";
}

// ---- pressing

void FacebookLikeButton::touchUpInside(platform::Object*) {
    Ref<FacebookLikeButton> self(this);
    // Toggles only when facebookReadyToAct allows it; otherwise nothing is sent from here.
    if (facebookReadyToAct(autoLoginBtn_.get(), this,
                           "You need to login into Facebook to like this posting."))
        toggleLike();
}

void FacebookLikeButton::facebookLoginButtonDidLogin() {
    // After a login, the press is replayed through the same path, including the login check.
    touchUpInside(this);
}

void FacebookLikeButton::toggleLike() {
    if (request_) {
        // A press while one is on its way would like twice: the earlier one is dropped.
        request_->setDelegate(nullptr);
        request_->cancel();
    }
    Ref<FBRequest> request = FBRequest::requestWithDelegate(this);
    request_ = request;
    Value::Dictionary params;
    params.set("post_id", postId_);
    // The method follows the state at send time: kNotLiked adds a like, and any other state
    // removes it.
    request->call(likeState_ == kNotLiked ? kAddLike : kRemoveLike, params);
}

void FacebookLikeButton::requestDidLoad(FBRequest* request, const Value& result) {
    Ref<FacebookLikeButton> self(this);
    Ref<FBRequest> keep(request);
    // Clears the pending slot only when this answer belongs to the current request.
    if (request_.get() == request) request_ = nullptr;
    const std::string method = request->method().value_or("");
    // Either the text "1" or the number 1 confirms the call; "0" or 0 leaves the state unchanged
    // and logs a failure.
    const bool confirmed = result.isString() ? result.asString() == "1" : result.intValue(0) == 1;
    if (method == kAddLike && confirmed) {
        likeState_ = kLiked;
    } else if (method == kRemoveLike && confirmed) {
        likeState_ = kNotLiked;
    } else {
        platform::log("failure calling %s", method.c_str());
    }
    updateImage();
    // The delegate hears the state even when the call was not confirmed, so it always gets the
    // current one.
    if (Ref<FacebookLikeButtonDelegate> delegate = delegate_.lock()) delegate->likePosted(likeState_);
}

void FacebookLikeButton::requestDidFailWithError(FBRequest* request, platform::Error* error) {
    Ref<FacebookLikeButton> self(this);
    Ref<FBRequest> keep(request);
    if (request_.get() == request) request_ = nullptr;
    platform::log("FacebookLikeButton FBRequest\nerror: %s", error ? error->description().c_str() : "none");
    // Refusals from the REST service itself, by their code (a description's text may hold any digits).
    const bool fromService = error && error->domain() == FBEndpoints::errorDomain();
    // Errors from any other domain, or no error at all, get code 0 and match neither branch below.
    const int code = fromService ? error->code() : 0;
    if (code == kNotAFan) {
        Ref<platform::AlertView> alert = platform::make<platform::AlertView>();
        alert->initWithTitle(localized("Facebook Connect"),
                             localized("You are currently not a fan of this Facebook page. Become a fan to "
                                       "write and like postings."),
                             this, localized("Later"), {localized("Become a Fan")});
        alert->show();
    } else if (code == kSessionInvalid || code == kPermissionMissing) {
        loginAgainAndRetry();
    }
}

void FacebookLikeButton::alertView(platform::AlertView*, int buttonIndex) {
    // Index 1 is "Become a Fan", the only button besides "Later".
    if (buttonIndex == 1) loginAgainAndRetry();
}

void FacebookLikeButton::loginAgainAndRetry() {
    // Without a login button a retry would meet the same refusal again and again.
    if (!autoLoginBtn_) {
        platform::log("FacebookLikeButton cannot log in again without a login button");
        return;
    }
    autoLoginBtn_->logout();
    // Logs out through the login button, then presses again after kRetryDelay, so the retry passes
    // through the login check once more.
    platform::performSelectorAfterDelay(this, SEL(FacebookLikeButton, touchUpInside), nullptr, kRetryDelay);
}
