#include "social/FacebookImageCache.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Image.h"

using platform::Ref;

void FacebookImageCache::loadUIImage(platform::ImageView* imageView, const std::string& url) {
    if (url.empty()) {
        platform::log("FacebookImageCache: no picture URL given");
        return;
    }
    if (imageView) imageCache_[url] = Ref<platform::ImageView>(imageView);

    Ref<UrlCacheRequest> request = platform::make<UrlCacheRequest>();
    if (!request->initWithUrlGet(url, url, kTimeoutInterval, kRefreshInterval, kPriority, "", "", this)) {
        platform::log("FacebookImageCache: cannot request %s", url.c_str());
        imageCache_.erase(url);
        return;
    }
    if (UrlCacheState* state = request->GetMostRecentState(); state && state->CachedTime)
        show(imageView, state, url);

    // Remembered first: a stored copy young enough answers inside SendRequest.
    pendingRequestCache_[url] = request;
    request->SendRequest();
}

void FacebookImageCache::completed(UrlCacheRequest* request, int, UrlCacheState* state, int) {
    Ref<UrlCacheRequest> keep(request);
    const std::string url = request->HashKey();
    auto waiting = imageCache_.find(url);
    Ref<platform::ImageView> imageView = waiting != imageCache_.end() ? waiting->second : nullptr;
    // Without a state there is nothing to show; the view is let go all the same rather than kept forever.
    if (state) show(imageView.get(), state, url);
    imageCache_.erase(url);
    // Only the request remembered for this URL: an older one answering late must not drop a newer one.
    auto pending = pendingRequestCache_.find(url);
    if (pending != pendingRequestCache_.end() && pending->second.get() == request)
        pendingRequestCache_.erase(pending);
}

void FacebookImageCache::show(platform::ImageView* imageView, UrlCacheState* state, const std::string& url) {
    if (!imageView) return;
    std::optional<platform::Bytes> content = state->GetContentAsData();
    if (!content) return;
    Ref<platform::Image> image = platform::Image::imageWithData(*content);
    if (!image) {
        platform::log("FacebookImageCache: the answer for %s is no picture", url.c_str());
        return;
    }
    imageView->setImage(image.get());
}
