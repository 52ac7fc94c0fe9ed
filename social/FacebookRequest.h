// A request that never goes out: it only holds a copy of another request's parameters, so that a cached
// answer can be replayed with the request it came from. Main thread, or the one thread that built it.
#pragma once

#include "social/FBRequest.h"

class FacebookRequest : public FBRequest {
public:
    FacebookRequest() = default;
    // An empty request (no session, no delegate) holding `request`'s parameters; none for null.
    bool initWithFBRequest(FBRequest* request);
    void setParams(platform::Value::Dictionary params) { replaceParams(std::move(params)); }
};
