// What a request tells its delegates, in the order a network load produces them: the start (only when no
// cache answered at once), upload progress, then exactly one of finish, failure or cancel. Every operation
// is optional (empty by default). The implementer derives from platform::Object; requests hold their
// delegates weakly, so a delegate that goes away is simply no longer told.
#pragma once

#include "platform/net/Error.h"
#include "platform/net/URLAuthenticationChallenge.h"

class TTURLRequest;

class TTURLRequestDelegate {
public:
    virtual ~TTURLRequestDelegate() = default;
    virtual void requestDidStartLoad(TTURLRequest*) {}
    // `totalBytesLoaded` and `totalBytesExpected` of the request are already updated.
    virtual void requestDidUploadData(TTURLRequest*) {}
    // `timestamp` is set and `isLoading` false.
    virtual void requestDidFinishLoad(TTURLRequest*) {}
    virtual void request(TTURLRequest*, platform::Error*) {}
    virtual void requestDidCancelLoad(TTURLRequest*) {}
};

// A delegate that answers a 401's challenge through `challenge->sender()`, now or later. When no delegate
// of the loader's requests implements it, the load goes on without a credential (the 401 is the answer).
class TTURLRequestChallengeDelegate {
public:
    virtual ~TTURLRequestChallengeDelegate() = default;
    virtual void request(TTURLRequest* request, platform::URLAuthenticationChallenge* challenge) = 0;
};
