// An HTTP transfer whose events reach a delegate on the main run loop, and a synchronous call for any
// thread.
//
// Events come in order: a response for each status line (a redirect gives one, then the final answer
// gives another), the body's data after the last response, then exactly one of finish or failure. The
// HTTP status never makes a failure. After `cancel` nothing more is called, not even an event that was
// already on its way.
//
// Ownership and threads: `make`, `cancel` and every delegate call belong to the main thread. A running
// connection holds itself until it finishes, fails or is cancelled, so the caller may drop its reference;
// it does not own its delegate, and when the delegate is gone the connection cancels itself.
// The time-out is idle time: the transfer fails as timed out when `timeoutInterval` seconds of
// platform::Clock pass without an event (a main-loop timer, so a manual clock drives it in tests).
#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/Object.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Error.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

namespace platform {

class URLConnection;

// Every operation is optional (empty by default). The implementer derives from platform::Object.
class URLConnectionDelegate {
public:
    virtual ~URLConnectionDelegate() = default;
    virtual void connectionDidReceiveResponse(URLConnection*, URLResponse*) {}
    virtual void connectionDidReceiveData(URLConnection*, const Bytes&) {}
    virtual void connectionDidFinishLoading(URLConnection*) {}
    virtual void connectionDidFailWithError(URLConnection*, Error*) {}
};

namespace net_detail {
class Transfer;
struct TransferEvent;
} // namespace net_detail

class URLConnection : public Object {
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

    // Runs the request on the calling thread (any thread, the main one included: the main loop does not
    // run meanwhile) and answers the body after the last response, or nothing with `*error` set. The wait
    // is bounded by the request's idle time-out on platform::Clock (a manual clock must then be moved by
    // another thread).
    static std::optional<Bytes> sendSynchronousRequest(const URLRequest* request, Ref<URLResponse>* response,
                                                       Ref<Error>* error);

protected:
    URLConnection() = default;

private:
    struct Link;
    void handle(net_detail::TransferEvent& event);
    void checkIdle();
    void end();

    Ref<URLRequest> request_;
    Weak<URLConnectionDelegate> delegate_;
    std::shared_ptr<net_detail::Transfer> transfer_;
    std::shared_ptr<Link> link_;
    Ref<Timer> timer_;
    Ref<URLConnection> self_;
    double lastActivity_ = 0, timeout_ = 60;
    bool loading_ = false;
};

} // namespace platform
