// A request's response processor: it judges and keeps the payload of an answer.
#pragma once

#include <variant>

#include "platform/foundation/Value.h"
#include "platform/net/Error.h"
#include "platform/net/URLResponse.h"
#include "platform/ui/Image.h"

class TTURLRequest;

// Bytes from the network, the disk cache or a local file; or an image from the memory image cache; or
// nothing (a local file that is missing).
using TTURLPayload = std::variant<std::monostate, platform::Bytes, platform::Ref<platform::Image>>;

class TTURLResponse {
public:
    virtual ~TTURLResponse() = default;
    // `response` is null when the answer comes from a cache or a file. An error fails the load; null
    // accepts it.
    virtual platform::Ref<platform::Error> request(TTURLRequest* request, platform::URLResponse* response,
                                                   const TTURLPayload& payload) = 0;
};
