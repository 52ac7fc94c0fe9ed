// A blocking OAuth fetch: prepares (signs) the request, sends it on the calling thread (bounded by the
// request's 10 s time-out) and calls the delegate before returning. Any answer with a body reaches the
// finish operation, a status of 400 or more with a ticket that did not succeed; no answer reaches fail.
#pragma once

#include "platform/foundation/Selector.h"
#include "platform/net/Error.h"
#include "social/OAServiceTicket.h"

class OADataFetcher : public platform::Object {
public:
    using FinishSelector = platform::Selector<OAServiceTicket*, const platform::Bytes&>;
    using FailSelector = platform::Selector<OAServiceTicket*, platform::Error*>;

    void fetchDataWithRequest(OAMutableURLRequest* request, platform::Object* delegate,
                              FinishSelector didFinishSelector, FailSelector didFailSelector);
};
