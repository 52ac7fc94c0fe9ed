/*
 * Builds a challenge around the 401 response, a previous failure count and the sender, keeping the
 * sender only weakly so that `sender()` answers null once the connection has gone.
 */
#include "platform/net/URLAuthenticationChallenge.h"

namespace platform {

Ref<URLAuthenticationChallenge> URLAuthenticationChallenge::make(URLResponse* failureResponse,
                                                                 int previousFailureCount,
                                                                 URLAuthenticationChallengeSender* sender) {
    Ref<URLAuthenticationChallenge> challenge = adopt(new URLAuthenticationChallenge());
    challenge->response_.reset(failureResponse);
    challenge->previousFailureCount_ = previousFailureCount;
    challenge->sender_ = sender;
    return challenge;
}

} // namespace platform
