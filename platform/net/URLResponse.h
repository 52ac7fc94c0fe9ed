// The head of one HTTP answer: the URL it answers, the status, the header fields and the announced body
// length. Immutable once made; any thread may read it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/net/URLRequest.h"

namespace platform {

class URLResponse : public Object {
public:
    static Ref<URLResponse> make(std::string url, int statusCode, HTTPHeaders headers);

    const std::string& url() const { return url_; }
    int statusCode() const { return status_; }
    const HTTPHeaders& allHeaderFields() const { return headers_; }
    // The first field of that name (letter case ignored), empty when absent.
    std::string valueForHeaderField(const std::string& field) const;
    // The "Content-Length" announced, or -1 when none (or none that reads as a length).
    std::int64_t expectedContentLength() const { return length_; }

private:
    URLResponse() = default;

    std::string url_;
    int status_ = 0;
    HTTPHeaders headers_;
    std::int64_t length_ = -1;
};

} // namespace platform
