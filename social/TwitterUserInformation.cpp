/*
 * Builds a cached user record stamped with the wall-clock time, and makes its picture request when
 * an address is given; destroying the record cancels a request it still holds.
 */
#include "social/TwitterUserInformation.h"

#include "platform/foundation/Clock.h"

TwitterUserInformation::~TwitterUserInformation() {
    if (ProfileImageCacheRequest_) ProfileImageCacheRequest_->CancelRequest();
}

bool TwitterUserInformation::initWithState(std::optional<std::string> name,
                                           std::optional<std::string> screenName,
                                           std::optional<std::string> profileImageUrl,
                                           UrlCacheRequestDelegate* delegate) {
    Name_ = std::move(name);
    ScreenName_ = std::move(screenName);
    ProfileImageUrl_ = std::move(profileImageUrl);
    CachedTime_ = platform::Clock::wallTime();
    // Without an address there is no request, so ProfileImageCacheRequest stays null.
    if (ProfileImageUrl_) {
        ProfileImageCacheRequest_ = platform::make<UrlCacheRequest>();
        if (!ProfileImageCacheRequest_->initWithUrlGet(*ProfileImageUrl_, *ProfileImageUrl_, kPictureTimeout,
                                                       kPictureRefreshInterval, kPicturePriority, "", "",
                                                       delegate)) {
            // A request that fails to set up is dropped; the record stays usable without a picture
            // and init still succeeds.
            ProfileImageCacheRequest_ = nullptr;
        }
    }
    return true;
}
