// What a cached HTTP request tells its client. The implementer derives from platform::Object.
#pragma once

#include "platform/foundation/Value.h"

class UrlCacheRequest;
class UrlCacheState;

class UrlCacheRequestDelegate {
public:
    virtual ~UrlCacheRequestDelegate() = default;
    // `resultCode` 1: the transfer failed (or answered an HTTP error status); 0 otherwise. `state` is the
    // request's most recent state (may be null) and `level` its level (0 bundle, 1 cached, 2 fresh, 3 none).
    virtual void completed(UrlCacheRequest* request, int resultCode, UrlCacheState* state, int level) = 0;
};

// Optional: a delegate that also implements this is asked about every received answer before it is stored;
// NO discards the bytes.
class UrlCacheRequestValidator {
public:
    virtual ~UrlCacheRequestValidator() = default;
    virtual bool validate(UrlCacheRequest* request, platform::Bytes& data) = 0;
};
