/*
 * Keeps a copy of the payload as the response data when it holds bytes, and reports no error.
 */
#include "uitoolkit/network/TTURLDataResponse.h"

platform::Ref<platform::Error> TTURLDataResponse::request(TTURLRequest*, platform::URLResponse*,
                                                          const TTURLPayload& payload) {
    if (const platform::Bytes* bytes = std::get_if<platform::Bytes>(&payload)) data_ = *bytes;
    return nullptr;
}
