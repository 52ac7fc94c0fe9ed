#include "platform/net/URLConnection.h"

#include <chrono>
#include <thread>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/net/Transfer.h"

namespace platform {

using net_detail::Transfer;
using net_detail::TransferEvent;
using net_detail::TransferThread;

namespace {
double effectiveTimeout(double timeout) {
    return timeout > 0 ? timeout : 60;
}
} // namespace

// What queued events and the timer reach the connection through: cleared on the main thread when the
// connection ends, so anything still queued finds nobody.
struct URLConnection::Link {
    URLConnection* owner = nullptr;
};

Ref<URLConnection> URLConnection::make(const URLRequest* request, URLConnectionDelegate* delegate) {
    Ref<URLConnection> c = adopt(new URLConnection());
    c->initWithRequest(request, delegate);
    return c;
}

bool URLConnection::initWithRequest(const URLRequest* request, URLConnectionDelegate* delegate) {
    PLATFORM_ASSERT(request, "URLConnection needs a request.");
    PLATFORM_ASSERT(RunLoop::main().isCurrentThread(), "URLConnection is started on the main thread.");
    if (link_) return false;
    request_ = adopt(new URLRequest(*request));
    delegate_ = delegate;
    timeout_ = effectiveTimeout(request->timeoutInterval());
    link_ = std::make_shared<Link>();
    link_->owner = this;
    loading_ = true;
    self_.reset(this);
    lastActivity_ = Clock::now();

    std::shared_ptr<Link> link = link_;
    auto post = [link](TransferEvent event) {
        RunLoop::main().perform([link, event = std::move(event)]() mutable {
            if (URLConnection* owner = link->owner) owner->handle(event);
        });
    };
    Ref<Error> refused;
    transfer_ = Transfer::create(*request_, post, &refused);
    if (!transfer_) {
        post(TransferEvent{TransferEvent::Fail, {}, {}, refused});
        return true;
    }
    TransferThread::shared().add(transfer_);
    timer_ = RunLoop::main().scheduleTimer(timeout_, true, [link](Timer*) {
        if (URLConnection* owner = link->owner) owner->checkIdle();
    });
    return true;
}

URLConnection::~URLConnection() {
    if (link_) link_->owner = nullptr;
    if (transfer_) TransferThread::shared().remove(transfer_);
    if (timer_) timer_->invalidate();
}

void URLConnection::end() {
    loading_ = false;
    link_->owner = nullptr;
    if (timer_) timer_->invalidate();
    if (transfer_) TransferThread::shared().remove(transfer_);
    transfer_ = nullptr;
}

void URLConnection::cancel() {
    PLATFORM_ASSERT(RunLoop::main().isCurrentThread(), "URLConnection is cancelled on the main thread.");
    if (!loading_) return;
    Ref<URLConnection> keep(this);
    end();
    self_ = nullptr;
}

void URLConnection::checkIdle() {
    double idle = Clock::now() - lastActivity_;
    if (idle < timeout_) {
        timer_->setFireDate(lastActivity_ + timeout_);
        return;
    }
    TransferEvent event{TransferEvent::Fail, {}, {}, Error::urlError(kURLErrorTimedOut)};
    handle(event);
}

void URLConnection::handle(TransferEvent& event) {
    Ref<URLConnection> keep(this);
    lastActivity_ = Clock::now();
    Ref<URLConnectionDelegate> delegate = delegate_.lock();
    if (!delegate) {
        // Nobody listens any more.
        cancel();
        return;
    }
    switch (event.kind) {
    case TransferEvent::Response:
        delegate->connectionDidReceiveResponse(this, event.response.get());
        break;
    case TransferEvent::Data:
        delegate->connectionDidReceiveData(this, event.data);
        break;
    case TransferEvent::Finish:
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
    std::shared_ptr<Transfer> transfer = Transfer::create(
        *request,
        [&](TransferEvent event) {
            lastActivity = Clock::now();
            switch (event.kind) {
            case TransferEvent::Response:
                last = event.response;
                body.clear();
                break;
            case TransferEvent::Data:
                body.insert(body.end(), event.data.begin(), event.data.end());
                break;
            case TransferEvent::Finish:
                done = true;
                break;
            case TransferEvent::Fail:
                failure = event.error;
                done = true;
                break;
            }
        },
        &failure);
    if (transfer) {
        CURLM* multi = curl_multi_init();
        curl_multi_add_handle(multi, transfer->easy());
        while (!done) {
            int active = 0, left = 0;
            curl_multi_perform(multi, &active);
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE) transfer->finish(msg->data.result);
            if (done) break;
            if (Clock::now() - lastActivity >= timeout) {
                failure = Error::urlError(kURLErrorTimedOut);
                break;
            }
            // Short polls, so that a manual clock moved by another thread is noticed.
            curl_multi_poll(multi, nullptr, 0, 20, nullptr);
        }
        transfer->cancel();
        curl_multi_remove_handle(multi, transfer->easy());
        curl_multi_cleanup(multi);
    }
    if (response) *response = last;
    if (error) *error = failure;
    if (failure) return std::nullopt;
    return body;
}

} // namespace platform
