// One HTTP request to be sent: URL, method, headers, body, idle time-out and answer cap. A connection
// copies the request when it starts, so changing it afterwards changes nothing in flight. Not shared
// between threads while being changed.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {

using HTTPHeaders = std::vector<std::pair<std::string, std::string>>;

class URLRequest : public Object {
public:
    static constexpr std::size_t kDefaultMaximumResponseLength = 16u << 20;

    // `timeoutInterval` is the longest time, in seconds of platform::Clock, that the transfer may go
    // without any event (connecting, a response, data) before it fails as timed out.
    static Ref<URLRequest> make(std::string url, double timeoutInterval = 60);
    URLRequest(const URLRequest&) = default;

    const std::string& url() const { return url_; }
    void setURL(std::string url) { url_ = std::move(url); }
    // "GET" unless set.
    const std::string& httpMethod() const { return method_; }
    void setHTTPMethod(std::string method) { method_ = std::move(method); }
    const HTTPHeaders& allHTTPHeaderFields() const { return headers_; }
    // Replaces a field of the same name (letter case ignored); an empty value removes it.
    void setValue(const std::string& value, const std::string& field);
    // Empty when the field is not set.
    std::string valueForHTTPHeaderField(const std::string& field) const;
    const Bytes& httpBody() const { return body_; }
    void setHTTPBody(Bytes body) { body_ = std::move(body); }
    double timeoutInterval() const { return timeout_; }
    void setTimeoutInterval(double seconds) { timeout_ = seconds; }
    // Bytes of body the transfer accepts before failing as too large (announced or actually received).
    std::size_t maximumResponseLength() const { return maxLength_; }
    void setMaximumResponseLength(std::size_t bytes) { maxLength_ = bytes; }
    // Whether a connection sends the shared store's cookies for each URL it fetches and stores the cookies
    // the answers set. On unless switched off.
    bool HTTPShouldHandleCookies() const { return handleCookies_; }
    void setHTTPShouldHandleCookies(bool handle) { handleCookies_ = handle; }

private:
    URLRequest() = default;

    std::string url_, method_ = "GET";
    HTTPHeaders headers_;
    Bytes body_;
    double timeout_ = 60;
    std::size_t maxLength_ = kDefaultMaximumResponseLength;
    bool handleCookies_ = true;
};

} // namespace platform
