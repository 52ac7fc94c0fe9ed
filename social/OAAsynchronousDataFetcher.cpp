/*
 * Runs one OAuth request over a URL connection and reports to a weakly held delegate through
 * finish or fail callbacks. Each callback gets a service ticket holding the request, the response
 * and a success flag. start prepares the request and replaces any earlier connection. The
 * connection's callbacks then record the response and gather body bytes until it finishes or
 * fails.
 */
#include "social/OAAsynchronousDataFetcher.h"

platform::Ref<OAAsynchronousDataFetcher>
OAAsynchronousDataFetcher::asynchronousFetcherWithRequest(OAMutableURLRequest* request,
                                                          platform::Object* delegate,
                                                          FinishSelector didFinish, FailSelector didFail) {
    auto fetcher = platform::make<OAAsynchronousDataFetcher>();
    fetcher->initWithRequest(request, delegate, didFinish, didFail);
    return fetcher;
}

bool OAAsynchronousDataFetcher::initWithRequest(OAMutableURLRequest* request, platform::Object* delegate,
                                                FinishSelector didFinish, FailSelector didFail) {
    request_.reset(request);
    delegate_ = delegate;
    didFinishSelector_ = didFinish;
    didFailSelector_ = didFail;
    return true;
}

OAAsynchronousDataFetcher::~OAAsynchronousDataFetcher() {
    cancel();
}

void OAAsynchronousDataFetcher::start() {
    request_->prepare();
    cancel();
    connection_ = platform::URLConnection::make(request_.get(), this);
    // When no connection can be made, start fails at once with a ticket that has no response and a
    // null error.
    if (!connection_) {
        auto ticket = platform::make<OAServiceTicket>();
        ticket->initWithRequest(request_.get(), nullptr, false);
        if (auto delegate = delegate_.lock(); delegate && didFailSelector_) {
            didFailSelector_(delegate.get(), ticket.get(), nullptr);
        }
        return;
    }
    // Cleared only once a connection exists, so a start that fails leaves the earlier bytes in
    // place.
    responseData_.clear();
}

void OAAsynchronousDataFetcher::cancel() {
    if (connection_) {
        connection_->cancel();
        connection_.reset();
    }
}

void OAAsynchronousDataFetcher::connectionDidReceiveResponse(platform::URLConnection*,
                                                             platform::URLResponse* response) {
    response_.reset(response);
    // A later response discards the body bytes gathered so far.
    responseData_.clear();
}

void OAAsynchronousDataFetcher::connectionDidReceiveData(platform::URLConnection*,
                                                         const platform::Bytes& data) {
    responseData_.insert(responseData_.end(), data.begin(), data.end());
}

void OAAsynchronousDataFetcher::connectionDidFinishLoading(platform::URLConnection*) {
    // Keeps the fetcher alive in case the delegate drops its last reference inside the callback.
    platform::Ref<OAAsynchronousDataFetcher> hold(this);
    connection_.reset();
    auto ticket = platform::make<OAServiceTicket>();
    // Success needs a response with a status below 400, so a 404 or a missing response fails.
    ticket->initWithRequest(request_.get(), response_.get(), response_ && response_->statusCode() < 400);
    if (auto delegate = delegate_.lock(); delegate && didFinishSelector_) {
        didFinishSelector_(delegate.get(), ticket.get(), responseData_);
    }
}

void OAAsynchronousDataFetcher::connectionDidFailWithError(platform::URLConnection*, platform::Error* error) {
    platform::Ref<OAAsynchronousDataFetcher> hold(this);
    connection_.reset();
    auto ticket = platform::make<OAServiceTicket>();
    // A failure ticket is never successful, whatever the status.
    ticket->initWithRequest(request_.get(), response_.get(), false);
    if (auto delegate = delegate_.lock(); delegate && didFailSelector_) {
        didFailSelector_(delegate.get(), ticket.get(), error);
    }
}
