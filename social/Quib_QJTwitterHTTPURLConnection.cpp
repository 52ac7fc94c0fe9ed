/*
 * Carries one Twitter request's bookkeeping on top of a plain URL connection. `initWithRequest`
 * records the request and response kinds, a fresh UUID identifier and the address, then starts
 * loading. `description` prints the kind and identifier for logs.
 */
#include "social/Quib_QJTwitterHTTPURLConnection.h"

#include "platform/foundation/Strings.h"
#include "social/NSString_UUID.h"

bool Quib_QJTwitterHTTPURLConnection::initWithRequest(const platform::URLRequest* request,
                                                      platform::URLConnectionDelegate* delegate,
                                                      int requestType, int responseType) {
    requestType_ = requestType;
    responseType_ = responseType;
    identifier_ = stringWithNewUUID();
    URL_ = request->url();
    // The fields are set before the base call because loading begins there, and callbacks may read
    // them.
    return platform::URLConnection::initWithRequest(request, delegate);
}

std::string Quib_QJTwitterHTTPURLConnection::description() const {
    return platform::format("<%s> (requestType = %d, identifier = %s)", std::string(className()).c_str(),
                            requestType_, identifier_.c_str());
}
