// Keeps the bytes of an answer as they came; any other payload (an image from memory) is ignored, and
// then there are no bytes.
#pragma once

#include <optional>

#include "uitoolkit/network/TTURLResponse.h"

class TTURLDataResponse : public platform::Object, public TTURLResponse {
public:
    const std::optional<platform::Bytes>& data() const { return data_; }

    platform::Ref<platform::Error> request(TTURLRequest* request, platform::URLResponse* response,
                                           const TTURLPayload& payload) override;

private:
    std::optional<platform::Bytes> data_;
};
