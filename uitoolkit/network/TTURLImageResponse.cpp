/*
 * Turns a payload into the response's image. An image payload is kept as it is. Bytes are first
 * matched against the memory cache's image for the request's URL and decoded only when none is
 * found, so a cached image wins over decoding again.
 */
#include "uitoolkit/network/TTURLImageResponse.h"

#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/network/TTURLRequest.h"

platform::Ref<platform::Error> TTURLImageResponse::request(TTURLRequest* request, platform::URLResponse*,
                                                           const TTURLPayload& payload) {
    if (const auto* image = std::get_if<platform::Ref<platform::Image>>(&payload)) {
        image_ = *image;
        return nullptr;
    }
    const platform::Bytes* bytes = std::get_if<platform::Bytes>(&payload);
    if (!bytes) return nullptr;
    // The false argument keeps this lookup in memory.
    platform::Ref<platform::Image> image = TTURLCache::sharedCache()->imageForURL(request->urlPath(), false);
    if (!image) image = platform::Image::imageWithData(*bytes);
    if (!image)
        return platform::Error::make(kTTErrorDomain, kTTErrorCodeInvalidImage,
                                     "The image data cannot be read.");
    // An answer that came from a cache is not stored back.
    if (!request->respondedFromCache())
        TTURLCache::sharedCache()->storeImage(image.get(), request->urlPath());
    image_ = image;
    return nullptr;
}
