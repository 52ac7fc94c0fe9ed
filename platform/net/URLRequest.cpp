/*
 * Creates requests and keeps their header list, where field names match without regard to letter
 * case and lookup returns the first entry that matches.
 */
#include "platform/net/URLRequest.h"

#include <strings.h>

#include <algorithm>

namespace platform {

Ref<URLRequest> URLRequest::make(std::string url, double timeoutInterval) {
    Ref<URLRequest> request = platform::adopt(new URLRequest());
    request->url_ = std::move(url);
    request->timeout_ = timeoutInterval;
    return request;
}

void URLRequest::setValue(const std::string& value, const std::string& field) {
    auto same = [&](const auto& entry) { return strcasecmp(entry.first.c_str(), field.c_str()) == 0; };
    // Every entry of that name is dropped before appending, so a field that is set again ends up
    // last in the list and an empty value leaves none.
    headers_.erase(std::remove_if(headers_.begin(), headers_.end(), same), headers_.end());
    if (!value.empty()) headers_.emplace_back(field, value);
}

std::string URLRequest::valueForHTTPHeaderField(const std::string& field) const {
    for (const auto& [name, value] : headers_)
        if (strcasecmp(name.c_str(), field.c_str()) == 0) return value;
    return {};
}

} // namespace platform
