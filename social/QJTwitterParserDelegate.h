// What the Twitter parsers report to: each finished object, then once per answer the end of the parse
// (after a failure too), under the connection identifier and response type of the request. Main thread.
#pragma once

#include <string>

#include "platform/foundation/Value.h"
#include "platform/net/Error.h"

class QJTwitterParserDelegate {
public:
    virtual ~QJTwitterParserDelegate() = default;
    // One finished object (a dictionary), the moment it is finished; only with delivery option 2.
    virtual void parsedObject(const platform::Value& object, const std::string& identifier,
                              int responseType) = 0;
    // Once, last. `parsedObjects` is the array of every object, or null without delivery option 1.
    virtual void parsingSucceededForRequest(const std::string& identifier, int responseType,
                                            const platform::Value& parsedObjects) = 0;
    // Before the success call, when the body could not be read.
    virtual void parsingFailedForRequest(const std::string& identifier, int responseType,
                                         platform::Error* error) = 0;
};
