// The outcome of one OAuth fetch: the request, the response (null when none came) and whether the status
// was below 400.
#pragma once

#include "platform/net/URLResponse.h"
#include "social/OAMutableURLRequest.h"

class OAServiceTicket : public platform::Object {
public:
    OAServiceTicket() = default;
    bool initWithRequest(OAMutableURLRequest* request, platform::URLResponse* response, bool didSucceed) {
        request_.reset(request);
        response_.reset(response);
        didSucceed_ = didSucceed;
        return true;
    }
    OAMutableURLRequest* request() const { return request_.get(); }
    platform::URLResponse* response() const { return response_.get(); }
    bool didSucceed() const { return didSucceed_; }

private:
    platform::Ref<OAMutableURLRequest> request_;
    platform::Ref<platform::URLResponse> response_;
    bool didSucceed_ = false;
};
