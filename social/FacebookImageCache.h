// Puts profile pictures into image views through the caching HTTP client: a picture downloaded before shows
// at once from its stored copy, and again when the refresh (at most a second old is fresh) completes. A
// later view asking for the same URL takes the earlier one's place.
//
// Ownership: the cache keeps each waiting image view and its request until the answer. Answers that are no
// picture leave the view as it was (one log line). Main thread only.
#pragma once

#include <map>
#include <string>

#include "ClassesUIKit/UrlCacheRequest.h"
#include "ClassesUIKit/UrlCacheRequestDelegate.h"
#include "platform/ui/ImageView.h"

class FacebookImageCache : public platform::Object, public UrlCacheRequestDelegate {
public:
    static constexpr double kTimeoutInterval = 60;
    static constexpr double kRefreshInterval = 1;
    static constexpr int kPriority = 1;

    // `imageView` may be null: the picture is only fetched into the cache.
    void loadUIImage(platform::ImageView* imageView, const std::string& url);
    void completed(UrlCacheRequest* request, int resultCode, UrlCacheState* state, int level) override;

    // Waiting views and requests, by URL.
    std::size_t waitingViewCount() const { return imageCache_.size(); }
    std::size_t pendingRequestCount() const { return pendingRequestCache_.size(); }

private:
    static void show(platform::ImageView* imageView, UrlCacheState* state, const std::string& url);

    std::map<std::string, platform::Ref<platform::ImageView>> imageCache_;
    std::map<std::string, platform::Ref<UrlCacheRequest>> pendingRequestCache_;
};
