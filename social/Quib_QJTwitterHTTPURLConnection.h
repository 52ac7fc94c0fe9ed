// One Twitter request in flight: the connection plus the kinds of request and answer, a new identifier
// and the body received so far. Main thread.
#pragma once

#include <string>

#include "platform/net/URLConnection.h"

class Quib_QJTwitterHTTPURLConnection : public platform::URLConnection {
public:
    Quib_QJTwitterHTTPURLConnection() = default;
    // Starts loading at once; false when it cannot be made.
    bool initWithRequest(const platform::URLRequest* request, platform::URLConnectionDelegate* delegate,
                         int requestType, int responseType);

    int requestType() const { return requestType_; }
    int responseType() const { return responseType_; }
    const std::string& URL() const { return URL_; }
    const platform::Bytes& data() const { return data_; }
    const std::string& identifier() const { return identifier_; }
    void appendData(const platform::Bytes& data) { data_.insert(data_.end(), data.begin(), data.end()); }
    void resetDataLength() { data_.clear(); }
    std::string description() const;

private:
    platform::Bytes data_;
    int requestType_ = 0, responseType_ = 0;
    std::string identifier_, URL_;
};
