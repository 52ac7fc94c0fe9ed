/*
 * Fills a request that is never sent with another request's parameters.
 */
#include "social/FacebookRequest.h"

bool FacebookRequest::initWithFBRequest(FBRequest* request) {
    initWithSession(nullptr);
    setParams(request ? request->params() : platform::Value::Dictionary{});
    return true;
}
