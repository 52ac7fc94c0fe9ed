/*
 * Builds a response from its URL, status and headers, parsing Content-Length once here so the
 * length getter does no work. Header lookup scans the fields in order and ignores letter case.
 */
#include "platform/net/URLResponse.h"

#include <strings.h>

#include <charconv>

namespace platform {

Ref<URLResponse> URLResponse::make(std::string url, int statusCode, HTTPHeaders headers) {
    Ref<URLResponse> response = platform::adopt(new URLResponse());
    response->url_ = std::move(url);
    response->status_ = statusCode;
    response->headers_ = std::move(headers);
    std::string length = response->valueForHeaderField("Content-Length");
    std::int64_t n = 0;
    auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), n);
    // Only a whole, non-negative number counts: "12abc" stops early and "-5" fails the sign test,
    // so both leave the length at -1.
    if (!length.empty() && ec == std::errc() && end == length.data() + length.size() && n >= 0)
        response->length_ = n;
    return response;
}

std::string URLResponse::valueForHeaderField(const std::string& field) const {
    for (const auto& [name, value] : headers_)
        if (strcasecmp(name.c_str(), field.c_str()) == 0) return value;
    return {};
}

} // namespace platform
