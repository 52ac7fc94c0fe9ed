// What a Facebook stream client tells its owner: the answer of each operation, or an error code (-1009
// offline, -1 anything else). Every operation is optional. The implementer derives from platform::Object.
#pragma once

#include "platform/foundation/Value.h"

class FacebookStreamDelegate {
public:
    virtual ~FacebookStreamDelegate() = default;
    virtual void addStreamResults(const platform::Value& /*result*/) {}
    virtual void addCommentResults(const platform::Value& /*result*/) {}
    virtual void getCommentsResults(const platform::Value& /*result*/) {}
    // Comments newest first, each with its author's profile under "fromprofile" when known.
    virtual void getCommentsWithProfilesResults(const platform::Value& /*comments*/) {}
    // Posts newest first, each with its author's profile under "actorprofile" when known.
    virtual void getStreamWithProfilesByKeyResults(const platform::Value& /*posts*/) {}
    virtual void addStreamError(int /*code*/) {}
    virtual void addCommentError(int /*code*/) {}
    virtual void getCommentsError(int /*code*/) {}
    virtual void getCommentsWithProfilesError(int /*code*/) {}
    virtual void getStreamWithProfilesByKeyError(int /*code*/) {}
};
