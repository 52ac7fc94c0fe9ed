/*
 * Drives an asynchronous HTTP connection on the main run loop: each hop creates a Transfer whose
 * events are posted back through a shared Link and a generation number, and handle passes them to
 * the delegate. Redirects and Basic challenges are decided in restartAfter, which may stop the hop
 * and start another; events that arrive while a challenge waits are held and then replayed or
 * dropped by the answer. A repeating timer compares idle time against lastActivity_, which every
 * handled event refreshes. The connection holds itself through self_ from initWithRequest until a
 * finish, failure or cancel releases it. sendSynchronousRequest bypasses all of this and drives
 * one Transfer through its own multi handle on the calling thread.
 */
#include "platform/net/URLConnection.h"

#include <netinet/in.h>
#include <strings.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/URL.h"
#include "platform/net/CookieStorage.h"
#include "platform/net/NetworkSettings.h"
#include "platform/net/Reachability.h"
#include "platform/net/Transfer.h"

namespace platform {

using net_detail::Transfer;
using net_detail::TransferEvent;
using net_detail::TransferThread;

namespace {

// A time-out of zero or less means the default: 0 gives 60 seconds, while 15 stays 15.
double effectiveTimeout(double timeout) {
    return timeout > 0 ? timeout : 60;
}

constexpr int kMaximumRedirects = 10;

// A text comparison only, so no name is resolved; any host that begins with "127." counts.
bool isLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// True while the flags say no network reaches this host. Loopback is always there; a mapped test host is
// asked by name (the source answers without a resolver); any other name by the internet route, so that
// no name is resolved on the main thread here. Flags that cannot be read do not stop the request.
bool offline(const std::string& url) {
    Ref<URL> u = URL::make(url);
    // Unparsable URLs, other schemes and empty hosts are not judged here; they go on to
    // Transfer::create, which refuses them with its own error.
    if (!u || (u->scheme() != "http" && u->scheme() != "https") || u->host().empty()) return false;
    const std::string& host = u->host();
    if (isLoopbackHost(host)) return false;
    std::uint32_t flags = 0;
    ReachabilitySource* source = ReachabilitySource::current();
    bool read = HostMap::mapsName(host) ? source->flagsForHost(host, &flags)
                                        : source->flagsForAddress(in_addr{INADDR_ANY}, &flags);
    return read && !(flags & kReachabilityFlagReachable);
}

// The request as sent on one hop: the stored cookies added unless the caller set its own.
Ref<URLRequest> withCookies(const URLRequest& request) {
    // A copy is always made, so adding Cookie never changes the caller's request.
    Ref<URLRequest> sent = adopt(new URLRequest(request));
    // A Cookie header the caller set is kept as it is, and the store is not asked.
    if (!request.HTTPShouldHandleCookies() || !request.valueForHTTPHeaderField("Cookie").empty()) return sent;
    if (Ref<URL> u = URL::make(request.url())) {
        std::string header = CookieStorage::sharedCookieStorage()->cookieHeaderForURL(*u);
        if (!header.empty()) sent->setValue(header, "Cookie");
    }
    return sent;
}

void storeCookies(const URLRequest& request, const URLResponse& response) {
    if (!request.HTTPShouldHandleCookies()) return;
    // Cookies are scoped to the response's URL, falling back to the request's URL when the
    // response carries none.
    if (Ref<URL> u = URL::make(response.url().empty() ? request.url() : response.url()))
        CookieStorage::sharedCookieStorage()->setCookiesFromHeaders(response.allHeaderFields(), *u);
}

bool isRedirect(int status) {
    // Other 3xx codes such as 300 and 304 are not redirects here; they reach the delegate as
    // ordinary responses.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

// The credential is asked for before the sender is locked; if the connection has gone by then, the
// challenge gets no answer at all.
void URLConnectionDelegate::connectionDidReceiveAuthenticationChallenge(
    URLConnection* connection, URLAuthenticationChallenge* challenge) {
    std::optional<URLCredential> credential =
        connectionCredentialForChallenge(connection, challenge->failureResponse());
    Ref<URLAuthenticationChallengeSender> sender = challenge->sender();
    if (!sender) return;
    if (credential)
        sender->useCredential(*credential, challenge);
    else
        sender->continueWithoutCredentialForAuthenticationChallenge(challenge);
}

// What queued events and the timer reach the connection through: cleared on the main thread when the
// connection ends, so anything still queued finds nobody.
struct URLConnection::Link {
    // A raw pointer that the destructor and end both clear, so a queued event or timer tick reads
    // null after the connection is gone.
    URLConnection* owner = nullptr;
};

Ref<URLConnection> URLConnection::make(const URLRequest* request, URLConnectionDelegate* delegate) {
    // initWithRequest's result is ignored; on a fresh object it can only be true.
    Ref<URLConnection> c = adopt(new URLConnection());
    c->initWithRequest(request, delegate);
    return c;
}

bool URLConnection::initWithRequest(const URLRequest* request, URLConnectionDelegate* delegate) {
    PLATFORM_ASSERT(request, "URLConnection needs a request.");
    PLATFORM_ASSERT(RunLoop::main().isCurrentThread(), "URLConnection is started on the main thread.");
    // A second call is refused, because link_ is set only by the first one.
    if (link_) return false;
    request_ = adopt(new URLRequest(*request));
    current_ = adopt(new URLRequest(*request));
    delegate_ = delegate;
    timeout_ = effectiveTimeout(request->timeoutInterval());
    // Lambdas capture this shared Link rather than the connection, so the Link outlives the
    // connection safely for them to test.
    link_ = std::make_shared<Link>();
    link_->owner = this;
    loading_ = true;
    // The self reference is dropped only by cancel or a finish or failure in handle, so a caller
    // may release its Ref while the transfer runs.
    self_.reset(this);
    // The transfer starts before the timer exists; a refused start is only posted, so handle
    // cannot run before timer_ is set.
    startTransfer();
    std::shared_ptr<Link> link = link_;
    timer_ = RunLoop::main().scheduleTimer(timeout_, true, [link](Timer*) {
        if (URLConnection* owner = link->owner) owner->checkIdle();
    });
    return true;
}

void URLConnection::startTransfer() {
    // Each hop restarts its idle clock and upload count, so a redirect's upload progress counts
    // from zero.
    lastActivity_ = Clock::now();
    uploaded_ = 0;
    std::shared_ptr<Link> link = link_;
    // Events of an earlier hop that are still queued belong to a transfer that was let go.
    int generation = ++generation_;
    // Runs on the transfer thread; it only queues onto the main loop, where owner and generation
    // are checked at delivery time, not when posting.
    auto post = [link, generation](TransferEvent event) {
        RunLoop::main().perform([link, generation, event = std::move(event)]() mutable {
            URLConnection* owner = link->owner;
            if (owner && owner->generation_ == generation) owner->handle(event);
        });
    };
    Ref<Error> refused;
    // The offline check is made again on every hop, so a redirect can fail as not connected.
    if (offline(current_->url())) {
        refused = Error::urlError(kURLErrorNotConnectedToInternet);
    } else {
        transfer_ = Transfer::create(*withCookies(*current_), post, &refused);
    }
    if (!transfer_) {
        // A refused start is posted like a transfer's own failure, so the delegate hears of it on
        // a later main-loop pass, never from inside make.
        post(TransferEvent{TransferEvent::Fail, {}, {}, refused});
        return;
    }
    TransferThread::shared().add(transfer_);
}

void URLConnection::stopTransfer() {
    // Clearing transfer_ makes a second stop do nothing.
    if (transfer_) TransferThread::shared().remove(transfer_);
    transfer_ = nullptr;
}

URLConnection::~URLConnection() {
    if (link_) link_->owner = nullptr;
    if (transfer_) TransferThread::shared().remove(transfer_);
    if (timer_) timer_->invalidate();
}

void URLConnection::end() {
    // end only cuts the ties; releasing self_ and telling the delegate are left to its callers,
    // which hold a keep reference first.
    loading_ = false;
    challenge_ = nullptr;
    held_ = nullptr;
    link_->owner = nullptr;
    if (timer_) timer_->invalidate();
    stopTransfer();
}

void URLConnection::cancel() {
    PLATFORM_ASSERT(RunLoop::main().isCurrentThread(), "URLConnection is cancelled on the main thread.");
    if (!loading_) return;
    // keep stops self_ = nullptr from destroying the object while cancel is still running.
    Ref<URLConnection> keep(this);
    end();
    self_ = nullptr;
}

void URLConnection::checkIdle() {
    // For example, with a time-out of 60, last activity at 100 and the clock at 130, idle is 30,
    // so the timer is moved to 160 instead of failing.
    double idle = Clock::now() - lastActivity_;
    if (idle < timeout_) {
        timer_->setFireDate(lastActivity_ + timeout_);
        return;
    }
    // An answer that never came does not keep the connection alive past its time-out.
    challenge_ = nullptr;
    held_ = nullptr;
    // Reported through handle like a transfer's failure; the challenge was cleared first so that
    // handle does not hold the event.
    TransferEvent event{TransferEvent::Fail, {}, {}, Error::urlError(kURLErrorTimedOut)};
    handle(event);
}

// A redirect followed or a challenge answered starts the next hop: true then, and this answer is dropped.
bool URLConnection::restartAfter(URLResponse* response, URLConnectionDelegate* delegate) {
    int status = response->statusCode();
    // A redirect status without a Location falls through to the challenge check and then to the
    // delegate as the answer.
    std::string location = response->valueForHeaderField("Location");
    if (isRedirect(status) && !location.empty()) {
        // A relative Location is resolved against the hop's response URL, or the request URL when
        // that is empty.
        Ref<URL> base = URL::make(response->url().empty() ? current_->url() : response->url());
        Ref<URL> target = URL::make(location, base.get());
        if (!target) {
            platform::log("URLConnection: a redirect to \"%s\" is no URL; taken as the answer",
                          location.c_str());
            return false;
        }
        // Checked before counting: once 10 redirects have been followed, the 11th fails as too
        // many.
        if (redirects_ >= kMaximumRedirects) {
            TransferEvent event{TransferEvent::Fail, {}, {}, Error::urlError(kURLErrorHTTPTooManyRedirects)};
            handle(event);
            return true;
        }
        Ref<URLRequest> next = adopt(new URLRequest(*current_));
        next->setURL(target->absoluteString());
        // 303 always becomes a bodiless GET; 301 and 302 do so only for a POST, so a PUT that gets
        // a 302 keeps its method and body. The empty value removes Content-Type.
        if (status == 303 || ((status == 301 || status == 302) && current_->httpMethod() == "POST")) {
            next->setHTTPMethod("GET");
            next->setHTTPBody({});
            next->setValue("", "Content-Type");
        }
        Ref<URLRequest> chosen = delegate->connectionWillSendRequest(this, next.get(), response);
        // A refused redirect (null) returns false, so the 3xx goes to the delegate as the answer;
        // if the delegate cancelled during the call, true drops the answer.
        if (!chosen || !loading_) return !loading_;
        // The old hop is let go before its replacement starts; its late events then carry a stale
        // generation.
        stopTransfer();
        ++redirects_;
        current_ = adopt(new URLRequest(*chosen));
        startTransfer();
        return true;
    }
    std::string challenge = response->valueForHeaderField("WWW-Authenticate");
    // challenged_ limits the offer to one per connection, so a second 401, even after redirects,
    // is the answer. The prefix test ignores case, so "basic realm=x" matches.
    if (status == 401 && !challenged_ && strncasecmp(challenge.c_str(), "Basic", 5) == 0) {
        challenged_ = true;
        // The 401 and what follows it wait for the answer, which may come during this call.
        challenge_ = URLAuthenticationChallenge::make(response, 0, this);
        // The local reference keeps the challenge alive if the delegate answers during the call
        // and takeChallenge clears challenge_.
        Ref<URLAuthenticationChallenge> challenge = challenge_;
        delegate->connectionDidReceiveAuthenticationChallenge(this, challenge.get());
        return true;
    }
    return false;
}

bool URLConnection::takeChallenge(URLAuthenticationChallenge* challenge, std::vector<TransferEvent>* held) {
    PLATFORM_ASSERT(RunLoop::main().isCurrentThread(), "A challenge is answered on the main thread.");
    // Rejects an answer after the connection ended, a null one, and one for a challenge that is
    // not pending, so only the first answer counts.
    if (!loading_ || !challenge || challenge_.get() != challenge) return false;
    challenge_ = nullptr;
    // held_ is still null when nothing arrived during the wait.
    if (held_) held->swap(*held_);
    held_ = nullptr;
    return true;
}

void URLConnection::useCredential(const URLCredential& credential, URLAuthenticationChallenge* challenge) {
    std::vector<TransferEvent> held;
    if (!takeChallenge(challenge, &held)) return;
    // The challenged hop is stopped, and the held events are dropped with the local vector; the
    // retry runs as a new generation.
    stopTransfer();
    // A fresh copy, so a pointer taken earlier from currentRequest keeps its old headers.
    current_ = adopt(new URLRequest(*current_));
    // The credential goes as user:password in base64; for example, user "a" and password "b" give
    // "Basic YTpi".
    current_->setValue("Basic " + base64Encode(credential.user + ":" + credential.password), "Authorization");
    startTransfer();
}

void URLConnection::continueWithoutCredentialForAuthenticationChallenge(
    URLAuthenticationChallenge* challenge) {
    // Holds the challenge, whose failureResponse is still read after takeChallenge has dropped
    // challenge_.
    Ref<URLAuthenticationChallenge> keepChallenge(challenge);
    std::vector<TransferEvent> held;
    if (!takeChallenge(challenge, &held)) return;
    Ref<URLConnection> keep(this);
    Ref<URLConnectionDelegate> delegate = delegate_.lock();
    if (!delegate) {
        cancel();
        return;
    }
    // The 401 goes out as the answer; then the held data and the finish or failure are replayed
    // through handle in order, and a cancel from the delegate stops the replay.
    delegate->connectionDidReceiveResponse(this, challenge->failureResponse());
    for (TransferEvent& event : held) {
        if (!loading_) break;
        handle(event);
    }
}

void URLConnection::cancelAuthenticationChallenge(URLAuthenticationChallenge* challenge) {
    std::vector<TransferEvent> held;
    if (!takeChallenge(challenge, &held)) return;
    // Sent through handle, so the usual end, the release of self and the failure call follow.
    TransferEvent event{TransferEvent::Fail, {}, {}, Error::urlError(kURLErrorUserCancelledAuthentication)};
    handle(event);
}

void URLConnection::handle(TransferEvent& event) {
    Ref<URLConnection> keep(this);
    // Every event, held or not, resets the idle clock.
    lastActivity_ = Clock::now();
    Ref<URLConnectionDelegate> delegate = delegate_.lock();
    if (!delegate) {
        // Nobody listens any more.
        cancel();
        return;
    }
    // While a challenge waits, events queue in arrival order and reach nobody until it is
    // answered.
    if (challenge_) {
        if (!held_) held_ = std::make_shared<std::vector<TransferEvent>>();
        held_->push_back(std::move(event));
        return;
    }
    switch (event.kind) {
    case TransferEvent::Upload: {
        // Progress arrives as running totals and is passed on as differences: totals of 100 and
        // then 250 give portions of 100 and 150.
        std::int64_t portion = event.sent - uploaded_;
        uploaded_ = event.sent;
        delegate->connectionDidSendBodyData(this, portion, event.sent, event.expected);
        break;
    }
    case TransferEvent::Response:
        // Cookies are stored from every answer, redirects and 401s included, before deciding what
        // to do with it.
        storeCookies(*current_, *event.response);
        if (restartAfter(event.response.get(), delegate.get())) break;
        delegate->connectionDidReceiveResponse(this, event.response.get());
        break;
    case TransferEvent::Data:
        delegate->connectionDidReceiveData(this, event.data);
        break;
    case TransferEvent::Finish:
        // end comes before the delegate call, so isLoading is already false inside it and a cancel
        // there does nothing; keep holds the object after self_ is cleared.
        end();
        self_ = nullptr;
        delegate->connectionDidFinishLoading(this);
        break;
    case TransferEvent::Fail:
        end();
        self_ = nullptr;
        delegate->connectionDidFailWithError(this, event.error.get());
        break;
    }
}

std::optional<Bytes> URLConnection::sendSynchronousRequest(const URLRequest* request,
                                                           Ref<URLResponse>* response, Ref<Error>* error) {
    PLATFORM_ASSERT(request, "sendSynchronousRequest needs a request.");
    Bytes body;
    Ref<URLResponse> last;
    Ref<Error> failure;
    bool done = false;
    double lastActivity = Clock::now();
    const double timeout = effectiveTimeout(request->timeoutInterval());
    std::shared_ptr<Transfer> transfer;
    if (offline(request->url())) {
        failure = Error::urlError(kURLErrorNotConnectedToInternet);
    } else {
        transfer = Transfer::create(
            *withCookies(*request),
            [&](TransferEvent event) {
                lastActivity = Clock::now();
                switch (event.kind) {
                case TransferEvent::Response:
                    storeCookies(*request, *event.response);
                    last = event.response;
                    // With redirects followed by libcurl, a response can arrive per hop; resetting
                    // body keeps only the last response's data.
                    body.clear();
                    break;
                case TransferEvent::Data:
                    body.insert(body.end(), event.data.begin(), event.data.end());
                    break;
                case TransferEvent::Finish:
                    done = true;
                    break;
                case TransferEvent::Upload:
                    break;
                case TransferEvent::Fail:
                    failure = event.error;
                    done = true;
                    break;
                }
            },
            &failure, true);
    }
    if (transfer) {
        CURLM* multi = curl_multi_init();
        curl_multi_add_handle(multi, transfer->easy());
        while (!done) {
            int active = 0, left = 0;
            curl_multi_perform(multi, &active);
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE) transfer->finish(msg->data.result);
            if (done) break;
            // Idle time, not total time: each event moves lastActivity forward.
            if (Clock::now() - lastActivity >= timeout) {
                failure = Error::urlError(kURLErrorTimedOut);
                break;
            }
            // Short polls, so that a manual clock moved by another thread is noticed.
            curl_multi_poll(multi, nullptr, 0, 20, nullptr);
        }
        // Cancelling before removal makes any further callback abort, so the sink, which refers to
        // this frame's locals, hears nothing more.
        transfer->cancel();
        curl_multi_remove_handle(multi, transfer->easy());
        curl_multi_cleanup(multi);
    }
    // Both outputs are written whenever they are given; on success the error is null.
    if (response) *response = last;
    if (error) *error = failure;
    // A failure wins over any body received, so a timed-out transfer answers nothing even if data
    // came.
    if (failure) return std::nullopt;
    return body;
}

} // namespace platform
