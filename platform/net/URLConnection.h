// An HTTP transfer whose events reach a delegate on the main run loop, and a synchronous call for any
// thread.
//
// Events come in order: the response, the body's data, then exactly one of finish or failure. The HTTP
// status never makes a failure; an answer whose head is cut off (the connection closed before its blank
// line) does, with kURLErrorNetworkConnectionLost. After `cancel` nothing more is called, not even an event
// that was already on its way.
//
// Redirects are followed by hand: each one (at most 10) is offered to the delegate, which follows it,
// replaces it by another request, or refuses it, and then the redirect's own answer is the response. A
// 401 carrying a Basic challenge is offered once, as a URLAuthenticationChallenge whose sender is the
// connection: with a credential the request is sent again with it, and a second 401 is the answer;
// without one the 401 is the answer; cancelled, the connection fails with
// kURLErrorUserCancelledAuthentication. Until the answer comes, what else arrives waits. A request with a
// body reports its upload progress before the response. While the reachability flags say there is no network,
// a connection fails at once with kURLErrorNotConnectedToInternet without connecting. A request that handles
// cookies sends the shared store's cookies on every hop and stores those each answer sets.
//
// Ownership and threads: `make`, `cancel` and every delegate call belong to the main thread. A running
// connection holds itself until it finishes, fails or is cancelled, so the caller may drop its reference;
// it does not own its delegate, and when the delegate is gone the connection cancels itself.
// The time-out is idle time: the transfer fails as timed out when `timeoutInterval` seconds of
// platform::Clock pass without an event (a main-loop timer, so a manual clock drives it in tests).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Error.h"
#include "platform/net/URLAuthenticationChallenge.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

namespace platform {

class URLConnection;

// Every operation is optional (empty by default). The implementer derives from platform::Object.
class URLConnectionDelegate {
public:
    virtual ~URLConnectionDelegate() = default;
    // A redirect to `request` (method and body already as the status asks): answer it to follow, another
    // request to go there instead, or null to refuse. Follows by default.
    virtual Ref<URLRequest> connectionWillSendRequest(URLConnection*, URLRequest* request, URLResponse*) {
        return Ref<URLRequest>(request);
    }
    // A 401 with a Basic challenge, answered through `challenge->sender()`, now or later. By default it is
    // answered at once with connectionCredentialForChallenge's credential, or without one.
    virtual void connectionDidReceiveAuthenticationChallenge(URLConnection* connection,
                                                             URLAuthenticationChallenge* challenge);
    // The default challenge answer: a credential to send the request again with, or none to take the 401
    // as the answer. None by default.
    virtual std::optional<URLCredential> connectionCredentialForChallenge(URLConnection*, URLResponse*) {
        return std::nullopt;
    }
    // After each portion of the body went out: bytes of this portion, sent so far, and of the whole body.
    virtual void connectionDidSendBodyData(URLConnection*, std::int64_t /*bytesWritten*/,
                                           std::int64_t /*totalBytesWritten*/,
                                           std::int64_t /*totalBytesExpectedToWrite*/) {}
    virtual void connectionDidReceiveResponse(URLConnection*, URLResponse*) {}
    virtual void connectionDidReceiveData(URLConnection*, const Bytes&) {}
    virtual void connectionDidFinishLoading(URLConnection*) {}
    virtual void connectionDidFailWithError(URLConnection*, Error*) {}
};

namespace net_detail {
class Transfer;
struct TransferEvent;
} // namespace net_detail

class URLConnection : public Object, public URLAuthenticationChallengeSender {
public:
    // Copies the request and starts at once. A request that cannot start (bad URL, unsupported scheme)
    // fails through the delegate on a later pass of the main loop, like any other failure.
    static Ref<URLConnection> make(const URLRequest* request, URLConnectionDelegate* delegate);
    // The same on a constructed object (subclasses that carry more per connection). Called once; answers
    // false only when called again.
    bool initWithRequest(const URLRequest* request, URLConnectionDelegate* delegate);
    ~URLConnection() override;

    // Stops the transfer; no delegate call follows. Does nothing once it has ended.
    void cancel();
    bool isLoading() const { return loading_; }
    const URLRequest* originalRequest() const { return request_.get(); }
    // The request of the hop in progress (after redirects and challenges).
    const URLRequest* currentRequest() const { return current_.get(); }

    // Runs the request on the calling thread (any thread, the main one included: the main loop does not
    // run meanwhile) and answers the body after the last response, or nothing with `*error` set. The wait
    // is bounded by the request's idle time-out on platform::Clock (a manual clock must then be moved by
    // another thread).
    static std::optional<Bytes> sendSynchronousRequest(const URLRequest* request, Ref<URLResponse>* response,
                                                       Ref<Error>* error);

    // The challenge's sender. An answer to a challenge that is not the pending one does nothing.
    void useCredential(const URLCredential& credential, URLAuthenticationChallenge* challenge) override;
    void continueWithoutCredentialForAuthenticationChallenge(URLAuthenticationChallenge* challenge) override;
    void cancelAuthenticationChallenge(URLAuthenticationChallenge* challenge) override;

protected:
    URLConnection() = default;

private:
    struct Link;
    void startTransfer();
    void stopTransfer();
    void handle(net_detail::TransferEvent& event);
    bool restartAfter(URLResponse* response, URLConnectionDelegate* delegate);
    void checkIdle();
    void end();
    // Takes the pending challenge and what waited behind it; false when `challenge` is not pending.
    bool takeChallenge(URLAuthenticationChallenge* challenge, std::vector<net_detail::TransferEvent>* held);

    Ref<URLRequest> request_, current_;
    Weak<URLConnectionDelegate> delegate_;
    std::shared_ptr<net_detail::Transfer> transfer_;
    std::shared_ptr<Link> link_;
    Ref<Timer> timer_;
    Ref<URLAuthenticationChallenge> challenge_;
    // Events that arrived while a challenge waits for its answer (made on first use).
    std::shared_ptr<std::vector<net_detail::TransferEvent>> held_;
    Ref<URLConnection> self_;
    double lastActivity_ = 0, timeout_ = 60;
    int generation_ = 0, redirects_ = 0;
    std::int64_t uploaded_ = 0;
    bool loading_ = false, challenged_ = false;
};

} // namespace platform
