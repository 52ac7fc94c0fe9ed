// Turns an answer into an image: one from the memory cache as it is, bytes decoded (or the image already
// in memory for the URL reused). Bytes that decode to no image fail with kTTErrorDomain code 101. An image
// loaded from the network is offered to the memory image cache under the request's URL.
#pragma once

#include "uitoolkit/network/TTURLResponse.h"

// The toolkit's own error domain.
inline constexpr const char* kTTErrorDomain = "TTErrorDomain";
inline constexpr int kTTErrorCodeInvalidImage = 101;

class TTURLImageResponse : public platform::Object, public TTURLResponse {
public:
    platform::Image* image() const { return image_.get(); }

    platform::Ref<platform::Error> request(TTURLRequest* request, platform::URLResponse* response,
                                           const TTURLPayload& payload) override;

private:
    platform::Ref<platform::Image> image_;
};
