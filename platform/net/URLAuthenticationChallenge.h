// A 401 with a Basic challenge met by a connection, and the sender that answers it: with a credential
// (the request goes again, carrying it), without one (the 401 is the answer), or by cancelling (the
// connection fails as cancelled by the user). The answer may come at once or later; only the first
// answer counts, and one that never comes ends the connection when its idle time-out passes. Main thread
// only.
#pragma once

#include <string>

#include "platform/foundation/Object.h"
#include "platform/net/URLResponse.h"

namespace platform {

struct URLCredential {
    std::string user, password;
};

class URLAuthenticationChallenge;

// Implemented by the connection that met the challenge.
class URLAuthenticationChallengeSender {
public:
    virtual ~URLAuthenticationChallengeSender() = default;
    virtual void useCredential(const URLCredential& credential, URLAuthenticationChallenge* challenge) = 0;
    virtual void
    continueWithoutCredentialForAuthenticationChallenge(URLAuthenticationChallenge* challenge) = 0;
    virtual void cancelAuthenticationChallenge(URLAuthenticationChallenge* challenge) = 0;
};

class URLAuthenticationChallenge : public Object {
public:
    static Ref<URLAuthenticationChallenge> make(URLResponse* failureResponse, int previousFailureCount,
                                                URLAuthenticationChallengeSender* sender);

    // The 401 that asked.
    URLResponse* failureResponse() const { return response_.get(); }
    int previousFailureCount() const { return previousFailureCount_; }
    // Null once the connection has gone.
    Ref<URLAuthenticationChallengeSender> sender() const { return sender_.lock(); }

private:
    URLAuthenticationChallenge() = default;

    Ref<URLResponse> response_;
    int previousFailureCount_ = 0;
    Weak<URLAuthenticationChallengeSender> sender_;
};

} // namespace platform
