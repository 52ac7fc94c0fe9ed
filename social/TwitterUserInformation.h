// One Twitter user as the Twitter layer caches it: name, screen name and the profile picture's address,
// with the (unsent) cached request that fetches the picture. The request answers the delegate given at
// creation; it is cancelled when the record goes. Main thread.
#pragma once

#include <optional>
#include <string>

#include "ClassesUIKit/UrlCacheRequest.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

class TwitterUserInformation : public platform::Object {
public:
    static constexpr double kPictureTimeout = 10;             // seconds
    static constexpr double kPictureRefreshInterval = 604800; // seconds: a week
    static constexpr int kPicturePriority = 2;

    TwitterUserInformation() = default;
    ~TwitterUserInformation() override;
    // `CachedTime` becomes now. A picture address makes the picture request (not sent); `delegate` is its
    // delegate and may be null.
    bool initWithState(std::optional<std::string> name, std::optional<std::string> screenName,
                       std::optional<std::string> profileImageUrl, UrlCacheRequestDelegate* delegate);

    const std::optional<std::string>& Name() const { return Name_; }
    const std::optional<std::string>& ScreenName() const { return ScreenName_; }
    const std::optional<std::string>& ProfileImageUrl() const { return ProfileImageUrl_; }
    // Wall-clock seconds since 1970 when the record was made.
    double CachedTime() const { return CachedTime_; }
    UrlCacheRequest* ProfileImageCacheRequest() const { return ProfileImageCacheRequest_.get(); }

private:
    std::optional<std::string> Name_, ScreenName_, ProfileImageUrl_;
    double CachedTime_ = 0;
    platform::Ref<UrlCacheRequest> ProfileImageCacheRequest_;
};
